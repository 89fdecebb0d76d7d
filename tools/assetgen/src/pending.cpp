#include "families.hpp"
namespace ag {
void genNetworks(const Context&) {}
void genVehicles(const Context&) {}
void genUi(const Context&) {}
void genEffects(const Context&) {}
void genAudio(const Context&) {}
Image roadPiece(int, bool) { return Image(120, 80); }
Image railPiece(int) { return Image(120, 80); }
Image carFrame(int, int) { return Image(40, 30); }
Image shipFrame(int, int, bool) { return Image(40, 30); }
Image planeFrame(int, int) { return Image(40, 30); }
}
