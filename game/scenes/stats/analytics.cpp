// The statistics overlay's ANALYTICS tab: what the buildings of each type add to happiness,
// residents, jobs, ecology and the four resources.
#include <cmath>

#include "drawing/levelfunctions_marks.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tabfigures.hpp"
#include "scenes/stats/tabwalk.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"

namespace gridmere {

// Returns one row per building type, in the order of the list below, which is also the order on
// screen. A type without buildings keeps its row, so the table has eleven rows in every city. The
// running figures (`rt_`) are summed over the buildings first and the city-wide amounts are put in
// last.
std::vector<AnalyticsRow> analyticsFigures() {
    std::vector<AnalyticsRow> rows;
    for (const char* type : {"residential", "commercial", "industrial", "community", "utilities",
                             "decorations", "transport", "military", "space", "farming", "arcology"})
        rows.emplace_back().type = type;
    // A tile whose type has no row in the list is skipped, so it counts neither in a row nor in
    // the total.
    forEachStatsBuilding([&](const MapTile& t) {
        AnalyticsRow* row = rowOfType(rows, t.type.str());
        if (!row) return;
        const TileDetails& d = t.details();
        row->happiness += d.rt_happiness;
        row->pollution += d.rt_pollution;
        row->power += d.rt_power;
        row->water += d.rt_water;
        row->food += d.rt_food;
        row->trash += d.rt_trash;
        // Both figures must be above zero: a home with nobody in it at the moment adds nothing to
        // the nominal figure either, so the difference shown later covers occupied homes only.
        if (d.residential > 0 && d.rt_residential > 0) {
            // Each upgrade adds a fifth of the base figure, and the sum is rounded down after
            // every building, not once at the end. Two homes of 12 with upgrade 2 are worth 16.8
            // each: the row goes to 16, then 32.8 becomes 32, where a single rounding of 33.6
            // would give 33.
            row->people = std::floor(row->people + d.residential + t.upgrade * 0.2 * d.residential);
            row->rt_people = std::floor(row->rt_people + d.rt_residential);
        }
        if (d.jobs > 0 && d.rt_jobs > 0) {
            row->jobs = std::floor(row->jobs + d.jobs + t.upgrade * 0.2 * d.jobs);
            // The running figure gets no upgrade share here, unlike the nominal one above.
            row->rt_jobs = std::floor(row->rt_jobs + d.rt_jobs);
        }
    });
    // Bought power, water and trash supply the city as its utilities do; the start happiness is
    // the city's own, not its decorations'. Bought food and sold amounts are left as they are.
    AnalyticsRow* utilities = rowOfType(rows, "utilities");
    // The pointer is used without a null check because "utilities" is in the list that filled the
    // rows; the same holds for "decorations" below. These amounts also reach the total line, which
    // is summed from the rows.
    utilities->power += gameStats.powerBuying;
    utilities->water += gameStats.waterBuying;
    utilities->trash += gameStats.trashBuying;
    rowOfType(rows, "decorations")->happiness -= gameStats.startHappiness;
    return rows;
}

namespace {

// Column centres of the 960-wide design.
constexpr double nameX = 10, happinessX = 215, residentsX = 300, jobsX = 410, ecologyX = 530, powerX = 620,
                 waterX = 710, foodX = 800, trashX = 890;
// Vertical measures before scaling: row i starts at 35 + 28 * i, so the eleventh starts at 315.
constexpr double topY = 0, firstRowY = 35, rowStep = 28, cellW = 90;

// Expects x already scaled, whereas figureWithDelta takes the design x and scales it itself. No
// colour is passed on, so addStatsCell settles it.
void colouredCell(engine::Group& g, double x, double y, double value, double size = statsValueSize) {
    addStatsCell(g, x, y, value, size, std::nullopt, cellW, "center", true, false);
}

// Nominal figure in white with the signed actual-minus-nominal difference beside it, smaller.
void figureWithDelta(engine::Group& g, double x, double y, double nominal, double actual, double sx) {
    // A row with no current residents or jobs stays blank. With nominal 32 and actual 25 the cells
    // read 32 and, 55 design units to the right, -7.
    if (actual <= 0) return;
    addStatsCell(g, x * sx, y, nominal, statsValueSize, engine::Color{1, 1, 1, 1}, 60 * sx, "center", true);
    addStatsCell(g, (x + 55) * sx, y + 1, actual - nominal, statsHeaderSize - 2, std::nullopt, 50 * sx,
                 "center", true, true);
}

}  // namespace

// Takes the figures afresh on each call, so building the tab again shows the current state of the
// city.
void buildAnalyticsTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    const std::vector<AnalyticsRow> rows = analyticsFigures();

    // Residents and employment are moved 25 to the right so that the heading sits about midway
    // between the figure and its difference.
    const std::pair<const char*, double> headings[] = {{"happiness", happinessX},
                                                       {"residents", residentsX + 25},
                                                       {"employment", jobsX + 25},
                                                       {"ecology", ecologyX},
                                                       {"power", powerX},
                                                       {"water", waterX},
                                                       {"food", foodX},
                                                       {"trash", trashX}};
    statstable::leftText(group, nameX * sx, topY, language.translate("buildings"), 150 * sx, statsHeaderSize,
                         {0.7f, 0.7f, 0.7f, 1});
    for (const auto& [key, x] : headings) statstable::heading(group, x * sx, topY, key, cellW * sx);

    // Nominal residents and jobs are not summed, as the total line shows the actual ones only.
    AnalyticsRow total;
    double y = firstRowY * sy;
    for (std::size_t i = 0; i < rows.size(); ++i, y += rowStep * sy) {
        const AnalyticsRow& r = rows[i];
        // Bands lie under the odd indexes, so the last row (index 10) has none and the total's own
        // band stands apart.
        if (i % 2 == 1) statstable::band(group, y, 920 * sx, rowStep * sy);
        statstable::leftText(group, nameX * sx, y, language.translate(r.type), 150 * sx);
        colouredCell(group, happinessX * sx, y, r.happiness);
        figureWithDelta(group, residentsX, y, r.people, r.rt_people, sx);
        figureWithDelta(group, jobsX, y, r.jobs, r.rt_jobs, sx);
        // Ecology is pollution with its sign turned: a row with pollution 12 shows -12.
        colouredCell(group, ecologyX * sx, y, -r.pollution);
        colouredCell(group, powerX * sx, y, r.power);
        colouredCell(group, waterX * sx, y, r.water);
        colouredCell(group, foodX * sx, y, r.food);
        colouredCell(group, trashX * sx, y, r.trash);
        total.happiness += r.happiness;
        total.rt_people += r.rt_people;
        total.rt_jobs += r.rt_jobs;
        total.pollution += r.pollution;
        total.power += r.power;
        total.water += r.water;
        total.food += r.food;
        total.trash += r.trash;
    }

    // The loop has already moved y one step past the last row; this adds a small gap before the
    // total.
    y += 6 * sy;
    statstable::band(group, y, 920 * sx, rowStep * sy);
    statstable::leftText(group, nameX * sx, y, language.translate("total"), 150 * sx);
    colouredCell(group, happinessX * sx, y, total.happiness);
    const engine::Color white{1, 1, 1, 1};
    // Unlike the rows above, the total is drawn even when it is zero, and without a difference
    // beside it.
    addStatsCell(group, residentsX * sx, y, total.rt_people, statsValueSize, white, 60 * sx, "center", true);
    addStatsCell(group, jobsX * sx, y, total.rt_jobs, statsValueSize, white, 60 * sx, "center", true);
    // The sum was kept as pollution, so its sign is turned only here.
    colouredCell(group, ecologyX * sx, y, -total.pollution);
    colouredCell(group, powerX * sx, y, total.power);
    colouredCell(group, waterX * sx, y, total.water);
    colouredCell(group, foodX * sx, y, total.food);
    colouredCell(group, trashX * sx, y, total.trash);
}

}  // namespace gridmere
