// The statistics overlay's FINANCE tab: per building type the number of buildings, their jobs,
// value, income per hour, the money spent on and collected from them and their upgrade levels,
// with the list of buildings not fully upgraded and the income analysis pop-up.
#include <memory>

#include "drawing/levelfunctions_marks.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tabfigures.hpp"
#include "scenes/stats/tabwalk.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/touchmarks.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

// Buildings below this level go into the not fully upgraded list. As addYield gives a tenth more
// per level, level 10 doubles a money yield.
constexpr int highestUpgrade = 10;
constexpr double goldAsMoney = 100000;     // one gold counts as this much money
constexpr double settlementsPerHour = 12;  // resources are traded every 300 s
constexpr int moneyPeriodsAway = 4;        // a tile accrues money for at most four periods

// Ties a building type to the CityRecord fields holding its totals. Pointers to members let
// financeFigures read them in a loop instead of naming each field.
struct TypeTotals {
    const char* type;
    double CityRecord::*spent;
    double CityRecord::*collected;  // nullptr: the type collects nothing
};
// The order here is the order of the rows on the tab, and financeFigures pairs row i with entry i.
// The utilities and farming entries have to stay, because the trading income is added to their
// rows without a null test.
constexpr TypeTotals typeTotals[] = {
    {"residential", &CityRecord::totalSpentOnResidential, &CityRecord::totalValueCollectFromResidential},
    {"commercial", &CityRecord::totalSpentOnCommercial, &CityRecord::totalValueCollectFromCommercial},
    {"farming", &CityRecord::totalSpentOnFarming, &CityRecord::totalValueCollectFromFarming},
    {"industrial", &CityRecord::totalSpentOnIndustrial, &CityRecord::totalValueCollectFromIndustrial},
    {"community", &CityRecord::totalSpentOnCommunity, nullptr},
    {"utilities", &CityRecord::totalSpentOnUtilities, &CityRecord::totalValueCollectFromUtilities},
    {"decorations", &CityRecord::totalSpentOnDecorations, nullptr},
    {"transport", &CityRecord::totalSpentOnTransport, &CityRecord::totalValueCollectFromTransport},
    {"military", &CityRecord::totalSpentOnMilitary, &CityRecord::totalValueCollectFromMilitary},
    {"space", &CityRecord::totalSpentOnSpace, &CityRecord::totalValueCollectFromSpace},
    {"arcology", &CityRecord::totalSpentOnArcology, &CityRecord::totalValueCollectFromArcology},
};

// What one yielding tile adds per hour and to the away maximum. A tile whose last yield lies
// ahead of the game time, or whose period was never set, adds nothing.
void addYield(const MapTile& t, double multiplier, double& perHour, double& awayMaximum) {
    if (!t.canYield || t.timeLastYield > gameStats.gameTime || t.timeToYield <= 0) return;
    // Gold goes first, so a tile with both yields counts for its gold alone. Gold is not scaled by
    // the income multiplier; money is.
    if (t.yieldGold > 0) {
        perHour += t.yieldGold / t.timeToYield * 3600 * goldAsMoney;
        awayMaximum += goldAsMoney;  // one period of its one gold
    } else if (t.yield > 0) {
        // Each upgrade level adds a tenth of the base yield. With a yield of 100, level 3, a
        // period of 600 s and a multiplier of 1, m is 130, which gives 780 per hour and 520 for
        // the away maximum.
        const double m = t.yield + t.upgrade * 0.1 * t.yield;
        perHour += m / t.timeToYield * 3600 * multiplier;
        awayMaximum += m * multiplier * moneyPeriodsAway;
    }
}

}  // namespace

// Sums the rows as they stand, so after financeFigures the result is net of resource trading and
// can be negative.
double FinanceFigures::incomePerHour() const {
    double sum = 0;
    for (const FinanceRow& r : rows) sum += r.incomePerHour;
    return sum;
}

// Works in three steps: the buildings fill the rows, resource trading then corrects the income of
// two of them, and the money spent and collected is read from the city record.
FinanceFigures financeFigures() {
    FinanceFigures f;
    // All rows are made before any pointer into the vector is taken. Adding one later could move
    // the storage and leave the pointers used below dangling.
    for (const TypeTotals& tt : typeTotals) f.rows.emplace_back().type = tt.type;
    const double multiplier = gameStats.incomeMulitplier;
    forEachStatsBuilding([&](const MapTile& t) {
        FinanceRow* row = rowOfType(f.rows, t.type.str());
        // A tile whose type has no row is left out of every figure, the away maximum included.
        if (!row) return;
        const TileDetails& d = t.details();
        const bool tree = isBuildingATree(t.building);
        // Trees are neither counted as buildings nor listed for upgrading, but their value,
        // upgrade levels, jobs and yield still enter the row.
        if (!tree) ++row->count;
        row->value += d.rt_price;
        row->upgrade += t.upgrade;
        if (!tree && t.upgrade < highestUpgrade) {
            f.notFullyUpgraded.push_back(
                {t.gridX, t.gridY, row->type, t.building.str(), d.displayName.str(), t.upgrade, t.size});
            row->showButton = true;
        }
        // Jobs are added only when both figures are positive, so a negative number cannot lower
        // the row's sum.
        if (d.jobs > 0 && d.rt_jobs > 0) row->rt_jobs += d.rt_jobs;
        addYield(t, multiplier, row->incomePerHour, f.awayMaximum);
    });

    const auto& g = gameStats;
    FinanceRow* utilities = rowOfType(f.rows, "utilities");
    FinanceRow* farming = rowOfType(f.rows, "farming");
    const double n = settlementsPerHour;
    // Trading quantities are per settlement, hence the factor of 12 (3600 s / 300 s). Selling 5
    // units of power at a price of 2 adds 5 * 2 * 12 = 120 per hour. Trading is not part of the
    // away maximum.
    utilities->incomePerHour += g.powerSelling * sellPrice.power * n + g.waterSelling * sellPrice.water * n +
                                g.trashSelling * sellPrice.trash * n;
    farming->incomePerHour += g.foodSelling * sellPrice.food * n;
    utilities->incomePerHour -= g.powerBuying * sellPrice.power * n + g.waterBuying * sellPrice.water * n +
                                g.trashBuying * sellPrice.trash * n;
    farming->incomePerHour -= g.foodBuying * sellPrice.food * n;

    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const CityRecord& record = g;
        f.rows[i].spent = record.*typeTotals[i].spent;
        // The null test has to come before the pointer is applied; community and decorations have
        // no such field and get 0.
        f.rows[i].collected = typeTotals[i].collected ? record.*typeTotals[i].collected : 0;
    }
    return f;
}

engine::GroupPtr showIncomeAnalysis(engine::Group& parent, double incomePerHour, double awayMaximum) {
    auto popup = engine::display::newGroup(&parent);
    popup->setName("incomeAnalysis");
    // The group is moved to the content origin as seen from parent, so that everything inside can
    // be placed in screen coordinates even when parent itself is shifted.
    const engine::Point origin = parent.contentToLocal(0, 0);
    popup->setPosition(origin.x, origin.y);
    createScreenLock(popup.get(), 0.5, [](engine::TouchEvent&) { return true; });
    const double cx = originX + W / 2, cy = originY + H / 2;
    addPanel(popup.get(), 600, 300, cx, cy);
    auto bar = engine::display::newRect(popup.get(), cx, cy - 125, 596, 46);
    bar->setFillColor(0.2f, 0.2f, 0.2f, 1);
    const engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                               static_cast<float>(textColour.b), 1};
    addText(popup.get(), cx, cy - 125, language.translate("income analysis"), 22, accent, 500);
    const auto money = [](double v) { return "$" + formatStatsNumber(v, false, true); };
    addText(
        popup.get(), cx, cy - 45,
        language.translate("your city will collect <> per hour while you are playing", money(incomePerHour)),
        18, {1, 1, 1, 1}, 540);
    addText(popup.get(), cx, cy + 20,
            language.translate("your city will collect a maximum of <> when you are not playing",
                               money(awayMaximum)),
            18, {1, 1, 1, 1}, 540);

    // The handlers below live in children of the pop-up. A shared pointer in them would form a
    // cycle and could keep the group alive after its removal.
    std::weak_ptr<engine::Group> weak = popup;
    const auto close = [weak] {
        auto p = weak.lock();
        // Goes on only if the pop-up still exists and startClosing agrees, so that the icon and
        // the button do not start two fades.
        if (!p || !startClosing(*p)) return;
        tweenTo(p, {{"alpha", 0}}, 200, engine::easing::linear, 0, [weak] {
            if (auto q = weak.lock()) q->removeSelf();
        });
    };
    if (auto icon = uiImage(popup.get(), "close", 40, 40)) {
        icon->setName("close");
        icon->setPosition(cx + 270, cy - 125);
        icon->addTouchListener([close](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) close();
            return true;
        });
    }
    ButtonOptions b;
    b.group = popup.get();
    b.x = cx;
    b.y = cy + 100;
    b.width = 160;
    b.height = 46;
    b.text = language.translate("CLOSE");
    b.onEvent = [close](const ButtonEvent& e) {
        if (e.phase == "release") close();
    };
    newButton(b)->id = "CLOSE";
    popup->setAlpha(0);
    tweenTo(popup, {{"alpha", 1}}, 200);
    return popup;
}

namespace {

// Column centres of the 960-wide design.
constexpr double nameX = 10, countX = 185, jobsX = 270, valueX = 370, incomeX = 480, spentX = 590,
                 collectedX = 700, upgradesX = 800, infoX = 860;
// Before scaling, row i lies at 35 + 28 * i. With eleven types the last is at 315 and the total
// line, after the extra 6, at 349.
constexpr double firstRowY = 35, rowStep = 28, cellW = 100;

}  // namespace

// Clears the group and draws it anew from fresh figures, so it can be called again to refresh.
// Positions and widths are scaled from the design, font sizes are not.
void buildFinanceTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    const FinanceFigures f = financeFigures();
    // One read-only copy is shared by the icons of all rows. It must not refer to f, which ends
    // with this function while the icons can be tapped later; each icon gets its row's type along
    // with it.
    const auto list = std::make_shared<const StatsBuildingList>(f.notFullyUpgraded);
    const engine::Color white{1, 1, 1, 1}, red{0.8f, 0.2f, 0.2f, 1};

    statstable::leftText(group, nameX * sx, 0, language.translate("buildings"), 150 * sx, statsHeaderSize,
                         {0.7f, 0.7f, 0.7f, 1});
    const std::pair<const char*, double> headings[] = {
        {"number", countX}, {"employment", jobsX},     {"value", valueX},      {"income / hr", incomeX},
        {"spent", spentX},  {"collected", collectedX}, {"upgrades", upgradesX}};
    for (const auto& [key, x] : headings) statstable::heading(group, x * sx, 0, key, cellW * sx);

    // One line: the count, jobs and upgrades in white, money as "$" figures.
    const auto line = [&](double y, const FinanceRow& r) {
        addStatsCell(group, countX * sx, y, double(r.count), statsValueSize, white, cellW * sx, "center",
                     true);
        addStatsCell(group, jobsX * sx, y, r.rt_jobs, statsValueSize, white, cellW * sx, "center", true);
        // The value cell is left out for a value of zero, whereas the other cells are added
        // whatever their figure.
        if (r.value > 0)
            addStatsCell(group, valueX * sx, y, r.value, statsValueSize, white, cellW * sx, "center", true,
                         false, "$");
        addStatsCell(group, incomeX * sx, y, r.incomePerHour, statsValueSize, std::nullopt, cellW * sx,
                     "center", true, false, "$");
        addStatsCell(group, spentX * sx, y, r.spent, statsValueSize, red, cellW * sx, "center", true, false,
                     "$");
        addStatsCell(group, collectedX * sx, y, r.collected, statsValueSize, std::nullopt, cellW * sx,
                     "center", true, false, "$");
        addStatsCell(group, upgradesX * sx, y, r.upgrade, statsValueSize, white, cellW * sx, "center", true);
    };

    FinanceRow total;
    double y = firstRowY * sy;
    engine::Group* tab = &group;
    for (std::size_t i = 0; i < f.rows.size(); ++i, y += rowStep * sy) {
        const FinanceRow& r = f.rows[i];
        if (i % 2 == 1) statstable::band(group, y, 920 * sx, rowStep * sy);
        statstable::leftText(group, nameX * sx, y, language.translate(r.type), 150 * sx);
        line(y, r);
        if (r.showButton)
            statstable::listIcon(group, infoX * sx, y, "not fully upgraded", list, r.type, screen);
        total.count += r.count;
        total.rt_jobs += r.rt_jobs;
        total.value += r.value;
        total.incomePerHour += r.incomePerHour;
        total.spent += r.spent;
        total.collected += r.collected;
        total.upgrade += r.upgrade;
    }

    y += 6 * sy;
    auto totalBand = engine::display::newRect(&group, 460 * sx, y, 920 * sx, rowStep * sy);
    totalBand->setFillColor(0, 0, 0, 0.35f);
    totalBand->setName("totalLine");
    statstable::leftText(group, nameX * sx, y, language.translate("total"), 150 * sx);
    line(y, total);
    if (auto icon = uiImage(&group, "info", 22, 22)) icon->setPosition((incomeX + 60) * sx, y);
    // The pop-up is offered only for a positive total. The figures are copied into the listener
    // because total and f are gone by the time of a tap; the group is a plain pointer and has to
    // outlive the band, its child.
    if (total.incomePerHour > 0) {
        const double perHour = total.incomePerHour, away = f.awayMaximum;
        totalBand->setHitTestable(true);
        totalBand->addTapListener([tab, perHour, away](engine::TouchEvent&) {
            showIncomeAnalysis(*tab, perHour, away);
            return true;
        });
    }
}

}  // namespace gridmere
