/*
 * Brackets an overlay over the city. When one begins, the old result is cleared, map touches are
 * switched off and the HUD layer is hidden. When it ends, these are restored first, and only then
 * is the overlay's result word passed, with its JSON data, to a dispatcher that picks the
 * reaction. The reactions work through the ports, the tools and gameStats, and some open another
 * overlay, so restoring has to come before reacting. The data is checked for its shape before it
 * is used, and a word the dispatcher does not know does nothing.
 */
#include "scenes/level/handback.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/easing.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "ports/toolports.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "utils/loadingscreen.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "view/animations.hpp"
#include "view/camera.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/livecity.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {

engine::Runtime& rt() {
    return engine::runtime();
}

// The tween runs from whatever alpha the object has now, so an object already at 1 shows no
// change. A null object is ignored, which lets callers pass a bar that may not exist.
void fadeIn(const engine::DisplayPtr& o, double ms,
            engine::easing::Function easing = engine::easing::linear) {
    if (!o) return;
    engine::TweenParams p;
    p.values = {{"alpha", 1.0}};
    p.time = ms;
    p.easing = easing;
    rt().transitions().to(o, std::move(p));
}

void bottomBarBack() {
    fadeIn(uiBottomButtons, 150, engine::easing::inQuad);
}

// A missing key or a non-object gives an empty string. A value that is not a string comes back as
// its JSON text: 12 gives "12", and a null value gives "null", which is not empty.
std::string text(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const nlohmann::json& v = j.at(key);
    return v.is_string() ? v.get<std::string>() : v.dump();
}
// Only a real JSON number counts: 5 gives 5.0, while the string "5" gives nullopt, the same as a
// missing key.
std::optional<double> number(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j.at(key).is_number()) return std::nullopt;
    return j.at(key).get<double>();
}

void openExchange(const char* buyWhat) {
    bottomBarBack();
    SceneOptions o;
    o.params.set("buyWhat", buyWhat);
    sceneManager.showOverlay("cityexchange", std::move(o));
    after(50, [] { removeScreenCapture(); });
}

}  // namespace

namespace {

// Hidden buildings are shown again before the result is looked at, so this happens after a failed
// load too. Data that is neither "loadFailed" nor an object goes no further than these first
// steps.
void visitResult(const nlohmann::json& data) {
    if (gameStats.buildingsHidden) {
        mapTools().applyEyeTool(false, "");
        cityHud().resetEyeButton();
    }
    gameStats.canRecalculate = false;
    if (data.is_string() && data.get<std::string>() == "loadFailed") {
        removeScreenCapture();
        if (levelState.visitingBar) {
            // Back to the visited city still on the map: it goes on live where the visit began.
            gameStats.myMap = false;
            fadeIn(levelState.visitingBar, 150);
            listenForMapTouch(true);
            if (loadingImage) {
                loadingImage->removeSelf();
                loadingImage.reset();
            }
            gameStats.canOnFrame = true;
            enableAllAnimations();
        } else {
            // With no visiting bar there is no visited city to return to, so the player's own map
            // is loaded and play starts from its callback.
            gameStats.getMyMap([] { cityScene().playGameNow(false); });
        }
        return;
    }
    if (data.is_object()) visitingBar().showVisitedCityBar(data.dump());
}

// A move under way is cancelled even when the data turns out not to be an object; the reset itself
// needs one.
void resetResult(const nlohmann::json& data) {
    cancelMove();
    if (!data.is_object()) return;
    const std::string mode = text(data, "mode");
    if (mode == "hard" || gameStats.level < 10) cityHud().ensureHelpButton();
    gameStats.buildingsHidden = false;
    gameStats.buildingsHidden_Show.clear();
    cityHud().resetEyeButton();
    // A missing addRivers means true, a boolean is taken as it is, a number is true unless 0, and
    // anything else is false. The type is tested first because value() throws when the stored
    // value is not a boolean.
    const bool addRivers = !data.contains("addRivers") || data.at("addRivers").is_boolean()
                               ? data.value("addRivers", true)
                               : data.at("addRivers").is_number() && data.at("addRivers").get<double>() != 0;
    gameStats.resetMyMap(mode, number(data, "water"), number(data, "trees"), addRivers);
    // This follows resetMyMap so that the HUD shows the level as the reset left it.
    if (mode == "hard") {
        hudFigures().showLevel(gameStats.level);
        hudFigures().moveLevelRing(0, 0);
    }
}

// Entries without numeric x and y are skipped, and a position with no tile plays no animation. The
// sound, the statistics and the save come once for the whole list, even if it is empty.
void upgradeResult(const nlohmann::json& data) {
    if (!data.is_array()) return;
    for (const nlohmann::json& e : data) {
        const auto x = number(e, "x"), y = number(e, "y");
        if (!x || !y) continue;
        if (MapTile* t = buildings.at(static_cast<int>(*x), static_cast<int>(*y))) t->animate("build");
    }
    sfx.play(sfx.build);
    rebuildTileStats();
    reCalculateStats();
    after(2000, [] { gameStats.saveMap(true); });
}

// Each branch that goes through sets or clears both warehousePlacement and pendingNotificationId,
// so a new placement never carries the source of an earlier one. Unusable data returns before
// either field is touched.
void placementResult(const std::string& word, const nlohmann::json& data) {
    if (word == "addFromWarehouse") {
        removeScreenCapture();
        if (!data.is_object()) return;
        levelState.pendingNotificationId.reset();
        levelState.warehousePlacement =
            WarehousePlacement{text(data, "building"), static_cast<int>(number(data, "upgrade").value_or(0)),
                               static_cast<int>(number(data, "index").value_or(0))};
        mapTools().startPlacingBuilding(false, text(data, "building"), number(data, "x"), number(data, "y"),
                                        levelState.warehousePlacement->upgrade);
    } else if (word == "building" || word == "buildingDrag") {
        removeScreenCapture();
        // The code may arrive as a bare string or in the "building" field of an object; other
        // shapes give an empty code and stop below.
        const std::string code = data.is_string() ? data.get<std::string>() : text(data, "building");
        if (data.is_null() || code.empty()) return;
        levelState.warehousePlacement.reset();
        levelState.pendingNotificationId.reset();
        if (word == "building")
            mapTools().startPlacingBuilding(true, code, std::nullopt, std::nullopt, 0);
        else
            mapTools().startPlacingBuilding(true, code, number(data, "x"), number(data, "y"), 0);
    } else if (word == "buildingFromNotification") {
        if (!data.is_object()) return;
        levelState.warehousePlacement.reset();
        levelState.pendingNotificationId = number(data, "notificationID");
        mapTools().startPlacingBuilding(false, text(data, "building"), std::nullopt, std::nullopt, 0);
    }
}

// Expects a pair of kind and amount. The bottom bar returns even when the pair is malformed, but
// then nothing is animated or saved.
void exchangeResult(const nlohmann::json& data) {
    bottomBarBack();
    if (!data.is_array() || data.size() < 2 || !data[0].is_string() || !data[1].is_number()) return;
    const std::string kind = data[0].get<std::string>();
    const double amount = data[1].get<double>();
    // Money is animated in whole thousands, so 12500 gives floor(12.5) = 12, while gold passes its
    // amount unchanged.
    if (kind == "money")
        cityHud().animateResourcesIcon("money", std::floor(amount / 1000));
    else if (kind == "gold")
        cityHud().animateResourcesIcon("gold", amount);
    gameStats.saveData();
}

void react(const std::string& word, const nlohmann::json& data) {
    // An empty word is a close without a result: the move and its cost are dropped.
    if (word.empty()) {
        clearMoveCost();
        cancelMove();
        if (gameStats.firstLoad == 1) cityTutorial().showTutorialStep();
        bottomBarBack();
    } else if (word == "endMiniGame") {
        miniGameSwitch().stopMiniGame();
    } else if (word == "playMiniGame") {
        miniGameSwitch().startMiniGame();
    } else if (word == "addRoad") {
        startTransportTool(data.is_string() ? data.get<std::string>() : std::string());
    } else if (word == "getMoney") {
        // The inspector hands over the tiles it upgraded before the money ran short.
        if (data.is_array()) upgradeResult(data);
        openExchange("exchange");
    } else if (word == "getGold") {
        openExchange("exchangeGold");
    } else if (word == "cityMap") {
        backFromCityMap(data);
    } else if (word == "map") {
        visitResult(data);
    } else if (word == "leaderboardClosed") {
        // Outside a visit there is no bar, and fadeIn then does nothing.
        fadeIn(levelState.visitingBar, 150);
    } else if (word == "showVideoAd") {
        bottomBarBack();
        rewardedAdOffer().playRewardedAd();
    } else if (word == "reset") {
        resetResult(data);
    } else if (word == "connectFacebook" || word == "connectGooglePlay" || word == "connectApple") {
        if (data.is_null()) return;
        const char* provider = word == "connectFacebook"     ? "facebook"
                               : word == "connectGooglePlay" ? "google"
                                                             : "apple";
        // A string must not go through dump(), which would put quotes around the id.
        cityScene().beginSocialSync(provider, data.is_string() ? data.get<std::string>() : data.dump());
    } else if (word == "upgrade") {
        upgradeResult(data);
    } else if (word == "delete") {
        const auto x = number(data, "x"), y = number(data, "y");
        if (!x || !y) return;
        // deleteSelectedBuildings takes no argument, so the tile is first made the sole entry of
        // uiMoves, replacing the earlier list.
        uiMoves = std::vector<EditCacheEntry>{
            EditCacheEntry{static_cast<int>(*x), static_cast<int>(*y), false, std::nullopt}};
        mapTools().deleteSelectedBuildings();
    } else if (word == "addFromWarehouse" || word == "building" || word == "buildingDrag" ||
               word == "buildingFromNotification") {
        placementResult(word, data);
    } else if (word == "closeWarehouse") {
        removeScreenCapture();
    } else if (word == "closeBuilding") {
        removeScreenCapture();
        if (gameStats.firstLoad == 1) after(1, [] { cityTutorial().showTutorialStep(); });
        bottomBarBack();
    } else if (word == "exchange") {
        exchangeResult(data);
    } else if (word == "fixit") {
        SceneOptions o;
        o.params.set("fixit", data.is_string() ? data.get<std::string>() : std::string());
        sceneManager.showOverlay("addbuilding", std::move(o));
    }
}

}  // namespace

void overlayBegan() {
    sceneManager.isOverlay = true;
    // A result left from an earlier overlay would otherwise be acted on when this one ends.
    clearHandBack();
    clearMoveCost();
    hideOverlays();
    cityView().resetTouch();
    listenForMapTouch(false);
    // The screens lie over the city scene with see-through backdrops: the HUD, its banner and the
    // hint column would show through behind their titles and texts, so the layer goes while one is up.
    if (uiDisplayGroup) uiDisplayGroup->setVisible(false);
}

void overlayEnded() {
    if (masterDisplayGroup) masterDisplayGroup->setAlpha(1);
    if (uiDisplayGroup) uiDisplayGroup->setVisible(true);
    // The overlay flags are cleared before react, which may open the next overlay; clearing them
    // afterwards would wipe out what that overlay had just set.
    sceneManager.isOverlay = false;
    sceneManager.activeScene.reset();
    levelState.hudReady = false;
    after(hudPauseAfterOverlayMs, [] {
        levelState.hudReady = true;
        goalRecalculations().recalculateAchievements();
    });
    listenForMapTouch(true);
    // The word is copied, because an overlay opened by react clears the hand-back while the word
    // is still being compared.
    const std::string word = gameStats.overlayEndedResult;
    // For other words touchMode is held at "no" for 1 ms. The timer clears it only if it is still
    // "no", so a mode set in the meantime, for example by a tool that react starts, is kept.
    if (word != "buildingDrag" && word != "addFromWarehouse") {
        touchMode = "no";
        after(1, [] {
            if (touchMode == "no") touchMode.clear();
        });
    }
    react(word, takeHandBackData());
}

}  // namespace gridmere
