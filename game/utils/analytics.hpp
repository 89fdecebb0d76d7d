#pragma once
// A small client of an outside analytics collection service: a "gameStarted" event when a session
// begins and a "gameEnded" event when it ends. Nothing in the game loads it or calls it yet; it
// posts whatever the online flag says, to the address and project of the online settings, and
// sends nothing while either is unset.
#include <string>

namespace gridmere {

class Analytics {
  public:
    // Fixes the values of this run (session identifier, locale, platform) on first use.
    void load();
    bool isLoaded() const { return loaded_; }
    void beginSession();
    void endSession();
    bool sessionBegun() const { return begun_; }
    const std::string& sessionID() const { return sessionID_; }
    // Forgets the run's values (tests).
    void reset() { *this = Analytics(); }

  private:
    void post(const std::string& body);
    std::string eventUUID() const;

    bool loaded_ = false;
    bool begun_ = false;
    std::string sessionID_, locale_, osVersion_, platform_;
};

// The analytics client.
extern Analytics& ua;

}  // namespace gridmere
