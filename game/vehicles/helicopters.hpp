#pragma once
// Helicopters (on heliport, rooftop and military pads) and drones (on drone pads). Each rests on
// its pad, lifts off, flies a random zig-zag of several legs out over the city, flies the same legs
// back in reverse to its pad, lands, rests and goes again. They pay nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "vehicles/airvehicle.hpp"

namespace gridmere {

// What helicopters and drones share: the pad, the flight out and back, the depth sort.
class PadCraft : public AirVehicle {
  public:
    // Onto the pad; the first flight starts 10 to 30 s later.
    virtual void init() = 0;
    // Plans and flies one flight out and back.
    void doMove();
    void destroy() override;

    int gridX = 0, gridY = 0;  // anchor tile of the pad building
    std::string building;
    double groundOffset = 0;
    double minZ = 0;
    double z = 0;
    double timeToFlyOneTile = 2000;

    // The legs of a flight: `count` legs of minLen .. maxLen tiles, the first on `firstHeading`,
    // each further one turned by one heading either way, then the same legs back in the same
    // order with negated moves and opposite headings. Their moves add up to nothing.
    struct Plan {
        int minLegs, maxLegs, minLen, maxLen;
        int firstHeading;  // 0: at random
    };
    static std::vector<FlightLeg> planLegs(const Plan& plan, double timePerTile);

  protected:
    // The differences between the two kinds.
    struct Kind {
        Plan plan;
        double flightHeight;
        engine::easing::Function legEasing;
        double liftShadowFadeMs;
        double sortDx, sortDy;
        bool drone;  // takes the pad's key as it lifts off; its height is 0 on the pad
    };
    virtual const Kind& kind() const = 0;
    virtual int standingHeading() const = 0;
    virtual engine::Sprite* bodySprite() const = 0;
    virtual double sortKey(double shadowX, double shadowY) const = 0;
    // Body (and shadow) on the pad's depth key in the building layer, or above every building
    // when the frame rate is low.
    void settleOnPad();
    void showBoth(int heading);
    void nextLeg();
    void depthSort() override;
};

class Helicopter final : public PadCraft {
  public:
    // gx, gy the pad building's anchor; pad 1 .. 3; kind "civil" or "military".
    static std::shared_ptr<Helicopter> make(int gx, int gy, int pad, const std::string& kind, int mirror);
    void init() override;
    // The pad was moved to (gx, gy) with mirroring `mirror`.
    void setLandingTile(int gx, int gy, int mirror);

    int buildingSize = 1;
    int buildingOrientation = 0;
    bool isMilitary = false;
    int offset = 1;
    int startDirection = 5;
    std::shared_ptr<engine::Sprite> body, rotor;

  private:
    Helicopter() = default;
    const Kind& kind() const override;
    int standingHeading() const override { return startDirection; }
    engine::Sprite* bodySprite() const override { return body.get(); }
    double sortKey(double shadowX, double shadowY) const override;
};

class Drone final : public PadCraft {
  public:
    static std::shared_ptr<Drone> make(int gx, int gy);
    void init() override;
    // The pad was moved to (gx, gy); the mirroring is read from the new anchor tile.
    void setLandingTile(int gx, int gy);
    // Fades drone and shadow out in 250 ms.
    void hide();

    int droneType = 1;

  private:
    Drone() = default;
    const Kind& kind() const override;
    int standingHeading() const override { return 8; }
    engine::Sprite* bodySprite() const override { return static_cast<engine::Sprite*>(graphic.get()); }
    double sortKey(double shadowX, double shadowY) const override;
};

// Never destroyed, like `aeroplanes`.
extern std::vector<std::shared_ptr<Helicopter>>& helicopters;
extern std::vector<std::shared_ptr<Drone>>& drones;

// The pads' positions in world units from the anchor's lifted world point.
struct PadPoint {
    double x, y;
};
PadPoint helicopterPad(const std::string& code, int pad, int orientation);

// Every helicopter and drone of the map made afresh (the old ones destroyed first).
void enableHelicopters();
void addHelicopter(int gx, int gy, int pad, const std::string& kind, int mirror);
void disableHelicopters();
void enableDrones();
void addDrone(int gx, int gy);
void disableDrones();

// The helicopters and drones at home on (fromX, fromY) and the first aeroplane based there follow
// their base to (toX, toY): a small aircraft lands on the new stand, any other plane chooses a
// runway of its kind afresh.
void followMovedAirBase(int fromX, int fromY, int toX, int toY, int mirror);
// Every air vehicle at home on (x, y) is destroyed (its base went).
void destroyAircraftOfBase(int x, int y);
// Tests: every air vehicle list empty (their vehicles destroyed).
void resetAirTraffic();

}  // namespace gridmere
