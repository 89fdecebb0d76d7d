#pragma once
// The building list pop-up of the FINANCE and COVERAGE tabs (the buildings not fully upgraded,
// the buildings without coverage), the jump from a listed building to the map, and the pieces of
// table layout those tabs share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

// One listed building, in the order of the grid walk.
struct StatsListEntry {
    int x = 0, y = 0;      // the building's anchor tile
    std::string category;  // the row it belongs to
    std::string building;  // its code
    std::string name;      // its display name, a translation key
    int upgrade = 0;       // 0 .. 10
    int size = 1;          // tiles per side
};
using StatsBuildingList = std::vector<StatsListEntry>;

// Centres the map on the listed building (raised by half its height in tiles) and ends the
// statistics overlay with an empty result.
void goToListedBuilding(const StatsListEntry& entry, const StatsScreenContext& screen);

// The pop-up inside the tab's group: a half-dark screen lock, a panel 350 wide and as high as the
// screen at its right-hand side with the translated title and a close icon, and a scrolling table
// of the entries of `category`, one 55-high row each; releasing a row goes to its building.
engine::GroupPtr showBuildingList(engine::Group& tabGroup, const std::string& titleKey,
                                  std::shared_ptr<const StatsBuildingList> list, const std::string& category,
                                  const StatsScreenContext& screen);

// ------------------------------------------------------------------ table layout
namespace statstable {

// The darker band behind every second line, `width` wide and `height` high, centred on y.
void band(engine::Group& group, double y, double width, double height);
// A text beginning at x (translated names of rows and the "total" line).
void leftText(engine::Group& group, double x, double y, const std::string& text, double width,
              double size = statsValueSize, engine::Color colour = {1, 1, 1, 1});
// A grey column heading centred on x; "\n" breaks it into two lines.
void heading(engine::Group& group, double x, double y, const std::string& key, double width);
// The "info" icon at (x, y) whose tap calls onTap.
engine::DisplayPtr infoIcon(engine::Group& group, double x, double y, std::function<void()> onTap);
// The "info" icon at (x, y) of a tab whose tap opens the building list of `category`.
engine::DisplayPtr listIcon(engine::Group& tabGroup, double x, double y, const std::string& titleKey,
                            std::shared_ptr<const StatsBuildingList> list, const std::string& category,
                            const StatsScreenContext& screen);

}  // namespace statstable

}  // namespace gridmere
