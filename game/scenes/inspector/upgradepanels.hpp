#pragma once
// The inspector's two upgrade panels: the one-building panel raises the inspected building by one
// level or straight to level 10, the all-of-kind panel does the same for every building of its code
// still below level 10. Both have the tabs "+1  LEVEL" and "MAXIMUM", the chosen tab's cost, the
// money held, what the upgrade adds and one upgrade control ("UPGRADE" or "GET MONEY"). A panel
// lives in the inspector's pop-up layer over a screen lock: a touch outside its tabs and its
// upgrade area closes it without an upgrade.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "scenes/inspector/inspectorhost.hpp"

namespace gridmere {

struct ButtonEvent;
struct MapTile;

// Handlers of the info pane's UPGRADE and UPGRADE ALL buttons: on "release" they open their panel
// above the event's target. Always true.
bool onUpgradeButton(InspectorHost& host, const ButtonEvent& event);
bool onUpgradeAllButton(InspectorHost& host, const ButtonEvent& event);
// Build the panel for the inspected tile above `button` and set the ready mark. The inspector's
// upgrade mode calls showUpgradePanel with its UPGRADE button.
void showUpgradePanel(InspectorHost& host, engine::DisplayObject& button);
void showUpgradeAllPanel(InspectorHost& host, engine::DisplayObject& button);

// ------------------------------------------------------------------ the rules behind the panels
enum class UpgradeTab { OneLevel = 0, Maximum = 1 };

// One tab's figures: the whole cost, the XP (whole; a gold building's is a tenth of its own XP,
// taken down) and the "provides" text.
struct UpgradeQuote {
    std::int64_t cost = 0;
    double xp = 0;
    std::string gains;
};

// What a panel offers: both tabs and the buildings it would raise.
struct UpgradeOffer {
    UpgradeQuote oneLevel, maximum;
    std::vector<InspectedPosition> tiles;
    bool goldBuilding = false;
    const UpgradeQuote& quote(UpgradeTab tab) const {
        return tab == UpgradeTab::OneLevel ? oneLevel : maximum;
    }
};

// The one-building offer for the building on (x, y), and the all-of-kind offer for every building
// of its code below level 10 (scanned x-major over the map).
UpgradeOffer oneBuildingOffer(int x, int y);
UpgradeOffer allOfKindOffer(int x, int y);

// "free" for 0, else "$" and the amount with thousands separators.
std::string upgradeCostText(std::int64_t cost);

struct AppliedUpgrade {
    bool applied = false;  // false: nothing changed (money short of the cost, or no building below 10)
    std::int64_t charged = 0;
    double xpAdded = 0;
};

// Raises every listed building by one level or to 10 (counters, its own figures, its eye-tool
// mark), adds the XP, charges the cost with the city's spending totals and rebuilds the service
// grid once when the kind is a city service. Refused, with nothing changed, when the cost exceeds
// the money held now. Listed tiles already at 10 are left as they are.
AppliedUpgrade applyUpgrade(const std::vector<InspectedPosition>& tiles, UpgradeTab tab,
                            const UpgradeQuote& quote);

// ------------------------------------------------------------------ the open panel
struct UpgradePanelView {
    bool open = false;
    bool allOfKind = false;
    UpgradeTab tab = UpgradeTab::OneLevel;
    std::string costText;      // the chosen tab's
    std::string control;       // "UPGRADE" or "GET MONEY"
    std::string gains;         // the chosen tab's "provides" text
    std::string youHave;       // "you have $..." (money held when the panel opened)
    std::string countLine;     // the all-of-kind panel's "you have <> of these"
    bool moneyTinted = false;  // the money icon is colourised (gold building)
    engine::GroupPtr panel;
    // The touchable parts, for a touch to land on.
    engine::DisplayPtr oneLevelTab, maximumTab, upgradeArea, screenLock;
};
UpgradePanelView upgradePanelView();
// Drops the open panel without an upgrade (the inspector calls it when it hides).
void closeUpgradePanel();

}  // namespace gridmere
