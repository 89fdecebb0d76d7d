// The padlocks of the open land: every locked block of the player's own city carries "padlock" on
// its anchor tile, and the city's size counts the blocks opened beyond the first sixteen.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/cityrecord.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/runstate.hpp"

namespace gridmere {

void applyLockedAreas() {
    if (!runState.myMap) return;
    auto& unlockedAreas = cityRecord.unlockedAreas;
    int count = -16;
    if (unlockedAreas.size() < static_cast<std::size_t>(areaBlocks)) unlockedAreas.resize(areaBlocks);
    for (int ax = 1; ax <= areaBlocks; ++ax) {
        auto& column = unlockedAreas[ax - 1];
        if (column.size() < static_cast<std::size_t>(areaBlocks)) column.resize(areaBlocks, 0);
        for (int ay = 1; ay <= areaBlocks; ++ay) {
            if (column[ay - 1] == 0) {
                const int x = (ax - 1) * 5 + 5, y = (ay - 1) * 5 + 5;
                MapTile& t = buildings[x][y];
                const std::string record = encodeLockedTileRecord(tileRecordOf(t));
                TileModule::initInto(t, x, y, std::optional<std::string_view>(record));
                t.setTileDimensions();
            } else {
                ++count;
            }
        }
    }
    engine::console::print("citySize = " + std::to_string(cityRecord.citySize));
    engine::console::print("quads unlocked = " + std::to_string(count));
    engine::console::print("max = " + std::to_string(areaBlocks * areaBlocks - 16));
    cityRecord.citySize = std::clamp(count, 0, areaBlocks * areaBlocks - 16);
}

}  // namespace gridmere
