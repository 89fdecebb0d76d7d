/*
 * Projects tiles to map points and back, gives pictures their place in depth, and answers
 * questions on building codes and prices. The depth keys build on the point from gridToScreenXY,
 * and depthPlace searches a layer's children by those keys. The camera shift starts from the tile
 * screenXYToGrid finds under the screen centre. Most catalogue answers go through getBuilding, and
 * prices add the copies placed and stored. The vehicle load polls with a timer until the run state
 * holds a look, then runs once.
 */
#include "model/levelfunctions.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/log.hpp"
#include "engine/noise.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "model/runstate.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

void reseedTerrainNoise(std::uint64_t seed) {
    engine::noise::reseed(static_cast<std::uint32_t>(seed));
}

// =================================================================== grid geometry and projection

MapPoint gridToScreenXY(double gx, double gy) {
    return {(gx - gy) * (tileW / 2), (gx + gy) * (tileH / 2) - tileH * maxTilesY / 2};
}

GridPos worldXYToGrid(double wx, double wy) {
    // Here a is gx - gy and b is gx + gy, so half their sum and half their difference give the
    // tile back. Tile (3, 1) projects to (60, -2940): a = 2 and b = 4 return 3 and 1. Floor,
    // unlike a bare cast, rounds the same way below zero.
    const double a = wx / (tileW / 2);
    const double b = (wy + tileH * maxTilesY / 2) / (tileH / 2);
    return {static_cast<int>(std::floor((b + a) / 2 + 0.5)), static_cast<int>(std::floor((b - a) / 2 + 0.5))};
}

GridPos screenXYToGrid(double sx, double sy, double mx, double my, double s) {
    const double X = tileW * maxTilesX / 2 + (sx - mx) / s;
    // The added half tile height puts a tile's projected point at gx + 0.5, gy + 0.5, so the
    // floors below pick the same tile as worldXYToGrid. The zoom s is a divisor and must not be 0.
    const double Y = tileH * maxTilesY / 2 + (sy - my) / (yScaleOffset * s) + tileH / 2;
    const double gx = X / tileW + Y / tileH - maxTilesX / 2.0;
    const double gy = Y / tileH - X / tileW + maxTilesY / 2.0;
    return {static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy))};
}

Footprint buildingFootprint(int gx, int gy, int n) {
    // A size below 1 counts as 1. Size 3 at (10, 10) covers 8 .. 10 on both axes.
    const int side = std::max(1, n);
    return {gx - side + 1, gy - side + 1, gx, gy};
}

double depthKey(double gx, double gy, double n) {
    const MapPoint p = gridToScreenXY(gx, gy);
    // Rows of equal gx + gy lie 15 apart, while the x term stays within half a unit on the map, so
    // it only settles the order inside a row. The size moves the key back to the footprint's
    // middle: size 3 at (10, 10) gets -2700 - 30 = -2730, the key of tile (9, 9).
    return p.y - (tileH / 2) * (n - 1) + p.x / (tileW * maxTilesX);
}

double lockMarkerDepthKey(double gx, double gy) {
    const MapPoint p = gridToScreenXY(gx, gy);
    // The 120 units are eight rows: a marker at (5, 5) sorts at -2850 - 120 = -2970, level with
    // tile (1, 1).
    return p.y - 4 * tileH + p.x / (tileW * maxTilesX);
}

void setDepthKeyOf(engine::DisplayObject& object, double z) {
    object.component<DepthKey>().z = z;
}

std::optional<double> depthKeyIfAny(const engine::DisplayObject& object) {
    const DepthKey* k = object.findComponent<DepthKey>();
    return k ? std::optional<double>(k->z) : std::nullopt;
}

double depthKeyOf(const engine::DisplayObject& object) {
    return depthKeyIfAny(object).value_or(0);
}

DepthPlace depthPlace(const engine::Group& G, double k) {
    const auto& kids = G.children();
    const std::size_t n = kids.size();
    auto key = [&](std::size_t i1) { return depthKeyOf(*kids[i1 - 1]); };  // 1-based
    if (n == 0 || k <= key(1)) return {1, true, 1};
    if (key(n) <= k) return {n + 1, true, 1};
    // Past the two end tests key(1) < k < key(n) holds, so at least two children remain to search.
    long low = 1, high = static_cast<long>(n);
    while (low <= high) {
        const long mid = (low + high) / 2;
        const double km = key(static_cast<std::size_t>(mid));
        if (k == km) return {static_cast<std::size_t>(mid), true, low};
        // The bound on mid keeps key(mid + 1) inside the layer. With keys 10, 20, 30 and k = 25,
        // mid is 2, 20 < 25 < 30 holds and the position is 3.
        if (km < k && static_cast<std::size_t>(mid) < n && k < key(static_cast<std::size_t>(mid) + 1))
            return {static_cast<std::size_t>(mid) + 1, true, low};
        if (k < km)
            high = mid - 1;
        else
            low = mid + 1;
    }
    // A NaN k ends here: its comparisons are all false, so low climbs past high and the place
    // offered is the top.
    return {n + 1, false, low};
}

CameraShift centreOnShift(double gx, double gy, double extraShift, bool hasExtra, double mx, double my,
                          double s, double cx, double cy) {
    const GridPos c = screenXYToGrid(cx, cy, mx, my, s);
    const double dx = c.x - gx;
    const double dy = c.y - gy;
    CameraShift r;
    r.x = (dx - dy) * (tileW / 2) * s;
    // The last term adds one tile height, even when the target already lies under the centre.
    r.y = (dx + dy) * (tileH / 2) * yScaleOffset * s + tileH * yScaleOffset * s;
    // An extra shift of up to 15 either way is dropped; a larger one also counts in the move test
    // below.
    if (hasExtra && std::fabs(extraShift) > 15) r.y += extraShift;
    r.moves = std::fabs(r.x) > tileW || std::fabs(r.y) > tileH;
    return r;
}

namespace {
struct VehiclesRun {
    bool vehiclesLoaded = false;
    bool dayOrNightPolling = false;
};
VehiclesRun& vehiclesRun() {
    return gamePart<VehiclesRun>();
}
}  // namespace

bool dayOrNightChosen() {
    return !runState.dayOrNight.empty();
}

void setDayOrNight() {
    if (vehiclesRun().vehiclesLoaded) return;
    if (!dayOrNightChosen()) {
        if (vehiclesRun().dayOrNightPolling) return;  // one poll chain at a time
        vehiclesRun().dayOrNightPolling = true;
        engine::runtime().timers().performWithDelay(1, [](const engine::TimerEvent&) {
            // Cleared before the call, or the next poll would find the flag set and the chain
            // would stop.
            vehiclesRun().dayOrNightPolling = false;
            setDayOrNight();
        });
        return;
    }
    // Set before the load, so a call made while the modules load returns at once.
    vehiclesRun().vehiclesLoaded = true;
    traffic().loadVehicleModules(runState.dayOrNight);
}

void resetDayOrNightForTests() {
    vehiclesRun().vehiclesLoaded = false;
    vehiclesRun().dayOrNightPolling = false;
}

// =================================================================== catalogue queries and prices

const BuildingSpec* getBuilding(std::string_view code) {
    if (code.empty()) return nullptr;
    auto it = building_Dimensions.find(std::string(code));
    if (it == building_Dimensions.end()) return nullptr;
    // Catalogue indexes count from 1; one outside the list gives nullptr.
    const int index = it->second.index;
    if (index < 1 || static_cast<std::size_t>(index) > building_Specs.size()) return nullptr;
    return &building_Specs[static_cast<std::size_t>(index) - 1];
}

PngInfo getPngInfo(std::string_view code) {
    if (code.empty()) return {};
    auto it = building_Dimensions.find(std::string(code));
    if (it == building_Dimensions.end()) return {};
    return {it->second.width, it->second.height, it->second.size};
}

bool isAnimatedBuildingCode(std::string_view code) {
    static const std::unordered_set<std::string_view> animated = {
        "u1",  "u4",   "u21",  "m5",   "m6",   "m7",  "m8",  "m9",  "m10", "m18", "m35", "m36", "m37", "m38",
        "c43", "c173", "c221", "c222", "d210", "m96", "m97", "i87", "i88", "b2",  "b3",  "b4",  "b5"};
    return animated.count(code) != 0;
}

std::string getBuildingPNGName(std::string_view code) {
    std::string name(code);
    if (isAnimatedBuildingCode(code)) name += "full";
    // The record is looked up under the lengthened name, so for "u1" the baseBuilding of "u1full"
    // counts, not that of "u1".
    if (const BuildingSpec* spec = getBuilding(name); spec && !spec->baseBuilding.empty())
        return spec->baseBuilding;
    return name;
}

bool isBuildingATree(std::string_view code) {
    return !code.empty() && code.front() == 't';
}
bool isBuildingALandscape(std::string_view code) {
    return !code.empty() && code.front() == 'l';
}
bool isBuildingADecoration(std::string_view code) {
    return !code.empty() && (code.front() == 't' || code.front() == 'd');
}
bool isBuildingACarpark(std::string_view code) {
    return code == "g33" || code == "g34" || code == "g104" || code == "g105" || code == "g106" ||
           code == "g107" || code == "g108";
}
bool isBuildingTransportation(std::string_view code) {
    if (code.empty()) return false;
    return code == "m1" || code == "m2" || code == "m94" || code == "c254" || code.front() == 'p' ||
           isBuildingACarpark(code);
}
bool isCityService(std::string_view code) {
    const BuildingSpec* spec = getBuilding(code);
    return spec && !spec->cityService.empty();
}

BuildPrice getBuildPrice(std::string_view code) {
    const BuildingSpec* spec = getBuilding(code);
    if (!spec) return {};
    const std::string c(code);
    const double n = static_cast<double>(placedCount(c)) + warehouse.getCountOfBuilding(c);
    double price = 0;
    bool inGold = false;
    // A gold price takes precedence over the coin price, and only the five codes below rise in
    // gold, by a quarter per copy: 10 gold with one copy gives 12.5, cut to 12.
    if (spec->gold > 0) {
        inGold = true;
        const bool rises = code == "i48" || code == "c54" || code == "m96" || code == "m97" || code == "c173";
        price = rises ? spec->gold + n * spec->gold / 4 : spec->gold;
    } else if (isBuildingATree(code)) {
        price = spec->price;
    } else {
        // Each copy adds half the base price: 100 with three copies costs 250.
        price = spec->price + n * spec->price / 2;
    }
    return {static_cast<std::int64_t>(std::fabs(std::floor(price))), inGold};
}

double getRadius(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

int getAreaOfEffectByRadius(double radius) {
    // Radius 2 gives pi * 9 = 28.27, so 28.
    return static_cast<int>(std::floor(M_PI * ((radius + 1) * (radius + 1))));
}

std::string getPowerType(std::string_view code) {
    if (code == "u1" || code == "u4" || code == "u21") return "wind power";
    if (code == "u12" || code == "u15" || code == "u24" || code == "u25") return "solar power";
    if (code == "u13") return "geothermal";
    if (code == "u16" || code == "u26" || code == "u27") return "hydroelectric";
    if (code == "u6" || code == "u7") return "fossil";
    if (code == "u8" || code == "u18") return "nuclear";
    if (code == "u17" || code == "u23") return "futuristic";
    return {};
}

}  // namespace gridmere
