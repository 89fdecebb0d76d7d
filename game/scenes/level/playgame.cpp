// The start of play of every city that is shown, the screen metrics and the take-over of a city
// found through sign-in.
#include <string>

#include "engine/log.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/warmup.hpp"
#include "scenes/level/level.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "utils/admanager.hpp"
#include "utils/loadingscreen.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/sfx.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/livecity.hpp"

namespace gridmere {

namespace {
// What a run of the city started once: the weather.
struct PlayRun {
    bool weatherStarted = false;
};
PlayRun& playRun() {
    return gamePart<PlayRun>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

// Tweens alpha alone, so it can run beside a tween of other properties on the same object, as it
// does during the zoom-in. With a null object it returns at once and `done` is not called, so a
// step that must happen in any case does not belong in `done`.
void fadeTo(const engine::DisplayPtr& o, double alpha, double ms, std::function<void()> done = nullptr) {
    if (!o) return;
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = ms;
    p.onComplete = std::move(done);
    rt().transitions().to(o, std::move(p));
}

void recalculateGoals() {
    goalRecalculations().recalculateAchievements();
    goalRecalculations().recalculateChallenges();
}

// zoomInEnded adds both listeners again, once the map has stopped moving.
void removePlayListeners() {
    listenForLateUpdate(false);
    listenForMapTouch(false);
}

// The zoom-in has ended: the camera and the map's touches run, income follows 2.5 s later.
void zoomInEnded() {
    // Runs at the end of the zoom-in in playGameNow and also after the fade-in in takeOverFailed,
    // so a step added here happens on both paths.
    crumb("Playing a city");
    centreLandNormalMap();
    listenForLateUpdate(true);
    listenForMapTouch(true);
    // The emitters take their particle sizes from the map group's current x scale, so this waits
    // for the final scale; at the start of the zoom-in they would be sized for 0.3 less.
    callProtected("refreshEmitters", [] { cityShowing().refreshEmitters(); });
    after(2500, [] { gameStats.canCollectIncome = true; });
    if (gameStats.firstLoad == 0) adManager.init();
    startCataloguePictureWarmup();
}

// Needs `loadingImage` to be set: the end of its fade uses the group without a check. playGameNow
// tests it before coming here.
void firstLoad(bool afterSync) {
    if (levelState.screenBackground) {
        const float grey = gameStats.isNight ? 0.1f : 0.2f;
        levelState.screenBackground->setFillColor(grey, grey, grey, 1);
    }
    if (gameStats.firstLoad == 1) after(1, [] { cityTutorial().showTutorialStep(); });
    if (afterSync) cityHud().showTakenOverLevel();
    // The local copy, captured by the fade's last step, keeps the group alive until it is removed.
    // The shared pointer is emptied at once, so the next playGameNow takes the mapSwitch path.
    engine::GroupPtr screen = loadingImage;
    loadingImage.reset();
    fadeTo(screen, 0, 150, [screen] {
        screen->removeSelf();
        releaseLoadingPicture();
    });
    sfx.startMusic();
    fadeTo(uiDisplayGroup, 1, 750);
    if (gameStats.firstLoad == 0) cityHud().fadeInBars(false, true, 250);
    gameStats.canRecalculate = true;
    gameStats.loaded = true;
    recalculateGoals();
    // The weather and the clouds start once a run; a take-over or a reset does not start them again.
    if (!playRun().weatherStarted) {
        playRun().weatherStarted = true;
        cityWeather().weatherTick();
        traffic().addClouds();
    }
    cityHud().refreshNewBuildingsBadge();
    crumb("Game Loaded");
}

void mapSwitch() {
    // Read once and captured by value, so the step 100 ms later acts for the city that was
    // switched to, even if `myMap` changes in between.
    const bool own = gameStats.myMap;
    if (own) {
        cityHud().fadeInBars(true, true, 500);
        gameStats.canRecalculate = true;
    } else {
        // A visited city gets no recalculation of goals, neither here nor in the delayed step
        // below.
        gameStats.canRecalculate = false;
        cityShowing().startFiresInCityBeingVisited();
    }
    after(100, [own] {
        cityShowing().showCity();
        gameStats.loaded = true;
        if (own) recalculateGoals();
        crumb(own ? "Loaded my city" : "Loaded a city");
    });
}
}  // namespace

void resetLevelRun() {
    // With the flag cleared, the next first load starts the weather and the clouds again.
    playRun().weatherStarted = false;
    removePlayListeners();
    stopCataloguePictureWarmup();
}

// Prepares the city while it is invisible, then starts a fade and a zoom whose end, zoomInEnded,
// hands the map back to the player. `afterSync` matters only on the first-load path, where it also
// shows the taken-over level.
void playGameNow(bool afterSync) {
    if (!masterDisplayGroup) {
        // No city scene on screen: what start of play means to the game state alone.
        gameStats.loaded = gameStats.canOnFrame = true;
        gameStats.saving = false;
        return;
    }
    clearMoveCost();
    centreOn(maxTilesX / 2, maxTilesY / 2);
    centreLandNormalMap();
    // beginSocialSync puts its waiting screen into `loadingImage` too, so a city taken over after
    // a sync goes through firstLoad and not through mapSwitch.
    if (loadingImage)
        firstLoad(afterSync);
    else
        mapSwitch();

    // The map comes in from a little further out (a fade-out still running is dropped).
    const double z = levelState.defaultZoom;
    // The cancel has to come before alpha and scale are set and before the new tweens start; a 500
    // ms fade from stopCityAndFadeOut would otherwise go on pulling alpha to 0.
    rt().transitions().cancelTarget(masterDisplayGroup.get());
    masterDisplayGroup->setAlpha(0);
    // The y scale is the x scale times `yScaleOffset` here and in the tween's target, so the map
    // keeps its proportions throughout. With z = 1 the x scale runs from 0.7 to 1.
    masterDisplayGroup->setScale(z - 0.3, (z - 0.3) * yScaleOffset);
    if (subwayDisplayGroup) subwayDisplayGroup->setAlpha(0);

    callProtected("rebuildTransportation", [] { rebuildTransportation(); });
    callProtected("preRender", [] { cityView().preRender(); });
    gameStats.avgFPS = 30;
    callProtected("enableAllAnimations", [] { enableAllAnimations(); });
    gameStats.canOnFrame = true;
    gameStats.saving = false;

    // No pan, zoom or culling step runs during the zoom-in.
    removePlayListeners();
    // The fade is over after 150 ms, while the zoom on the same group lasts 750 ms and decides
    // when play begins.
    fadeTo(masterDisplayGroup, 1, 150);
    engine::TweenParams zoomIn;
    zoomIn.values = {{"xScale", z}, {"yScale", z * yScaleOffset}};
    zoomIn.time = 750;
    zoomIn.easing = engine::easing::inSine;
    zoomIn.onComplete = [] { zoomInEnded(); };
    rt().transitions().to(masterDisplayGroup, std::move(zoomIn));
}

void resizeDisplay() {
    callProtected(
        "resizeDisplay",
        [] {
            // The viewport is followed first, as the bars and the map's pre-render are placed by
            // it.
            crumb("Resize display");
            followCurrentViewport();
            cityHud().placeBars();
            if (_debug) placeDeveloperOverlays();
            cityView().preRender();
        },
        Protect::always);
}

void beginSocialSync(const std::string& provider, const std::string& deviceId) {
    crumb("Begin " + provider + " sync");
    // Hidden buildings are brought back before the sync, and the eye button is reset to match.
    if (gameStats.buildingsHidden) {
        cityShowing().turnEyeToolOff();
        cityHud().resetEyeButton();
    }
    // An earlier loading screen is taken off first, so that two never lie on top of each other.
    if (loadingImage) loadingImage->removeSelf();
    loadingImage = engine::display::newGroup(&rt().stage());
    loadingImage->setName("loadingImage");
    loadingImage->setPosition(originX + centreX, originY + centreY);
    loadingImage->setAlpha(0);
    auto lock = createScreenLock(loadingImage.get(), 0.25);
    // The group already stands at the screen's centre, so its children are placed around 0, 0.
    lock->setPosition(0, 0);
    auto bar = engine::display::newRect(loadingImage.get(), 0, 0, W + 200, 36);
    bar->setFillColor(0, 0, 0, 0.7f);
    bar->setStrokeColor(0, 0, 0, 1);
    bar->setStrokeWidth(1);
    auto text = engine::display::newText(loadingImage.get(),
                                         language.translate("syncing with " + provider + ", please wait..."),
                                         0, 0, textFont, 18, 0, engine::TextAlign::Center);
    text->setAnchor(0.5, 0.5);
    text->setFillColor(1, 1, 1, 1);
    fadeTo(loadingImage, 1, 250);
    // Frames and income stop while the sync runs. takeOverFailed or playGameNow lets frames run
    // again; income waits for zoomInEnded and its 2.5 s.
    gameStats.canOnFrame = false;
    gameStats.canCollectIncome = false;
    if (provider == "google" || provider == "apple" || provider == "facebook")
        gameStats.syncToExistingMap(deviceId, provider);
}

void stopCityAndFadeOut() {
    callProtected("stopCity", [] { removePlayListeners(); });
    fadeTo(masterDisplayGroup, 0, 500);
}

void takeOverFailed() {
    engine::GroupPtr screen = loadingImage;
    loadingImage.reset();
    fadeTo(screen, 0, 150, [screen] {
        screen->removeSelf();
        releaseLoadingPicture();
    });
    // Cancelling first drops a fade-out still running; done after the next line it would cancel
    // the new fade-in as well. That fade-in ends in zoomInEnded, which restores the listeners
    // removed by stopCityAndFadeOut and the income stopped by beginSocialSync.
    if (masterDisplayGroup) rt().transitions().cancelTarget(masterDisplayGroup.get());
    fadeTo(masterDisplayGroup, 1, 150, [] { zoomInEnded(); });
    gameStats.canOnFrame = true;
}

}  // namespace gridmere
