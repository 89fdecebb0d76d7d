// Fitting a saved map of another size.
#include "model/mapresize.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "model/building.hpp"
#include "model/cityrecord.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapgen.hpp"
#include "model/runstate.hpp"
#include "model/tilestats.hpp"

namespace gridmere {

using nlohmann::json;

namespace {

constexpr int side = 200;

void print(const std::string& text) {
    engine::console::print(text);
}

void decorate(MapTile& t, const char* code) {
    t.building = code;
    t.details().displayName = "tree";
    t.details().happiness = 10;
    t.pollution = -10;
    t.price = 1000;
    t.type = "decorations";
}

// The open-land grid moved by `shift` blocks (positive: the map grew). Entries that fall outside
// the 40 x 40 grid are dropped, new blocks are locked.
void moveUnlockedAreas(int shift) {
    cityRecord.shiftOpenLand(shift);
    rebuildIsTileLocked();
}

std::size_t areaGridRows() {
    std::size_t rows = cityRecord.unlockedAreas.size();
    for (const auto& column : cityRecord.unlockedAreas) rows = std::max(rows, column.size());
    return rows;
}

void grow(const json& grid, int n, int d) {
    const int lo = d, hi = d + n;  // old tiles lie in lo + 1 .. hi
    auto inBand = [lo, hi](int x, int y) { return x <= lo || x > hi || y <= lo || y > hi; };

    // 1. The open land moves with the map.
    if (runState.myMap && !cityRecord.unlockedAreas.empty() &&
        areaGridRows() < static_cast<std::size_t>(areaBlocks)) {
        print("expandUnlockedAreas");
        moveUnlockedAreas(d / 5);
    }
    // 2. The band: land where the noise is high, water elsewhere.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            if (!inBand(x, y)) continue;
            MapTile& t = buildings[x][y];
            TileModule::newTileInto(t, x, y, "");
            if (t.noise > 0.2) {
                t.noise = 0.1;
                t.landHeight = 1;
                t.isWater = false;
            } else {
                t.noise = 0;
                t.landHeight = 0;
                t.isWater = true;
            }
        }
    // 3. The old map.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            initTileFromRecord(i + d, j + d, mapGridRecord(grid, i, j));
            MapTile& t = buildings[i + d][j + d];
            t.noise = t.landHeight / 10.0;
        }
    // 4. Footprints, for the seam.
    rebuildBuildings();
    // 5. The seam: an old edge tile of water beside inner land, neither built on, becomes land.
    auto mend = [](int ex, int ey, int ix, int iy) {
        if (isTileABuilding(ex, ey) || isTileABuilding(ix, iy)) return;
        MapTile& edge = buildings[ex][ey];
        if (edge.landHeight == 0 && buildings[ix][iy].landHeight == 1) {
            edge.landHeight = 1;
            edge.isWater = false;
        }
    };
    const int first = std::max(lo, 1), last = std::min(hi, side);
    if (n >= 2) {
        for (int x = first; x <= last; ++x) {
            mend(x, lo + 1, x, lo + 2);
            mend(x, hi, x, hi - 1);
        }
        for (int y = first; y <= last; ++y) {
            mend(lo + 1, y, lo + 2, y);
            mend(hi, y, hi - 1, y);
        }
    }
    // 6. Holes in the band, twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y)
                if (inBand(x, y)) fillHoleAt(x, y);
    // 7. No cliffs: a band tile rises towards a neighbour more than one step higher.
    auto h = [](int x, int y) { return buildings[x][y].landHeight; };
    for (int pass = 0; pass < 5; ++pass)
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y) {
                if (!inBand(x, y)) continue;
                MapTile& t = buildings[x][y];
                for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                    if (h(nx, ny) > t.landHeight + 1) {
                        t.landHeight += 1;
                        break;
                    }
                }
            }
    // 8. Shore pieces on the band's water, then water exactly where the height is 0.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            if (!inBand(x, y)) continue;
            MapTile& t = buildings[x][y];
            // Water is what lies at height 0 now (the passes above raised some of it).
            if (t.landHeight != 0) continue;
            const int mask = raisedCorners(x, y);
            if (mask == 15) {
                t.landHeight += 1;
            } else if (const char* piece = shorePieceFor(mask); *piece) {
                decorate(t, piece);
            }
        }
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y)
            if (inBand(x, y)) {
                MapTile& t = buildings[x][y];
                t.isWater = t.landHeight == 0;
            }
    // 9. Trees on the band's land.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            if (!inBand(x, y)) continue;
            MapTile& t = buildings[x][y];
            if (t.isWater || !t.building.empty()) continue;
            if (engine::randomInt(1, 6) == 1)
                decorate(t, treeCodes[static_cast<std::size_t>(engine::randomInt(0, 13))]);
        }
    print("expansion complete");
}

void cut(const json& grid, int c) {
    if (runState.myMap && !cityRecord.unlockedAreas.empty() &&
        areaGridRows() > static_cast<std::size_t>(areaBlocks)) {
        print("contractUnlockedAreas");
        moveUnlockedAreas(-(c / 5));
    }
    for (int i = c + 1; i <= c + side; ++i)
        for (int j = c + 1; j <= c + side; ++j) initTileFromRecord(i - c, j - c, mapGridRecord(grid, i, j));
    print("reduction complete");
}

}  // namespace

int mapResizeOffset(int n) {
    const int raw = side - n;
    if (raw >= 0) return 5 * (raw / 10);
    return -5 * ((-raw) / 10);
}

bool resizeLoadedMap(const json& mapGrid) {
    const int n = mapGridSide(mapGrid);
    if (n <= 0) return false;
    if ((side - n) % 10 != 0)
        print("map side " + std::to_string(n) + ": placed at the nearest block boundary");
    const int d = mapResizeOffset(n);
    if (n == side) {
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y) initTileFromRecord(x, y, mapGridRecord(mapGrid, x, y));
    } else if (n < side) {
        grow(mapGrid, n, d);
    } else {
        cut(mapGrid, -d);
    }
    return true;
}

}  // namespace gridmere
