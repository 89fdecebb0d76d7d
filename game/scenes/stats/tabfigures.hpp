#pragma once
// The figures of the ANALYTICS, FINANCE, COVERAGE and ECOLOGY tabs, each computed from scratch by
// one walk of the whole tile grid (x from 1 to 200, for each x y from 1 to 200) and the figures the
// last statistics run left in gameStats and on the tiles. The tabs draw them; tests read them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/stats/buildinglist.hpp"

namespace gridmere {

// ------------------------------------------------------------------ ANALYTICS
struct AnalyticsRow {
    std::string type;  // the building type, also the row's translation key
    double happiness = 0, pollution = 0, power = 0, water = 0, food = 0, trash = 0;
    double people = 0, jobs = 0;        // nominal residents and jobs
    double rt_people = 0, rt_jobs = 0;  // actual residents and jobs
};
// The eleven rows: residential, commercial, industrial, community, utilities, decorations,
// transport, military, space, farming, arcology.
std::vector<AnalyticsRow> analyticsFigures();

// ------------------------------------------------------------------ FINANCE
struct FinanceRow {
    std::string type;
    int count = 0;  // buildings other than trees
    double rt_jobs = 0, value = 0, upgrade = 0, incomePerHour = 0, spent = 0, collected = 0;
    bool showButton = false;  // the type has buildings below the highest upgrade level
};
struct FinanceFigures {
    // residential, commercial, farming, industrial, community, utilities, decorations, transport,
    // military, space, arcology.
    std::vector<FinanceRow> rows;
    double awayMaximum = 0;  // the most the city gathers while the player is away
    StatsBuildingList notFullyUpgraded;
    double incomePerHour() const;
};
FinanceFigures financeFigures();
// The income analysis pop-up over the whole screen, inside `parent`: the income per hour while
// playing and the most the city gathers while the player is away.
engine::GroupPtr showIncomeAnalysis(engine::Group& parent, double incomePerHour, double awayMaximum);

// ------------------------------------------------------------------ COVERAGE
struct CoverageRow {
    std::string service;  // police, fire, health, education, ecology
    int count = 0;        // service buildings
    double people = 0, jobs = 0;
    int cover75 = 0, cover50 = 0, cover25 = 0, cover0 = 0, noCover = 0;
    bool showButton = false;
};
struct CoverageFigures {
    std::vector<CoverageRow> rows;
    StatsBuildingList noCoverage;
};
// The ecology row's residents and jobs are the city's differences minus the four service rows'.
CoverageFigures coverageFigures(int residentsDelta, int jobsDelta);

// ------------------------------------------------------------------ ECOLOGY
struct EcologyKind {
    std::string name;  // also the translation key
    int count = 0;
    double pollution = 0, ecology = 0, power = 0;
    std::optional<double> percentageUsed;  // roads, buses, railway, subway
};
struct EcologyFigures {
    std::vector<EcologyKind> kinds;  // the 26 kinds, water first, buying last
    EcologyKind& kind(std::string_view name);
    const EcologyKind& kind(std::string_view name) const;
};
EcologyFigures ecologyFigures();

// The rows of the four ECOLOGY sub-tabs.
struct EcologyPage {
    const char* button;  // "BUILDINGS", "ECOLOGY", "TRANSPORT", "POWER"
    std::vector<std::string> rows;
};
const std::vector<EcologyPage>& ecologyPages();

// The share of the power rows' power that comes from non-polluting kinds (bought power included);
// none while they produce and buy nothing.
std::optional<double> greenPowerShare(const EcologyFigures& figures);

}  // namespace gridmere
