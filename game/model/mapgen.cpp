// The new-map generator.
#include "model/mapgen.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/cityrecord.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/runstate.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

using nlohmann::json;

// plantTrees draws an index from 0 to 13, so its range must change with this list. The gap from
// t119 to t122 holds the shore pieces of shorePieceFor.
const std::array<const char*, 14> treeCodes = {"t110", "t111", "t112", "t113", "t114", "t115", "t116",
                                               "t117", "t123", "t124", "t125", "t126", "t127", "t128"};

// A neighbour across an edge touches two corners, a diagonal one touches one: if only (x - 1, y)
// is higher, the mask is 1 + 2 = 3. A neighbour the grid does not hold raises nothing.
int raisedCorners(int x, int y) {
    const int h = buildings[x][y].landHeight;
    auto higher = [&](int ax, int ay) {
        const MapTile* t = buildings.at(ax, ay);
        return t && t->landHeight > h;
    };
    int mask = 0;
    if (higher(x, y + 1) || higher(x - 1, y + 1) || higher(x - 1, y)) mask |= 1;  // left
    if (higher(x - 1, y) || higher(x - 1, y - 1) || higher(x, y - 1)) mask |= 2;  // top
    if (higher(x, y - 1) || higher(x + 1, y - 1) || higher(x + 1, y)) mask |= 4;  // right
    if (higher(x + 1, y) || higher(x + 1, y + 1) || higher(x, y + 1)) mask |= 8;  // front
    return mask;
}

const char* shorePieceFor(int mask) {
    // Each case is the full mask less one corner, so 7 (left, top and right raised) gives "t119".
    // Bits above the four corners are ignored.
    switch (mask & 15) {
        case 15 & ~8:
            return "t119";  // the front corner is the low one
        case 15 & ~4:
            return "t122";
        case 15 & ~2:
            return "t121";
        case 15 & ~1:
            return "t120";
        default:
            return "";
    }
}

namespace {

constexpr int side = 200;

double clampd(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}
double round2(double v) {
    return std::round(v * 100) / 100;
}

// The smoothed noise around a tile: the mean of the 3 x 3 tiles' current noise (the border ring
// counts with its own noise, 0).
double smoothedNoise(int x, int y) {
    // Reads one tile beyond (x, y) on every side without a bounds test, so x and y must stay
    // within 1 .. 200, where the ring supplies the outer neighbours.
    double sum = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) sum += buildings[x + dx][y + dy].noise;
    return sum / 9;
}

// The meander of the rivers: one drift shared by all four.
struct Meander {
    // Kept from river to river: the next one starts with the sideways drift the last one ended
    // with.
    double drift = 0;
    int step(int i) {
        // Six draws in ten change the drift; otherwise the river keeps its course. The limit of
        // 1.6 rounds to a sideways step of at most 2 tiles per line.
        if (engine::randomInt(1, 10) < 7) {
            const double r = static_cast<double>(engine::randomInt(-1, 1));
            drift = clampd(drift + std::sin(i / 4.0) / 3 + r / 5, -1.6, 1.6);
        }
        return static_cast<int>(std::floor(drift + 0.5));
    }
};

// Paints a river line by line inward from one edge and returns the number of lines painted. A line
// covers pos - w .. pos + w, so it starts up to 13 tiles wide.
int paintRiver(Meander& meander, bool alongY, bool fromLow) {
    int pos = static_cast<int>(engine::randomInt(60, 140));
    const int length = static_cast<int>(engine::randomInt(80, 150));
    int w = 6, c = 0;
    int painted = 0;
    for (int i = 1; i <= length; ++i) {
        const int line = fromLow ? 1 + i : side - i;
        c += 1;
        pos = std::clamp(pos + meander.step(i), 1, side);
        // The river narrows by a tile on each side after about a sixth of its length. At length
        // 150 that is every 25 lines, and w reaches 0 on the last one; it cannot fall below 0.
        if (c >= length / 6.0) {
            w -= 1;
            c = 0;
        }
        if (line < 1 || line > side) continue;
        for (int t = std::clamp(pos - w, 1, side); t <= std::clamp(pos + w, 1, side); ++t) {
            MapTile& tile = alongY ? buildings[t][line] : buildings[line][t];
            // Low enough to become water: 0.1 - 0.06 leaves 0.04, which is height 0, unless
            // smoothing or hole filling lifts the tile.
            tile.noise = 0.1;
        }
        ++painted;
    }
    return painted;
}

void fillHoles() {
    // A raised tile can complete an equal pair for a neighbour already visited, so the scan
    // repeats, with a fixed limit of ten passes.
    for (int pass = 0; pass < 10; ++pass)
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y) fillHoleAt(x, y);
}

void plantTrees(double treeDensity) {
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            // Every fifth diagonal stays free of trees. Water is skipped, which also keeps the
            // shore pieces from being overwritten.
            if ((x + y) % 5 == 0 || t.isWater) continue;
            // A density of 0.75 gives 0.25, which beats the draws 0 to 24 out of 0 to 100. A
            // density of 0 plants nothing, since the comparison is strict.
            if (treeDensity / 3 > static_cast<double>(engine::randomInt(0, 100)) / 100) {
                t.building = treeCodes[static_cast<std::size_t>(engine::randomInt(0, 13))];
            }
        }
}

// The shore and tree steps set only a tile's code; its other figures come from here, and the start
// happiness later depends on the type and happiness copied.
void copyCatalogueFigures() {
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            if (t.building.empty()) continue;
            const BuildingSpec* spec = getBuilding(t.building);
            if (!spec) continue;
            t.details().happiness = spec->happiness;
            t.pollution = spec->pollution;
            t.price = spec->price;
            t.type = spec->type;
            t.details().displayName = spec->displayName;
            t.xp = spec->xp;
            t.details().height = spec->height;
            t.radius = 0;
        }
}

void layStarterCity() {
    std::optional<json> block;
    if (auto text = engine::files::read("data/startcity.json", engine::files::Directory::Resource))
        block = engine::json::decode(*text);
    if (!block || !block->is_array()) {
        engine::console::print("starter city: data/startcity.json could not be read");
    } else {
        for (int i = 1; i <= 20; ++i)
            for (int j = 1; j <= 20; ++j) {
                // A missing column or entry leaves this null, and the tile becomes bare land of
                // height 1. The block fills tiles 91 .. 110 on both axes.
                const json* record = nullptr;
                if (block->size() >= static_cast<std::size_t>(i)) {
                    const json& column = (*block)[static_cast<std::size_t>(i - 1)];
                    if (column.is_array() && column.size() >= static_cast<std::size_t>(j))
                        record = &column[static_cast<std::size_t>(j - 1)];
                }
                initTileFromRecord(90 + i, 90 + j, record);
            }
    }
    for (int x = 86; x <= 115; ++x)
        for (int y = 86; y <= 115; ++y) {
            // Skips the city block itself, leaving a frame five tiles wide that is levelled to
            // height 1, the height of bare land. This happens even when the block could not be
            // read.
            if (!(x <= 90 || x > 110 || y <= 90 || y > 110)) continue;
            MapTile& t = buildings[x][y];
            t.isWater = false;
            t.landHeight = 1;
            t.pollution = 0;
        }
    cityRecord.countStarterCity();
}

}  // namespace

double edgeFalloff(int x, int y, double edgeExponent) {
    // d grows from 0 at (100, 100) to 0.5 at (200, 200). An exponent of 3 is applied as 6, so that
    // corner loses 0.015625, while an exponent of 2 takes 0.25.
    const double d = (std::abs(x - 100) / 100.0 + std::abs(y - 100) / 100.0) / 4;
    return edgeExponent == 3 ? std::pow(d, 6) : std::pow(d, edgeExponent);
}

std::array<int, 4> paintRivers() {
    // One meander serves the four calls, so their order affects the courses of the later rivers.
    Meander meander;
    std::array<int, 4> painted{};
    painted[0] = paintRiver(meander, true, true);    // from the edge y = 1
    painted[1] = paintRiver(meander, true, false);   // from y = 200
    painted[2] = paintRiver(meander, false, true);   // from x = 1
    painted[3] = paintRiver(meander, false, false);  // from x = 200
    return painted;
}

// Raises a tile that lies below two opposite neighbours of equal height, and returns whether it
// did. The first such pair wins, straight pairs before diagonal ones: 2 on both sides of a 0 makes
// it 2. The tile must have all eight neighbours in the grid.
bool fillHoleAt(int x, int y) {
    MapTile& t = buildings[x][y];
    auto h = [](int ax, int ay) { return buildings[ax][ay].landHeight; };
    const int pairs[4][4] = {{x - 1, y, x + 1, y},
                             {x, y - 1, x, y + 1},
                             {x - 1, y - 1, x + 1, y + 1},
                             {x - 1, y + 1, x + 1, y - 1}};
    for (const auto& p : pairs) {
        const int a = h(p[0], p[1]), b = h(p[2], p[3]);
        if (a == b && t.landHeight < a) {
            t.landHeight = a;
            return true;
        }
    }
    return false;
}

void placeShorePieces() {
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            if (!t.isWater) continue;
            // Heights change during this scan, so tiles visited after a filled pit see it one step
            // higher.
            const int mask = raisedCorners(x, y);
            if (mask == 15) {
                // A pit: it rises one step and is land from then on (a height above 0 is never
                // saved as water).
                t.landHeight += 1;
                t.isWater = false;
                t.pollution = 0;
            } else if (const char* piece = shorePieceFor(mask); *piece) {
                t.building = piece;
            }
        }
}

void generateNewMap(const NewMapOptions& o) {
    // 1. New noise, new tiles.
    reseedTerrainNoise(static_cast<std::uint64_t>(engine::randomInt(0, 0x7fffffff)));
    // Starts at index 0 to include the border ring, which smoothing and hole filling read next to
    // the outer tiles.
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) TileModule::newTileInto(buildings[x][y], x, y, "");
    buildings.setBuilt(true);

    // 2. Edge falloff.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            t.noise = clampd(t.noise - edgeFalloff(x, y, o.edgeExponent), 0.05, 0.75);
        }
    // 3. Rivers.
    if (o.addRivers) paintRivers();
    // 4. Smoothing, twice, in place.
    for (int pass = 0; pass < 2; ++pass)
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y) buildings[x][y].noise = smoothedNoise(x, y);
    // 5. Heights.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            // Noise 0.25 becomes 0.19 and height 1; 0.3 becomes 0.24 and height 2. The small 1e-9
            // keeps a product just short of a whole number from losing a level.
            const double n = round2(clampd(t.noise - 0.06, 0, 0.6));
            t.noise = n;
            t.landHeight = std::clamp(static_cast<int>(std::floor(n * 10 + 1e-9)), 0, 2);
        }
    // 6. Holes.
    fillHoles();
    // 7. Water.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            // Comes after the hole filling, which can still lift a tile off height 0.
            t.isWater = t.landHeight == 0;
            t.pollution = t.isWater ? -20 : 0;
        }
    // 8, 9, 10. Shore, trees, their catalogue figures.
    placeShorePieces();
    // Follows the shore step, so a pit that has just become land can also get a tree.
    plantTrees(o.treeDensity);
    copyCatalogueFigures();
    // 11. The starter city of the first play.
    if (cityRecord.firstLoad == 1) layStarterCity();
    // 12. Corner heights.
    setAllTileDimensions(side);
    // 13. Padlocks.
    applyLockedAreas();
    // 14. Start happiness.
    double happiness = 0;
    // Sums after the starter city is laid, so its decorations count along with the planted ones
    // that carry this type.
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y)
            if (buildings[x][y].type == "decorations") happiness += buildings[x][y].details().happiness;
    cityRecord.startHappinessAt(happiness);
    // 15. Derived grids.
    rebuildBuildings();
    rebuildTransportation();
    rebuildWater();
    rebuildTileStats();
}

void spawnNewMap(std::function<void()> onReady, bool fromLoader, std::optional<double> edgeExponent,
                 std::optional<double> treeDensity, std::optional<bool> addRivers) {
    (void)fromLoader;
    // Cleared at once, not when the timer fires, and set again only after the full statistics run
    // is done.
    runState.loaded = false;
    NewMapOptions o;
    // An absent option keeps the default of NewMapOptions.
    if (edgeExponent) o.edgeExponent = *edgeExponent;
    if (treeDensity) o.treeDensity = *treeDensity;
    if (addRivers) o.addRivers = *addRivers;
    // Taken now and compared when the timer fires, so a change of city during the wait drops this
    // map and onReady is not called.
    const std::uint64_t generation = runState.mapGeneration;
    engine::runtime().timers().performWithDelay(
        1000, [o, generation, onReady = std::move(onReady)](const engine::TimerEvent&) {
            // Another city came in meanwhile: this map is not wanted any more.
            if (runState.mapGeneration != generation) return;
            generateNewMap(o);
            // The new map counts as the player's own and as loaded only once its statistics exist;
            // onReady, which may be empty, comes last and sees both flags set.
            simulation().reCalculateStatsFull([onReady] {
                runState.myMap = true;
                runState.loaded = true;
                if (onReady) onReady();
            });
        });
}

}  // namespace gridmere
