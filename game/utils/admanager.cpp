/*
 * Runs rewarded ads from loading to reward, with network events driving the state. For network A,
 * loadNextA requests one placement at a time and onEventA books the result, moves to the next or
 * waits and starts over; onEventB does the same for a single placement. isAdAvailable reads the
 * resulting flags with the cool-down and the daily count, and play shows an ad. Completion comes
 * back through completed, which pays the reward and starts the cool-down. Network callbacks and
 * timers hold a weak pointer to `alive_`, so those of a replaced state do nothing.
 */
#include "utils/admanager.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/connection.hpp"
#include "utils/levelfunctions_ui.hpp"

namespace gridmere {

namespace {
constexpr double kRetryMs = 90000;

bool adsSwitchedOff() {
    // An absent flag means ads are on.
    return doNotShowAds.value_or(false);
}
bool usesNetworkA() {
    // Builds that are neither Google nor iOS fall to network B in isAdAvailable and play.
    return isGoogle || isIOS;
}
}  // namespace

void AdManager::load() {
    // Existing networks are kept, so init can call this again after start-up without losing them.
    if (!a_) a_ = std::make_unique<engine::ads::RewardedAdNetwork>("A");
    if (!b_) b_ = std::make_unique<engine::ads::RewardedAdNetwork>("B");
}

// Assigning a fresh manager also replaces `alive_`, so weak pointers held by earlier callbacks
// expire. The consent and the reward callback go back to their defaults too.
void AdManager::reset() {
    *this = AdManager();
}

std::string AdManager::placementB() const {
    return onlineSettings.adsPlacementAmazon.empty() ? std::string("rewarded")
                                                     : onlineSettings.adsPlacementAmazon;
}

void AdManager::setUserConsent(bool consent) {
    // Stored even when no network is running yet; init and the Init events pass it on later.
    consent_ = consent;
    for (auto* n : {a_.get(), b_.get()}) {
        if (!n || !n->isInitialised()) continue;
        n->setUserConsent(consent);
        n->setPersonalisedAds(consent);
    }
}

void AdManager::init() {
    if (isSim || initialised_) return;
    // Set before the switch is tested, so a run that begins with ads switched off does not start
    // them on a later call. In the simulator it stays false.
    initialised_ = true;
    load();
    if (adsSwitchedOff()) return;
    auto startA = [this](const std::string& gameId) {
        // Non-personalised unless the player has chosen otherwise.
        a_->setPersonalisedAds(consent_);
        a_->init(gameId, [this, alive = std::weak_ptr<int>(alive_)](const engine::ads::Event& e) {
            if (alive.lock()) onEventA(e);
        });
        crumb("Ads started");
    };
    if (isGoogle) startA(onlineSettings.adsGameIdGoogle);
    if (isAmazon) {
        b_->setPersonalisedAds(consent_);
        b_->init(onlineSettings.adsAppIdAmazon,
                 [this, alive = std::weak_ptr<int>(alive_)](const engine::ads::Event& e) {
                     if (alive.lock()) onEventB(e);
                 });
    }
    if (isIOS) startA(onlineSettings.adsGameIdIos);
}

void AdManager::loadNextA() {
    if (someLoadedA_) return;
    // The cursor runs from 1 to 5, with 0 meaning nothing requested yet: 0 becomes 1 (array index
    // 0), 4 becomes 5, and 5 wraps to 1.
    cursor_ = cursor_ % 5 + 1;
    const std::string name = adPlacementsA[static_cast<std::size_t>(cursor_ - 1)];
    if (a_->isLoaded(name)) {
        engine::console::print("ad placement already loaded: " + name);
    } else {
        a_->load(name);
    }
}

void AdManager::updateFill() {
    someLoadedA_ = false;
    for (bool l : loadedA_) someLoadedA_ = someLoadedA_ || l;
    gameStats.noFill = !someLoadedA_;
}

void AdManager::onEventA(const engine::ads::Event& e) {
    using T = engine::ads::EventType;
    crumb("Ad event " + e.placement);
    // Load results are booked under the cursor, not under the event's placement: cursor 3 writes
    // slot 2. The guard for 0 keeps the index from wrapping below zero.
    const auto cursorIndex = static_cast<std::size_t>(cursor_ > 0 ? cursor_ - 1 : 0);
    switch (e.type) {
        case T::Init:
            a_->setUserConsent(consent_);
            loadedA_.fill(false);
            updateFill();
            loadNextA();
            break;
        case T::Loaded:
            if (cursor_ > 0) loadedA_[cursorIndex] = true;
            break;
        case T::Failed:
            if (cursor_ > 0) loadedA_[cursorIndex] = false;
            // Needed before loadNextA, which returns at once while `someLoadedA_` is still set.
            updateFill();
            // After a failure at cursor 2, placement 3 is tried at once. After one at 5 the whole
            // list has been tried, so the next round waits 90 s and starts from the top.
            if (cursor_ < 5) {
                loadNextA();
            } else {
                engine::runtime().timers().performWithDelay(
                    kRetryMs, [this, alive = std::weak_ptr<int>(alive_)](const engine::TimerEvent&) {
                        if (!alive.lock()) return;
                        loadedA_.fill(false);
                        cursor_ = 0;
                        updateFill();
                        loadNextA();
                    });
            }
            break;
        case T::Displayed:
            adDisplayed_ = true;
            break;
        case T::Completed:
            // The reward is settled before the slots are emptied and the next round of loading
            // begins.
            completed();
            loadedA_.fill(false);
            cursor_ = 0;
            updateFill();
            loadNextA();
            break;
        case T::Skipped:
            // Closed before the end: no reward and no count; loading starts again from the top.
            adDisplayed_ = false;
            loadedA_.fill(false);
            cursor_ = 0;
            updateFill();
            loadNextA();
            break;
    }
    // Picks up a Loaded event, which sets its slot without refreshing the summary itself.
    updateFill();
}

void AdManager::onEventB(const engine::ads::Event& e) {
    using T = engine::ads::EventType;
    switch (e.type) {
        case T::Init:
            b_->load(placementB());
            b_->setUserConsent(consent_);
            break;
        case T::Loaded:
            loadedB_ = true;
            break;
        case T::Failed:
            loadedB_ = false;
            // With a single placement there is no next one to try, so the same one is requested
            // again after the wait.
            engine::runtime().timers().performWithDelay(
                kRetryMs, [this, alive = std::weak_ptr<int>(alive_)](const engine::TimerEvent&) {
                    if (alive.lock()) b_->load(placementB());
                });
            break;
        case T::Displayed:
            adDisplayed_ = true;
            break;
        case T::Completed:
            completed();
            loadedB_ = false;
            b_->load(placementB());
            break;
        case T::Skipped:
            adDisplayed_ = false;
            loadedB_ = false;
            b_->load(placementB());
            break;
    }
    (void)isAdAvailable();
}

bool AdManager::isAdAvailable() {
    if (coolDown_) {
        const double elapsed = coolDownStart_ ? (engine::runtime().now() - *coolDownStart_) / 1000 : 0;
        // The elapsed time is rounded down: with 90 s between ads and 30.7 s gone, it prints 60 s.
        engine::console::print("next ad in " +
                               std::to_string(static_cast<int>(timeBetweenAds - std::floor(elapsed))) + " s");
        return false;
    }
    // A strict comparison: with a cap of 30, a count of 29 allows one more ad and 30 allows none.
    const bool underCap = gameStats.adsShown_Today < maxAdsPerDay;
    if (isSim) return underCap && _gameOnline;
    if (usesNetworkA()) return someLoadedA_ && underCap && !adsSwitchedOff();
    return loadedB_ && underCap && !adsSwitchedOff();
}

void AdManager::setCallback(std::function<void(bool)> onReward) {
    reward_ = std::move(onReward);
}

void AdManager::play() {
    // The simulated ad counts as displayed, so completed pays the reward straight away.
    if (isSim) {
        adDisplayed_ = true;
        completed();
        return;
    }
    bool shown = false;
    if (_gameOnline) {
        if (usesNetworkA() && a_ && someLoadedA_) {
            // The list is in order of priority and the search ends at the first loaded placement,
            // even if showing it fails; the message box then appears.
            for (const char* name : adPlacementsA) {
                if (a_->isLoaded(name)) {
                    shown = a_->show(name);
                    if (shown) lastShown_ = name;
                    break;
                }
                engine::console::print(std::string("ad placement not loaded, skipped: ") + name);
            }
        } else if (!usesNetworkA() && b_ && loadedB_) {
            shown = b_->show(placementB(), gameStats.sound == 1);
            if (shown) lastShown_ = placementB();
        }
    }
    if (!shown) dialogs().showMessage("free gold", "sorry, an ad is not available at this time");
}

void AdManager::completed() {
    if (adDisplayed_) {
        // Cleared before the callback runs, so one display pays one reward. The cool-down and the
        // count below do not depend on it.
        adDisplayed_ = false;
        if (reward_) reward_(true);
    }
    coolDown_ = true;
    coolDownStart_ = engine::runtime().now();
    crumb("Ad cool-down started");
    gameStats.countAdShown();
    // The listener has to remove itself, but its id is known only once add has returned; the
    // shared pointer lets the lambda read the id filled in afterwards.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = engine::runtime().enterFrame.add(
        [this, id, alive = std::weak_ptr<int>(alive_)](const engine::FrameEvent& f) {
            if (!alive.lock()) {
                engine::runtime().enterFrame.remove(*id);
                return false;
            }
            // Whole seconds are compared: with 90 s between ads, 89.9 s counts as 89 and keeps
            // waiting, and 90.0 s ends the cool-down.
            if (!coolDownStart_ || std::floor((f.time - *coolDownStart_) / 1000) >= timeBetweenAds) {
                coolDown_ = false;
                coolDownStart_.reset();
                crumb("Ad cool-down ended");
                engine::runtime().enterFrame.remove(*id);
            }
            return false;
        });
}

}  // namespace gridmere
