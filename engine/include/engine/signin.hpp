#pragma once
// Social sign-in providers. No sign-in service exists in this build: each provider is a stand-in
// with the calls a real plug-in offers (init, is-logged-in, connect with a callback, disconnect),
// whose answer comes from a setting: an account identifier, a failure, or an answer without an
// account. Answers arrive after a short wait of engine time, never inside `connect`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::signin {

struct Result {
    bool ok = false;
    std::string accountId;  // "" when the service gave none
    std::string error;      // set when !ok
};
using Callback = std::function<void(const Result&)>;

struct StandInAnswer {
    enum class Kind { Account, Failure, NoAccount };
    Kind kind = Kind::Failure;
    std::string accountId;
    std::string error = "sign-in is not available";
    double delayMs = 300;
    double initDelayMs = 0;  // how long the provider takes to become ready after init()
};
// The answer of one provider (by name), or of every provider without an answer of its own ("").
void setStandInAnswer(std::string_view provider, StandInAnswer answer);
StandInAnswer standInAnswer(std::string_view provider);
// Reads a setting text: "account:<id>", "fail" or "fail:<message>", "none" (no account). False on
// an unknown text or an account identifier with characters outside letters, digits, "-", "_" and ".".
bool configureStandIn(std::string_view provider, std::string_view spec);
// Reads the environment variable named by the app identity's sign-in setting when set: "<spec>" for
// every provider, or "<provider>=<spec>;..." for each
// ("google=account:1180;facebook=fail"). False when a part is not understood (the rest still applies).
bool configureFromEnvironment();
// Back to the default: every provider fails (tests).
void resetStandIns();

class Provider {
  public:
    explicit Provider(std::string name);
    ~Provider();
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const std::string& name() const;
    // Starts the provider; it is ready (isInitialised) after the setting's start-up time, at once
    // when that is 0. `onReady` is called when it is.
    void init(std::function<void()> onReady = {});
    bool isInitialised() const;
    // True while the service holds a signed-in account.
    bool isLoggedIn() const;
    std::string accountId() const;
    // Signs in; the callback gets the answer later (once per call). While a sign-in is under way a
    // second call waits for the same answer.
    void connect(Callback callback);
    void disconnect();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine::signin
