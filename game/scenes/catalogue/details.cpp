#include "scenes/catalogue/details.hpp"

namespace gridmere {

namespace {
DetailsHost* host = nullptr;
}  // namespace

void bindCatalogueDetails(DetailsHost* h) {
    host = h;
}

void showBuildingDetails(int, std::optional<double>, std::optional<double>) {}
void showUnlockDialog() {}
bool isBuildingDetailsOpen() {
    return false;
}
int buildingDetailsIndex() {
    return 0;
}
void removeBuildingDetails() {}
void closeBuildingDetails() {}
BuildingDetailsView buildingDetailsView() {
    return {};
}

}  // namespace gridmere
