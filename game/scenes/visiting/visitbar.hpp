#pragma once
// The bar shown while another player's city is on the map, in place of the HUD: the city's name,
// population and likes, and the buttons to like and rate it, add it to the friends, read its
// ratings, open the heat map, the leaderboard and the city map, and go home.
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "ports/toolports.hpp"
#include "scenes/visiting/ratingsummary.hpp"
#include "scenes/visiting/visitflow.hpp"

namespace gridmere {

// The port's owner, its own default.
class VisitBarModule final : public VisitingBar {
  public:
    // The row is the list screen's copy of the city (listedCityJson); a row that does not read
    // still gets a bar, so that the way home is there.
    void showVisitedCityBar(const std::string& cityRowJson) override;
};

// What the bar shows and what is left of it (tests read it; nothing while no bar is up).
struct VisitBarState {
    ListedCity city;
    double likes = 0;
    bool liked = false, friendAdded = false, rated = false, goingHome = false;
    std::optional<RatingSummary> ratings;
    bool ratingsRequested = false;
    engine::DisplayPtr likeButton, friendButton, heatmapButton, ratingsButton, homeButton, leaderboardButton,
        cityMapButton;
    std::shared_ptr<engine::Text> nameText, populationText, likesText;
    engine::GroupPtr ratingPanel, ratingsPanel;
};

// Builds the bar for the row (an earlier bar goes) and starts play on the visited city.
void showVisitedCityBar(const ListedCity& city);
// The bar of the visited city now up; nullptr when none is.
const VisitBarState* visitBar();
// The bar's icon frame (numbered from 1) of a button, 0 without one.
int visitBarFrame(const engine::DisplayPtr& button);

// The number of stars a star of the rating panel gives (1 .. 5).
struct RatingStar : engine::Component {
    int star = 0;
};

}  // namespace gridmere
