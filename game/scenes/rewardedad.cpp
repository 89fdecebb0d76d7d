#include "scenes/rewardedad.hpp"

#include <cmath>
#include <numbers>

#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "hud/hudbuttons.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/motion.hpp"
#include "utils/ui.hpp"
#include "view/citytimers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"

namespace gridmere {

namespace {

engine::Runtime& rt() {
    return engine::runtime();
}

// 0 at both ends and 1 half-way: a tween with it goes to its value and back in one iteration.
double thereAndBack(double t) {
    return std::sin(std::numbers::pi * t);
}

void pulse(const engine::DisplayPtr& o, std::vector<std::pair<std::string, double>> values) {
    engine::TweenParams p;
    p.values = std::move(values);
    p.time = 4000;
    p.easing = thereAndBack;
    p.iterations = 0;
    rt().transitions().to(o, std::move(p));
}

// The ads manager is asked only outside its pause after a video, which it would report as a line
// on the console at every look.
bool adReady() {
    return _gameOnline && !adManager.coolDownActive() && adManager.isAdAvailable();
}

void lookForAd(double fadeMs);

void lookIn(double ms) {
    if (offerButton.timerID) cityTimers().cancel(offerButton.timerID);
    offerButton.timerID = cityTimers().performWithDelay(ms, [](const engine::TimerEvent&) {
        offerButton.timerID = 0;
        lookForAd(1000);
    });
}

// The sunburst and the free-gold picture, made the first time the offer has an ad.
void fillOffer() {
    engine::Group* g = offerButton.group.get();
    if (!offerButton.sunburst) {
        offerButton.sunburst = uiImage(g, "sunburst", 150, 150);
        if (offerButton.sunburst) {
            offerButton.sunburst->setName("offerSunburst");
            offerButton.sunburst->setFillEffect("filter.brightness");
            offerButton.sunburst->setEffectParam("intensity", 0);
            pulse(offerButton.sunburst, {{"xScale", 0.8}, {"yScale", 0.8}});
            pulse(offerButton.sunburst, {{"effect.intensity", 0.4}});
            offerButton.sunburst->addTouchListener(onVideoAdButton);
        }
    }
    if (!offerButton.icon) {
        offerButton.icon = uiImage(g, "freegold", std::nullopt, std::nullopt);
        if (offerButton.icon) {
            offerButton.icon->setName("offerIcon");
            offerButton.icon->setScale(0.45, 0.45);
            offerButton.icon->addTouchListener(onVideoAdButton);
        }
    }
}

void lookForAd(double fadeMs) {
    if (!offerButton.group || offerButton.isAd) return;
    if (!adReady()) {
        lookIn(offerLookAgainMs);
        return;
    }
    fillOffer();
    offerButton.isAd = true;
    offerButton.group->setVisible(true);
    tweenTo(offerButton.group, {{"alpha", 1}}, fadeMs);
}

// A watched video: the offer's pause runs from now, as the ads manager's does.
void videoWatched() {
    if (offerButton.group && !offerButton.isAd) lookIn(offerPauseMs());
}

}  // namespace

double offerPauseMs() {
    return (timeBetweenAds + 2) * 1000;
}

namespace {
// The first check and the looks while the first-run tutorial runs.
void offerCheck() {
    offerButton.timerID = 0;
    if (gameStats.firstLoad == 1) {
        offerButton.timerID = cityTimers().performWithDelay(offerTutorialLookMs,
                                                            [](const engine::TimerEvent&) { offerCheck(); });
        return;
    }
    createOfferButton();
}
}  // namespace

void startOfferCheck() {
    if (offerButton.timerID) cityTimers().cancel(offerButton.timerID);
    offerButton.timerID =
        cityTimers().performWithDelay(offerFirstCheckMs, [](const engine::TimerEvent&) { offerCheck(); });
}

void createOfferButton() {
    if (!uiBottomButtons) return;
    if (offerButton.group) offerButton.group->removeSelf();
    if (offerButton.timerID) cityTimers().cancel(offerButton.timerID);
    offerButton = OfferButton{};
    offerButton.group = engine::display::newGroup(uiBottomButtons.get());
    offerButton.group->setName("offerButton");
    offerButton.group->setPosition(safeArea().right() - 50, -80);
    offerButton.group->setAlpha(0);
    lookForAd(3000);
}

bool onVideoAdButton(engine::TouchEvent& e) {
    if (!offerButton.isAd) return false;
    return hudButtonTouch(e, canUseHud, [] {
        dismissHudPopups();
        playRewardedAd();
    });
}

bool playRewardedAd(std::function<void()> callback) {
    if (offerButton.isAd && offerButton.group) {
        rt().transitions().cancelTarget(offerButton.group.get());
        offerButton.isAd = false;
        std::weak_ptr<engine::Group> weak = offerButton.group;
        tweenTo(offerButton.group, {{"alpha", 0}}, 250, engine::easing::linear, 0, [weak] {
            if (auto g = weak.lock(); g && !offerButton.isAd) g->setVisible(false);
        });
        lookIn(offerPauseMs());
    }
    std::function<void()> reward = callback ? std::move(callback) : std::function<void()>(creditAdReward);
    adManager.setCallback([reward](bool watched) {
        videoWatched();
        if (watched && reward) reward();
    });
    const bool available = adManager.isAdAvailable();
    if (available && (isSim || _gameOnline)) {
        if (!isSim) crumb("Viewing an ad");
        adManager.play();
        return true;
    }
    dialogs().showMessage("free gold", "sorry, an ad is not available at this time");
    return false;
}

void creditAdReward() {
    crumb("Viewed an ad");
    cameraServices().resizeDisplay();
    after(1000, [] {
        gameStats.creditAdReward();
        cityHud().animateResourcesIcon("gold", 1);
        addMessage(language.translate("you have been credited <> gold", "1"), "", "", {1, 1, 1, 1}, 500);
        gameStats.saveData();
    });
}

void RewardedAdOfferModule::playRewardedAd() {
    gridmere::playRewardedAd();
}

}  // namespace gridmere
