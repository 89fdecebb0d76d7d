#pragma once
// The traffic as the city scene, the tools and the map model reach it (the traffic port's
// default): road vehicles (with the walkers they bring), trains, boats and ships are built; the other kinds
// keep the behaviour of the traffic's stand-in until they land.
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

    // Still the stand-in's.
    void addHelicopter(int x, int y, int pad, const std::string& kind, int mirror) override {
        rest_.addHelicopter(x, y, pad, kind, mirror);
    }
    void addDrone(int x, int y) override { rest_.addDrone(x, y); }
    void addAeroplane(int x, int y, const std::string& orientation, double delay, const std::string& kind,
                      std::optional<double> offsetX, std::optional<double> offsetY,
                      std::optional<double> length) override {
        rest_.addAeroplane(x, y, orientation, delay, kind, offsetX, offsetY, length);
    }
    void addAircraft(int x, int y, double delay, const std::string& code) override {
        rest_.addAircraft(x, y, delay, code);
    }
    void enableHelicopters() override { rest_.enableHelicopters(); }
    void disableHelicopters() override { rest_.disableHelicopters(); }
    void enableAeroplanes() override { rest_.enableAeroplanes(); }
    void disableAeroplanes() override { rest_.disableAeroplanes(); }
    void enableDrones() override { rest_.enableDrones(); }
    void disableDrones() override { rest_.disableDrones(); }
    void setCloudAlpha() override;
    void loadVehicleModules(const std::string& look) override;
    void addClouds() override;
    void newBalloon() override;
    void followMovedBase(int fromX, int fromY, int toX, int toY, int mirror) override {
        rest_.followMovedBase(fromX, fromY, toX, toY, mirror);
    }
    void destroyAircraftOfBase(int x, int y) override { rest_.destroyAircraftOfBase(x, y); }

  private:
    TrafficStandIn rest_;
};

}  // namespace gridmere
