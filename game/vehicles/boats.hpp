#pragma once
// Small boats: speedboats trailing wakes and slower yachts on the city's waters, two engines of the
// tile-route model over the water kinds of the derived grid. Marinas put speedboats on the water
// beside them, yacht clubs yachts; harbour buildings each launch a ship (vehicles/ships.hpp).
//
// `enableBoats` rebuilds the engines and spawns every boat (and, unless told otherwise, the ships);
// `disableBoats` takes boats and ships away; `updateBoats` hands the engines the derived grid again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "ports/ports.hpp"
#include "vehicles/tileroute.hpp"

namespace gridmere {

struct Boat : trafficAgent {
    EmitterPtr wake;        // speedboats only
    double wakeZoom = 0;    // the zoom the wake's particle sizes were set for
    int frame = 0;          // the heading the sprite shows; 0 before the first drawing
    bool stranded = false;  // found no water route after a respawn: hidden until it finds one
};

// The boat configuration: four exits, the water vertices, routes and kinds; `baseSpeed` spaces
// the route points (0.5 for speedboats, 0.1 for yachts).
trafficConfig boatTrafficConfig(double baseSpeed);

// The wake's emission angle for a heading in our emitters' terms (anticlockwise, 0 = right),
// pointing behind the boat.
double wakeAngle(int heading);

class BoatManager final : public TileRouteEngine<Boat> {
  public:
    explicit BoatManager(trafficConfig& config) : TileRouteEngine(config) {}
    ~BoatManager() override;

    // Spawns {xTile, yTile} records into `groups` update groups on `layer` as `boatType`
    // ("speedboat" or "yacht"), replacing the engine's boats.
    void createVehicles(const std::vector<SpawnRecord>& spawns, int groups, const engine::GroupPtr& layer,
                        const std::string& boatType);
    const std::string& boatType() const { return boatType_; }
    bool isYacht() const { return boatType_ == "yacht"; }

    // One route of the tile for the entry: the first listed two times in three, else one of the
    // others (public for the engine's tests).
    bool chooseRoute(Boat& a, int x, int y, int entry) override;
    std::pair<double, double> tileOrigin(int x, int y) const override;

  protected:
    int tileCode(const Boat&, int x, int y) const override { return (*map)[x][y].waterTile.value_or(0); }
    double originConstant() const override { return -3000; }
    bool isRespawnTile(int x, int y) const override;
    int respawnDraws() const override { return 500; }
    std::shared_ptr<engine::Sprite> makeSprite(Boat& a, const SpawnRecord& r) override;
    void onSpawned(Boat& a) override;
    void releaseAgent(Boat& a) override;
    void leaveTile(Boat& a) override;
    void draw(Boat& a, bool onScreen) override;

  private:
    void showBoat(Boat& a, bool shown);
    std::string boatType_ = "speedboat";
    std::weak_ptr<engine::Group> layer_;
};

// The engines while boats are on; nullptr otherwise.
BoatManager* speedboatManager();
BoatManager* yachtManager();

// The tiles where the boats of a marina or yacht club at (x, y) start: `count` draws, each of up to
// 200 tries among the eight water tiles along the sides of its 2 x 2 footprint; a boat whose tries
// all fail is left out.
std::vector<SpawnRecord> harbourBoatSpawns(int x, int y, int count);

// Boats at every marina and yacht club of the map (the engines rebuilt) or, with a tile, the boats
// or the ship of that tile alone; ships at the harbour buildings unless `noShips`. Nothing at all
// at animation level 0.
void enableBoats(std::optional<int> gx = std::nullopt, std::optional<int> gy = std::nullopt,
                 bool noShips = false);
// The boat layer transparent at once, both engines and every ship gone.
void disableBoats();
// The engines read the derived grid again (after a water pass).
void updateBoats();

// What a boat's sprite carries: the kind of boat it shows ("yacht" or "speedboat").
struct BoatSprite : engine::Component {
    std::string type;
};

}  // namespace gridmere
