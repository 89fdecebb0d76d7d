#pragma once
// The bar shown while another player's city is on the map, in place of the HUD: the city's name,
// population and likes, and the buttons to like and rate it, add it to the friends, read its
// ratings, open the heat map, the leaderboard and the city map, and go home.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "ports/toolports.hpp"
#include "serverrecords.hpp"

namespace gridmere {

// The port's owner, its own default.
class VisitBarModule final : public VisitingBar {
  public:
    // The row is the list screen's copy of the city, under the data server's keys ("deviceid",
    // "name", "level", "residential", "likes", "views", "version", "cityrating").
    void showVisitedCityBar(const std::string& cityRowJson) override;
};

// The ratings of the visited city, 5 stars down to 1.
struct RatingsSummary {
    struct Entry {
        int rating = 0;
        double number = 0;
        double percent = 0;  // number / the largest number, 0 .. 1
    };
    std::array<Entry, 5> entries{};
    double total = 0;
    double average = 0;  // rounded to one decimal; 0 without ratings

    static RatingsSummary from(const std::vector<RatingCount>& counts);
    // One more rating of `stars` (1 .. 5), percents, total and average worked out again.
    void add(int stars);
    void recount();
};

// What the bar shows and what is left of it (tests read it; nothing while no bar is up).
struct VisitBarState {
    CityRow row;
    std::string deviceId;
    double likes = 0;
    bool liked = false, friendAdded = false, rated = false, goingHome = false;
    std::optional<RatingsSummary> ratings;
    bool ratingsRequested = false;
    engine::DisplayPtr likeButton, friendButton, heatmapButton, ratingsButton, homeButton, leaderboardButton,
        cityMapButton;
    std::shared_ptr<engine::Text> nameText, populationText, likesText;
    engine::GroupPtr ratingPanel, ratingsPanel;
};

// Builds the bar for the row (an earlier bar goes) and starts play on the visited city.
void showVisitedCityBar(const CityRow& row);
// The bar of the visited city now up; nullptr when none is.
const VisitBarState* visitBar();
// The bar's icon frame (numbered from 1) of a button, 0 without one.
int visitBarFrame(const engine::DisplayPtr& button);
// Whether the friends list holds the quoted id.
bool isFriend(const std::string& deviceId);

// Back to no bar (tests).
void resetVisitBar();

}  // namespace gridmere
