/*
 * Handles the inspector's buttons: the action button, the arrows to the previous and next
 * building, the upgrade buttons and the icons that open figure popups. Handlers that receive only
 * an event look up the inspector through shownInspector and do nothing without one. Actions that
 * change the city end the inspector with a result such as "delete" or "upgrade" instead of
 * changing the map here. The action and upgrade handlers also require the player's own city.
 */
#include "scenes/inspector/actions.hpp"

#include <nlohmann/json.hpp>

#include "model/building.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/inspector/figurepopups.hpp"
#include "scenes/inspector/inspector.hpp"
#include "scenes/inspector/upgradepanels.hpp"
#include "text/translate.hpp"
#include "utils/scenemanager.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {

// The result an action leaves when it hands over to another screen: upgrades bought before it
// still go to the city, so that it rebuilds, recalculates and saves.
void endForHandOver(BuildingInspector& inspector) {
    if (inspector.upgraded())
        inspector.endWithResult("upgrade");
    else
        inspector.endWithResult("");
}

void showOverlayWith(const char* name, const char* key, const char* value) {
    SceneOptions o;
    o.params.set(key, value);
    sceneManager.showOverlay(name, std::move(o));
}

// Nothing is removed here: the result carries the tile's coordinates, and the removal is left to
// whoever receives it.
void endWithDelete(BuildingInspector& inspector) {
    inspector.endWith("delete", nlohmann::json{{"x", inspector.inspectedX()}, {"y", inspector.inspectedY()}});
}

void step(bool forward) {
    BuildingInspector* inspector = shownInspector();
    if (!inspector || inspector->code().empty()) return;
    const int x = inspector->inspectedX(), y = inspector->inspectedY();
    // The search starts one tile beyond the current one in its direction, so that it does not
    // begin with the building already shown.
    const auto [nx, ny] = forward ? getNextBuilding(x + 1, y, inspector->code())
                                  : getPreviousBuilding(x - 1, y, inspector->code());
    // Map tiles count from 1, so (0, 0) can stand for no match; the inspector then stays where it
    // is.
    if (nx == 0 && ny == 0) return;
    inspector->inspectAt(nx, ny);
}

}  // namespace

void onActionButton(const ButtonEvent& event) {
    if (event.phase != "release" || !event.target) return;
    BuildingInspector* inspector = shownInspector();
    // A visited city's inspector only shows: its action button is drawn disabled, and this
    // handler refuses as well.
    if (!inspector || !inspector->isOwnCity()) return;
    const ActionButtonMarks* found = event.target->findComponent<ActionButtonMarks>();
    // A button without marks falls back to the default flags, so it still runs through the
    // branches below.
    const ActionButtonMarks marks = found ? *found : ActionButtonMarks{};
    // The order decides between flags: trading wins over deletion, deletion asks first only with
    // showWarning, and a button with neither leads to the gold exchange.
    if (marks.trading) {
        // The inspector ends before the overlay opens, so its result is already set when the next
        // screen comes up.
        endForHandOver(*inspector);
        showOverlayWith("citystats", "showWhat", "trading");
    } else if (marks.del && marks.showWarning) {
        const MapTile* t = inspector->inspectedTile();
        const std::string name = t ? language.translate(t->details().displayName.str()) : std::string();
        const std::string text = language.translate(
            "are you sure you want to permanently delete the <>?\n\nthis action cannot be undone", name);
        const std::weak_ptr<Scene> weak = inspector->weak_from_this();
        dialogs().askYesNo("confirm removal", text, [weak, inspector](const std::string& a) {
            // The answer comes later, when the inspector may have closed or another may be
            // showing. The raw pointer is used only after the weak handle proves the scene still
            // exists and shownInspector returns that same object.
            if (a != "YES" || !weak.lock() || shownInspector() != inspector) return;
            endWithDelete(*inspector);
        });
    } else if (marks.del) {
        endWithDelete(*inspector);
    } else {
        endForHandOver(*inspector);
        showOverlayWith("cityexchange", "buyWhat", "exchangeGold");
    }
}

// Steps once, when the touch ends, but returns true for every phase so that the whole touch stays
// with the arrow.
bool onPreviousBuilding(engine::TouchEvent& event) {
    if (event.phase == engine::TouchEvent::Phase::Ended) step(false);
    return true;
}

bool onNextBuilding(engine::TouchEvent& event) {
    if (event.phase == engine::TouchEvent::Phase::Ended) step(true);
    return true;
}

// Upgrade presses in a visited city are dropped here, before they reach the purchase code.
void onUpgradeRelease(BuildingInspector& inspector, const ButtonEvent& event) {
    if (inspector.isOwnCity()) onUpgradeButton(inspector, event);
}

void onUpgradeAllRelease(BuildingInspector& inspector, const ButtonEvent& event) {
    if (inspector.isOwnCity()) onUpgradeAllButton(inspector, event);
}

void wireFigureIcons(BuildingInspector& inspector) {
    // The icons live in the inspector's own groups; the weak handle still guards a late touch.
    const std::weak_ptr<Scene> alive = inspector.weak_from_this();
    BuildingInspector* host = &inspector;
    // Skips icons the pane does not have, so one call serves panes with different sets of figures.
    const auto wire = [&](const engine::DisplayPtr& icon, std::function<void(engine::DisplayObject&)> open) {
        if (!icon) return;
        icon->setHitTestable(true);
        icon->addTouchListener([alive, open = std::move(open)](engine::TouchEvent& e) {
            // The weak handle is tested before open runs, because the callbacks below hold the
            // inspector as a plain pointer that does not keep it alive.
            if (e.phase == engine::TouchEvent::Phase::Ended && alive.lock() && e.target) open(*e.target);
            return true;
        });
    };
    const InfoPaneView& pane = inspector.pane();
    wire(pane.residentsInfo,
         [host](engine::DisplayObject& icon) { showBreakdownPopup(*host, icon, "residents"); });
    wire(pane.jobsInfo,
         [host](engine::DisplayObject& icon) { showBreakdownPopup(*host, icon, "employment"); });
    wire(pane.statsIcon, [host](engine::DisplayObject& icon) { showFiguresPopup(*host, icon); });
}

}  // namespace gridmere
