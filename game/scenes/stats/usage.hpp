#pragma once
// The USAGE and 60 DAYS tabs of the statistics screen. 60 DAYS shows one of ten daily history
// series as a bar chart, chosen from a drop-down list. USAGE has two sub-tabs: USAGE counts what
// covers the map (a table and a pie), TRANSPORT lists the city's vehicles on land, at sea and in
// the air. Both only read the game state, the map grid and the traffic lists.
#include <array>
#include <string>
#include <vector>

#include "drawing/piechart.hpp"
#include "engine/display.hpp"

namespace gridmere {

// ------------------------------------------------------------------ 60 DAYS
struct DailySeries {
    const char* key;         // the name key
    const char* historyKey;  // the series in lastThirtyDays
    engine::Color colour;
};
const std::array<DailySeries, 10>& dailySeries();

// ------------------------------------------------------------------ USAGE
struct LandUseRow {
    const char* key;
    int number = 0;
    int area = 0;  // tiles
};
struct LandUse {
    // transportation, residential, commercial, industrial, trees, landscape, decorations, community,
    // utilities, transport and military, farming, space.
    std::array<LandUseRow, 12> rows;
    int used = 0;   // tiles, 0 .. N
    int tiles = 0;  // N, the tiles of the map
};
// Counts over every map tile.
LandUse countLandUse();
// The usage column of an area: "" for none, "< 1%" under 1 % of the map, else the whole percent.
std::string landUsePercent(int area, int tiles);
// The pie's slices: the rows above 1 % of the map, "others" for the rest from 0.5 %, "not used".
std::vector<piechart::PieSlice> landUseSlices(const LandUse& use);

// The history series the sixty-day chart shows (its history key).
struct ChartSeries : engine::Component {
    std::string series;
};

}  // namespace gridmere
