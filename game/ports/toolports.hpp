#pragma once
// Ports of the city scene's hand-back: what the result of an overlay starts in other modules (the
// map editing tools, the mini-game switch, the visiting bar, the rewarded-ad offer). Each slot's
// default is its module (without the city scene the mini-game switch does nothing); a tool that
// cannot start leaves the mode it was given.
#include <optional>
#include <string>

namespace gridmere {

// ------------------------------------------------------------------ the map editing tools
// Owner: the map editing tools (placing, deleting and storing buildings, the tool bars, the eye
// tool).
class MapTools {
  public:
    virtual ~MapTools() = default;
    // Starts placing `code`: charged or free, under the finger at screen (x, y) when given, at
    // an upgrade level (a stored building keeps its own).
    virtual void startPlacingBuilding(bool charged, const std::string& code, std::optional<double> x,
                                      std::optional<double> y, int upgrade) = 0;
    // Deletes the buildings selected in the edit cache.
    virtual void deleteSelectedBuildings() = 0;
    // The tool bars of the modes the transport picker starts.
    virtual void addRoadTrainRailwayOverlay() = 0;
    virtual void showTunnelToolbar() = 0;
    virtual void showRoadUpgradeToolbar(const std::string& kind) = 0;
    virtual void showOverpassToolbar() = 0;
    virtual void addDeformLandOverlay(const std::string& mode) = 0;
    virtual void showSubwayToolbar() = 0;
    virtual void showBulldozeToolbar() = 0;
    // The eye tool on or off with a category filter ("" for all).
    virtual void applyEyeTool(bool on, const std::string& filter) = 0;
};

// ------------------------------------------------------------------ the mini-game switch
// Owner: the city scene (LevelScene, scenes/level/minigameswitch.cpp), bound while it exists;
// without it NoCityScene does nothing.
class MiniGameSwitch {
  public:
    virtual ~MiniGameSwitch() = default;
    virtual void startMiniGame() = 0;
    virtual void stopMiniGame() = 0;
};

// ------------------------------------------------------------------ visiting another city
// Owner: the visit bar (`VisitBarModule`, game/scenes/visiting/visitbar.hpp), the slot's default.
class VisitingBar {
  public:
    virtual ~VisitingBar() = default;
    // Builds the bar of a visited city from its list row (JSON text) and starts play on it.
    virtual void showVisitedCityBar(const std::string& cityRowJson) = 0;
};

// ------------------------------------------------------------------ the rewarded-ad offer
// Owner: the rewarded-ad offer of the city scene (`RewardedAdOfferModule`,
// game/scenes/rewardedad.hpp), the slot's default.
class RewardedAdOffer {
  public:
    virtual ~RewardedAdOffer() = default;
    // Plays a rewarded ad with the default reward.
    virtual void playRewardedAd() = 0;
};

}  // namespace gridmere
