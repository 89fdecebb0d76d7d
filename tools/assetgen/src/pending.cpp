/*
 * Two generator entry points that accept a context and produce no output.
 */
#include "families.hpp"
namespace ag {
void genEffects(const Context&) {}
void genAudio(const Context&) {}
}
