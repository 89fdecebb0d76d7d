#pragma once
// The rewarded-ad offer of the city scene: a free-gold icon on a pulsing sunburst above the right
// end of the HUD's bottom bar, and the call that plays a rewarded video (from the offer or from the
// exchange screen's rewards) and credits 1 gold once the video has been watched.
//
// The offer looks for an ad whenever it is not showing one: at its first check, 92 s after a use
// (timed again from the end of the video when one was watched, since the ads manager's 90 s pause
// runs from there) and then every 10 s until an ad is available and the game is online, so an offer
// that found no ad comes back as soon as one is ready.
#include <cstdint>
#include <functional>

#include "engine/display.hpp"
#include "ports/toolports.hpp"

namespace gridmere {

// The first check after the HUD is built; the looks while the first-run tutorial runs; the looks
// again while no ad is available; the pause after a use ((timeBetweenAds + 2) s).
inline constexpr double offerFirstCheckMs = 1000;
inline constexpr double offerTutorialLookMs = 10000;
inline constexpr double offerLookAgainMs = 10000;
double offerPauseMs();

struct OfferButton {
    engine::GroupPtr group;  // in the bottom bar; empty while it offers nothing
    bool isAd = false;       // holds the free-gold offer and listens for touches
    std::uint64_t timerID = 0;
    engine::DisplayPtr sunburst, icon;
};
extern OfferButton& offerButton;

// Starts the offer's first check (offerFirstCheckMs from now; while the tutorial runs it waits).
void startOfferCheck();
// Makes the (empty) offer button in the bottom bar and looks for an ad.
void createOfferButton();
// The touch listener of the offer.
bool onVideoAdButton(engine::TouchEvent& e);
// Plays a rewarded video with `callback` as its reward (creditAdReward when none is given). The
// offer hides for offerPauseMs() either way. True when a video was asked for; false, with the
// message box "free gold", when none was available.
bool playRewardedAd(std::function<void()> callback = nullptr);
// The default reward: the screen metrics again, then 1000 ms later 1 gold with its flying icon,
// the ad-gold total, the message and a save of the record.
void creditAdReward();

// The offer as the hand-back's port sees it.
class RewardedAdOfferModule final : public RewardedAdOffer {
  public:
    void playRewardedAd() override;
};

}  // namespace gridmere
