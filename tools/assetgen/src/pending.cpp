#include "families.hpp"
namespace ag {
void genUi(const Context&) {}
void genEffects(const Context&) {}
void genAudio(const Context&) {}
}
