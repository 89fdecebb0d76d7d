// The city scene's keys (back, quit, screenshot, zoom), its resume and suspend, and the device
// idle timer.
#include <string>

#include "engine/device.hpp"
#include "engine/http.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/cityinput.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "tools/maptools.hpp"
#include "tools/toolstate.hpp"
#include "utils/backkey.hpp"
#include "utils/connection.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

void backKey() {
    // A dialog in front (a message box, the quit question itself, the text entry, the screenshot
    // question) closes first.
    if (closeFrontDialogOnBackKey()) return;
    if (!gameStats.canOnFrame) return;  // a pop-up, a screenshot, a load or a take-over is under way
    if (sceneManager.isOverlay) {
        const bool cityMap = sceneManager.activeScene == "cityMap";
        std::string result = cityMap ? "cityMap" : "";
        if (levelState.visitingBar) result = cityMap ? "cityMap" : "leaderboardClosed";
        sceneManager.activeScene.reset();
        sceneManager.isOverlay = false;
        handBack(result, nlohmann::json());
        cameraServices().removeScreenCapture();
        clearMoveCost();
        return;
    }
    yesNoBox("Gridmere 2", "Quit your game?", [](const std::string& answer, bool) {
        if (answer == "YES") {
            if (uiDisplayGroup) createScreenLock(uiDisplayGroup.get(), 0.0);
            sfx.stopMusic();
            cameraServices().saveAndClose();
        } else {
            cameraServices().resizeDisplay();
        }
    });
}

void resume() {
    callProtected("preRender", [] { preRender(true); });
    cameraServices().resizeDisplay();
    cityTimers().performWithDelay(50, [](const engine::TimerEvent&) { sfx.startMusic(); });
    connection.onResume();  // the game clock again when online
    keepDeviceAwake();
    gameStats.countResume();
}

void suspend() {
    sfx.killAll();
    endToolOnSuspend();
    // A request in flight is cancelled; it answers as a failure, so its flow takes its failure path
    // (a visit or a take-over would otherwise wait for an answer that never comes).
    if (gameStats.networkID) {
        const engine::http::Handle handle = *gameStats.networkID;
        callProtected(
            "cancel request", [handle] { engine::http::client().abort(handle); }, Protect::always);
        gameStats.networkID.reset();
    }
}

}  // namespace

bool onKey(const engine::KeyEvent& event) {
    const std::string& key = event.keyName;
    if (event.phase == engine::KeyEvent::Phase::Down) {
        if (key == "up" || key == "+") keyZoomDirection = -1;
        if (key == "down" || key == "-") keyZoomDirection = 1;
        return false;
    }
    if (key == "space") {
        cameraServices().takeScreenshot(false);
        return true;
    }
    if (key == "back" || key == "escape") {
        backKey();
        return true;
    }
    callProtected("refreshEmitters", [] { cityShowing().refreshEmitters(); });
    keyZoomDirection.reset();
    return false;
}

void onSystemEvent(const engine::SystemEvent& event) {
    using T = engine::SystemEvent::Type;
    if (event.type == T::ApplicationResume) resume();
    if (event.type == T::ApplicationSuspend) suspend();
}

void CameraInput::onLateUpdate(const engine::FrameEvent& e) {
    gridmere::onLateUpdate(e);
}
bool CameraInput::onMapTouch(engine::TouchEvent& e) {
    return gridmere::onMapTouch(e);
}
void CameraInput::onSystemEvent(const engine::SystemEvent& e) {
    gridmere::onSystemEvent(e);
}
bool CameraInput::onKey(const engine::KeyEvent& e) {
    return gridmere::onKey(e);
}
void CameraInput::resetTouch() {
    gridmere::resetTouch();
}

}  // namespace gridmere
