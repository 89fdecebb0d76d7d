// The city scene's frame: the layer stack, the listeners, the wait for the game data, the version
// check and the timers of the pop-ups. Start of play, the screen metrics and the take-over are in
// playgame.cpp.
#include "scenes/level/level.hpp"

#include <ctime>

#include "engine/crashreporter.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "hud/hud.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "scenes/level/handback.hpp"
#include "scenes/level/showing.hpp"
#include "scenes/present.hpp"
#include "scenes/rewardedad.hpp"
#include "scenes/screenshot.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolswitch.hpp"
#include "utils/connection.hpp"
#include "utils/overlayhandback.hpp"
#include "vehicles/peoplemanager.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {
engine::Runtime& rt() {
    return engine::runtime();
}

// The city scene while it is up (the scene manager owns it).
struct ShownLevel {
    std::weak_ptr<LevelScene> scene;
};
std::weak_ptr<LevelScene>& shownScene() {
    return gamePart<ShownLevel>().scene;
}

// The "DEBUG BUILD" banner at the top of the HUD layer: the text between two bars that fade from
// red beside it to clear at their outer ends.
void addDebugBanner() {
    const double y = originY + 20;
    auto text = engine::display::newText(uiDisplayGroup.get(), "DEBUG BUILD", originX + centreX, y,
                                         monserratLight, 22, 200, engine::TextAlign::Center);
    text->setAnchor(0.5, 0.5);
    for (int side : {-1, 1}) {
        auto bar = engine::display::newRect(uiDisplayGroup.get(), originX + centreX + side * 300, y, 400, 40);
        const engine::Color red{0.8f, 0, 0, 0.6f}, clear{0.8f, 0, 0, 0};
        engine::Gradient g;
        g.direction = engine::Gradient::Direction::Right;
        g.from = side < 0 ? clear : red;
        g.to = side < 0 ? red : clear;
        bar->setGradient(g);
    }
}

}  // namespace

std::weak_ptr<LevelScene> LevelScene::weakSelf() {
    return std::static_pointer_cast<LevelScene>(shared_from_this());
}

// ------------------------------------------------------------------ createScene

void LevelScene::createScene(const SceneEvent&) {
    loadLevelState();
    // The game tick runs from now on for the whole run (the scene is never left).
    startGameTick();
    shownScene() = weakSelf();
    engine::Group& v = *view;
    createLayerStack(v);
    // The screen's background colour, under everything.
    auto backdrop = engine::display::newRect(nullptr, originX + centreX, originY + centreY, W * 3, H * 3);
    v.insert(0, backdrop);
    backdrop->setName("background");
    backdrop->setFillColor(0.2f, 0.2f, 0.2f, 1);
    levelState.screenBackground = backdrop;

    // 1. The HUD layer starts transparent.
    uiDisplayGroup->setAlpha(0);
    if (_debug) addDebugBanner();

    // 2. The map starts transparent (the camera's gesture state counts no touches yet).
    masterDisplayGroup->setAlpha(0);

    // 3. The shading picture of the land, one screen large.
    auto shading =
        engine::display::newImageRect(landNormalMap.get(), "images/assets/landnormalmap.png", W, H);
    (void)shading;

    // 4. The camera at the screen centre at the default zoom.
    masterDisplayGroup->setPosition(originX + W / 2, originY + H / 2);
    masterDisplayGroup->setScale(levelState.defaultZoom, levelState.defaultZoom * yScaleOffset);

    // 7. Debug builds measure themselves: the profiler when asked for, else the frame-rate meter.
    // On the desktop every debug run stands for the simulator.
    if (_debug) {
        if (_profile && rt().renderer()) {
            ProfilerOptions o;
            o.frames = 30;
            o.alpha = 0.8;
            o.hideGraph = true;
            profiler = Profiler::create(o, originX + 10, originY + centreY, &v);
            std::weak_ptr<Profiler> weak = profiler;
            profilerKey_ = rt().key().add([weak](const engine::KeyEvent& k) {
                if (k.keyName == "p" && k.phase == engine::KeyEvent::Phase::Up)
                    if (auto p = weak.lock()) p->onTap();
            });
        } else {
            // In the city view just under the HUD layer: the HUD, the screens over the city and
            // the boxes all draw over it, so a developer's meter never hides one of the game's
            // controls (while the city loads, the loading screen hides it).
            fpsMeter = FpsMeter::create(originX + 20, originY + H - 140, &v);
            if (const long ui = uiDisplayGroup ? v.indexOf(uiDisplayGroup.get()) : -1; ui >= 0)
                v.insert(static_cast<std::size_t>(ui), fpsMeter->group);
        }
    }

    // 8. The hand-back and the run's view fields.
    clearHandBack();
    gameStats.buildingsHidden = false;
    gameStats.buildingAlpha = 1;
    gameStats.buildingMenu = BuildingMenu{};
    gameStats.lastWarehouseX = 0;

    // The scene is the city view, the start of play and the take-over's screen.
    cityViewBinding_ = compositionRoot().cityView.bind(*this);
    cameraServicesBinding_ = compositionRoot().cameraServices.bind(*this);
    citySceneBinding_ = compositionRoot().cityScene.bind(*this);
    miniGameSwitchBinding_ = compositionRoot().miniGameSwitch.bind(*this);
    registerListeners();
}

void LevelScene::registerListeners() {
    systemListener_ = rt().system.add([](const engine::SystemEvent& e) { cityInput().onSystemEvent(e); });
    listenForKeysAndResize(true);
}

void LevelScene::listenForKeysAndResize(bool listen) {
    if (listen && !resizeListener_) {
        resizeListener_ = rt().resize.add([](const engine::ResizeEvent&) { gridmere::resizeDisplay(); });
        // The desktop's Escape is the back key, so the key listener is on everywhere.
        keyListener_ = rt().key().add([](const engine::KeyEvent& e) { return cityInput().onKey(e); });
    } else if (!listen && resizeListener_) {
        rt().resize.remove(std::exchange(resizeListener_, 0));
        rt().key().remove(std::exchange(keyListener_, 0));
    }
}

// ------------------------------------------------------------------ enterScene

void LevelScene::enterScene(const SceneEvent&) {
    engine::console::print("city scene entered");
    cityHud().createHud();
    startTimers();
    dataWaitStart_ = rt().now();
    waitForData();
    checkVersion();
}

void LevelScene::startTimers() {
    auto weak = weakSelf();
    // The free-gold offer's first check 1 s after the HUD is up.
    startOfferCheck();
    // The notifications 10 s after the HUD is up.
    timers.performWithDelay(10000, [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) cityHud().requestNotifications();
    });
    // The pop-up check 10 s after entering, then every 60 s.
    timers.performWithDelay(10000, [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) self->popupCheck();
    });
    // The balloon after 5 to 8 minutes; it brings itself back every 30 minutes.
    const double minutes = static_cast<double>(engine::randomInt(5, 8));
    timers.performWithDelay(minutes * 60000, [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) traffic().newBalloon();
    });
}

void LevelScene::waitForData() {
    if (!gameStats.gotData) {
        if (rt().now() - dataWaitStart_ >= dataWaitLimitMs) {
            dataWaitTimedOut();
            return;
        }
        auto weak = weakSelf();
        timers.performWithDelay(250, [weak](const engine::TimerEvent&) {
            if (auto self = weak.lock()) self->waitForData();
        });
        return;
    }
    dataReady();
}

// The data server has not answered in time: the game goes on offline with the record it read from
// the device. Nothing is written or removed here.
void LevelScene::dataWaitTimedOut() {
    engine::console::print("no game data after " + std::to_string(static_cast<int>(dataWaitLimitMs / 1000)) +
                           " s: playing offline");
    engine::crashreporter::breadcrumb("Game data timed out - playing offline");
    _gameOnline = false;
    gameStats.gotData = true;
    dialogs().showMessage("error", "could not reach the server, playing offline");
    dataReady();
}

void LevelScene::dataReady() {
    gameStats.getMyStats();
    resizeDisplay();
    gameStats.getMyMap([] { cityScene().playGameNow(false); });
    if (gameStats.isNight && landNormalMap)
        for (const auto& child : landNormalMap->children()) child->setFillColor(0.4f, 0.4f, 0.4f, 1);
}

void LevelScene::checkVersion() {
    const double build = runningBuildNumber();
    if (gameStats.currentVersion < build) {
        cityPopups().showGameUpdated();
    } else if (gameStats.currentVersion > build) {
        // A record of a newer build: nothing is saved or uploaded for the rest of the run.
        gameStats.shownUpgradeMessage = true;
        _customerDebug = true;
        cityPopups().showOldVersion();
    }
}

// ------------------------------------------------------------------ the pop-up check

void LevelScene::popupCheck() {
    callProtected("popup check", [] {
        // The daily bonus.
        if (gameStats.loaded &&
            static_cast<double>(gameStats.gameTime) > gameStats.timeLastDailyBonus + 86400 &&
            !sceneManager.isOverlay && sceneManager.canOverlay && gameStats.myMap && uiMode.empty()) {
            sceneManager.canOverlay = false;
            cityPopups().showDailyBonus();
        }
        // The seasonal present, once the tutorial is over.
        if (present::isDue() && !cityPopups().hasPresent()) cityPopups().makePresent();
    });
    auto weak = weakSelf();
    timers.performWithDelay(60000, [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) self->popupCheck();
    });
}

// ------------------------------------------------------------------ the rest of the scene

LevelScene::~LevelScene() {
    cityTimers().cancelAll();
}

void LevelScene::destroyScene(const SceneEvent&) {
    timers.cancelAll();        // the data wait, the pop-up check, the notifications and the balloon
    cityTimers().cancelAll();  // and what the map, its tools, drawing, traffic and the HUD started
    rt().system.remove(systemListener_);
    listenForKeysAndResize(false);
    if (profilerKey_) rt().key().remove(profilerKey_);
    cityViewBinding_.release();
    cameraServicesBinding_.release();
    citySceneBinding_.release();
    miniGameSwitchBinding_.release();
    resetLevelRun();
    if (fpsMeter && fpsMeter->group) fpsMeter->group->removeSelf();
    fpsMeter.reset();
    profiler.reset();
}

void LevelScene::overlayBegan(const SceneEvent&) {
    gridmere::overlayBegan();
}

void LevelScene::overlayEnded(const SceneEvent&) {
    gridmere::overlayEnded();
}

void centreLandNormalMap() {
    if (!masterDisplayGroup || !landNormalMap) return;
    const double sx = masterDisplayGroup->xScale(), sy = masterDisplayGroup->yScale();
    if (sx == 0 || sy == 0) return;
    landNormalMap->setPosition((originX + centreX - masterDisplayGroup->x()) / sx,
                               (originY + centreY - masterDisplayGroup->y()) / sy);
}

void placeDeveloperOverlays() {
    auto scene = shownScene().lock();
    if (!scene) return;
    if (scene->fpsMeter && scene->fpsMeter->group)
        scene->fpsMeter->group->setPosition(originX + 20, originY + H - 140);
    if (scene->profiler && scene->profiler->group)
        scene->profiler->group->setPosition(originX + 10, originY + centreY);
}

double LevelScene::zoom() const {
    return cameraZoom();
}

engine::Group* LevelScene::messageLayer() {
    return messageDisplayGroup.get();
}

void LevelScene::addMoveToCache(int x, int y, bool added) {
    gridmere::addMoveToCache(x, y, added);
}

void LevelScene::resetTouch() {
    cityInput().resetTouch();
}

void LevelScene::preRender() {
    gridmere::preRender(true);
}

// The frame-rate meter's map figures: the zoom and what the visible layers hold.
std::optional<MapLayerCounts> LevelScene::layerCounts() const {
    if (!masterDisplayGroup || !display_landDisplayGroup) return std::nullopt;
    MapLayerCounts c;
    c.zoom = masterDisplayGroup->xScale();
    c.water = display_waterDisplayGroup->numChildren();
    c.land = display_landDisplayGroup->numChildren();
    c.buildings = display_buildingDisplayGroup->numChildren();
    return c;
}

void LevelScene::playGameNow(bool afterSync) {
    gridmere::playGameNow(afterSync);
}
void LevelScene::stopCityAndFadeOut() {
    gridmere::stopCityAndFadeOut();
}
void LevelScene::takeOverFailed() {
    gridmere::takeOverFailed();
}
void LevelScene::beginSocialSync(const std::string& provider, const std::string& deviceId) {
    gridmere::beginSocialSync(provider, deviceId);
}
void LevelScene::show_saveIcon(bool on) {
    cityHud().show_saveIcon(on);
}
void LevelScene::show_NewVisits(int n) {
    cityHud().show_NewVisits(n);
}

void LevelScene::resizeDisplay() {
    gridmere::resizeDisplay();
}

void LevelScene::removeScreenCapture() {
    gridmere::removeScreenCapture();
}

void LevelScene::saveAndClose() {
    gridmere::saveAndClose();
}

// The HUD follows the zoom; the walkers come out from zoom 1.5; no screenshot yet.
void LevelScene::setAreaOfEffectAlpha() {
    gridmere::setAreaOfEffectAlpha();
}
void LevelScene::onZoomChanged() {
    gridmere::onZoomChanged();
}
void LevelScene::enablePeople() {
    gridmere::enablePeople();
}
void LevelScene::disablePeople() {
    gridmere::disablePeople();
}
void LevelScene::takeScreenshot(bool withClouds) {
    std::vector<engine::DisplayPtr> panels;
    if (fpsMeter) panels.push_back(fpsMeter->group);
    if (profiler) panels.push_back(profiler->group);
    gridmere::takeScreenshot(withClouds, panels);
}
void LevelScene::cancelMove() {
    gridmere::cancelMove();
}
void LevelScene::cancelAction() {
    gridmere::cancelAction(false);
}

}  // namespace gridmere
