/*
 * Works out what upgrading one building, or all listed buildings of a kind, costs and gives, shows
 * it in a pop-up panel above the pressed button and applies the chosen tab. Opening a panel builds
 * an offer holding two ready-made quotes, one level and up to level 10, so switching tabs only
 * swaps texts and settles affordability again. A touch on the upgrade area hands the offer's tiles
 * and quote to applyUpgrade, and the outcome goes back through the host. The open panel's state
 * sits in one shared PanelState that removePanel resets, so whatever is needed afterwards must be
 * copied out first.
 */
#include "scenes/inspector/upgradepanels.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/tilestats.hpp"
#include "model/wholeamount.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/shaders.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

// ------------------------------------------------------------------ gains of an upgrade

// What one tab adds, before it is put into words. people < 0: the building has no people gain.
struct Gains {
    // Stays -1 when a single building has neither jobs nor residents; gainsText clamps it to 0
    // before use.
    double people = -1;
    double income = 0, happiness = 0, ecology = 0, food = 0, resource = 0;
};

// The first of power, water and trash the building provides ("" when none).
std::pair<std::string, double> firstResource(const MapTile& t) {
    // The order of the tests decides: a building with power 5 and water 3 counts as a power
    // building with 5.
    const TileDetails& d = t.details();
    if (d.power > 0) return {"power", d.power};
    if (d.water > 0) return {"water", d.water};
    if (d.trash > 0) return {"trash", d.trash};
    return {"", 0};
}

// Present figure against the capacity at the building's level (0 when the base is 0).
double doingRatio(double runtime, double base, int u) {
    // Capacity grows by a fifth of the base per level: base 100 at level 3 gives 160, so a
    // run-time figure of 80 is a ratio of 0.5. The divisor must stay 5.0, as whole-number division
    // would drop the bonus below level 5.
    const double capacity = base + (u / 5.0) * base;
    return capacity > 0 ? runtime / capacity : 0;
}

// Community buildings and decorations other than trees have their happiness gain scaled by the
// run-time share; trees take the plain tenth instead.
bool happinessByRatio(const MapTile& t) {
    return t.type == "community" || (t.type == "decorations" && !isBuildingATree(t.building));
}

// The one-building panel's gains: per level (levels = 1) or to level 10.
Gains oneBuildingGains(const MapTile& t, bool toTen) {
    // Jobs win over residents here, so a building with both reports only its jobs, whereas
    // allOfKindGains adds the two together.
    const TileDetails& d = t.details();
    const int u = t.upgrade;
    const double left = 10 - u;
    const double m = gameStats.incomeMulitplier;
    Gains g;
    double base = 0, q = 0;
    if (d.jobs > 0) {
        base = d.jobs;
        q = doingRatio(d.rt_jobs, d.jobs, u);
    } else if (d.residential > 0) {
        base = d.residential;
        q = doingRatio(d.rt_residential, d.residential, u);
    }
    if (base > 0) {
        // Rounding happens once, on the whole product, so the level-10 figure can exceed the
        // one-level figure times the levels left: base 12 at ratio 1 from level 0 gives floor(2.4)
        // = 2 for one level but 24 for ten.
        g.people = toTen ? std::floor(0.2 * base * q * left) : std::floor(0.2 * base * q);
        // A building with a people figure shows at least 1 on the one-level tab, even when it is
        // empty now. gainsText relies on this: on that tab a zero means there is no people figure
        // at all.
        if (!toTen && g.people == 0) g.people = 1;
    }
    // A tenth of the income per level: (10 - u) tenths to level 10, in whole tenths.
    if (t.yield > 0) g.income = floorOfShare(t.yield * m, toTen ? 10 - u : 1, 10);
    if (happinessByRatio(t)) {
        // The test for zero keeps a building with no base happiness from dividing by zero; its
        // gain then comes out as 0.
        const double qH = d.happiness != 0 ? d.rt_happiness / d.happiness : 0;
        g.happiness = toTen ? std::floor(0.1 * d.happiness * qH * left) : std::floor(0.1 * d.happiness * qH);
    } else {
        // The floor of 1 applies even when a tenth of the happiness rounds to 0. Of the types
        // reaching this branch, only trees have their happiness printed.
        g.happiness =
            std::max(1.0, toTen ? std::floor(0.1 * d.happiness * left) : std::floor(0.1 * d.happiness));
    }
    // The sign of the pollution is dropped before rounding, so -25 and 25 both give 2 for one
    // level and 25 for ten levels.
    g.ecology =
        toTen ? std::floor(std::fabs(0.1 * t.pollution) * left) : std::floor(std::fabs(0.1 * t.pollution));
    // A gain below 1 becomes 0, and for a single farm gainsText then leaves out the employment and
    // food lines altogether.
    g.food = std::trunc(toTen ? 0.1 * d.food * left : 0.1 * d.food);
    const double v = firstResource(t).second;
    // The minimum of 1 is given only to a building that provides a resource; for others the gain
    // stays 0.
    if (v > 0) g.resource = std::max(1.0, toTen ? std::floor(0.1 * v * left) : std::floor(0.1 * v));
    return g;
}

// The sums over every listed building of a kind, per level or to level 10, taken down.
Gains allOfKindGains(const std::vector<InspectedPosition>& tiles, bool toTen) {
    const double m = gameStats.incomeMulitplier;
    Gains g;
    double people = 0, incomeTenths = 0;
    // Shares are added unrounded and taken down only after the loop, so small gains are not lost:
    // three buildings gaining 0.5 each show 1, where rounding each one first would show 0.
    // Positions without a tile are skipped.
    for (const InspectedPosition& p : tiles) {
        const MapTile* t = buildings.at(p.x, p.y);
        if (!t) continue;
        const TileDetails& d = t->details();
        const int u = t->upgrade;
        const double levels = toTen ? 10 - u : 1;
        if (d.residential > 0)
            people += 0.2 * d.residential * doingRatio(d.rt_residential, d.residential, u) * levels;
        if (d.jobs > 0) people += 0.2 * d.jobs * doingRatio(d.rt_jobs, d.jobs, u) * levels;
        // Holds the full yield times levels; the division by ten is made once, on the sum, when
        // the income is set below.
        if (t->yield > 0) incomeTenths += t->yield * m * (toTen ? 10 - u : 1);
        g.happiness += 0.1 * d.happiness * levels;
        g.ecology += std::fabs(0.1 * t->pollution) * levels;
        g.food += 0.1 * d.food * levels;
        g.resource += 0.1 * firstResource(*t).second * levels;
    }
    g.people = std::floor(people);
    // The same minimum as for one building, but on the total, so the one-level tab shows 1 even
    // for a kind without people.
    if (!toTen && g.people == 0) g.people = 1;
    g.income = floorOfShare(incomeTenths, 1, 10);
    g.happiness = std::floor(g.happiness);
    g.ecology = std::floor(g.ecology);
    g.food = std::floor(g.food);
    g.resource = std::floor(g.resource);
    return g;
}

std::string tr(std::string_view key) {
    return language.translate(key);
}

// Prints the number taken down to a whole, without thousands separators.
std::string plainWhole(double v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}

// Refers to the tile without copying it, so a context must not outlive the tile. offerFor builds
// one on the spot for each gainsText call.
struct TextContext {
    const MapTile& t;
    bool allOfKind = false;
    bool toTen = false;
    std::string costText;
    double xp = 0;
};

// The "provides" text of one tab.
std::string gainsText(const TextContext& c, const Gains& g) {
    const MapTile& t = c.t;
    const std::string type = t.type.str();
    const bool firstTab = !c.toTen;
    // Singular wording and the income-only case apply just to the one-building panel's one-level
    // tab.
    const bool onePanelFirstTab = !c.allOfKind && firstTab;
    // Turns the -1 of a building without people into 0, so no negative number reaches the text.
    const double n = std::max(0.0, g.people);
    std::vector<std::string> lines;
    auto people = [&](std::string_view word) { lines.push_back("+ " + comma_value(n) + " " + tr(word)); };
    auto income = [&] {
        lines.push_back("+ $" + language.translate("<> extra income", comma_value(g.income)));
    };
    auto happiness = [&](bool plain) {
        lines.push_back("+ " + (plain ? plainWhole(g.happiness) : comma_value(g.happiness)) + " " +
                        tr("happiness"));
    };

    if (type == "decorations") {
        happiness(false);
        lines.push_back("+ " + comma_value(g.ecology) + " " + tr("ecology"));
    } else if (type == "residential") {
        if (onePanelFirstTab && n == 1)
            lines.push_back("+1 " + tr("resident"));
        else
            people("residents");
        if (t.yield > 0) income();
    } else if (type == "commercial" || type == "industrial") {
        // A building with a gold yield gets no income line, since the income figure is worked out
        // from the money yield alone.
        if (t.yieldGold > 0) {
            people("employment");
        } else if (onePanelFirstTab && n == 0) {
            income();
        } else {
            people("employment");
            income();
        }
    } else if (type == "farming") {
        // With no food gain on a single farm no line is added, and the text starts straight with
        // the XP.
        if (c.allOfKind || g.food > 0) {
            people("employment");
            lines.push_back("+ " + comma_value(g.food) + " " + tr("food"));
        }
    } else if (type == "utilities") {
        // A utility that provides neither power, water nor trash shows the upgrade's cost text in
        // place of a gain.
        const std::string word = firstResource(t).first;
        if (word.empty())
            lines.push_back(c.costText);
        else
            lines.push_back("+ " + (firstTab ? plainWhole(g.resource) : comma_value(g.resource)) + " " +
                            tr(word));
    } else if (type == "community") {
        happiness(firstTab);
    } else if (type == "transport" || type == "military" || type == "space") {
        // The cases narrow in order: a gold yield shows employment only, a money yield shows
        // income with employment when there are people, and people without any yield are worded as
        // residents. With none of these, only the XP is left.
        if (t.yieldGold > 0) {
            people("employment");
        } else if (t.yield > 0 && n > 0) {
            people("employment");
            income();
        } else if (t.yield > 0) {
            income();
        } else if (n > 0) {
            people("residents");
        }
    } else if (type == "arcology") {
        people("residents");
        people("employment");
        income();
    }

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    // The blank line separates gains from XP, so it is added only when there are gains.
    if (!lines.empty()) text += "\n\n";
    text += "+ " + comma_value(c.xp) + " " + tr("xp");
    // The area line is left out for a building with a trash figure in games whose startVersion is
    // 1.75 or higher; other city service buildings still get it.
    const bool collectsTrash = t.details().trash > 0 && gameStats.startVersion >= 1.75;
    if (!t.cityService.empty() && !collectsTrash) text += "\n" + tr("increased area of effect");
    return text;
}

// A building's XP for one level: its own, a tenth of it (taken down) for a gold building.
double xpPerLevel(const MapTile& t) {
    // Rounding comes before any multiplying by levels: a gold building with 25 XP counts 2 per
    // level, so 20 for ten levels, not 25.
    return t.gold > 0 ? std::floor(t.xp / 10) : t.xp;
}

// Puts cost, XP and gains of both tabs together. For a whole kind the sums run over the listed
// tiles, while the inspected building alone decides the wording, the type and the gold mark.
UpgradeOffer offerFor(const MapTile& inspected, std::vector<InspectedPosition> tiles, bool allOfKind) {
    UpgradeOffer o;
    o.goldBuilding = inspected.gold > 0;
    Gains one, ten;
    if (allOfKind) {
        for (const InspectedPosition& p : tiles) {
            const MapTile* t = buildings.at(p.x, p.y);
            if (!t) continue;
            o.oneLevel.cost += t->getUpgradeCost();
            o.maximum.cost += t->getUpgradeMaxCost();
            o.oneLevel.xp += xpPerLevel(*t);
            o.maximum.xp += xpPerLevel(*t) * (10 - t->upgrade);
        }
        one = allOfKindGains(tiles, false);
        ten = allOfKindGains(tiles, true);
    } else {
        o.oneLevel.cost = inspected.getUpgradeCost();
        o.maximum.cost = inspected.getUpgradeMaxCost();
        o.oneLevel.xp = xpPerLevel(inspected);
        o.maximum.xp = xpPerLevel(inspected) * (10 - inspected.upgrade);
        one = oneBuildingGains(inspected, false);
        ten = oneBuildingGains(inspected, true);
    }
    o.oneLevel.gains =
        gainsText({inspected, allOfKind, false, upgradeCostText(o.oneLevel.cost), o.oneLevel.xp}, one);
    o.maximum.gains =
        gainsText({inspected, allOfKind, true, upgradeCostText(o.maximum.cost), o.maximum.xp}, ten);
    // Moved only here, because allOfKindGains still reads the list above.
    o.tiles = std::move(tiles);
    return o;
}

// The spending total an upgrade of this kind counts in (nullptr: none).
double* spendingTotal(const MapTile& t) {
    // Tested before the type, so a special building counts in the special total and not in its
    // type's total as well.
    if (t.isSpecial) return &gameStats.totalSpentOnSpecial;
    const std::string type = t.type.str();
    if (type == "residential") return &gameStats.totalSpentOnResidential;
    if (type == "commercial" || type == "arcology") return &gameStats.totalSpentOnCommercial;
    if (type == "industrial") return &gameStats.totalSpentOnIndustrial;
    if (type == "community") return &gameStats.totalSpentOnCommunity;
    if (type == "utilities") return &gameStats.totalSpentOnUtilities;
    if (type == "decorations") return &gameStats.totalSpentOnDecorations;
    if (type == "transport") return &gameStats.totalSpentOnTransport;
    if (type == "military") return &gameStats.totalSpentOnMilitary;
    if (type == "farming") return &gameStats.totalSpentOnFarming;
    // Types without a total, such as "space", end here and the caller adds nothing.
    return nullptr;
}

// ------------------------------------------------------------------ the open panel

constexpr double panelW = 560, panelH = 240;
const engine::Color white{1, 1, 1, 1};
const engine::Color labelGrey{0.7f, 0.7f, 0.7f, 1};

// The display pieces are held weakly: the display tree owns them, and each use locks the handle
// and copes with a piece that is gone. The host is a plain pointer, valid only while the inspector
// lives.
struct PanelState {
    InspectorHost* host = nullptr;
    bool allOfKind = false;
    UpgradeOffer offer;
    UpgradeTab tab = UpgradeTab::OneLevel;
    bool canAfford = false;
    std::int64_t moneyHeld = 0;
    std::string countLine;
    std::weak_ptr<engine::Group> panel;
    std::weak_ptr<engine::DisplayObject> lock, area, moneyIcon;
    std::weak_ptr<UiTabButton> oneTab, maxTab;
    std::weak_ptr<engine::Text> gains, cost;
    std::weak_ptr<UiButton> control;
};

// The open panel, kept with the game.
PanelState& panel() {
    return gamePart<PanelState>();
}

// The stored state alone does not prove a panel is up, so a group that has expired or been removed
// counts as closed.
bool panelOpen() {
    auto p = panel().panel.lock();
    return p && !p->isRemoved();
}

void removePanel() {
    if (auto l = panel().lock.lock()) l->removeSelf();
    if (auto p = panel().panel.lock()) p->removeSelf();
    // Clears the host, offer and chosen tab too. Callers that go on afterwards must hold their own
    // copies, and calling this with no panel open does no harm.
    panel() = PanelState{};
}

// Settles canAfford for the chosen tab's cost against the money held now.
void settleAffordability() {
    const UpgradeQuote& q = panel().offer.quote(panel().tab);
    // Having exactly the cost is enough: 500 held against a cost of 500 can be paid.
    panel().canAfford = q.cost <= gameStats.getMoney();
    if (auto c = panel().cost.lock()) {
        c->setText(upgradeCostText(q.cost));
        c->setFillColor(panel().canAfford ? catalogueui::affordableColour : catalogueui::unaffordableColour);
    }
    if (auto b = panel().control.lock()) b->setText(panel().canAfford ? "UPGRADE" : "GET MONEY");
}

void chooseTab(UpgradeTab tab) {
    // Stored first, because settleAffordability reads the tab from the state to pick the quote.
    panel().tab = tab;
    if (auto g = panel().gains.lock()) g->setText(panel().offer.quote(tab).gains);
    auto one = panel().oneTab.lock();
    auto max = panel().maxTab.lock();
    if (one && max) {
        (tab == UpgradeTab::OneLevel ? one : max)->setActive();
        (tab == UpgradeTab::OneLevel ? max : one)->setInactive();
    }
    settleAffordability();
}

// A touch that ended on the upgrade area.
void onUpgradeArea() {
    InspectorHost* host = panel().host;
    // The ready mark lets one touch through. It is cleared before anything is spent, so a second
    // touch cannot buy again until buildPanel sets it for a newly opened panel.
    if (!host || !host->isReady()) return;
    host->setReady(false);
    const UpgradeTab tab = panel().tab;
    // Copied, not referenced, since removePanel wipes the state while the offer is still needed.
    const UpgradeOffer offer = panel().offer;
    // Short when the tab was chosen, or spent elsewhere since: the player is sent to get money.
    if (!panel().canAfford || offer.quote(tab).cost > gameStats.getMoney()) {
        removePanel();
        host->endWithResult("getMoney");
        return;
    }
    const AppliedUpgrade done = applyUpgrade(offer.tiles, tab, offer.quote(tab));
    removePanel();
    // Nothing was upgraded or charged, so the inspector stays open without its upgrade mark.
    if (!done.applied) return;
    host->markUpgraded();
    const MapTile* inspected = host->inspectedTile();
    // Read after the upgrade: going from level 4 to 5 keeps the inspector open with fresh figures,
    // while reaching level 10 falls through to the floating text and ends it. Upgrading the whole
    // kind from a building already at level 10 ends it too.
    if (inspected && inspected->upgrade < 10) {
        host->redrawInfoPane();
        host->startUpgradeEmitter();
        return;
    }
    const std::string xpText = comma_value(done.xpAdded) + tr("xp");
    // A free upgrade shows only the XP, without a "-0" in front.
    const std::string text =
        done.charged == 0 ? xpText : "-" + comma_value(static_cast<double>(done.charged)) + ", " + xpText;
    animateText(host->inspectedX(), host->inspectedY(), text, 200.0);
    host->endWithResult("upgrade");
}

engine::DisplayPtr text(engine::Group* parent, const std::string& s, double x, double y, double size,
                        const engine::Color& colour, engine::TextAlign align = engine::TextAlign::Left,
                        double wrap = 0) {
    auto t = engine::display::newText(parent, s, x, y, textFont, size, wrap, align);
    t->setFillColor(colour);
    t->setAnchor(align == engine::TextAlign::Left ? 0 : align == engine::TextAlign::Right ? 1 : 0.5, 0);
    return t;
}

void buildPanel(InspectorHost& host, engine::DisplayObject& button, bool allOfKind) {
    // Closes an earlier panel first, so at most one is up, even if the checks below then refuse to
    // open a new one.
    removePanel();
    const MapTile* inspected = host.inspectedTile();
    engine::Group* layer = host.popupLayer();
    // The own-city test here backs up the disabled buttons: without it a panel could spend the
    // player's money on a visited city.
    if (!inspected || !layer || inspected->building.empty() || !host.isOwnCity()) return;

    panel().host = &host;
    panel().allOfKind = allOfKind;
    panel().offer = allOfKind ? allOfKindOffer(host.inspectedX(), host.inspectedY())
                              : oneBuildingOffer(host.inspectedX(), host.inspectedY());
    // Handed over on opening, not on buying, so the host holds the list before an upgrade can end
    // the inspector.
    host.setTileList(panel().offer.tiles);
    // Fixed at opening for the "you have" line; whether the upgrade can be paid is checked against
    // the current money instead.
    panel().moneyHeld = gameStats.getMoney();

    auto lock = createScreenLock(layer, 0.5, [](engine::TouchEvent&) {
        removePanel();
        return true;
    });
    panel().lock = lock;

    // Above the pressed button, kept on the 960-unit frame.
    const engine::Bounds b = button.contentBounds();
    // The button's bounds are in content coordinates and the panel is placed inside the layer, so
    // the point has to be converted.
    const engine::Point centre = layer->contentToLocal((b.xMin + b.xMax) / 2, b.yMin);
    // Limits the panel's centre to 290 to 670, leaving 10 units at each side. A button at 800 gets
    // a panel centred at 670.
    const double px = std::clamp(centre.x, panelW / 2 + 10, 950 - panelW / 2);
    const double py = centre.y - 14 - panelH / 2;
    engine::GroupPtr g = engine::display::newGroup(layer);
    g->setPosition(px, py);
    panel().panel = g;
    addPanel(g.get(), panelW, panelH);
    // Makes up for the clamping so the pointer still aims at the button: for a button at 800 and a
    // panel at 670 it sits at 130. It stops 20 units short of the panel's edges.
    const double pointerX = std::clamp(centre.x - px, -panelW / 2 + 20, panelW / 2 - 20);
    auto pointer =
        engine::display::newPolygon(g.get(), pointerX, panelH / 2 + 6, {{-12, -6}, {12, -6}, {0, 8}});
    pointer->setFillColor(0.1f, 0.1f, 0.1f, 1);

    const double left = -panelW / 2 + 20, top = -panelH / 2 + 16;
    double y = top;
    if (allOfKind) {
        // Comes from buildingsPlaced and not from the offer's list, which leaves out buildings at
        // level 10. A kind without an entry counts as 0.
        const auto it = buildingsPlaced.find(inspected->building.str());
        const double count = it == buildingsPlaced.end() ? 0 : it->second;
        panel().countLine = language.translate("you have <> of these", comma_value(count));
        text(g.get(), panel().countLine, 0, y, 14, labelGrey, engine::TextAlign::Center);
        y += 24;
    }
    TabButtonOptions to;
    // The same options serve both tabs; only the position, text and handler are changed before the
    // second is made.
    to.group = g.get();
    to.width = 130;
    to.height = 36;
    to.size = 14;
    to.y = y + 18;
    to.x = left + 65;
    to.text = "+1  LEVEL";
    to.onEvent = [](const ButtonEvent& e) {
        if (e.phase == "release") chooseTab(UpgradeTab::OneLevel);
    };
    auto one = newTabButton(to);
    one->id = "LEVEL";
    to.x = left + 205;
    to.text = "MAXIMUM";
    to.onEvent = [](const ButtonEvent& e) {
        if (e.phase == "release") chooseTab(UpgradeTab::Maximum);
    };
    auto max = newTabButton(to);
    max->id = "MAX";
    panel().oneTab = one;
    panel().maxTab = max;
    y += 48;
    text(g.get(), tr("you have") + " $" + comma_value(static_cast<double>(panel().moneyHeld)), left, y, 14,
         white);
    y += 24;
    text(g.get(), tr("provides"), left, y, 14, labelGrey);
    y += 20;
    // Created empty and filled by chooseTab at the end. The wrap of 270 ends the text at x = 10,
    // clear of the upgrade area that starts at 60.
    panel().gains = std::static_pointer_cast<engine::Text>(
        text(g.get(), "", left, y, 14, white, engine::TextAlign::Left, 270));

    // The upgrade area on the right: the money icon, the cost and the UPGRADE picture.
    const double right = panelW / 2 - 120;
    auto icon = catalogueui::picture(g.get(), "money", right, -40, 50, 50);
    if (icon && panel().offer.goldBuilding) {
        icon->setFillEffect(shaders::colourise);
        icon->setEffectParam("r", 0.6);
        icon->setEffectParam("g", 0.4);
    }
    panel().moneyIcon = icon;
    panel().cost = std::static_pointer_cast<engine::Text>(
        text(g.get(), "", right, 0, 26, white, engine::TextAlign::Center));
    ButtonOptions bo;
    bo.group = g.get();
    bo.x = right;
    bo.y = 70;
    bo.width = 170;
    bo.height = 45;
    bo.size = 14;
    bo.text = "UPGRADE";
    auto control = newButton(bo);
    // The button is only a picture here; the invisible rectangle below takes the touches for the
    // icon, the cost and the button as one area.
    control->setHitTestable(false);
    panel().control = control;
    auto area = engine::display::newRect(g.get(), right, 10, 200, 170);
    area->setAlpha(0);
    area->setHitTestable(true);
    // Returns true for every phase to claim the touch, but acts only when it ends.
    area->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) onUpgradeArea();
        return true;
    });
    panel().area = area;

    // Must follow the creation of the tabs, texts and control, because it fills them through the
    // stored handles.
    chooseTab(UpgradeTab::OneLevel);
    // Set last, so the upgrade area acts only once the panel is complete.
    host.setReady(true);
}

}  // namespace

std::string upgradeCostText(std::int64_t cost) {
    return cost == 0 ? tr("free") : "$" + comma_value(static_cast<double>(cost));
}

// Without a tile at the position the offer comes back empty. The level is not checked here;
// applyUpgrade skips a building at level 10.
UpgradeOffer oneBuildingOffer(int x, int y) {
    const MapTile* t = buildings.at(x, y);
    if (!t) return {};
    return offerFor(*t, {{x, y}}, false);
}

UpgradeOffer allOfKindOffer(int x, int y) {
    const MapTile* inspected = buildings.at(x, y);
    if (!inspected) return {};
    std::vector<InspectedPosition> tiles;
    // Map positions count from 1 up to and including the limits. The list can end up empty when
    // all buildings of the kind are at level 10.
    for (int tx = 1; tx <= maxTilesX; ++tx)
        for (int ty = 1; ty <= maxTilesY; ++ty) {
            const MapTile* t = buildings.at(tx, ty);
            if (t && t->building == inspected->building && t->upgrade < 10) tiles.push_back({tx, ty});
        }
    return offerFor(*inspected, std::move(tiles), true);
}

AppliedUpgrade applyUpgrade(const std::vector<InspectedPosition>& tiles, UpgradeTab tab,
                            const UpgradeQuote& quote) {
    AppliedUpgrade done;
    // Checked before any tile is touched, so a purchase that cannot be paid changes nothing and
    // comes back with applied unset.
    if (quote.cost > gameStats.getMoney()) return done;
    const MapTile* kind = nullptr;
    for (const InspectedPosition& p : tiles) {
        MapTile* t = buildings.at(p.x, p.y);
        // The map is read again for each position, so a tile that has gone or already reached
        // level 10 is passed over.
        if (!t || t->building.empty() || t->upgrade >= 10) continue;
        // Keeps the first building actually upgraded. It stands for the whole list when the
        // spending total is chosen, and staying null means that nothing was done.
        kind = kind ? kind : t;
        // The old level has to be kept, since the upgrade count needs both levels after the tile
        // has been changed.
        const int from = t->upgrade;
        t->upgrade = tab == UpgradeTab::OneLevel ? from + 1 : 10;
        gameStats.countBuildingUpgrade(from, t->upgrade);
        // Runs after the level is raised, so the building's figures are worked out for the new
        // level.
        reCalculateStatisticsForBuilding(p.x, p.y);
        if (gameStats.buildingsHidden) t->showEyeTool(true, gameStats.buildingsHidden_Show, true);
    }
    // Returns before any payment, so a list without an upgradable building costs nothing.
    if (!kind) return done;
    done.applied = true;
    done.xpAdded = std::floor(quote.xp);
    // Taken from the quote shown to the player, not worked out again from the raised tiles.
    done.charged = quote.cost;
    gameStats.payForUpgrades(done.charged, done.xpAdded);
    if (double* total = spendingTotal(*kind)) *total += static_cast<double>(done.charged);
    // Done once after the loop, and only for city services, instead of after each building.
    if (isCityService(kind->building.str())) rebuildTileStats();
    return done;
}

bool onUpgradeButton(InspectorHost& host, const ButtonEvent& event) {
    // The panel is placed by the button that was pressed, so an event without a target opens
    // nothing.
    if (event.phase == "release" && event.target) showUpgradePanel(host, *event.target);
    return true;
}

bool onUpgradeAllButton(InspectorHost& host, const ButtonEvent& event) {
    if (event.phase == "release" && event.target) showUpgradeAllPanel(host, *event.target);
    return true;
}

void showUpgradePanel(InspectorHost& host, engine::DisplayObject& button) {
    buildPanel(host, button, false);
}

void showUpgradeAllPanel(InspectorHost& host, engine::DisplayObject& button) {
    buildPanel(host, button, true);
}

UpgradePanelView upgradePanelView() {
    UpgradePanelView v;
    // With no panel open the view keeps its defaults, so callers must check open before using the
    // rest.
    if (!panelOpen()) return v;
    v.open = true;
    v.allOfKind = panel().allOfKind;
    v.tab = panel().tab;
    v.costText = upgradeCostText(panel().offer.quote(panel().tab).cost);
    v.control = panel().canAfford ? "UPGRADE" : "GET MONEY";
    v.gains = panel().offer.quote(panel().tab).gains;
    v.youHave = tr("you have") + " $" + comma_value(static_cast<double>(panel().moneyHeld));
    v.countLine = panel().countLine;
    if (auto icon = panel().moneyIcon.lock()) v.moneyTinted = icon->hasFillEffect();
    v.panel = panel().panel.lock();
    v.oneLevelTab = panel().oneTab.lock();
    v.maximumTab = panel().maxTab.lock();
    v.upgradeArea = panel().area.lock();
    v.screenLock = panel().lock.lock();
    return v;
}

void closeUpgradePanel() {
    removePanel();
}

}  // namespace gridmere
