/*
 * Imitates sign-in providers with configured answers, so that login flows run without a real
 * service. Answers come from setStandInAnswer or from an environment variable and are kept in one
 * table shared by all providers. A Provider looks its answer up when init or connect is called and
 * delivers the result through a timer, except that init with no delay finishes at once. Timers
 * hold the provider's state weakly, so one that fires after the provider is gone does nothing.
 */
#include "engine/signin.hpp"

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/identity.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine::signin {
namespace {
// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, StandInAnswer, std::less<>> gAnswers;

// Accepts 1 to 128 characters. The loop uses unsigned char because isalnum is undefined for
// negative values.
bool cleanIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}
}  // namespace

void setStandInAnswer(std::string_view provider, StandInAnswer answer) {
    gAnswers[std::string(provider)] = answer;
}

StandInAnswer standInAnswer(std::string_view provider) {
    if (auto it = gAnswers.find(provider); it != gAnswers.end()) return it->second;
    if (auto it = gAnswers.find(""); it != gAnswers.end()) return it->second;
    return {};
}

bool configureStandIn(std::string_view provider, std::string_view spec) {
    // Starts from the answer in force, so whatever the spec does not name, such as the delays, is
    // kept. A refused spec returns before anything is stored.
    StandInAnswer a = standInAnswer(provider);
    if (spec.rfind("account:", 0) == 0) {
        // 8 is the length of "account:", so "account:ann-1" yields "ann-1".
        std::string_view id = spec.substr(8);
        if (!cleanIdentifier(id)) return false;
        a.kind = StandInAnswer::Kind::Account;
        a.accountId = std::string(id);
    } else if (spec == "fail") {
        a.kind = StandInAnswer::Kind::Failure;
    } else if (spec.rfind("fail:", 0) == 0) {
        a.kind = StandInAnswer::Kind::Failure;
        a.error = std::string(spec.substr(5));
    } else if (spec == "none") {
        a.kind = StandInAnswer::Kind::NoAccount;
    } else {
        return false;
    }
    setStandInAnswer(provider, a);
    return true;
}

// An unset variable counts as success. Parts apply from left to right: "a=none;b=fail:busy" gives
// a no account and makes b fail with the error "busy".
bool configureFromEnvironment() {
    const std::string& setting = appIdentity().signInSetting;
    const char* v = std::getenv(setting.c_str());
    if (!v) return true;
    std::string_view rest(v);
    bool ok = true;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        std::string_view part = rest.substr(0, semi);
        // Only the first '=' separates, so an error text after it may contain more of them.
        auto eq = part.find('=');
        bool done = eq == std::string_view::npos ? configureStandIn("", part)
                                                 : configureStandIn(part.substr(0, eq), part.substr(eq + 1));
        // An unknown part is reported and skipped; the parts after it still apply.
        if (!done) {
            console::print(setting + ": unknown setting \"" + std::string(part) + "\"");
            ok = false;
        }
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return ok;
}

void resetStandIns() {
    gAnswers.clear();
}

// Held by shared_ptr so that timer callbacks can tell through a weak_ptr whether it still exists.
struct Provider::State {
    std::string name;
    bool initialised = false, initStarted = false;
    std::string account;
    bool pending = false;
    std::vector<Callback> waiting;
};

Provider::Provider(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
}
Provider::~Provider() = default;

const std::string& Provider::name() const {
    return state_->name;
}

void Provider::init(std::function<void()> onReady) {
    // Later calls are ignored altogether, and their onReady does not run.
    if (state_->initStarted) return;
    state_->initStarted = true;
    auto ready = [](State& s, const std::function<void()>& cb) {
        s.initialised = true;
        console::print("Sign-in stand-in " + s.name + " ready");
        if (cb) cb();
    };
    double delay = standInAnswer(state_->name).initDelayMs;
    // Here onReady runs before init returns, so callers must be prepared for both orders.
    if (delay <= 0) {
        ready(*state_, onReady);
        return;
    }
    std::weak_ptr<State> weak = state_;
    runtime().timers().performWithDelay(delay, [weak, ready, onReady](const TimerEvent&) {
        if (auto self = weak.lock()) ready(*self, onReady);
    });
}

bool Provider::isInitialised() const {
    return state_->initialised;
}
bool Provider::isLoggedIn() const {
    return !state_->account.empty();
}
std::string Provider::accountId() const {
    return state_->account;
}

void Provider::connect(Callback callback) {
    State& s = *state_;
    // Calls made while a connect is pending join its queue and get the same result from one timer.
    if (callback) s.waiting.push_back(std::move(callback));
    if (s.pending) return;
    s.pending = true;
    StandInAnswer answer = standInAnswer(s.name);
    std::weak_ptr<State> weak = state_;
    runtime().timers().performWithDelay(answer.delayMs, [weak, answer](const TimerEvent&) {
        auto self = weak.lock();
        if (!self) return;
        Result r;
        switch (answer.kind) {
            case StandInAnswer::Kind::Account:
                r.ok = true;
                r.accountId = answer.accountId;
                self->account = answer.accountId;
                break;
            // No account still counts as ok, with the account id left unset, so callers have to
            // look at both.
            case StandInAnswer::Kind::NoAccount:
                r.ok = true;
                break;
            case StandInAnswer::Kind::Failure:
                r.error = answer.error;
                break;
        }
        // Clearing pending and moving the queue out first lets a callback call connect again: it
        // starts a new round and does not grow the list being walked.
        self->pending = false;
        auto callbacks = std::move(self->waiting);
        self->waiting.clear();
        for (auto& cb : callbacks) cb(r);
    });
}

void Provider::disconnect() {
    state_->account.clear();
}

}  // namespace engine::signin
