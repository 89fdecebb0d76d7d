#pragma once
// What the map model (levelfunctions, building) asks of modules that live beside it: the city
// scene's map layers and edit cache, the editing tools' mode and placement tests, the transport
// networks, the derived grid, the statistics' building counts, traffic, sound and floating texts,
// particle emitters and terrain noise.
//
// Each service is a plain global (when the owning module names a global of its own, e.g. `uiMode`,
// `buildingsPlaced`) or a function slot with a small working default. The owning module replaces
// the slot when it lands; the defaults keep the map model usable and testable on a grid alone.
// `resetMapSeams()` puts every slot back to its default (tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/display.hpp"

namespace gridmere {

struct MapTile;

// ------------------------------------------------------------------ city scene (layers, camera)
// The map group (the camera: x, y is the screen position of map point (0, 0), xScale the zoom),
// the visible building layer kept in ascending depth key and the aircraft layer. Made by the city
// scene; absent until then.
extern engine::GroupPtr masterDisplayGroup;
extern engine::GroupPtr display_buildingDisplayGroup;
extern engine::GroupPtr planeDisplayGroup;

// Records tile (x, y) in the edit cache of the current tool action before it changes.
// Default: nothing (no tool action is open).
extern std::function<void(int x, int y, bool added)> addMoveToCache;

// ------------------------------------------------------------------ editing tools
// The active tool, "" when none.
extern std::string uiMode;
// Footprint tests of the placement rules: all water and flat / a shore footprint.
// Defaults: the rules themselves, on `buildings`.
extern std::function<bool(int x, int y, int size)> isOnWater;
extern std::function<bool(int x, int y, int size)> isOnShore;

// ------------------------------------------------------------------ transport networks
// Defaults: a road, path or tunnel (railway) tile in the area x - size .. x + 1 by y - size .. y + 1;
// the piece from the neighbour mask; redrawSubway re-chooses the 3 x 3 subway pieces, drawing nothing.
extern std::function<bool(int x, int y, int size)> isNextToRoad;
extern std::function<bool(int x, int y, int size)> isNextToRailway;
extern std::function<int(int x, int y, const std::string& kind)> getJoiningTiles;
extern std::function<void(int x, int y)> redrawSubway;
// The tile operations of the networks (road, path, railway, tunnel, overpass tools). Default: the
// tile is left as it is and the answer is whether it carries that network.
struct NetworkOperations {
    std::function<bool(MapTile&, bool fromLine, const std::string&axis)> addRoad, addPath, addRailway;
    std::function<void(MapTile&, int style)> upgradeRoad, upgradePath;
    std::function<void(MapTile&)> addTunnel, addOverpass;
};
extern NetworkOperations networkOperations;

// ------------------------------------------------------------------ derived grid
// Whether a tile lies in a locked block, and the code of the building whose footprint covers it
// ("" for none). Defaults: nothing locked; footprints found from the anchors in `buildings`.
extern std::function<bool(int x, int y)> isTileLocked;
extern std::function<std::string(int x, int y)> buildingCoveringTile;

// ------------------------------------------------------------------ statistics
// Copies of each building code on the map, rebuilt by every statistics run (absent counts 0).
extern std::unordered_map<std::string, int> buildingsPlaced;
int placedCount(const std::string& code);

// ------------------------------------------------------------------ traffic
// The vehicle starts of special buildings. Defaults: one console line each.
struct TrafficServices {
    std::function<void(std::optional<int> x, std::optional<int> y, bool boatsOnly)> enableBoats;
    std::function<void(int x, int y, int pad, const std::string& kind, int mirror)> addHelicopter;
    std::function<void(int x, int y)> addDrone;
    std::function<void(int x, int y, const std::string& orientation, double delay, const std::string& kind,
                       std::optional<double> offsetX, std::optional<double> offsetY,
                       std::optional<double> length)>
        addAeroplane;
    std::function<void(int x, int y, double delay, const std::string& code)> addAircraft;
    std::function<void()> disableTrains, enableTrains;
    // Loads the ship and air vehicle modules for the look ("day" or "night").
    std::function<void(const std::string& look)> loadVehicleModules;
};
extern TrafficServices traffic;

// ------------------------------------------------------------------ sound and floating texts
// Plays a sound effect by name. Default: nothing.
extern std::function<void(const std::string& name)> playSound;
// Floats a text over the map at a grid position. Default: nothing.
extern std::function<void(const std::string& text, double gx, double gy)> animateText;

// ------------------------------------------------------------------ particle emitters
// A particle emitter as the map model uses it: a display object in a group, its particle sizes,
// and start / stop. The engine's emitter replaces the default (an empty group) when it lands.
struct ParticleEmitter {
    virtual ~ParticleEmitter() = default;
    engine::DisplayPtr display;    // the emitter's object in its parent group
    double startParticleSize = 0;  // current particle sizes
    double finishParticleSize = 0;
    double startSize = 0;  // designed sizes, kept by scaleEmitterToZoom
    double endSize = 0;
    bool running = false;
    virtual void start() { running = true; }
    virtual void stop() { running = false; }
};
using EmitterPtr = std::shared_ptr<ParticleEmitter>;
// Makes an emitter from an effect file ("effects/rocketsmoke.json") inside a group.
extern std::function<EmitterPtr(const std::string& effectFile, engine::Group* parent)> newEmitter;
// Stops and removes an emitter after a delay (the shared emitter helper).
extern std::function<void(const EmitterPtr& emitter, double delayMs)> killEmitter;

// ------------------------------------------------------------------ terrain noise
// The 2D noise at a tile (the map generator reseeds it). Default: the engine's shared Perlin
// noise, 0 .. 1 (new tiles clamp it to 0 .. 0.5).
extern std::function<double(double x, double y)> terrainNoise;
void reseedTerrainNoise(std::uint64_t seed);

// ------------------------------------------------------------------ build
// Debug builds call the guarded steps directly (errors are not swallowed).
extern bool debugBuild;

void resetMapSeams();

}  // namespace gridmere
