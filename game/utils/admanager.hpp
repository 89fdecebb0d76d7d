#pragma once
// The rewarded ads manager `adManager`: starts the ad network of the build, keeps an ad loading in
// the background, tells whether one can be shown, shows it and pays the reward when it has been
// watched to the end. After every ad a cool-down of timeBetweenAds (90 s) follows, and at most
// maxAdsPerDay (30) ads are shown in a game day.
//
// Network A (Google store and iOS builds) serves five placements tried in order of priority;
// network B (Amazon store builds) serves one. In the simulator no network is used and a watched ad
// is simulated. The networks are asked for non-personalised ads and no consent is given on the
// player's behalf: both follow the player's own choice (setUserConsent), off until it is made.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads.hpp"
#include "engine/signal.hpp"

namespace gridmere {

inline constexpr std::array<const char*, 5> adPlacementsA = {"KZ2_VeryHigh", "KZ2_High", "KZ2_Medium",
                                                             "KZ2_MediumLow", "KZ2_Low"};

class AdManager {
  public:
    // Made at start-up: the networks exist, none is started.
    void load();
    // Starts the build's network, once per run (not while doNotShowAds is set).
    void init();
    bool isAdAvailable();
    // The reward callback, called with true when a shown ad has been watched.
    void setCallback(std::function<void(bool)> onReward);
    // Shows an ad, or the message box "free gold" when none can be shown.
    void play();
    // An ad has finished: the reward (when it was displayed), the counts and the cool-down.
    void completed();

    // The player's own choice about personalised ads and consent (off until made).
    void setUserConsent(bool consent);
    bool userConsent() const { return consent_; }

    bool coolDownActive() const { return coolDown_; }
    bool initialised() const { return initialised_; }
    int loadingCursor() const { return cursor_; }
    // The placement of the last ad shown ("" before the first).
    const std::string& lastShownPlacement() const { return lastShown_; }
    engine::ads::RewardedAdNetwork* networkA() { return a_.get(); }
    engine::ads::RewardedAdNetwork* networkB() { return b_.get(); }
    // Back to the state before load (tests).
    void reset();

  private:
    void onEventA(const engine::ads::Event& e);
    void onEventB(const engine::ads::Event& e);
    void loadNextA();
    void updateFill();
    std::string placementB() const;

    std::function<void(bool)> reward_;
    bool adDisplayed_ = false;
    bool coolDown_ = false;
    std::optional<double> coolDownStart_;
    bool initialised_ = false;
    std::array<bool, 5> loadedA_{};
    int cursor_ = 0;
    bool someLoadedA_ = false;
    bool loadedB_ = false;
    bool consent_ = false;
    std::string lastShown_;
    std::unique_ptr<engine::ads::RewardedAdNetwork> a_, b_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // timers of an older state do nothing
};

extern AdManager& adManager;

// Set at the first low-memory warning of the run: no more ads are shown (absent until then;
// refers into the running game, app/game.hpp).
extern std::optional<bool>& doNotShowAds;

}  // namespace gridmere
