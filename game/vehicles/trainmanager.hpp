#pragma once
// Trains: an engine and six carriages on the railway. On top of the tile-route model the engine
// leaves a trail of its past positions that the carriages follow (carriage k on trail record 5 k),
// takes its way at junctions, stops beside stations (paying a small fare when the station is in
// view in the player's own city), turns back at dead ends and runs through railway tunnels.
//
// `enableTrains` sends one train each way from every station beside a straight track (one beside a
// curve), two, one or no trains by the animation level; `disableTrains` takes them away.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vehicles/routefile.hpp"
#include "vehicles/tileroute.hpp"

namespace gridmere {

struct TrailRecord {
    double x = 0, y = 0;
    int heading = 0;
    double angle = 0;
    bool visible = true;
    bool respawn = false;
};

struct Train : trafficAgent {
    static constexpr int carriageCount = 6, trailLength = 30, carriageSpacing = 5;
    int canStop = 3;  // tile changes to go before the train may stop
    std::array<std::shared_ptr<engine::Sprite>, carriageCount> carriages;
    std::deque<TrailRecord> carriagePath;  // newest first
    int frame = 0;
    double rotation = 0;
    int look = 1;
    // What each carriage shows now, so that a sprite is touched only when its record differs.
    std::array<int, carriageCount> carriageFrame{};
    std::array<double, carriageCount> carriageRotation{};
    std::array<bool, carriageCount> carriageShown{};
};

// The train routes of content "traffic/trains.json".
std::optional<trafficConfig> trainRouteFile();
// The train configuration: exits 1 .. 4, the route tables, two update groups, 1.5 world units
// between points.
trafficConfig trainTrafficConfig();
// What is wrong with a train table: every railway code 1 .. 38 has routes, the straights 13 and 14
// list [through, stopping] for each entry (both 13 .. 20, the second with a pause), the junctions
// 9 .. 12 list two routes an entry, each tunnel mouth 27 .. 30 has a route into the tunnel ending on
// a respawn point, headings follow the segments and the tracks join from tile to tile.
std::vector<std::string> validateTrainTables(const trafficConfig& c);

class TrainManager final : public TileRouteEngine<Train> {
  public:
    explicit TrainManager(trafficConfig& config) : TileRouteEngine(config) {}
    ~TrainManager() override;

    // Spawns {xTile, yTile, route} records into `groups` update groups on `layer`.
    void createVehicles(const std::vector<SpawnRecord>& spawns, int groups, const engine::GroupPtr& layer);

    // The train's route choice: junctions, stops and fares (public for the engine's tests).
    bool chooseRoute(Train& a, int x, int y, int entry) override;
    // The train's own point list after a tunnel J tiles long.
    static std::shared_ptr<PointList> padTunnelPath(const Route& route, int J, int speed);

  protected:
    int tileCode(const Train&, int x, int y) const override { return (*map)[x][y].railwayTile; }
    double originConstant() const override;
    bool isRespawnTile(int x, int y) const override;
    std::shared_ptr<engine::Sprite> makeSprite(Train& a, const SpawnRecord& r) override;
    bool prepareAgent(Train& a, const SpawnRecord& r) override;
    int spawnEntry(const TileRoutes& t, const SpawnRecord& r) override;
    int spawnPoint(const Train&) override { return 1; }
    void onSpawned(Train& a) override;
    void releaseAgent(Train& a) override;
    void beforeDestroy() override;
    void updateAgent(Train& a, const ScreenRect& screen) override;
    void onRespawned(Train& a) override;
    void onRespawnFailed(Train& a, const RespawnTile& t) override;

  private:
    void leaveTrainTile(Train& a);
    void placeCarriages(Train& a);
    void showTrain(Train& a, bool shown);
    void showCarriages(Train& a, bool shown);
    void orderSprites(Train& a, int heading);
    // The layer the sprites go on; it may go before the engine (a city scene that ends).
    std::weak_ptr<engine::Group> layer_;
    // While createVehicles spawns: the sprites that go on top of the layer and those that go
    // below everything (in the order they go there), put on the layer at the end in one pass.
    struct Stacking {
        std::vector<engine::DisplayPtr> onTop, toBottom;
    };
    std::optional<Stacking> stacking_;
};

// The trains' spawn list for the current map: beside every station, one record each way.
std::vector<SpawnRecord> trainSpawnList();
// The engine while trains run; nullptr otherwise.
TrainManager* trainManager();

// Starts the trains (nothing at animation level 0); gameStats.totalTrains counts the trains that run.
void enableTrains();
// Stops them and hides the trains' layer.
void disableTrains();

}  // namespace gridmere
