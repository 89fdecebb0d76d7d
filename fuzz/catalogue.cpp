// The catalogue loader: any text as "data/buildings.json", then the integrity test over it.
#include "model/catalogue.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.hpp"
#include "model/levelfunctions.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::console::setEnabled(false);
    gridmere::loadBuildingCatalogueText(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)gridmere::runCatalogueIntegrityTest();
    for (const auto& [code, dim] : gridmere::building_Dimensions) (void)gridmere::getBuilding(code);
    gridmere::clearBuildingCatalogue();
    return 0;
}
