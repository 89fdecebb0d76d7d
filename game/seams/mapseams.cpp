#include "seams/mapseams.hpp"

#include <algorithm>

#include "building.hpp"
#include "constants.hpp"
#include "engine/log.hpp"
#include "engine/noise.hpp"
#include "engine/runtime.hpp"
#include "levelfunctions.hpp"

namespace gridmere {

engine::GroupPtr masterDisplayGroup;
engine::GroupPtr display_buildingDisplayGroup;
engine::GroupPtr planeDisplayGroup;
std::function<void(int, int, bool)> addMoveToCache;
std::string uiMode;
std::function<bool(int, int, int)> isOnWater;
std::function<bool(int, int, int)> isOnShore;
std::function<bool(int, int, int)> isNextToRoad;
std::function<bool(int, int, int)> isNextToRailway;
std::function<int(int, int, const std::string&)> getJoiningTiles;
std::function<void(int, int)> redrawSubway;
NetworkOperations networkOperations;
std::function<bool(int, int)> isTileLocked;
std::function<std::string(int, int)> buildingCoveringTile;
std::unordered_map<std::string, int> buildingsPlaced;
TrafficServices traffic;
std::function<void(const std::string&)> playSound;
std::function<void(const std::string&, double, double)> animateText;
std::function<EmitterPtr(const std::string&, engine::Group*)> newEmitter;
std::function<void(const EmitterPtr&, double)> killEmitter;
std::function<double(double, double)> terrainNoise;
bool debugBuild = false;

int placedCount(const std::string& code) {
    auto it = buildingsPlaced.find(code);
    return it == buildingsPlaced.end() ? 0 : it->second;
}

namespace {
bool onMap(int x, int y) {
    return x >= 1 && y >= 1 && x <= maxTilesX && y <= maxTilesY;
}

// Footprint x - size + 1 .. x by y - size + 1 .. y inside the map.
template <typename Fn>
void forFootprint(int x, int y, int size, Fn fn) {
    for (int i = x - size + 1; i <= x; ++i)
        for (int j = y - size + 1; j <= y; ++j)
            if (onMap(i, j)) fn(buildings[i][j]);
}

// The footprint and the ring around it: x - size .. x + 1 by y - size .. y + 1 inside the map.
template <typename Fn>
bool anyAround(int x, int y, int size, Fn fn) {
    for (int i = x - size; i <= x + 1; ++i)
        for (int j = y - size; j <= y + 1; ++j)
            if (onMap(i, j) && fn(buildings[i][j])) return true;
    return false;
}

// Piece of a network from the mask of joined neighbours (1 = y - 1, 2 = y + 1, 4 = x - 1, 8 = x + 1).
constexpr int pieceForMask[16] = {16, 1, 3, 13, 4, 5, 8, 11, 2, 6, 7, 9, 14, 12, 10, 15};

bool carries(const MapTile& t, const std::string& kind) {
    if (kind == "road") return t.isRoad;
    if (kind == "path") return t.isPath;
    if (kind == "railway") return t.isRailway;
    if (kind == "subway") return t.isSubway || t.hasSubway;
    return false;
}

int joiningTiles(int x, int y, const std::string& kind) {
    int mask = 0;
    auto joined = [&](int i, int j) {
        const MapTile* t = buildings.at(i, j);
        return t && onMap(i, j) && carries(*t, kind);
    };
    if (joined(x, y - 1)) mask |= 1;
    if (joined(x, y + 1)) mask |= 2;
    if (joined(x - 1, y)) mask |= 4;
    if (joined(x + 1, y)) mask |= 8;
    return pieceForMask[mask];
}

}  // namespace

void reseedTerrainNoise(std::uint64_t seed) {
    engine::noise::reseed(static_cast<std::uint32_t>(seed));
}

void resetMapSeams() {
    masterDisplayGroup.reset();
    display_buildingDisplayGroup.reset();
    planeDisplayGroup.reset();
    addMoveToCache = [](int, int, bool) {};
    uiMode.clear();
    isOnWater = [](int x, int y, int size) {
        bool all = true;
        forFootprint(x, y, size, [&](const MapTile& t) { all = all && t.isWater && t.isFlat; });
        return all;
    };
    isOnShore = [](int x, int y, int size) {
        if (size < 1 || size > 3) return false;
        int tiles = 0, water = 0, sloped = 0;
        forFootprint(x, y, size, [&](const MapTile& t) {
            ++tiles;
            if (t.isWater) ++water;
            if (!t.isFlat) ++sloped;
        });
        if (water != tiles || tiles != size * size) return false;
        if (size == 1) return sloped == 1;
        if (size == 2) return sloped >= 2 && sloped <= 3;
        return sloped >= 3 && sloped <= 5;
    };
    isNextToRoad = [](int x, int y, int size) {
        return anyAround(x, y, size, [](const MapTile& t) {
            return t.isRoad || t.isPath || t.isTunnel || t.isSubway || isBuildingACarpark(t.building);
        });
    };
    isNextToRailway = [](int x, int y, int size) {
        return anyAround(x, y, size, [](const MapTile& t) { return t.isRailway; });
    };
    getJoiningTiles = joiningTiles;
    redrawSubway = [](int x, int y) {
        for (int i = std::max(1, x - 1); i <= std::min(maxTilesX, x + 1); ++i)
            for (int j = std::max(1, y - 1); j <= std::min(maxTilesY, y + 1); ++j) {
                MapTile& t = buildings[i][j];
                if (!t.isSubway) continue;
                t.indexSubway = t.building == "m94" ? 15 : getJoiningTiles(i, j, "subway");
                t.drawSubway();
            }
    };
    networkOperations = NetworkOperations{};
    isTileLocked = [](int, int) { return false; };
    buildingCoveringTile = [](int x, int y) -> std::string {
        // The anchor is the footprint's highest x and y: look at most five tiles further on.
        for (int ax = x; ax <= std::min(x + 5, gridSize - 1); ++ax)
            for (int ay = y; ay <= std::min(y + 5, gridSize - 1); ++ay) {
                const MapTile& t = buildings[ax][ay];
                if (t.building.empty()) continue;
                if (buildingFootprint(ax, ay, t.size).contains(x, y)) return t.building;
            }
        return {};
    };
    buildingsPlaced.clear();
    auto say = [](const std::string& what) { engine::console::print("traffic: " + what); };
    traffic.enableBoats = [say](std::optional<int>, std::optional<int>, bool) { say("enableBoats"); };
    traffic.addHelicopter = [say](int, int, int, const std::string&, int) { say("addHelicopter"); };
    traffic.addDrone = [say](int, int) { say("addDrone"); };
    traffic.addAeroplane = [say](int, int, const std::string&, double, const std::string&,
                                 std::optional<double>, std::optional<double>,
                                 std::optional<double>) { say("addAeroplane"); };
    traffic.addAircraft = [say](int, int, double, const std::string&) { say("addAircraft"); };
    traffic.disableTrains = [say] { say("disableTrains"); };
    traffic.enableTrains = [say] { say("enableTrains"); };
    traffic.loadVehicleModules = [](const std::string&) {};
    playSound = [](const std::string&) {};
    animateText = [](const std::string&, double, double) {};
    newEmitter = [](const std::string&, engine::Group* parent) {
        auto e = std::make_shared<ParticleEmitter>();
        auto g = std::make_shared<engine::Group>();
        if (parent) parent->insert(g);
        e->display = g;
        return e;
    };
    killEmitter = [](const EmitterPtr& e, double delayMs) {
        if (!e) return;
        EmitterPtr keep = e;
        auto drop = [keep] {
            keep->stop();
            if (keep->display) keep->display->removeSelf();
        };
        if (delayMs > 0)
            engine::runtime().timers().performWithDelay(delayMs,
                                                        [drop](const engine::TimerEvent&) { drop(); });
        else
            drop();
    };
    terrainNoise = [](double x, double y) { return engine::noise::at(x, y); };
    debugBuild = false;
}

namespace {
[[maybe_unused]] const bool seamDefaults = (resetMapSeams(), true);
}

}  // namespace gridmere
