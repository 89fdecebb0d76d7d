#pragma once
// The traffic as the city scene, the tools and the map model reach it (the traffic port's
// default): road vehicles (with the walkers they bring), trains and the air traffic are built; the other
// kinds keep the behaviour of the traffic's stand-in until they land.
#include "ports/ports.hpp"

namespace gridmere {

class TrafficModule final : public Traffic {
  public:
    void enableCars() override;
    void disableCars() override;
    void enableTrains() override;
    void disableTrains() override;
    // The air traffic (aeroplanes.hpp, smallaircraft.hpp, helicopters.hpp).
    void addHelicopter(int x, int y, int pad, const std::string& kind, int mirror) override;
    void addDrone(int x, int y) override;
    void addAeroplane(int x, int y, const std::string& orientation, double delay, const std::string& kind,
                      std::optional<double> offsetX, std::optional<double> offsetY,
                      std::optional<double> length) override;
    void addAircraft(int x, int y, double delay, const std::string& code) override;
    void enableHelicopters() override;
    void disableHelicopters() override;
    void enableAeroplanes() override;
    void disableAeroplanes() override;
    void enableDrones() override;
    void disableDrones() override;

    // Still the stand-in's.
    void enableBoats(std::optional<int> x, std::optional<int> y, bool boatsOnly) override {
        rest_.enableBoats(x, y, boatsOnly);
    }
    void disableBoats() override { rest_.disableBoats(); }
    void setCloudAlpha() override;
    void loadVehicleModules(const std::string& look) override;
    void updateBoats() override { rest_.updateBoats(); }
    void addClouds() override;
    void newBalloon() override;
    void followMovedBase(int fromX, int fromY, int toX, int toY, int mirror) override;
    void destroyAircraftOfBase(int x, int y) override;

  private:
    TrafficStandIn rest_;
};

}  // namespace gridmere
