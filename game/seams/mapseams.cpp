#include "seams/mapseams.hpp"

namespace gridmere {

std::string uiMode;
std::unordered_map<std::string, int> buildingsPlaced;

int placedCount(const std::string& code) {
    auto it = buildingsPlaced.find(code);
    return it == buildingsPlaced.end() ? 0 : it->second;
}

void resetMapSeams() {
    resetLayerStack();
    uiMode.clear();
    buildingsPlaced.clear();
}

}  // namespace gridmere
