/*
 * Drives sign-in for three providers through one wrapper class, with the account identifiers kept
 * in the shared city record rather than in the wrapper. Google and Apple share one path through
 * connect, while Facebook has its own, which waits for its plugin to start and then links the
 * account. Answers arrive later through callbacks that hold the wrapper weakly, so a wrapper has
 * to be owned by a shared pointer, as the creation function here arranges.
 */
#include "online/signin.hpp"

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/cityrecord.hpp"
#include "model/constants.hpp"
#include "model/onlinesettings.hpp"

namespace gridmere {

// The name is copied into provider_ before the parameter is moved into plugin_. Members are
// initialised in the order the class declares them, so that order must stay.
SignInWrapper::SignInWrapper(std::string provider) : provider_(provider), plugin_(std::move(provider)) {}

// Returns a reference into the city record, so assigning to it changes the record itself. Any name
// but the first two selects the Apple field.
std::string& SignInWrapper::account() const {
    if (provider_ == "facebook") return cityRecord.fbId;
    if (provider_ == "google") return cityRecord.gpId;
    return cityRecord.appleId;
}

bool SignInWrapper::isLoggedIn() const {
    return account() != "0";
}

void SignInWrapper::init() {
    if (provider_ == "facebook") {
        plugin_.init([] { engine::console::print("fbinit"); });
    } else if (provider_ == "google") {
        // The client identifier of the build's platform goes to the sign-in service.
        const std::string& client =
            isIOS ? onlineSettings.googleClientIos : onlineSettings.googleClientAndroid;
        if (client.empty()) engine::console::print("google sign-in: no client identifier set");
        plugin_.init();
    }
    // Apple sign-in needs no start.
}

void SignInWrapper::connect(std::function<void(bool)> onResult) {
    if (provider_ == "facebook") {
        facebookConnect(std::move(onResult));
        return;
    }
    // An account already linked is reported before connect returns, without asking the plugin, and
    // signInStarted_ stays as it was.
    if (isLoggedIn()) {
        if (onResult) onResult(true);
        return;
    }
    if (provider_ == "google") signInStarted_ = true;
    crumb("Sign-in started. " + provider_);
    std::weak_ptr<SignInWrapper> weak = weak_from_this();
    try {
        // Apple sign-in asks for the "name" scope; the stand-in answers with an account alone.
        plugin_.connect([weak, onResult](const engine::signin::Result& r) {
            auto self = weak.lock();
            if (!self) return;
            if (!r.ok) {
                engine::console::print("Error: " + r.error);
                if (onResult) onResult(false);
                return;
            }
            // An empty identifier is stored as "0", since isLoggedIn would take an empty text for
            // an account.
            self->account() = r.accountId.empty() ? "0" : r.accountId;
            crumb("Sign-in ended. " + self->provider_ + " " + self->account());
            if (self->isLoggedIn() && onResult) onResult(true);
        });
    } catch (const std::exception& e) {
        engine::console::print(std::string("sign-in could not start: ") + e.what());
    }
}

void SignInWrapper::facebookConnect(std::function<void(bool)> onResult) {
    if (isSim) return;
    std::weak_ptr<SignInWrapper> weak = weak_from_this();
    if (!plugin_.isInitialised()) {
        engine::console::print("FB Status: FB not initialised");
        // Tries again every 500 ms until the plugin is ready or the wrapper is gone. A plugin
        // ready after 1200 ms is noticed on the try at about 1500 ms.
        engine::runtime().timers().performWithDelay(500, [weak, onResult](const engine::TimerEvent&) {
            if (auto self = weak.lock()) self->facebookConnect(onResult);
        });
        return;
    }
    // A session the plugin already holds is linked directly, with no new sign-in.
    if (plugin_.isLoggedIn()) {
        facebookProfile(plugin_.accountId(), onResult);
        return;
    }
    plugin_.connect([weak, onResult](const engine::signin::Result& r) {
        auto self = weak.lock();
        if (!self) return;
        if (!r.ok || r.accountId.empty()) {
            if (!r.ok) engine::console::print("Error: " + r.error);
            if (onResult) onResult(false);
            return;
        }
        self->facebookProfile(r.accountId, onResult);
    });
}

void SignInWrapper::facebookProfile(const std::string& id, const std::function<void(bool)>& onResult) {
    // The profile answer holds only the account's "id".
    cityRecord.linkFacebook(id);
    // Success is judged by what the record holds after linking, not by the identifier passed in.
    if (cityRecord.fbId != "0" && onResult) onResult(true);
}

void SignInWrapper::disconnect() {
    if (provider_ == "facebook") {
        plugin_.disconnect();
        engine::console::print("fb logout");
    } else if (provider_ == "google") {
        // An account left from an earlier run, with no sign-in started in this one, skips the
        // plugin and is only cleared from the record below.
        if (cityRecord.gpId != "0" && signInStarted_) {
            try {
                plugin_.disconnect();
                engine::console::print("gp signed out");
            } catch (const std::exception& e) {
                engine::console::print(std::string("gp sign-out: ") + e.what());
            }
        }
    }
    // Reached for every provider, even after a failed Google sign-out; for Apple it is the only
    // step.
    cityRecord.forgetSignIn(provider_);
}

// The pointer does not own the wrapper: it is good only until that wrapper is replaced or reset.
SignInWrapper* signInWrapper(std::string_view provider) {
    if (provider == "facebook") return fb.get();
    if (provider == "google") return gp.get();
    if (provider == "apple") return apple.get();
    return nullptr;
}

SignInWrapper& createSignInWrapper(std::string_view provider) {
    auto w = std::make_shared<SignInWrapper>(std::string(provider));
    if (provider == "facebook")
        fb = w;
    else if (provider == "google")
        gp = w;
    else
        apple = w;
    return *w;
}

void createSignInWrappers() {
    if (isSim) return;
    if (isAmazon) createSignInWrapper("facebook").init();
    if (isGoogle || isIOS) createSignInWrapper("google").init();
    if (isIOS) createSignInWrapper("apple").init();
}

void resetSignInWrappers() {
    // Once the last owner lets go, callbacks still pending find no wrapper and do nothing.
    fb.reset();
    gp.reset();
    apple.reset();
}

}  // namespace gridmere
