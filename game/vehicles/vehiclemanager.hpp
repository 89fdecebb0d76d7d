#pragma once
// The car engine: cars, trucks, buses and the service vehicles on the road and overpass pieces.
// On top of the tile-route model it keeps two display layers (road and overpass) and moves a
// vehicle between them on ramps, lets vehicles pull into lay-bys beside buildings, charges tolls,
// runs the lights of every crossroads on one shared phase, keeps vehicles out of a road quadrant a
// drawn vehicle occupies, carries vehicles through road tunnels and halves its work when the camera
// is zoomed out (two update groups at double step).
//
// Each vehicle is counted on its tile in the derived grid (`roadCarCount` / `overpassCarCount` of
// its layer); the count moves with the vehicle on every tile change, tunnel jump, respawn and layer
// change, and leaves with it when the engine is emptied, so the counts always equal the vehicles.
#include <optional>
#include <string>
#include <vector>

#include "vehicles/tileroute.hpp"

namespace gridmere {

enum class CarLayer { road, overpass };

struct CarAgent : trafficAgent {
    int carType = 7;
    CarLayer roadType = CarLayer::road;
    int quad = 0;
    std::optional<int> pause;             // updates left to wait
    std::optional<int> hasStopped;        // lay-by cool-down
    std::optional<int> groupChangeIndex;  // the point at which the sprite changes layer
    std::optional<CarLayer> groupChangeGroup;
    bool isValid = true;
    int frame = 0;
    double rotation = 0;
    double offsetY = 0;  // the sprite's vertical offset
    // Where the vehicle is counted (none while off the map), and its neighbours in the list of the
    // vehicles counted there.
    std::optional<TilePos> countedTile;
    CarLayer countedLayer = CarLayer::road;
    CarAgent *prevOnTile = nullptr, *nextOnTile = nullptr;
};

// Vehicle type ranges.
inline bool isBusType(int t) {
    return t >= 2 && t <= 6;
}
inline bool isCarType(int t) {
    return t >= 7 && t <= 14;
}
inline bool isTruckType(int t) {
    return t >= 17 && t <= 24;
}

// The road vehicles' configuration: exits 0 .. 4, the route tables of content "traffic/cars.json",
// one update group, one world unit between points. Empty tables when the file cannot be read.
trafficConfig carTrafficConfig();
// What is wrong with a car table: every road piece 1 .. 30 and overpass code 31 .. 41 has routes,
// every listed route exists and starts on the side its entry comes in by and ends on the side of
// its exit, the straights 13 and 14 list [through, lay-by] for each entry with the lay-by pausing,
// and the routes into a tunnel on the mouths 27 .. 30 end on a respawn point. Empty when sound.
std::vector<std::string> validateCarTables(const trafficConfig& config);

// The lights: the frame counter lives as long as the program; the phase restarts off with every
// engine. Tests put both back.
struct CarLights {
    int frameCounter = 0;
    bool lightPhase = false;
};
CarLights& carLights();
void resetCarModuleState();

class VehicleManager final : public TileRouteEngine<CarAgent> {
  public:
    // Builds the tables, finds the crossroads and sets their lights to frame 1 (phase off).
    explicit VehicleManager(trafficConfig& config);
    ~VehicleManager() override;

    // Spawns {xTile, yTile, carType} records into `groups` update groups on the two layers.
    void createVehicles(const std::vector<SpawnRecord>& spawns, int groups, const engine::GroupPtr& roadLayer,
                        const engine::GroupPtr& overpassLayer);
    // Splits into two groups below zoom 1, joins above it (only while a city is loaded).
    void changeGroups();

    void onFrame() override;

    const std::vector<TilePos>& crossroadsTiles() const { return crossroads_; }
    const std::vector<CarAgent*>& visibleCars() const { return visible_; }

    // The rules, reachable for tests.
    // Whether the vehicle pulls in on tile (x, y) entered by `entry`.
    bool needsLaybyStop(const CarAgent& car, int x, int y, int entry, bool onScreen) const;
    bool isQuadFree(const CarAgent& car, int x, int y, int heading, int quad) const;
    // The vehicle's own point list after a tunnel of J tiles.
    static std::shared_ptr<PointList> padTunnelPath(const Route& route, int J);
    // Counts the vehicle on its tile and layer, and no longer where it was counted before.
    void recount(CarAgent& a);
    // Draws for a tunnel jump from mouth (x, y): the far mouth (or the tile reached at the edge)
    // and J.
    TilePos tunnelJump(int x, int y, int& J) const;

  protected:
    int tileCode(const CarAgent& a, int x, int y) const override;
    bool chooseRoute(CarAgent& a, int x, int y, int entry) override;
    bool chooseSpawnRoute(CarAgent& a, int x, int y, int entry) override;
    double originConstant() const override;
    bool isRespawnTile(int x, int y) const override;
    std::shared_ptr<engine::Sprite> makeSprite(CarAgent& a, const SpawnRecord& r) override;
    bool prepareAgent(CarAgent& a, const SpawnRecord& r) override;
    int spawnPoint(const CarAgent& a) override;
    void onSpawned(CarAgent& a) override;
    void onDropped(const SpawnRecord& r) override;
    void releaseAgent(CarAgent& a) override;
    void afterDestroy() override;
    double spriteOffset(const CarAgent& a) const override { return a.offsetY; }

  private:
    enum class Choice { spawn, drive, respawn };
    bool choose(CarAgent& a, int x, int y, int entry, bool onScreen, Choice kind);
    void applyLayerRules(CarAgent& a, const TileRoutes& t);
    void payToll(int x, int y) const;
    void updateCar(CarAgent& a, const ScreenRect& screen);
    void leaveCarTile(CarAgent& a, bool& onScreen);
    void drawCar(CarAgent& a, bool onScreen);
    void setLayer(CarAgent& a, CarLayer layer);
    void uncount(CarAgent& a);
    // The place in counted_ of a map tile's list.
    static std::size_t tileSlot(int x, int y, CarLayer layer) {
        const int l = layer == CarLayer::road ? 0 : 1;
        return static_cast<std::size_t>((l * mapSide + x - 1) * mapSide + y - 1);
    }
    void show(CarAgent& a, bool shown);
    void flipLights();

    // The layers belong to the city scene, which may end before the engine does.
    std::weak_ptr<engine::Group> roadLayer_, overpassLayer_;
    engine::GroupPtr layerOf(CarLayer layer) const {
        return (layer == CarLayer::road ? roadLayer_ : overpassLayer_).lock();
    }
    std::vector<TilePos> crossroads_;
    std::vector<CarAgent*> visible_;
    // The vehicles counted on each map tile, by layer: the quadrant test looks at one tile's.
    std::vector<CarAgent*> counted_ = std::vector<CarAgent*>(2 * mapSide * mapSide, nullptr);
};

}  // namespace gridmere
