#pragma once
// Pedestrians: walkers on the roads and paths, from zoom 1.5 upwards. On top of the tile-route
// model a walker keeps one side of the way (side 1 keeps right, routes 1 .. 48; side 2 keeps left,
// routes 49 and up) and a walker seen circling a tight loop is sent elsewhere on the map.
//
// `enablePeople` sizes the crowd from the walkable tiles and starts it (once: while walkers are out
// it does nothing); `disablePeople` takes them away. The engine exists only while walkers are out.
#include <optional>
#include <string>
#include <vector>

#include "vehicles/routefile.hpp"
#include "vehicles/tileroute.hpp"

namespace gridmere {

struct Walker : trafficAgent {
    std::optional<int> onRoute;       // 1 or 2: the side kept; unset until the first free choice
    std::vector<int> previousRoutes;  // indexes of the recent routes, oldest first
    int sequence = 0;                 // the heading whose walking sequence was started last
    int look = 1;                     // 1 .. 4
};

// The walker routes of content "traffic/walkers.json" (empty tables when it cannot be read).
std::optional<trafficConfig> walkerRouteFile();
// The walker configuration: exits 0 .. 4, the route tables, four update groups, 0.3 world units
// between points.
trafficConfig walkerTrafficConfig();
// What is wrong with a walker table: every road code 1 .. 20 and path code 21 .. 46 has routes, at
// most four per entry with the side-1 routes first, the tight-loop routes 5 .. 8 and 37 .. 40 exist,
// headings follow the segments and each side's lanes join from tile to tile. Empty when sound.
std::vector<std::string> validateWalkerTables(const trafficConfig& c);

class PeopleManager final : public TileRouteEngine<Walker> {
  public:
    explicit PeopleManager(trafficConfig& config) : TileRouteEngine(config) {}
    ~PeopleManager() override;

    // Spawns {xTile, yTile} records into `groups` update groups on `layer`.
    void createPeople(const std::vector<SpawnRecord>& spawns, int groups, const engine::GroupPtr& layer);
    // Unregisters the frame handler, empties the layer and forgets the walkers.
    void destroyAllPeople();

    // The walker's route choice (public for the engine's tests).
    bool chooseRoute(Walker& a, int x, int y, int entry) override;

  protected:
    int tileCode(const Walker&, int x, int y) const override { return (*map)[x][y].pathTile; }
    double originConstant() const override { return -tileHeight * mapSide / 2; }
    bool isRespawnTile(int x, int y) const override;
    std::shared_ptr<engine::Sprite> makeSprite(Walker& a, const SpawnRecord& r) override;
    void onSpawned(Walker& a) override;
    void leaveTile(Walker& a) override;
    void onRespawnFailed(Walker& a, const RespawnTile& t) override;
    void draw(Walker& a, bool onScreen) override;
    void afterDestroy() override;

  private:
    // The layer the sprites go on; it may go before the engine (a city scene that ends).
    std::weak_ptr<engine::Group> layer_;
};

// The engine while walkers are out; nullptr otherwise.
PeopleManager* peopleManager();

// The crowd for C candidate tiles, at the detail level and by day or night.
int crowdSize(int candidates, int detail, bool night);

// Starts the walkers when none are out, the subway view is off, the zoom is 1.5 or more, the
// animation level is above 0, the city has residents, businesses or industry and no heat map is
// shown; otherwise does nothing.
void enablePeople();
// Removes the walkers and the engine and hides the walkers' layer.
void disablePeople();

}  // namespace gridmere
