/*
 * Runs the yes and no of the two tools that work on the selection in uiMoves. Showing a toolbar
 * sets uiMode and adds both buttons; a yes then changes the selected tiles, empties the selection,
 * clears the mode and has the derived grids, statistics and view rebuilt once for the whole batch.
 * A delete may wait on a dialog, whose answer counts only while the mode is still "delete".
 * Storing checks all kinds before it touches the first tile, so a refusal leaves map and selection
 * unchanged.
 */
#include "tools/deletestore.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/crashreporter.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

// Null when there is no action bar or it is not a group, so callers must check before adding to
// it.
engine::Group* barGroup() {
    return dynamic_cast<engine::Group*>(levelState.actionBar.get());
}

// An icon of the action bar that fades in and acts when a touch on it ends.
engine::GroupPtr addBarButton(engine::Group* bar, int frame, double x, engine::easing::Function easing,
                              std::function<void()> onTap) {
    engine::GroupPtr button = engine::display::newGroup(bar);
    button->setPosition(x, -31);
    addSheetIcon(button.get(), frame);
    button->setAlpha(0);
    button->addTouchListener([onTap = std::move(onTap)](engine::TouchEvent& e) {
        if (e.phase == Phase::Ended) onTap();
        return true;
    });
    engine::TweenParams p;
    p.values = {{"alpha", 1.0}};
    p.time = 150;
    p.easing = easing;
    engine::runtime().transitions().to(button, std::move(p));
    return button;
}

void addYesNo(std::function<void()> yes, engine::easing::Function easing) {
    engine::Group* bar = barGroup();
    if (!bar) return;
    // The pair stays at a fixed place relative to the middle of the screen: W 960 puts no at 415,
    // W 1160 at 415 + 100 = 515. Yes stands one icon width plus 5 to its left.
    const double noX = 415 + (W - 960) / 2;
    yesButton = addBarButton(bar, 1, noX - (iconSize + 5), easing, std::move(yes));
    noButton = addBarButton(bar, 2, noX, easing, [] { onDeleteStoreNo(); });
}

void breadcrumb(const std::string& text) {
    if (isGoogle) engine::crashreporter::breadcrumb(text);
}

// The save runs when the timer fires, so it sees the game state of that moment and not the state
// at the call.
void saveMapLater(double ms) {
    cityTimers().performWithDelay(ms, [](const engine::TimerEvent&) { gameStats.saveMap(true); });
}

// Returns a copy, so a caller can walk it even if something it calls assigns uiMoves. No selection
// gives an empty list.
std::vector<EditCacheEntry> selection() {
    return uiMoves ? *uiMoves : std::vector<EditCacheEntry>{};
}

std::string nameOf(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    return language.translate(d ? d->displayName.str() : std::string());
}

}  // namespace

// Must run while the tile still holds its building, since suppliedBy reads the tile. With 50 sold,
// 30 supplied by the building and a city supply of 100, selling drops to 20; with only 10 sold it
// stops at 0; with a city supply of 15 the 20 is cut further to 15.
void cutSellingFor(const MapTile& t) {
    const ResourceSupply s = suppliedBy(t);
    struct Cut {
        double figure;
        // A pointer to member lets the one loop below write four different fields of gameStats.
        double CityRecord::*selling;
        double supply;
    };
    const Cut cuts[] = {{s.power, &CityRecord::powerSelling, gameStats.power},
                        {s.water, &CityRecord::waterSelling, gameStats.water},
                        {s.food, &CityRecord::foodSelling, gameStats.food},
                        {s.trash, &CityRecord::trashSelling, gameStats.trash}};
    for (const Cut& c : cuts) {
        // A building that supplies none of this resource leaves its selling amount as it is, even
        // one above the supply.
        if (c.figure <= 0) continue;
        double& selling = gameStats.*c.selling;
        // The inner max keeps the upper bound from falling below 0; std::clamp is undefined when
        // its bounds are the wrong way round.
        selling = std::clamp(selling - c.figure, 0.0, std::max(0.0, c.supply));
    }
}

std::string warehouseSpaceMessage(int missing) {
    const std::string need = missing == 1 ? language.translate("you need 1 more space")
                                          : language.translate("you need <> more spaces", missing);
    return language.translate("you do not have enough space in your warehouse") + "\n\n" + need;
}

void addDeleteButtons() {
    addYesNo([] { onDeleteYes(); }, engine::easing::linear);
    setUiMode("delete");
    uiMoveObject.reset();
}

void showWarehouseToolbar() {
    addYesNo([] { onStoreYes(); }, engine::easing::outBack);
    setUiMode("warehouse");
    uiMoveObject.reset();
}

// Decides only whether to ask first; the removal itself is left to deleteSelectedBuildings, which
// reads the selection again.
void onDeleteYes() {
    if (!uiMoves) return;
    const std::vector<EditCacheEntry>& chosen = *uiMoves;
    if (chosen.empty()) {
        // Nothing left selected: the tool ends as no ends it.
        onDeleteStoreNo();
        return;
    }
    // The answer may arrive after the tool has ended or another has started, so the mode is tested
    // again. The lambda captures nothing, so it holds no reference into uiMoves while the dialog
    // is open.
    auto answer = [](const std::string& a) {
        if (a == "YES" && uiMode == "delete") deleteSelectedBuildings();
    };
    if (chosen.size() > 1) {
        dialogs().askYesNo("confirm removal",
                           language.translate("are you sure you want to permanently delete the <> selected "
                                              "buildings?\n\nthis action cannot be undone",
                                              static_cast<int>(chosen.size())),
                           answer);
        return;
    }
    // A null tile asks nothing and falls through to the removal, which skips such entries.
    const MapTile* t = buildings.at(chosen.front().x, chosen.front().y);
    if (t && t->gold > 0) {
        dialogs().askYesNo(
            "confirm removal",
            language.translate(
                "are you sure you want to permanently delete the <>?\n\nthis action cannot be undone",
                nameOf(*t)),
            answer);
        return;
    }
    deleteSelectedBuildings();
}

void deleteSelectedBuildings() {
    const std::vector<EditCacheEntry> chosen = selection();
    // These remember across the loop whether a city service or a building on water went, so the
    // coverage and water grids are rebuilt at most once, and only when needed.
    bool coverage = false, water = false;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        MapTile* t = buildings.at(it->x, it->y);
        // Entries without a tile, off the map or without a building are passed over, and a
        // "padlock" is never removed by this tool.
        if (!t || !onMap(it->x, it->y) || t->building.empty() || t->building == "padlock") continue;
        // Code, gold and size are copied out now because the removal and the log entry further
        // down need them once the tile is being cleared.
        const std::string code = t->building.str();
        const double gold = t->gold;
        const int size = t->size;
        if (isCityService(code)) coverage = true;
        showHideLand(it->x, it->y, size, true, true);
        traffic().destroyAircraftOfBase(it->x, it->y);
        cutSellingFor(*t);
        t->animate("destroy");
        t->removeBuilding(size * 100.0);
        if (t->isWater) water = true;
        gameStats.countBuildingDestroyed();
        gameStats.logRemovedBuilding(code, gold);
    }
    breadcrumb("Deleting " + std::to_string(chosen.size()) + " buildings");

    setUiMode("");
    // The selection stays set but empty, so a later yes takes the nothing-selected path of
    // onDeleteYes instead of returning at its first test.
    uiMoves = std::vector<EditCacheEntry>{};
    clearMoveCost();
    rebuildBuildings();
    if (coverage) rebuildTileStats();
    if (water) rebuildWater();
    hideOverlays();
    // The HUD comes back; the mode is not touched again when the fade ends, so a tool started
    // meanwhile keeps its mode.
    fadeHudBarsIn(150);
    feedback().playSound("remove");
    preRender(true);
    rebuildTransportation();
    reCalculateStats();
    saveMapLater(1000);
}

// Works in two passes over the same copy: the first only counts which kinds fit, the second moves
// the buildings. Nothing is stored unless the first pass accepts every kind.
void onStoreYes() {
    if (!uiMoves) return;
    const std::vector<EditCacheEntry> chosen = *uiMoves;
    int free = warehouse.getUsage().free;
    std::vector<std::string> kinds, fitting;
    auto listed = [](const std::vector<std::string>& list, const std::string& code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    };
    // Space is counted per kind, not per building. With 2 spaces free and three new kinds that the
    // warehouse admits, free goes 1, 0, -1: two kinds fit, the third does not, and the message
    // asks for 1 more space.
    for (const EditCacheEntry& e : chosen) {
        const MapTile* t = buildings.at(e.x, e.y);
        if (!t || t->building.empty()) continue;
        const std::string code = t->building.str();
        if (!listed(kinds, code)) kinds.push_back(code);
        // A kind already accepted needs no further space, so ten copies of it cost the same as
        // one.
        if (listed(fitting, code)) continue;
        const WarehouseAdmission a = warehouse.canAddToWarehouse(code);
        if (a.newKind) free -= 1;
        if (a.canAdd && free >= 0) fitting.push_back(code);
    }
    if (kinds.size() != fitting.size()) {
        dialogs().showMessage("warehouse",
                              warehouseSpaceMessage(static_cast<int>(kinds.size() - fitting.size())));
        return;
    }

    std::string stored;
    for (const EditCacheEntry& e : chosen) {
        MapTile* t = buildings.at(e.x, e.y);
        if (!t || t->building.empty()) continue;
        const std::string code = t->building.str();
        // Code and size are read before removeBuilding, because the floating text and the land
        // below still use the size afterwards.
        const int size = t->size;
        // The upgrade level goes along with the code, so this must come before the tile is
        // cleared.
        warehouse.addBuildingToWarehouse(code, t->upgrade);
        stored += code + ",";
        cutSellingFor(*t);
        t->removeBuilding();
        traffic().destroyAircraftOfBase(e.x, e.y);
        // The text appears half a size back from the anchor on both axes: size 2 at anchor (10,
        // 10) gives (9, 9).
        feedback().floatText(language.translate("added to your warehouse"), e.x - size / 2.0,
                             e.y - size / 2.0);
        showHideLand(e.x, e.y, size, true, true);
    }
    while (!stored.empty() && stored.back() == ',') stored.pop_back();
    gameStats.logEvent("Added to warehouse (" + stored + ")");
    hideOverlays();
    setUiMode("");
    uiMoves = std::vector<EditCacheEntry>{};
    rebuildTransportation();
    rebuildBuildings();
    // Unlike the delete, storing rebuilds coverage and water without checking whether a selected
    // building affected them.
    rebuildTileStats();
    rebuildWater();
    reCalculateStats();
    feedback().playSound("place");
    preRender(true);
    fadeHudBarsIn(150);
    saveMapLater(2000);
}

// The tools change no building before yes, so this path rebuilds no grids and schedules no save.
void onDeleteStoreNo() {
    clearMoveCost();
    redrawFromCache();
    setUiMode("");
    hideOverlays();
    preRender(true);
    fadeHudBarsIn(150);
}

}  // namespace gridmere
