// Steps 5 to 7: the first drawing of undrawn tiles and the redrawing of flagged buildings, the
// spread of pollution and ecology over the derived grid, and each building's pollution factor.
#include <algorithm>
#include <cmath>

#include "model/constants.hpp"
#include "model/tilestats.hpp"
#include "simulation/steps.hpp"

namespace gridmere::stats {

void drawUndrawnAndFlagged(int fromColumn, int toColumn) {
    for (int x = std::max(1, fromColumn); x <= std::min(200, toColumn); ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            if (t.notDrawn == 2) {
                t.drawBackground();
            } else if (t.needsRedraw) {
                t.updateGraphic();
                t.needsRedraw = false;
            }
        }
}

// The window is the footprint plus four cells on each side: the footprint runs from the anchor
// towards lower x and y, so size 3 at x = 50 covers columns 44 to 54.
void spreadPollution(int x, int y, double amount, int size, bool fromBuilding) {
    const Grid* table = radiationFor(size);
    if (!table) return;
    const int side = size + 8;
    const int x0 = x - size - 3, y0 = y - size - 3;
    // Clips the table indices instead of testing each cell: size 1 at x = 2 gives x0 = -2, so i
    // starts at 3, which is column 1.
    const int iFirst = std::max(0, 1 - x0), iLast = std::min(side - 1, 200 - x0);
    const int jFirst = std::max(0, 1 - y0), jLast = std::min(side - 1, 200 - y0);
    for (int i = iFirst; i <= iLast; ++i) {
        const std::vector<double>& row = (*table)[static_cast<std::size_t>(i)];
        TileStatsCell* column = tileStats[x0 + i];
        for (int j = jFirst; j <= jLast; ++j) {
            const double value = row[static_cast<std::size_t>(j)] * amount;
            TileStatsCell& cell = column[y0 + j];
            cell.pollution += value;
            if (x0 + i == x && y0 + j == y) continue;  // the source's own cell is not counted
            if (value > 0)
                ++cell.pollutionCount;
            else if (fromBuilding)
                ++cell.ecologyFromBuildingsCount;
            else
                ++cell.ecologyFromNonBuildingsCount;
        }
    }
}

void spreadPollutionColumns(int fromColumn, int toColumn) {
    // Only the first chunk clears the grid. Sources reach into neighbouring columns, so clearing
    // in a later chunk would wipe what earlier ones have already spread there.
    if (fromColumn == 1)
        for (int x = 0; x < TileStatsGrid::side; ++x)
            for (int y = 0; y < TileStatsGrid::side; ++y) {
                TileStatsCell& c = tileStats[x][y];
                c.pollution = 0;
                c.pollutionCount = c.ecologyFromBuildingsCount = c.ecologyFromNonBuildingsCount = 0;
            }
    for (int x = std::max(1, fromColumn); x <= std::min(200, toColumn); ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            // This is the figure before any pollution factor. It is also what gets spread, so the
            // factors that step 7 derives from the cells never feed back into them.
            const double rt = pollutionBase(t, t.pollution);
            // Tiles without a building keep no details block for a figure of 0.
            if (rt != 0 || t.detailsIfAny()) t.details().rt_pollution = rt;
            if (!t.building.empty() && rt != 0) spreadPollution(x, y, rt, t.size, true);
            // Terrain and tracks spread on their own account, whether or not a building stands on
            // the tile; a tile with several of these flags spreads once for each.
            if (t.isWater) spreadPollution(x, y, -20, 3, false);
            if (t.isRailway) spreadPollution(x, y, -20, 1, false);
            if (t.isSubway) spreadPollution(x, y, -25, 1, false);
        }
}

double footprintPollutionFactor(int x, int y, int size) {
    double sum = 0;
    for (int ix = std::max(0, x - size + 1); ix <= x; ++ix)
        for (int iy = std::max(0, y - size + 1); iy <= y; ++iy) sum += tileStats[ix][iy].pollution;
    // The sign turns over, so a green footprint gives a positive factor: size 2 with a cell sum of
    // -200 gives 200 / 400 = 0.5. The size must be at least 1.
    const double factor = -sum / (size * size * 100.0);
    return std::clamp(factor, -1.0, 1.0);
}

// Needs step 6 finished for the whole map, since a footprint also collects pollution from sources
// in later columns.
void pollutionFactorColumns(int fromColumn, int toColumn) {
    BuildingGrid& map = buildings;
    for (int x = std::max(1, fromColumn); x <= std::min(200, toColumn); ++x) {
        MapTile* const column = map[x];
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = column[y];
            TileDetails* d = t.detailsIfAny();
            // Clears the factor of tiles skipped below, which would otherwise keep the last run's
            // value.
            if (d) d->pollutionFactor = 0;
            if (!isCountedBuilding(t)) continue;
            TileDetails& dt = t.details();
            dt.pollutionFactor = footprintPollutionFactor(x, y, t.size);
            // A factor of 0.25 turns 10 into 7.5, then 7 after rounding down; -0.5 raises 10 to
            // 15. Negative figures are not scaled. Step 6 must refresh the figure first, or the
            // factor would be applied twice.
            if (dt.rt_pollution >= 0) dt.rt_pollution = dt.rt_pollution * (1 - dt.pollutionFactor);
            dt.rt_pollution = std::floor(dt.rt_pollution);
        }
    }
}

}  // namespace gridmere::stats
