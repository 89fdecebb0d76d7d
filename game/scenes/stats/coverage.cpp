// The statistics overlay's COVERAGE tab: for police, fire, health, education and ecology the
// service buildings, the residents and jobs each adds, and the buildings per coverage band, with
// the list of the buildings without coverage.
#include <array>
#include <cmath>
#include <memory>

#include "drawing/levelfunctions_marks.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tabfigures.hpp"
#include "scenes/stats/tabwalk.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"

namespace gridmere {

namespace {

// The order is shared with the cover array and with the first four rows of CoverageFigures, so an
// index means the same service in all three. The first three entries are also the ones an
// emergency building counts for.
constexpr std::array<const char*, 4> services{"police", "fire", "health", "education"};
constexpr std::size_t ecologyRow = 4;

// The building types that police, fire and health coverage is banded for; education looks at
// residential buildings only.
bool banded(std::string_view type) {
    return type == "residential" || type == "community" || type == "industrial" || type == "commercial";
}

// Counts a building in the band of its coverage c, or lists it as not covered.
void band(CoverageRow& row, double c, double max, double high, double med, bool inclusive,
          StatsBuildingList& list, const MapTile& t) {
    // Services include the edge in the higher band and ecology leaves it out. A service coverage
    // of exactly 0.5 counts in cover50, while an ecology value of exactly 0.2 misses cover50 and
    // falls to cover25. The field names give the service limits; ecology uses the same fields with
    // 0.3, 0.2 and 0.1.
    const auto atLeast = [inclusive](double v, double edge) { return inclusive ? v >= edge : v > edge; };
    if (atLeast(c, max))
        ++row.cover75;
    else if (atLeast(c, high))
        ++row.cover50;
    else if (atLeast(c, med))
        ++row.cover25;
    else if (c > 0)
        ++row.cover0;
    else {
        // Zero and negative values both end here. The row's service becomes the entry's category,
        // so one building can be listed several times, once for each service it lacks, and the
        // pop-up picks out its own entries by that name.
        ++row.noCover;
        row.showButton = true;
        list.push_back({t.gridX, t.gridY, row.service, t.building.str(), t.details().displayName.str(),
                        t.upgrade, t.size});
    }
}

}  // namespace

// Compares the residents and jobs the buildings have now with what their base values and upgrades
// alone would give. Each upgrade level adds a fifth of the base: 10 residents at level 3 make 16.
// If the building has 19.5, the running totals become 19 and 16 and the delta is 3. Buildings
// whose current figure is zero are left out of both sides, so they don't count as a loss.
StatsCoverageDeltas takeCoverageDeltas() {
    double actualPeople = 0, nominalPeople = 0, actualJobs = 0, nominalJobs = 0;
    forEachStatsBuilding([&](const MapTile& t) {
        const TileDetails& d = t.details();
        if (d.residential > 0 && d.rt_residential > 0) {
            // Rounding down happens after every addition, not once at the end, so each building's
            // fraction is dropped and the totals stay whole numbers.
            actualPeople = std::floor(actualPeople + d.rt_residential);
            nominalPeople = std::floor(nominalPeople + d.residential * (1 + t.upgrade / 5.0));
        }
        if (d.jobs > 0 && d.rt_jobs > 0) {
            actualJobs = std::floor(actualJobs + d.rt_jobs);
            nominalJobs = std::floor(nominalJobs + d.jobs * (1 + t.upgrade / 5.0));
        }
    });
    return {static_cast<int>(actualPeople - nominalPeople), static_cast<int>(actualJobs - nominalJobs)};
}

// Makes the five rows in one pass over the grid, then derives the ecology row's residents and jobs
// from the given deltas. Each service's gain is estimated from coverage, while the deltas are the
// measured overall result.
CoverageFigures coverageFigures(int residentsDelta, int jobsDelta) {
    CoverageFigures f;
    for (const char* s : services) f.rows.emplace_back().service = s;
    f.rows.emplace_back().service = "ecology";

    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            const MapTile& t = buildings[x][y];
            const std::string& service = t.cityService.str();
            // Service buildings are counted before the filter below. An emergency building adds
            // one to each of police, fire and health; others count for the service they name.
            if (service == "emergency") {
                for (std::size_t s = 0; s < 3; ++s) ++f.rows[s].count;
            } else {
                for (std::size_t s = 0; s < services.size(); ++s)
                    if (service == services[s]) ++f.rows[s].count;
            }
            if (t.building.empty() || t.building == "padlock" || isBuildingATree(t.building) ||
                isBuildingALandscape(t.building))
                continue;

            // Without a statistics cell all four coverages are 0: a banded building is then listed
            // as not covered and adds no residents or jobs.
            const TileStatsCell* cell = getTileStats(x, y);
            const std::array<double, 4> cover{cell ? cell->police : 0, cell ? cell->fire : 0,
                                              cell ? cell->health : 0, cell ? cell->education : 0};
            const TileDetails& d = t.details();
            const std::string& type = t.type.str();
            for (std::size_t s = 0; s < services.size(); ++s) {
                const bool isBanded = s < 3 ? banded(type) : type == "residential";
                // Buildings on water are kept out of the service bands but still add to residents
                // and jobs further down if they have coverage.
                if (isBanded && !t.onWater) band(f.rows[s], cover[s], 0.75, 0.5, 0.25, true, f.noCoverage, t);
                if (cover[s] <= 0) continue;
                if (d.residential > 0 && d.rt_residential > 0) {
                    // Full coverage is worth a tenth of the upgraded residents. A base of 40 at
                    // level 5 gives 80, and at coverage 0.75 that adds 80 * 0.75 * 0.1 = 6.
                    // Rounding is done per building, so the rows hold whole numbers.
                    const double r = d.residential + t.upgrade * 0.2 * d.residential;
                    f.rows[s].people += std::round(r * cover[s] * 0.1);
                }
                if (d.jobs > 0 && d.rt_jobs > 0) {
                    // Community and utilities buildings enter with their base jobs whatever their
                    // level; all other types grow by a fifth per level.
                    const bool plain = type == "community" || type == "utilities";
                    const double j = plain ? d.jobs : d.jobs + t.upgrade * 0.2 * d.jobs;
                    f.rows[s].jobs += std::round(j * cover[s] * 0.1);
                }
            }
            // Ecology is banded for every building that passed the filter, whatever its type and
            // also on water.
            band(f.rows[ecologyRow], d.pollutionFactor, 0.3, 0.2, 0.1, false, f.noCoverage, t);
        }

    // The service rows show what each service adds; the ecology row the rest of the city's gain
    // or loss.
    double people = residentsDelta, jobs = jobsDelta;
    // What the services don't explain is left for ecology. With a residents delta of 100 and
    // services adding 30, 20, 10 and 25, ecology shows 15; if the services add more than the
    // delta, it shows a loss. The total line therefore equals the delta.
    for (std::size_t s = 0; s < services.size(); ++s) {
        people -= f.rows[s].people;
        jobs -= f.rows[s].jobs;
    }
    f.rows[ecologyRow].people = std::round(people);
    f.rows[ecologyRow].jobs = std::round(jobs);
    return f;
}

namespace {

// Column centres of the 960-wide design.
constexpr double nameX = 10, countX = 190, peopleX = 290, jobsX = 390, infoX = 900;
// One column per band, from best to none. The headings, colours and counts in buildCoverageTab are
// arrays in this same order and must be changed together.
constexpr std::array<double, 5> bandX{490, 580, 670, 760, 850};
constexpr double firstRowY = 50, rowStep = 34, cellW = 90;

}  // namespace

// Clears the group first because the tab can be built again after a trade, and old cells would
// otherwise remain beneath the new ones. Positions come from the 960-wide design and are
// multiplied by the context's scales; text sizes are not scaled here.
void buildCoverageTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    const CoverageFigures f = coverageFigures(screen.statsResidentsDelta, screen.statsJobsDelta);
    // A shared copy of the list, since the figures are local and the icons need the entries after
    // this function has returned. All icons share it, each with its own category.
    const auto list = std::make_shared<const StatsBuildingList>(f.noCoverage);
    const engine::Color white{1, 1, 1, 1};
    const std::array<engine::Color, 5> bandColours{
        engine::Color{0, 1, 0, 1}, engine::Color{0.5f, 1, 0, 1}, engine::Color{1, 1, 0, 1},
        engine::Color{1, 0.5f, 0.25f, 1}, engine::Color{0.8f, 0.2f, 0.2f, 1}};

    statstable::leftText(group, nameX * sx, 0, language.translate("services"), 150 * sx, statsHeaderSize,
                         {0.7f, 0.7f, 0.7f, 1});
    statstable::heading(group, countX * sx, 0, "number", cellW * sx);
    statstable::heading(group, peopleX * sx, 0, "residents", cellW * sx);
    statstable::heading(group, jobsX * sx, 0, "employment", cellW * sx);
    const std::array<const char*, 5> bandKeys{"max\ncoverage", "high\ncoverage", "med\ncoverage",
                                              "low\ncoverage", "no\ncoverage"};
    for (std::size_t b = 0; b < bandKeys.size(); ++b)
        statstable::heading(group, bandX[b] * sx, 0, bandKeys[b], cellW * sx);

    int count = 0;
    double people = 0, jobs = 0;
    double y = firstRowY * sy;
    for (std::size_t i = 0; i < f.rows.size(); ++i, y += rowStep * sy) {
        const CoverageRow& r = f.rows[i];
        if (i % 2 == 1) statstable::band(group, y, 920 * sx, rowStep * sy);
        statstable::leftText(group, nameX * sx, y, language.translate(r.service), 150 * sx);
        addStatsCell(group, countX * sx, y, double(r.count), statsValueSize, white, cellW * sx, "center",
                     true);
        addStatsCell(group, peopleX * sx, y, r.people, statsValueSize, std::nullopt, cellW * sx, "center",
                     true, true);
        addStatsCell(group, jobsX * sx, y, r.jobs, statsValueSize, std::nullopt, cellW * sx, "center", true,
                     true);
        const std::array<int, 5> bands{r.cover75, r.cover50, r.cover25, r.cover0, r.noCover};
        for (std::size_t b = 0; b < bands.size(); ++b)
            addStatsCell(group, bandX[b] * sx, y, double(bands[b]), statsValueSize, bandColours[b],
                         cellW * sx, "center", true);
        // The icon appears only in rows that listed at least one building, so the pop-up it opens
        // has entries to show.
        if (r.showButton) statstable::listIcon(group, infoX * sx, y, "no coverage", list, r.service, screen);
        count += r.count;
        people += r.people;
        jobs += r.jobs;
    }

    // After the loop y already stands one step below the last row; the extra 6 sets the total
    // apart. At scale 1 the rows lie at 50 to 186 and the total at 226.
    y += 6 * sy;
    statstable::band(group, y, 920 * sx, rowStep * sy);
    statstable::leftText(group, nameX * sx, y, language.translate("total"), 150 * sx);
    addStatsCell(group, countX * sx, y, double(count), statsValueSize, white, cellW * sx, "center", true);
    addStatsCell(group, peopleX * sx, y, people, statsValueSize, std::nullopt, cellW * sx, "center", true,
                 true);
    addStatsCell(group, jobsX * sx, y, jobs, statsValueSize, std::nullopt, cellW * sx, "center", true, true);
}

}  // namespace gridmere
