#pragma once
// The traffic as the city scene, the tools and the map model reach it (the traffic port's
// default): road vehicles (with the walkers they bring), trains, boats and ships, the air traffic,
// the balloon and the clouds.
#include "ports/ports.hpp"

namespace gridmere {

class TrafficModule final : public Traffic {
  public:
    void enableCars() override;
    void disableCars() override;
    void enableTrains() override;
    void disableTrains() override;
    void enableBoats(std::optional<int> x, std::optional<int> y, bool boatsOnly) override;
    void disableBoats() override;
    void updateBoats() override;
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
    void setCloudAlpha() override;
    void loadVehicleModules(const std::string& look) override;
    void addClouds() override;
    void removeClouds() override;
    void newBalloon() override;
    void followMovedBase(int fromX, int fromY, int toX, int toY, int mirror) override;
    void destroyAircraftOfBase(int x, int y) override;
};

}  // namespace gridmere
