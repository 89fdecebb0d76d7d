#include "families.hpp"
namespace ag {
void genBuildings(const Context&, int, int) {}
void genBuildingSheets(const Context&) {}
void genNetworks(const Context&) {}
void genVehicles(const Context&) {}
void genUi(const Context&) {}
void genEffects(const Context&) {}
void genAudio(const Context&) {}
void writeContactSheet(const Context&, const std::string&) {}
}
