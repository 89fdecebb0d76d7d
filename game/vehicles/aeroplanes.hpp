#pragma once
// Aeroplanes. A runway plane belongs to a civil or military strip or to a carrier deck: it comes in
// from beyond the map edge, descends, touches down, taxis to the stand, pays the landing (civil
// planes, the player's own city), rests, taxis out, climbs away and is re-homed on a free runway
// of its kind. Overflights cross the whole map at cruising height in one to three legs. Planes in
// cruise trail two contrails.
//
// The list `aeroplanes` also holds the small aircraft of the airfield stands (smallaircraft.hpp).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "ports/ports.hpp"
#include "vehicles/airvehicle.hpp"

namespace gridmere {

// What the map tools and the animation switches see of an entry of `aeroplanes`.
class AeroplaneEntry : public AirVehicle {
  public:
    int baseX = 0, baseY = 0;
    std::string whichOne;  // "civil", "military", "aircraftCarrier", or "aircraft" (small aircraft)
};
// Never destroyed, so that no vehicle goes after the runtime at the end of the program.
extern std::vector<std::shared_ptr<AeroplaneEntry>>& aeroplanes;

class Aeroplane final : public AeroplaneEntry {
  public:
    // Built invisible and not yet moving. gx 0 with no orientation makes an overflight.
    static std::shared_ptr<Aeroplane> make(int gx, int gy, const std::string& orientation, double delayMs,
                                           const std::string& kind, double offsetX = 0, double offsetY = 0,
                                           std::optional<double> runwayLength = std::nullopt);
    // Plans the next flight (an approach, or a crossing) and schedules it.
    void init();
    // Flies the planned flight to its end.
    void doMove();
    // The runway was moved: a new approach to a runway of its kind (in use or not), or gone.
    void setLandingTile();
    void destroy() override;

    double airportGridX = 0, airportGridY = 0;
    bool isMilitary = false, isAircraftCarrier = false;
    std::string orientation;  // "" for an overflight
    int runwayLandingLength = 1;
    double timeToSpawn = 0;
    double timeToFlyOneTile = 0, timeToLand = 0, timeToTaxi = 0;
    bool flying = true;
    std::shared_ptr<engine::Sprite> aeroplane;  // the plane sprite, last child of the group
    EmitterPtr emitter1, emitter2;
    double normalScale = 0.5, landingScale = 0.4;
    double z = 0;
    int direction = 1;
    double rotation = 0;
    double zIndexOffset = 0;
    double groundOffset = 0;
    double minZ = 0;
    MapPoint start, decent, land, airport, launch, accent, end;
    double flightInTime = 0, flightOutTime = 0;

  private:
    Aeroplane() = default;
    engine::Group* group() const;
    void newLivery();
    void planCrossing();
    void planRunwayFlight();
    void fly();
    void descend();
    void rollOut();
    void atStand();
    void taxiOut();
    void climb();
    void cruiseOut();
    void nextRunway();
    void nextLeg();
    void restartContrails();
    void placeContrails(int heading);
    void depthSort() override;
    void markBase(bool inUse) const;
    void takeRunway(const RunwayEntry& r);
    bool firstCrossing_ = true;
    std::string sequence_;
};

// Every plane and small aircraft replaced by a fresh set for the current runways.
void enableAeroplanes();
void addAeroplane(int gx, int gy, const std::string& orientation, double delayMs, const std::string& kind,
                  std::optional<double> offsetX, std::optional<double> offsetY,
                  std::optional<double> runwayLength);
// Destroys every entry, emptying the list, and hides the plane layer.
void disableAeroplanes();
// The contrails of the planes in cruise restart at the current zoom; the others stop.
void refreshContrails();

// The landing of a civil plane on tile (x, y): (floor(level / 25) + 1) x 1000 money.
inline constexpr int landingIncomePerLevelStep = 1000;

}  // namespace gridmere
