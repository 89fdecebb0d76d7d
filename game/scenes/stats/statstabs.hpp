#pragma once
// What the statistics overlay "citystats" shares with its tabs: the builder of every tab, the state
// of one opening that a tab may read or act on, the number text and value cell every figure is
// drawn with, and the layout factors and text sizes of the 960 x 540 design.
//
// A tab builder empties the group it is given and draws the tab into it. The overlay calls each
// builder at most once per opening, unless the trade dialog sends the tab back to "not built".
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/display.hpp"

namespace gridmere {

inline constexpr double statsValueSize = 15;   // row labels and values
inline constexpr double statsHeaderSize = 14;  // column headings and small values

// The state of one opening of the statistics overlay that the tabs see.
struct StatsScreenContext {
    // Horizontal positions and widths of the 960 x 540 design are multiplied by scaleX, vertical
    // spacings by scaleY (W / 960 and H / 540 when the overlay opens).
    double scaleX = 1, scaleY = 1;
    // Set when the overlay was opened on happiness: OVERVIEW starts on its HAPPINESS sub-tab.
    bool openOnHappiness = false;
    // The COVERAGE tab's two differences, taken when the overlay opens and fixed for the opening.
    int statsResidentsDelta = 0, statsJobsDelta = 0;
    // The screen's top group, for a tab's pop-up over the whole screen (at (480, H / 2) in it).
    engine::Group* top = nullptr;
    // Ends the overlay with an empty result (a tab that centred the map on a building).
    std::function<void()> close;
    // A confirmed trade, called by the trade dialog once it has drawn TRADING again: OVERVIEW,
    // ANALYTICS, FINANCE and COVERAGE are built again the next time they are shown.
    std::function<void()> tradeConfirmed;
};

// The tabs' builders, one per tab.
void buildOverviewTab(engine::Group& group, StatsScreenContext& screen);
void buildAnalyticsTab(engine::Group& group, StatsScreenContext& screen);
void buildFinanceTab(engine::Group& group, StatsScreenContext& screen);
void buildCoverageTab(engine::Group& group, StatsScreenContext& screen);
void buildEcologyTab(engine::Group& group, StatsScreenContext& screen);
void buildTradingTab(engine::Group& group, StatsScreenContext& screen);
void buildUsageTab(engine::Group& group, StatsScreenContext& screen);
void buildSixtyDaysTab(engine::Group& group, StatsScreenContext& screen);

// The COVERAGE tab's residents and jobs differences, computed from the city as it is now.
struct StatsCoverageDeltas {
    int residents = 0, jobs = 0;
};
StatsCoverageDeltas takeCoverageDeltas();

// The number text of every statistics figure: the game's comma_value form ("1,234", "123.5k",
// "- 2.5m", values below 100,000 taken to their floor). Signed: "+ 5", "- 5", "" for zero and
// "+ " for a positive value below 1. Not signed: zero gives "0" with showZero, else "".
std::string formatStatsNumber(double value, bool isSigned = false, bool showZero = false);

// A shadowed text cell `width` wide: black at (x, y), the colour at (x - 1, y - 1) on top. A
// right-aligned or centred cell's box is centred on x; a left-aligned cell begins at x + width / 2.
// With isNumber the text is formatStatsNumber(value, isSigned) (zero shows nothing) with the prefix
// in front ("$- 5" reads "- $5"); without a colour a positive number is green, a negative one red
// and half a point larger, zero white. A text cell shows its text unchanged in the colour given.
using StatsCellValue = std::variant<double, std::string>;
void addStatsCell(engine::Group& group, double x, double y, const StatsCellValue& value, double size,
                  std::optional<engine::Color> colour, double width, const std::string& align, bool isNumber,
                  bool isSigned = false, const std::string& prefix = "");

}  // namespace gridmere
