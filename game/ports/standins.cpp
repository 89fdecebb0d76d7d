// The stand-ins of the ports: the behaviour the game has until each owner lands.
#include "app/quitgame.hpp"
#include "app/startup.hpp"
#include "building.hpp"
#include "constants.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "ports/ports.hpp"
#include "seams/mapseams.hpp"
#include "utils/renderer.hpp"

namespace gridmere {

double CityViewStandIn::zoom() const {
    return masterDisplayGroup ? masterDisplayGroup->xScale() : 1.0;
}

void CameraServicesStandIn::resizeDisplay() {
    preRender(true);
}

void CameraServicesStandIn::saveAndClose() {
    saveAndQuit();
}

void TileDrawingStandIn::removeGraphic(MapTile& tile, std::optional<double> delayMs) {
    dropTilePictures(tile, delayMs);
}

engine::DisplayPtr TileDrawingStandIn::drawBackground(MapTile& t) {
    if (t.gridX >= 1 && t.gridX <= maxTilesX && t.gridY >= 1 && t.gridY <= maxTilesY) t.setTileDimensions();
    return nullptr;
}

bool NetworkToolsStandIn::addRoad(MapTile& tile, bool, const std::string&) {
    return tile.isRoad;
}
bool NetworkToolsStandIn::addPath(MapTile& tile, bool, const std::string&) {
    return tile.isPath;
}
bool NetworkToolsStandIn::addRailway(MapTile& tile, bool, const std::string&) {
    return tile.isRailway;
}

namespace {
void say(const char* what) {
    engine::console::print(std::string("traffic: ") + what);
}
}  // namespace

void TrafficStandIn::enableBoats(std::optional<int>, std::optional<int>, bool) {
    say("enableBoats");
}
void TrafficStandIn::addHelicopter(int, int, int, const std::string&, int) {
    say("addHelicopter");
}
void TrafficStandIn::addDrone(int, int) {
    say("addDrone");
}
void TrafficStandIn::addAeroplane(int, int, const std::string&, double, const std::string&,
                                  std::optional<double>, std::optional<double>, std::optional<double>) {
    say("addAeroplane");
}
void TrafficStandIn::addAircraft(int, int, double, const std::string&) {
    say("addAircraft");
}
void TrafficStandIn::disableTrains() {
    say("disableTrains");
}
void TrafficStandIn::enableTrains() {
    say("enableTrains");
}
void TrafficStandIn::addClouds() {
    say("addClouds");
}
void TrafficStandIn::newBalloon() {
    say("newBalloon");
}

void SimulationStandIn::reCalculateStatsFull(std::function<void()> onDone) {
    gameStats.loaded = true;
    if (onDone) onDone();
}

void CitySceneStandIn::playGameNow(bool) {
    gameStats.loaded = true;
    gameStats.canOnFrame = true;
    gameStats.saving = false;
    if (loadingImage) {
        engine::GroupPtr screen = loadingImage;
        loadingImage.reset();
        engine::TweenParams p;
        p.values = {{"alpha", 0}};
        p.time = 150;
        p.onComplete = [screen] { screen->removeSelf(); };
        engine::runtime().transitions().to(screen, std::move(p));
    }
}

void CitySceneStandIn::beginSocialSync(const std::string& provider, const std::string& deviceId) {
    gameStats.syncToExistingMap(deviceId, provider);
}

void DialogsStandIn::showMessage(const std::string& title, const std::string& text) {
    engine::console::print("message: " + title + ": " + text);
}

void DialogsStandIn::askYesNo(const std::string& title, const std::string& text,
                              std::function<void(const std::string&)>) {
    engine::console::print("question: " + title + ": " + text);
}

void LevelUpStandIn::showLevelUp() {
    engine::console::print("level up: " + std::to_string(gameStats.level));
}

std::optional<LandShadingPlacement> MapOverlaysStandIn::camera() const {
    if (!masterDisplayGroup) return std::nullopt;
    return LandShadingPlacement{masterDisplayGroup->x(), masterDisplayGroup->y(),
                                masterDisplayGroup->xScale(), masterDisplayGroup->yScale()};
}

}  // namespace gridmere
