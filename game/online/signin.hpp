#pragma once
// The sign-in wrappers `fb` (the social network, Amazon store builds), `gp` (Google account: Google
// store and iOS builds) and `apple` (Apple: iOS builds). Each keeps its account identifier in
// the city record (`fbId`, `gpId`, `appleId`; "0" for none) and reports a sign-in as true or false; the
// sign-in service itself is the engine's provider of the same name. None exists in the simulator.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/signin.hpp"

namespace gridmere {

class SignInWrapper : public std::enable_shared_from_this<SignInWrapper> {
  public:
    // provider: "facebook", "google" or "apple".
    explicit SignInWrapper(std::string provider);

    const std::string& provider() const { return provider_; }
    void init();
    // True when the account field is not "0".
    bool isLoggedIn() const;
    // Signs in (or reports at once when already linked); onResult(true) once the account field
    // holds an identifier, onResult(false) on an error.
    void connect(std::function<void(bool ok)> onResult);
    void disconnect();

    engine::signin::Provider& plugin() { return plugin_; }

  private:
    std::string& account() const;
    void facebookConnect(std::function<void(bool)> onResult);
    void facebookProfile(const std::string& id, const std::function<void(bool)>& onResult);

    std::string provider_;
    engine::signin::Provider plugin_;
    bool signInStarted_ = false;  // Google: a sign-in was started in this run
};

// The wrappers of this build; null where the build has none.
extern std::shared_ptr<SignInWrapper>& fb;
extern std::shared_ptr<SignInWrapper>& gp;
extern std::shared_ptr<SignInWrapper>& apple;
// The wrapper for a provider name, or null.
SignInWrapper* signInWrapper(std::string_view provider);
// Makes and starts the wrappers this build has (start-up): fb on Amazon store builds, gp on Google
// store and iOS builds, apple on iOS builds; none in the simulator.
void createSignInWrappers();
// Makes one wrapper whatever the build (tests), replacing the one there was.
SignInWrapper& createSignInWrapper(std::string_view provider);
// No wrappers (tests).
void resetSignInWrappers();

}  // namespace gridmere
