#pragma once
// Rewarded-video ad networks. No real ad network exists in this build: each network is a stand-in
// with the calls and events a real plug-in offers. It starts, loads placements after a short wait
// (or fails to, as the settings say), and shows an ad as a full-screen card with a countdown that
// ends as "completed" after a few seconds of engine time, or "skipped" when the viewer closes it.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine::ads {

enum class EventType { Init, Loaded, Failed, Displayed, Completed, Skipped };

struct Event {
    EventType type;
    std::string network;
    std::string placement;  // "" for Init
};
using Listener = std::function<void(const Event&)>;

// How the stand-in behaves (one setting for every network).
struct StandInSettings {
    bool fill = true;                         // false: every load fails
    std::set<std::string> failingPlacements;  // loads of these placements fail
    double initDelayMs = 500;
    double loadDelayMs = 1500;
    double playMs = 5000;   // how long an ad plays before it completes
    bool autoSkip = false;  // the viewer closes every ad half-way through
    bool showCard = true;   // draw the card (headless tests may do without)
};
void setStandInSettings(StandInSettings settings);
const StandInSettings& standInSettings();
// Reads a setting text: "" or "fill" (ads load), "nofill" (every load fails), "fail:<p1>,<p2>"
// (those placements fail), "skip" (ads are skipped). False on an unknown text.
bool configureStandIn(std::string_view spec);
// Reads the same text from the environment variable named by the app identity's ads setting when
// it is set; false when it is set to an unknown text (the settings stay as they were).
bool configureFromEnvironment();

class RewardedAdNetwork {
  public:
    explicit RewardedAdNetwork(std::string name);
    ~RewardedAdNetwork();
    RewardedAdNetwork(const RewardedAdNetwork&) = delete;
    RewardedAdNetwork& operator=(const RewardedAdNetwork&) = delete;

    const std::string& name() const;
    // Starts the network; an Init event follows. Later calls are ignored.
    void init(std::string applicationId, Listener listener);
    bool isInitialised() const;
    // Asks for an ad of a placement; Loaded or Failed follows. Ignored before Init.
    void load(const std::string& placement);
    bool isLoaded(std::string_view placement) const;
    // Shows a loaded ad: Displayed at once, then Completed after the play time or Skipped when closed.
    // False when the placement is not loaded or an ad is already showing.
    bool show(const std::string& placement, bool withSound = true);
    bool isShowing() const;
    // The viewer closes the ad before its end (the card's close button does this).
    void close();
    // Seconds left of the ad on screen (0 when none is showing).
    int secondsLeft() const;
    bool lastShownWithSound() const;

    // Privacy calls a real network takes; the stand-in keeps them so the game's choices can be checked.
    void setUserConsent(bool consent);
    bool userConsent() const;
    void setPersonalisedAds(bool on);
    bool personalisedAds() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine::ads
