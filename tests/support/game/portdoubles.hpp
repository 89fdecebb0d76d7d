#pragma once
// Recording owners of the ports for tests: each call goes to a function the test sets (none: the
// call does nothing, unless the fake says otherwise). Bind one with `bindPort(fake)`; the binding
// puts the port's default back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/startup.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/textformat.hpp"
#include "view/messages.hpp"

namespace testsupport {

// A reward slot that pays nothing: scenarios that count money to the dollar bind it so that goal
// rewards falling due meanwhile stay out of their sums.
struct QuietGoalRewards final : gridmere::GoalRewards {
    void payNextGoalReward() override {}
};

struct FakeFeedback final : gridmere::Feedback {
    std::function<void(const std::string&)> sound;
    std::function<void(const std::string&, double, double)> text;
    void playSound(const std::string& name) override {
        if (sound) sound(name);
    }
    void floatText(const std::string& t, double gx, double gy) override {
        if (text) text(t, gx, gy);
    }
    // As the game's own feedback: the sound, then the text.
    void floatCollection(const gridmere::CollectionShown& shown, double gx, double gy) override {
        if (shown.empty()) return;
        playSound("collect");
        floatText(gridmere::collectionText(shown.money, shown.xp, shown.gold), gx, gy);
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
    std::optional<gridmere::MapLayerCounts> counts;
    std::optional<gridmere::MapLayerCounts> layerCounts() const override { return counts; }
};

// Draws nothing and changes no tile (unless deriveSlopes: the ground's redraw derives the slope as
// the real drawing does); records the tiles whose ground, building or subway picture was redrawn,
// in call order. `background`, when set, sees each ground redraw first (a test may throw there).
struct FakeTileDrawing final : gridmere::TileDrawing {
    std::vector<std::pair<int, int>> backgrounds, graphics, subways;
    bool deriveSlopes = false;
    std::function<void(gridmere::MapTile&)> background;
    void removeGraphic(gridmere::MapTile& tile, std::optional<double> delayMs) override {
        gridmere::dropTilePictures(tile, delayMs);
    }
    void removeBackground(gridmere::MapTile&) override {}
    engine::DisplayPtr drawGraphic(gridmere::MapTile& tile, bool) override {
        graphics.emplace_back(tile.gridX, tile.gridY);
        return nullptr;
    }
    engine::DisplayPtr drawBackground(gridmere::MapTile& tile) override {
        if (background) background(tile);
        backgrounds.emplace_back(tile.gridX, tile.gridY);
        if (deriveSlopes) tile.setTileDimensions();
        return nullptr;
    }
    void unlock(gridmere::MapTile&, bool) override {}
    void updateGraphic(gridmere::MapTile&, bool) override {}
    void showHide(gridmere::MapTile&, bool, bool) override {}
    // The eye tool's look asked of a tile: its position and whether on.
    struct EyeCall {
        int x = 0, y = 0;
        bool on = false;
    };
    std::vector<EyeCall> eyeTool;
    void showEyeTool(gridmere::MapTile& tile, bool on, const std::string&, bool) override {
        eyeTool.push_back({tile.gridX, tile.gridY, on});
    }
    void setColour(gridmere::MapTile&) override {}
    void addBubble(gridmere::MapTile&, const std::string&, bool) override {}
    void startFire(gridmere::MapTile&) override {}
    void animate(gridmere::MapTile&, const std::string&) override {}
    void drawSubway(gridmere::MapTile& tile) override { subways.emplace_back(tile.gridX, tile.gridY); }
};

// The city scene's services to the camera: only the roll-back of a tool and the walkers' switch do
// something, each through the function the test sets.
struct FakeCameraServices final : gridmere::CameraServices {
    std::function<void()> cancel, people;
    void resizeDisplay() override {}
    void setAreaOfEffectAlpha() override {}
    void onZoomChanged() override {}
    void enablePeople() override {
        if (people) people();
    }
    void disablePeople() override {}
    void takeScreenshot(bool) override {}
    void removeScreenCapture() override {}
    void cancelMove() override {}
    void cancelAction() override {
        if (cancel) cancel();
    }
    void saveAndClose() override {}
};

struct FakeTraffic final : gridmere::Traffic {
    std::function<void(std::optional<int>, std::optional<int>, bool)> boats;
    std::function<void(int, int, int, const std::string&, int)> helicopter;
    std::function<void(int, int)> drone;
    std::function<void(int, int, const std::string&, double, const std::string&, std::optional<double>,
                       std::optional<double>, std::optional<double>)>
        aeroplane;
    std::function<void(int, int, double, const std::string&)> aircraft;
    std::function<void(int, int, int, int, int)> followBase;
    std::function<void(int, int)> destroyBase;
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
    void followMovedBase(int fx, int fy, int tx, int ty, int mirror) override {
        if (followBase) followBase(fx, fy, tx, ty, mirror);
    }
    void destroyAircraftOfBase(int x, int y) override {
        if (destroyBase) destroyBase(x, y);
    }
    void disableTrains() override {
        if (trainsOff) trainsOff();
    }
    void enableTrains() override {
        if (trainsOn) trainsOn();
    }
    // The switches of the other kinds of traffic and the clouds' alpha, by name, in call order.
    std::vector<std::string> switches;
    void enableCars() override { switches.push_back("enableCars"); }
    void disableCars() override { switches.push_back("disableCars"); }
    void disableBoats() override { switches.push_back("disableBoats"); }
    void enableHelicopters() override { switches.push_back("enableHelicopters"); }
    void disableHelicopters() override { switches.push_back("disableHelicopters"); }
    void enableAeroplanes() override { switches.push_back("enableAeroplanes"); }
    void disableAeroplanes() override { switches.push_back("disableAeroplanes"); }
    void enableDrones() override { switches.push_back("enableDrones"); }
    void disableDrones() override { switches.push_back("disableDrones"); }
    void setCloudAlpha() override { switches.push_back("setCloudAlpha"); }
    void loadVehicleModules(const std::string& look) override {
        if (vehicleModules) vehicleModules(look);
    }
    void updateBoats() override {
        if (boatsGrid) boatsGrid();
    }
    int clouds = 0, balloons = 0, cloudsRemoved = 0;
    void addClouds() override { ++clouds; }
    void removeClouds() override { ++cloudsRemoved; }
    void newBalloon() override { ++balloons; }
};

// The statistics run of a city without a scene or a run over frames: for every call the test has
// not set, the city counts as loaded (gameStats.loaded) and `onDone` is called at once.
struct FakeSimulation final : gridmere::Simulation {
    std::function<void(std::function<void()>)> full;
    void reCalculateStatsFull(std::function<void()> onDone) override {
        if (full) {
            full(std::move(onDone));
            return;
        }
        gridmere::gameStats.loaded = true;
        if (onDone) onDone();
    }
};

// The city scene's start of play and take-over for the state's tests, without a scene. For every
// call the test has not set: start of play sets `loaded` and `canOnFrame`, clears `saving` and
// fades the loading screen out; beginSocialSync goes straight to gameStats.syncToExistingMap; the
// rest does nothing.
struct FakeCityScene final : gridmere::CityScene {
    std::function<void(bool)> play;
    std::function<void()> fadeOut, failed;
    std::function<void(const std::string&, const std::string&)> socialSync;
    std::function<void(bool)> saveIcon;
    std::function<void(int)> newVisits;
    void playGameNow(bool afterSync) override {
        if (play) {
            play(afterSync);
            return;
        }
        gridmere::gameStats.loaded = true;
        gridmere::gameStats.canOnFrame = true;
        gridmere::gameStats.saving = false;
        if (gridmere::loadingImage) {
            engine::GroupPtr screen = std::move(gridmere::loadingImage);
            gridmere::loadingImage.reset();
            engine::TweenParams p;
            p.values = {{"alpha", 0}};
            p.time = 150;
            p.onComplete = [screen] { screen->removeSelf(); };
            engine::runtime().transitions().to(screen, std::move(p));
        }
    }
    void stopCityAndFadeOut() override {
        if (fadeOut) fadeOut();
    }
    void takeOverFailed() override {
        if (failed) failed();
    }
    void beginSocialSync(const std::string& provider, const std::string& deviceId) override {
        if (socialSync)
            socialSync(provider, deviceId);
        else
            gridmere::gameStats.syncToExistingMap(deviceId, provider);
    }
    void show_saveIcon(bool on) override {
        if (saveIcon) saveIcon(on);
    }
    void show_NewVisits(int n) override {
        if (newVisits) newVisits(n);
    }
};

struct FakeDialogs final : gridmere::Dialogs {
    std::function<void(const std::string&, const std::string&)> message;
    std::function<void(const std::string&, const std::string&, std::function<void(const std::string&)>)>
        question;
    std::function<void(const std::string& word, const std::string& data)> handedBack;
    void showMessage(const std::string& title, const std::string& text) override {
        if (message) message(title, text);
    }
    void askYesNo(const std::string& title, const std::string& text,
                  std::function<void(const std::string&)> answer) override {
        if (question) question(title, text, std::move(answer));
    }
    void handBack(const std::string& word, const std::string& data) override {
        if (handedBack) handedBack(word, data);
    }
};

// Binds a fake to its port.
template <class Fake>
gridmere::PortBinding bindPort(Fake& fake) {
    using namespace gridmere;
    CompositionRoot& r = compositionRoot();
    if constexpr (std::is_base_of_v<Simulation, Fake>) return r.simulation.bind(fake);
    if constexpr (std::is_base_of_v<CityScene, Fake>) return r.cityScene.bind(fake);
    if constexpr (std::is_base_of_v<Dialogs, Fake>) return r.dialogs.bind(fake);
    if constexpr (std::is_base_of_v<Feedback, Fake>) return r.feedback.bind(fake);
    if constexpr (std::is_base_of_v<CityView, Fake>) return r.cityView.bind(fake);
    if constexpr (std::is_base_of_v<TileDrawing, Fake>) return r.tileDrawing.bind(fake);
    if constexpr (std::is_base_of_v<Traffic, Fake>) return r.traffic.bind(fake);
    if constexpr (std::is_base_of_v<CameraServices, Fake>) return r.cameraServices.bind(fake);
}

// Records what the game tick shows on the HUD.
struct FakeHudFigures final : gridmere::HudFigures {
    std::vector<int> levelsShown;
    std::vector<std::vector<double>> demandBars;
    int ringEnds = 0, helpRemoved = 0;
    void countMoneyTo(std::int64_t) override {}
    void countGoldTo(std::int64_t) override {}
    void showPopulation(double) override {}
    void showHappiness(int) override {}
    void showLevel(int level) override { levelsShown.push_back(level); }
    void showWarehouseBadge(int, bool) override {}
    void moveLevelRing(double, double) override {}
    void levelRingToEnd() override { ++ringEnds; }
    void removeHelpButton() override { ++helpRemoved; }
    void showDemandBars(double r, double c, double i) override { demandBars.push_back({r, c, i}); }
    void showOnlineIcon(bool) override {}
    // The banner is the real one: the advisor's and the trade's tests read its messages.
    void showMessage(const std::string& text, const std::string& iconBuilding, const std::string& warningKind,
                     engine::Color colour, double ms) override {
        gridmere::addMessage(text, iconBuilding, warningKind, colour, ms);
    }
};

}  // namespace testsupport
