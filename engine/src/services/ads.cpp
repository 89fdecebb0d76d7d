#include "engine/ads.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/identity.hpp"
#include "engine/log.hpp"
#include "overlaycard.hpp"

namespace engine::ads {
namespace {
StandInSettings gSettings;
}

void setStandInSettings(StandInSettings settings) {
    gSettings = std::move(settings);
}
const StandInSettings& standInSettings() {
    return gSettings;
}

bool configureStandIn(std::string_view spec) {
    StandInSettings s = gSettings;
    if (spec.empty() || spec == "fill") {
        s.fill = true;
        s.failingPlacements.clear();
        s.autoSkip = false;
    } else if (spec == "nofill") {
        s.fill = false;
    } else if (spec == "skip") {
        s.autoSkip = true;
    } else if (spec.rfind("fail:", 0) == 0) {
        s.failingPlacements.clear();
        std::string_view rest = spec.substr(5);
        while (!rest.empty()) {
            auto comma = rest.find(',');
            std::string_view one = rest.substr(0, comma);
            if (!one.empty()) s.failingPlacements.emplace(one);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    } else {
        return false;
    }
    gSettings = std::move(s);
    return true;
}

bool configureFromEnvironment() {
    const std::string& setting = appIdentity().adsSetting;
    const char* v = std::getenv(setting.c_str());
    if (!v) return true;
    if (configureStandIn(v)) return true;
    console::print(setting + ": unknown setting \"" + v + "\"");
    return false;
}

struct RewardedAdNetwork::State : std::enable_shared_from_this<State> {
    std::string name;
    Listener listener;
    bool initStarted = false, initialised = false;
    std::map<std::string, bool, std::less<>> loaded;
    std::set<std::string> loading;
    bool showing = false;
    bool withSound = true, consent = false, personalised = false;
    std::string showingPlacement;
    double endsAt = 0;
    TimerId endTimer = 0, tickTimer = 0;
    GroupPtr card;
    std::shared_ptr<Text> countdown;

    void emit(EventType type, const std::string& placement) {
        if (listener) listener({type, name, placement});
    }
    // Timers hold the state weakly: a network that is gone does nothing.
    template <class F>
    TimerId after(double ms, F f, int iterations = 1) {
        std::weak_ptr<State> weak = shared_from_this();
        return runtime().timers().performWithDelay(
            ms,
            [weak, f](const TimerEvent& e) {
                if (auto self = weak.lock()) f(*self, e);
            },
            iterations);
    }
    int secondsLeft() const {
        if (!showing) return 0;
        return std::max(0, static_cast<int>(std::ceil((endsAt - runtime().now()) / 1000.0 - 1e-9)));
    }
    void finish(bool completed) {
        if (!showing) return;
        showing = false;
        runtime().timers().cancel(endTimer);
        runtime().timers().cancel(tickTimer);
        if (card) card->removeSelf();
        card.reset();
        countdown.reset();
        std::string placement = std::move(showingPlacement);
        emit(completed ? EventType::Completed : EventType::Skipped, placement);
    }
    void drawCard() {
        card = services::newModalLayer(1.0);
        services::ScreenArea a = services::visibleArea();
        double cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        auto title = display::newText(card.get(), "Advertisement", cx, cy - 60, "", 36);
        title->setFillColor(1, 1, 1, 1);
        auto sub = display::newText(card.get(), name + " - " + showingPlacement, cx, cy - 15, "", 18);
        sub->setFillColor(0.7f, 0.7f, 0.7f, 1);
        countdown = display::newText(card.get(), "", cx, cy + 40, "", 26);
        countdown->setFillColor(1, 0.9f, 0.4f, 1);
        std::weak_ptr<State> weak = shared_from_this();
        services::newTextButton(card.get(), "Close", a.x + a.w - 70, a.y + 40, 110, 44, [weak] {
            if (auto self = weak.lock()) self->finish(false);
        });
        updateCountdown();
    }
    void updateCountdown() {
        if (countdown) countdown->setText("Reward in " + std::to_string(secondsLeft()) + " s");
    }
};

RewardedAdNetwork::RewardedAdNetwork(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
}

RewardedAdNetwork::~RewardedAdNetwork() {
    if (state_->card) state_->card->removeSelf();
    runtime().timers().cancel(state_->endTimer);
    runtime().timers().cancel(state_->tickTimer);
}

const std::string& RewardedAdNetwork::name() const {
    return state_->name;
}

void RewardedAdNetwork::init(std::string applicationId, Listener listener) {
    if (state_->initStarted) return;
    state_->initStarted = true;
    state_->listener = std::move(listener);
    console::print("Ads stand-in " + state_->name + " starting" +
                   (applicationId.empty() ? "" : " for " + applicationId));
    state_->after(gSettings.initDelayMs, [](State& s, const TimerEvent&) {
        s.initialised = true;
        s.emit(EventType::Init, "");
    });
}

bool RewardedAdNetwork::isInitialised() const {
    return state_->initialised;
}

void RewardedAdNetwork::load(const std::string& placement) {
    if (!state_->initialised || state_->loading.count(placement)) return;
    state_->loading.insert(placement);
    state_->after(gSettings.loadDelayMs, [placement](State& s, const TimerEvent&) {
        s.loading.erase(placement);
        bool ok = gSettings.fill && !gSettings.failingPlacements.count(placement);
        s.loaded[placement] = ok;
        s.emit(ok ? EventType::Loaded : EventType::Failed, placement);
    });
}

bool RewardedAdNetwork::isLoaded(std::string_view placement) const {
    auto it = state_->loaded.find(placement);
    return it != state_->loaded.end() && it->second;
}

bool RewardedAdNetwork::show(const std::string& placement, bool withSound) {
    State& s = *state_;
    if (s.showing || !isLoaded(placement)) return false;
    s.withSound = withSound;
    s.loaded[placement] = false;  // an ad is shown once
    s.showing = true;
    s.showingPlacement = placement;
    s.endsAt = runtime().now() + gSettings.playMs;
    if (gSettings.showCard) s.drawCard();
    s.emit(EventType::Displayed, placement);
    if (!s.showing) return true;  // the listener closed it at once
    if (gSettings.autoSkip) {
        s.endTimer = s.after(gSettings.playMs / 2, [](State& st, const TimerEvent&) { st.finish(false); });
    } else {
        s.endTimer = s.after(gSettings.playMs, [](State& st, const TimerEvent&) { st.finish(true); });
    }
    s.tickTimer = s.after(
        250, [](State& st, const TimerEvent&) { st.updateCountdown(); }, 0);
    return true;
}

bool RewardedAdNetwork::isShowing() const {
    return state_->showing;
}

void RewardedAdNetwork::close() {
    state_->finish(false);
}

int RewardedAdNetwork::secondsLeft() const {
    return state_->secondsLeft();
}
bool RewardedAdNetwork::lastShownWithSound() const {
    return state_->withSound;
}
void RewardedAdNetwork::setUserConsent(bool consent) {
    state_->consent = consent;
}
bool RewardedAdNetwork::userConsent() const {
    return state_->consent;
}
void RewardedAdNetwork::setPersonalisedAds(bool on) {
    state_->personalised = on;
}
bool RewardedAdNetwork::personalisedAds() const {
    return state_->personalised;
}

}  // namespace engine::ads
