#pragma once
// Which records of the building catalogue a list of the catalogue overlay holds, and in which
// order: the rules of the ten category tabs and their sub-categories, the list of new buildings,
// the search by name and the switches (hide locked, show money, show gold, the four sizes). The
// selection reads only the catalogue, the filter given and a few fields of `gameStats`.
//
// Also here: the unlock test every screen of the catalogue uses, and the overlay's filter panel
// and search icon.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "model/catalogue.hpp"

namespace gridmere {

// True when the code was unlocked early: the code followed by "|" occurs in
// gameStats.unlockedBuildings.
bool isBuildingUnlocked(std::string_view code);
// The record counts as unlocked: unlocked early, or its unlock level is at most the city's level.
bool countsAsUnlocked(const BuildingSpec& spec);

inline constexpr int catalogueTabCount = 10;
// The category name of a tab 1 .. 10 ("residential" ... "trees"); "" for any other number.
std::string_view categoryName(int tab);
// The tab of a category name; 0 when none has it.
int categoryTab(std::string_view category);
// The sub-categories of a tab in list order ("all" first); empty for tabs 3, 8 and 10.
const std::vector<std::string_view>& subCategories(int tab);

// The size switches as the selection reads them: [0..2] sizes 1 to 3, [3] sizes 4 to 6.
using SizeSwitches = std::array<bool, 4>;
// gameStats.buildingSizes read as switches (a missing entry counts as off).
SizeSwitches buildingSizeSwitches();
inline constexpr SizeSwitches allSizes{true, true, true, true};

struct CatalogueFilter {
    std::optional<std::string> search;  // a search list while set (lower case)
    bool newOnly = false;               // else a new-only list while on
    std::string category;               // else a tab list of this category ...
    std::string subCategory = "all";    // ... and sub-category
    bool hideLocked = false, showMoney = true, showGold = true;
    SizeSwitches sizes = allSizes;
};

// Whether a record belongs to a tab list of the category and sub-category (display and the
// switches not looked at).
bool onCategory(const BuildingSpec& spec, std::string_view category, std::string_view subCategory);
// Whether the translated display name contains the text, letter case not counting; every
// character of the text stands for itself.
bool nameMatches(const BuildingSpec& spec, std::string_view text);
// The selected records as 1-based positions in building_Specs, in display order: catalogue order
// for a tab list; by unlock level, then catalogue order, for search and new-only lists.
std::vector<int> selectCatalogue(const CatalogueFilter& filter);

// ------------------------------------------------------------------ the overlay's filter controls
// Opens the filter panel, or shows it again at once after a switch changed (redraw).
void showFilterPanel(bool redraw = false);
// The header's search and filter icons, with their touch handlers, inside `parent`.
engine::DisplayPtr addSearchIcon(engine::Group* parent);
engine::DisplayPtr addFilterIcon(engine::Group* parent);
// The search entry's answer: a non-empty text starts a search list over all sizes and prices.
void applySearchText(const std::string& text);

// What a row of the filter panel carries on its hit rectangle: the filter's label and whether it
// is on.
struct FilterRowHit : engine::Component {
    std::string label;
    bool on = false;
};

}  // namespace gridmere
