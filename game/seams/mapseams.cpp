#include "seams/mapseams.hpp"

namespace gridmere {

engine::GroupPtr masterDisplayGroup;
engine::GroupPtr display_buildingDisplayGroup;
engine::GroupPtr planeDisplayGroup;
std::string uiMode;
std::unordered_map<std::string, int> buildingsPlaced;

int placedCount(const std::string& code) {
    auto it = buildingsPlaced.find(code);
    return it == buildingsPlaced.end() ? 0 : it->second;
}

void resetMapSeams() {
    masterDisplayGroup.reset();
    display_buildingDisplayGroup.reset();
    planeDisplayGroup.reset();
    uiMode.clear();
    buildingsPlaced.clear();
}

}  // namespace gridmere
