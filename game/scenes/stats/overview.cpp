// The statistics screen's OVERVIEW tab: demand, utilities, employment and happiness.
#include "scenes/stats/overview.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_marks.hpp"
#include "drawing/piechart.hpp"
#include "model/constants.hpp"
#include "scenes/stats/statshistory.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/happinessgraph.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/touchmarks.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

const engine::Color white{1, 1, 1, 1}, red{0.8f, 0.2f, 0.2f, 1}, adviceGrey{0.6f, 0.6f, 0.6f, 1};

// Built on each call rather than kept as a constant, so it follows the value textColour has when a
// page is drawn.
engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

std::string tr(std::string_view key, const TrArg& a = {}) {
    return language.translate(key, a);
}

bool english() {
    return gameStats.language == "en";
}

// A count with a comma every three digits, or "none".
std::string countOrNone(double v) {
    return v == 0 ? tr("none") : groupedWholeNumber(v);
}

std::string statsOrNone(double v) {
    return v == 0 ? tr("none") : formatStatsNumber(v);
}

// ------------------------------------------------------------------ layout of the pages
struct Layout {
    // Converts design units to the screen size: with sx at 0.9, x(150) is 135. Font sizes, bar
    // heights and arrow sizes are passed unscaled.
    double sx, sy;
    double x(double design) const { return design * sx; }
    double y(double design) const { return design * sy; }
};

void heading(engine::Group& page, const std::string& key) {
    addText(&page, 0, 17, tr(key), 22, accent(), 400, "left");
}

// Wraps at 730 design units, so the text spans 150 to 880. y is its top edge, which lets longer
// translations grow downwards.
void advice(engine::Group& page, const Layout& l, double y, const std::string& text) {
    auto t = addText(&page, l.x(150), l.y(y), text, english() ? 15 : 14, adviceGrey, l.x(730), "left", "top");
    if (t) t.text->setName("advice");
}

// A row's bar: 610 wide from x = 150, growing to its fill over 1000 ms.
BarOptions rowBar(engine::Group& page, const Layout& l, double y, double fill) {
    BarOptions o;
    o.group = &page;
    o.x = l.x(150);
    o.y = l.y(y);
    o.width = l.x(610);
    o.height = 20;
    o.scale = fill;
    o.time = 1000;
    return o;
}

UiBarPtr statsBar(engine::Group& page, const Layout& l, double y, double fill, const engine::Color& colour) {
    BarOptions o = rowBar(page, l, y, fill);
    o.color = colour;
    auto bar = newStatsBar(o);
    bar->setName("statsBar");
    return bar;
}

// The up arrow, green; or flipped, dark red and half seen.
void arrow(engine::Group& page, double x, double y, int direction) {
    if (direction == 0) return;
    auto a = uiImage(&page, "uparrow", 24, 24);
    if (!a) return;
    a->setPosition(x, y);
    if (direction > 0) {
        a->setFillColor(0, 0.6f, 0, 1);
        a->setName("arrowUp");
    } else {
        a->setYScale(-1);
        a->setFillColor(0.6f, 0, 0, 1);
        a->setAlpha(0.6);
        a->setName("arrowDown");
    }
}

// Differences of up to one unit count as balanced, so tiny deviations bring up no arrow: 1 gives
// 0, 3 gives 1, and -4 gives -1.
int arrowOf(double deficit) {
    return deficit > 1 ? 1 : deficit < -1 ? -1 : 0;
}

// ------------------------------------------------------------------ the "how to balance" pop-up
void fadeOutAndRemove(const std::weak_ptr<engine::Group>& weak) {
    // Does nothing if the pop-up is gone or startClosing refuses, so that repeated touches during
    // the fade start no second one.
    auto popup = weak.lock();
    if (!popup || !startClosing(*popup)) return;
    // The callback takes its own copy of the weak pointer, because the reference passed in belongs
    // to the listener that called and may not last through the 150 ms fade.
    tweenTo(popup, {{"alpha", 0}}, 150, engine::easing::linear, 0, [weak] {
        if (auto p = weak.lock()) p->removeSelf();
    });
}

// Compares the present numbers with those a balanced city of R residents would have: as many jobs
// as residents, two thirds of them commercial. It does nothing without a top group.
void showBalancePopup(engine::Group* top, double R, double C, double I) {
    if (!top) return;
    auto popup = engine::display::newGroup(top);
    popup->setName("balancePopup");
    popup->setPosition(480, H / 2);
    popup->setAlpha(0);
    std::weak_ptr<engine::Group> weak = popup;
    createScreenLock(popup.get(), 0.5, [weak](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Began) fadeOutAndRemove(weak);
        return true;
    });
    addPanel(popup.get(), 600, 300, 0, 0);
    auto bar = engine::display::newRect(popup.get(), 0, -130, 600, 40);
    bar->setFillColor(0.2f, 0.2f, 0.2f, 1);
    addText(popup.get(), -280, -130, tr("HOW TO BALANCE YOUR CITY"), 20, white, 500, "left");
    if (auto close = uiImage(popup.get(), "close", 36, 36)) {
        close->setPosition(275, -130);
        close->setName("close");
        close->setHitTestable(true);
        close->addTouchListener([weak](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Began) fadeOutAndRemove(weak);
            return true;
        });
    }
    // Only the commercial figure is rounded and industry takes the remainder, so the two add up to
    // R: 100 residents need 67 commercial and 33 industrial jobs. The residents are the yardstick,
    // so their own need is simply R.
    const double commercialNeed = std::round(R * 2 / 3);
    const double have[3] = {R, C, I}, need[3] = {R, commercialNeed, R - commercialNeed};
    const char* rows[3] = {"residential", "commercial", "industrial"};
    addText(popup.get(), 60, -75, tr("you have"), 18, accent(), 150);
    addText(popup.get(), 200, -75, tr("you need"), 18, accent(), 150);
    for (int i = 0; i < 3; ++i) {
        const double y = -30 + 45 * i;
        addText(popup.get(), -260, y, tr(rows[i]), 18, white, 200, "left");
        addText(popup.get(), 60, y, countOrNone(have[i]), 18, white, 150);
        addText(popup.get(), 200, y, countOrNone(need[i]), 18, white, 150);
    }
    tweenTo(popup, {{"alpha", 1}}, 150);
}

// ------------------------------------------------------------------ OVERVIEW
void buildDemandPage(engine::Group& page, const Layout& l, engine::Group* top) {
    const GameStats& g = gameStats;
    const double R = g.residential, C = g.commercial, I = g.industrial, T = R + C + I;
    heading(page, "demand in your city");
    const DemandBars bars = demandBarValues(R, C, I);
    struct Row {
        const char* key;
        double count, fill, deficit;
        engine::Color colour;
    };
    // The fourth value is the distance from a balanced mix in which half of T is residential, a
    // third commercial and a sixth industrial. For counts of 200, 200 and 100, T is 500 and the
    // distances are 50, -33.3 and -16.7, so the first arrow points up and the others down.
    const Row rows[] = {{"residential", R, bars.residential, T * 3 / 6 - R, {0, 0.8f, 0, 1}},
                        {"commercial", C, bars.commercial, T * 2 / 6 - C, {0, 0, 0.8f, 1}},
                        {"industrial", I, bars.industrial, T * 1 / 6 - I, {0.8f, 0.8f, 0, 1}}};
    addText(&page, l.x(780), l.y(55), tr("you have"), statsHeaderSize, white, l.x(100), "left");
    if (auto icon = uiImage(&page, "info", 24, 24)) {
        icon->setPosition(l.x(780) + 80, l.y(55));
        icon->setName("info");
        icon->setHitTestable(true);
        // The counts are copied at this point, so the pop-up shows the numbers the page was built
        // with. top is a plain pointer and has to outlive the page.
        onEnded(icon, [top, R, C, I] { showBalancePopup(top, R, C, I); });
    }
    double y = 85;
    for (const Row& r : rows) {
        addText(&page, 0, l.y(y), tr(r.key), statsValueSize, white, l.x(140), "left");
        statsBar(page, l, y, r.fill, r.colour);
        addText(&page, l.x(780), l.y(y), countOrNone(r.count), statsValueSize, white, l.x(100), "left");
        arrow(page, l.x(900), l.y(y), arrowOf(r.deficit));
        y += 35;
    }
    advice(page, l, y - 12, statsAdviceText("population"));

    y = 275;
    addText(&page, 0, l.y(y), tr("happiness"), statsValueSize, white, l.x(140), "left");
    newHappinessBar(rowBar(page, l, y, g.rt_Happiness))->setName("happinessBar");
    addText(&page, l.x(780), l.y(y),
            std::to_string(static_cast<long long>(std::round(g.rt_Happiness * 100))) + "%", statsValueSize,
            white, l.x(100), "left");
    advice(page, l, y + 23, statsAdviceText("happiness"));
}

// ------------------------------------------------------------------ UTILITIES
void buildUtilitiesPage(engine::Group& page, const Layout& l) {
    heading(page, "usage in your city");
    const double headSize = english() ? 14 : 13;
    const engine::Color headGrey{0.7f, 0.7f, 0.7f, 1};
    addStatsCell(page, l.x(800), l.y(55), std::string(tr("using")), headSize, headGrey, l.x(100), "center",
                 false);
    addStatsCell(page, l.x(900), l.y(55), std::string(tr("total")), headSize, headGrey, l.x(100), "center",
                 false);
    double y = 85;
    for (const UtilityRow& r : utilityRows()) {
        // Sets ecology a little apart from the four traded resources: they lie at 85 to 190 and it
        // at 240 instead of 225.
        if (r.key == "ecology") y += 15;
        addText(&page, 0, l.y(y), tr(r.key), statsValueSize, white, l.x(140), "left");
        // The bar shows what is left over, not what is used, so it shrinks as demand grows.
        statsBar(page, l, y, r.fill, {0, 0.6f, 0, 1});
        const engine::Color c = r.short_ ? red : white;
        addStatsCell(page, l.x(800), l.y(y), r.used, statsValueSize, c, l.x(100), "center", false);
        addStatsCell(page, l.x(900), l.y(y), r.total, statsValueSize, c, l.x(100), "center", false);
        y += 35;
    }
    advice(page, l, y, statsAdviceText("utilities"));
}

// ------------------------------------------------------------------ EMPLOYMENT
void buildEmploymentPage(engine::Group& page, const Layout& l) {
    const GameStats& g = gameStats;
    const double width = W - 40, leftX = width / 4, rightX = width * 3 / 4, pieY = l.y(190);
    addText(&page, leftX, l.y(60), tr("commercial"), 22, accent(), 300);
    addText(&page, rightX, l.y(60), tr("industrial"), 22, accent(), 300);
    const engine::Color blue{0.2f, 0.2f, 0.8f, 1}, yellow{0.8f, 0.8f, 0, 1};
    const auto slices = [](std::initializer_list<std::pair<const char*, double>> jobs) {
        std::vector<piechart::PieSlice> out;
        for (const auto& [key, n] : jobs)
            if (n > 0) out.emplace_back(n, tr(key));
        return out;
    };
    auto left = slices({{"community", g.communityJobs}, {"commercial", g.commercialJobs}});
    auto right = slices({{"transport", g.transportJobs},
                         {"utilities", g.utilityJobs},
                         {"farming", g.farmingJobs},
                         {"military", g.militaryJobs},
                         {"industrial", g.industrialJobs},
                         {"space", g.spaceJobs}});
    piechart::newPieChart(&page, leftX, pieY, 230, left, blue, blue, true)->setName("commercialPie");
    piechart::newPieChart(&page, rightX, pieY, 230, right, yellow, yellow, true)->setName("industrialPie");

    // The shares come from the commercial and industrial totals, not from the slices above.
    // Without jobs the page ends with the pies.
    const JobShares s = jobShares(g.commercial, g.industrial);
    if (!s.shown) return;
    const engine::Color grey{0.75f, 0.75f, 0.75f, 1};
    const double shareY = l.y(380);
    addText(&page, leftX, shareY, std::to_string(s.commercial) + "%", 36, grey, 200, "center", "",
            std::nullopt, systemBoldFont);
    addText(&page, rightX, shareY, std::to_string(s.industrial) + "%", 36, grey, 200, "center", "",
            std::nullopt, systemBoldFont);
    arrow(page, leftX + 75, shareY, s.commercialArrow);
    arrow(page, rightX + 75, shareY, s.industrialArrow);
}

// ------------------------------------------------------------------ HAPPINESS
void buildHappinessPage(engine::Group& page, const Layout& l) {
    const nlohmann::json& days = gameStats.lastThirtyDays.get();
    // A null value that outlives the call, so series can refer to it when there is no history to
    // show. The key is tested first because indexing a const json object with an absent key is
    // undefined.
    static const nlohmann::json none;
    const nlohmann::json& series =
        days.is_object() && days.contains("rt_happiness") ? days["rt_happiness"] : none;
    const double w = W - 120, h = 360 * l.sy;
    // Adding h / 2 keeps the chart's top edge at 45 for any vertical scale.
    auto chart =
        happinessgraph::newBarChart((W - 40) / 2, 45 + h / 2, w, h, dailyChartValues(series, 1.5), 10, 1);
    chart->setName("happinessChart");
    page.insert(chart);
}

}  // namespace

// ------------------------------------------------------------------ the figures and advice

std::vector<UtilityRow> utilityRows() {
    const GameStats& g = gameStats;
    struct Resource {
        const char* key;
        double S, D, X, B;
    };
    // S is the city's own supply, D the need, X the amount sold and B the amount bought.
    const Resource resources[] = {{"power", g.power, g.powerRequired, g.powerSelling, g.powerBuying},
                                  {"water", g.water, g.waterRequired, g.waterSelling, g.waterBuying},
                                  {"food", g.food, g.foodRequired, g.foodSelling, g.foodBuying},
                                  {"trash", g.trash, g.trashRequired, g.trashSelling, g.trashBuying}};
    std::vector<UtilityRow> rows;
    for (const Resource& r : resources) {
        UtilityRow row;
        row.key = r.key;
        const double held = r.S + r.B;
        // The unused share of what the city makes and buys. With 100 made, 20 bought, 60 needed
        // and 30 sold it is 1 - 90 / 120 = 0.25. A city that makes nothing gets an empty bar even
        // if it buys, and the test also avoids dividing by zero when both are 0.
        row.fill = r.S == 0 ? 0 : std::max(0.0, 1 - (r.D + r.X) / held);
        row.used = statsOrNone(r.D);
        row.total = held <= 0 ? tr("none") : formatStatsNumber(held);
        // Sales do not count here: a need of 90 and sales of 30 against 100 held empty the bar but
        // are no shortage.
        row.short_ = r.D > held;
        if (row.short_) row.fill = 0;
        rows.push_back(row);
    }
    UtilityRow eco;
    eco.key = "ecology";
    const double p = g.pollution, e = g.ecology;
    // For ecology the bar is the part not eaten up by pollution: 30 against 120 gives 0.75, while
    // 150 against 120 gives -0.25 and is shown as short with an empty bar. Zero ecology is caught
    // before the division.
    const double fill = e == 0 ? 0 : 1 - p / e;
    eco.short_ = e != 0 && fill < 0;
    eco.fill = eco.short_ ? 0 : fill;
    eco.used = statsOrNone(p);
    eco.total = statsOrNone(e);
    rows.push_back(eco);
    return rows;
}

// Commercial is rounded down and industry gets the rest, so the two make 100. Jobs of 200 and 100
// give 66 and 34, with no arrows.
JobShares jobShares(double C, double I) {
    JobShares s;
    // With no jobs there is nothing to divide; shown is left as it was and buildEmploymentPage
    // draws no shares.
    if (C + I <= 0) return s;
    s.shown = true;
    s.commercial = static_cast<int>(std::floor(C / (C + I) * 100));
    s.industrial = 100 - s.commercial;
    // The bounds themselves are inside the quiet range. From 64 to 70 percent commercial neither
    // side has an arrow; at 63 industry holds 37 and already points down, and at 71 commercial
    // points down and industry up.
    s.commercialArrow = s.commercial < 63 ? 1 : s.commercial > 70 ? -1 : 0;
    s.industrialArrow = s.industrial < 30 ? 1 : s.industrial > 36 ? -1 : 0;
    return s;
}

// Composes the advice paragraph from gameStats at the time of the call. kind is population,
// happiness or utilities; other values give an empty string.
std::string statsAdviceText(const std::string& kind) {
    const GameStats& g = gameStats;
    if (kind == "population") {
        // d is the surplus of jobs over residents. One job more or less still counts as balanced,
        // as in arrowOf.
        const double R = g.residential, C = g.commercial, I = g.industrial, d = C + I - R;
        if (d > 1)
            return tr("you have <> more jobs than people in your city", formatStatsNumber(d)) + ".  " +
                   tr("you need to build some new residential buildings to attract more people into your "
                      "city or "
                      "upgrade your existing ones");
        // New jobs are suggested on the side that lags behind a ratio of two commercial to one
        // industrial: with 50 and 20, 50 > 40 asks for industry; with 40 and 20 the answer is
        // commercial.
        if (d < -1)
            return tr("you have <> people unemployed in your city", formatStatsNumber(-d)) + ".  " +
                   (C > 2 * I
                        ? tr("you need to build some new industrial buildings or upgrade your existing ones")
                        : tr("you need to build some new commercial buildings or upgrade your existing "
                             "ones"));
        // Reached only when jobs and residents differ by at most one, so a new city without jobs
        // lands here, while an empty one with many jobs gets the first advice.
        if (R == 0)
            return tr(
                "you have no people living in your city. you need to build residential, commercial and "
                "industrial buildings so people can live and work here");
        return tr("well done. every person living in your city has a job");
    }
    if (kind == "happiness") {
        // The text works with a rating kept between 50 and 150 percent, so 1.7 reads as 150%.
        const double h = std::clamp(g.rt_Happiness, 0.5, 1.5);
        std::string s = tr("your happiness rating is <>%", std::round(h * 100)) + ".  ";
        if (h >= 1.2) {
            s += tr("you're doing brilliantly and your citizens are very happy living in your city");
        } else if (h >= 0.9) {
            s += tr("you're doing well and your citizens are happy living in your city");
        } else {
            s += h > 0.7
                     ? tr("your citizens are unhappy living in your city.  you need to build some new "
                          "community "
                          "buildings or upgrade your existing ones to increase your city's happiness")
                     : tr("your citizens are seriously unhappy living in your city.  you need to build some "
                          "additional community buildings to increase your city's happiness");
            s += ". " + tr("adding trees and parks will also help");
        }
        s += ".   ";
        // A multiplier below 1 brings a hint instead of a number. From 1 up the percentage is
        // rounded down: 1.256 reads as 125%.
        if (g.incomeMulitplier < 1)
            s += tr("balance employment and increase happiness to earn more income");
        else
            s +=
                tr("based on your city's current employment level and happiness you will receive <>% of "
                   "available "
                   "income",
                   std::floor(g.incomeMulitplier * 100));
        return s;
    }
    if (kind == "utilities") {
        const double p = g.pollution, e = g.ecology;
        // Has to come first, since the next branch divides by the pollution.
        if (p == 0) return tr("you have no pollution!");
        std::string s;
        if (e > p) {
            // Measured as the excess over the pollution: ecology 350 against pollution 100 gives
            // 2.5 and the best grade, which therefore starts above three times the pollution, the
            // second above 2.3 times.
            const double q = std::abs(e / p - 1);
            s = q > 2 ? tr("your ecology rating is very good and your pollution is very low")
                : q > 1.3
                    ? tr("your ecology rating is good and your pollution is low")
                    : tr("your ecology rating is average but your pollution will become a problem soon");
        } else if (e < p) {
            // Here the plain ratio is used: pollution 150 against ecology 100 gives 1.5, the
            // middle grade. With zero ecology the floating-point division gives infinity, which
            // counts as critical.
            const double q = std::abs(p / e);
            s = q > 2     ? tr("your pollution is critical and your ecology is far too low")
                : q > 1.3 ? tr("your pollution rating is too high and your ecology is low")
                          : tr("your pollution rating is below average and your ecology will become a "
                               "problem soon");
        }
        // Ecology equal to the pollution has no first sentence: the paragraph starts with the hint.
        if (!s.empty()) s += ".  ";
        return s +
               tr("increasing your ecology and reducing your pollution will increase your income and your "
                  "residents will be happier");
    }
    return {};
}

// ------------------------------------------------------------------ the tab

void buildOverviewTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    // The page functions capture this by value because they can run after this function has
    // returned, when another sub-tab is chosen.
    const Layout l{screen.scaleX, screen.scaleY};
    engine::Group* top = screen.top;
    auto tabs = StatsSubTabs::add(
        group,
        {{"OVERVIEW", "OVERVIEW", [l, top](engine::Group& p) { buildDemandPage(p, l, top); }},
         {"UTILITIES", "UTILITIES", [l](engine::Group& p) { buildUtilitiesPage(p, l); }},
         {"EMPLOYMENT", "JOBS", [l](engine::Group& p) { buildEmploymentPage(p, l); }},
         {"HAPPINESS", "HAPPINESS", [l](engine::Group& p) { buildHappinessPage(p, l); }}},
        W - 40);
    // openOnHappiness lets whoever opens the screen lead straight to the happiness chart;
    // otherwise the demand page comes first.
    tabs->select(screen.openOnHappiness ? "HAPPINESS" : "OVERVIEW");
}

}  // namespace gridmere
