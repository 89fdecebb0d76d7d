#pragma once
// Recording owners of the ports for tests: each call goes to a function the test sets (none: the
// call does nothing). Bind one with `bindPort(fake)`; the binding puts the stand-in back.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "building.hpp"
#include "ports/compositionroot.hpp"

namespace testsupport {

struct FakeFeedback final : gridmere::Feedback {
    std::function<void(const std::string&)> sound;
    std::function<void(const std::string&, double, double)> text;
    void playSound(const std::string& name) override {
        if (sound) sound(name);
    }
    void floatText(const std::string& t, double gx, double gy) override {
        if (text) text(t, gx, gy);
    }
};

struct FakeCityView final : gridmere::CityView {
    double zoomValue = 1;
    engine::Group* layer = nullptr;
    std::function<void(int, int, bool)> cache;
    int cullingPasses = 0;
    double zoom() const override { return zoomValue; }
    engine::Group* messageLayer() override { return layer; }
    void addMoveToCache(int x, int y, bool added) override {
        if (cache) cache(x, y, added);
    }
    void resetTouch() override {}
    void preRender() override { ++cullingPasses; }
};

// Draws nothing and changes no tile; records the tiles whose ground or subway picture was redrawn,
// in call order.
struct FakeTileDrawing final : gridmere::TileDrawing {
    std::vector<std::pair<int, int>> backgrounds, subways;
    void removeGraphic(gridmere::MapTile& tile, std::optional<double> delayMs) override {
        gridmere::dropTilePictures(tile, delayMs);
    }
    void removeBackground(gridmere::MapTile&) override {}
    engine::DisplayPtr drawGraphic(gridmere::MapTile&, bool) override { return nullptr; }
    engine::DisplayPtr drawBackground(gridmere::MapTile& tile) override {
        backgrounds.emplace_back(tile.gridX, tile.gridY);
        return nullptr;
    }
    void unlock(gridmere::MapTile&, bool) override {}
    void updateGraphic(gridmere::MapTile&, bool) override {}
    void showHide(gridmere::MapTile&, bool, bool) override {}
    void showEyeTool(gridmere::MapTile&, bool, const std::string&, bool) override {}
    void setColour(gridmere::MapTile&) override {}
    void addBubble(gridmere::MapTile&, const std::string&, bool) override {}
    void startFire(gridmere::MapTile&) override {}
    void animate(gridmere::MapTile&, const std::string&) override {}
    void drawSubway(gridmere::MapTile& tile) override { subways.emplace_back(tile.gridX, tile.gridY); }
};

struct FakeTraffic final : gridmere::Traffic {
    std::function<void(std::optional<int>, std::optional<int>, bool)> boats;
    std::function<void(int, int, int, const std::string&, int)> helicopter;
    std::function<void(int, int)> drone;
    std::function<void(int, int, const std::string&, double, const std::string&, std::optional<double>,
                       std::optional<double>, std::optional<double>)>
        aeroplane;
    std::function<void(int, int, double, const std::string&)> aircraft;
    std::function<void()> trainsOff, trainsOn, boatsGrid;
    std::function<void(const std::string&)> vehicleModules;
    void enableBoats(std::optional<int> x, std::optional<int> y, bool only) override {
        if (boats) boats(x, y, only);
    }
    void addHelicopter(int x, int y, int pad, const std::string& kind, int mirror) override {
        if (helicopter) helicopter(x, y, pad, kind, mirror);
    }
    void addDrone(int x, int y) override {
        if (drone) drone(x, y);
    }
    void addAeroplane(int x, int y, const std::string& o, double delay, const std::string& kind,
                      std::optional<double> ox, std::optional<double> oy,
                      std::optional<double> len) override {
        if (aeroplane) aeroplane(x, y, o, delay, kind, ox, oy, len);
    }
    void addAircraft(int x, int y, double delay, const std::string& code) override {
        if (aircraft) aircraft(x, y, delay, code);
    }
    void disableTrains() override {
        if (trainsOff) trainsOff();
    }
    void enableTrains() override {
        if (trainsOn) trainsOn();
    }
    void loadVehicleModules(const std::string& look) override {
        if (vehicleModules) vehicleModules(look);
    }
    void updateBoats() override {
        if (boatsGrid) boatsGrid();
    }
};

inline gridmere::PortBinding bindPort(FakeFeedback& f) {
    return gridmere::compositionRoot().feedback.bind(f);
}
inline gridmere::PortBinding bindPort(FakeCityView& v) {
    return gridmere::compositionRoot().cityView.bind(v);
}
inline gridmere::PortBinding bindPort(FakeTileDrawing& d) {
    return gridmere::compositionRoot().tileDrawing.bind(d);
}
inline gridmere::PortBinding bindPort(FakeTraffic& t) {
    return gridmere::compositionRoot().traffic.bind(t);
}

}  // namespace testsupport
