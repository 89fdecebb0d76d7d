/*
 * Turns the city map into per-tile figures and then into the intensity and colour of one chosen
 * layer. buildHeatGrid runs once per opening: it records each tile, lets water and buildings
 * spread their figures outwards, evens out the larger footprints and finally takes the maxima.
 * computeHeatLayer can then run any number of times on that grid, as it rewrites only value and
 * colour. The stages depend on their order, because each one reads what the previous one left in
 * the same HeatGrid.
 */
#include "scenes/heatmap/heatgrid.hpp"

#include <algorithm>
#include <cmath>

#include "model/catalogue_codes.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"

namespace gridmere {

namespace {

// Coordinates are 1-based, and HeatGrid::at subtracts 1 without checking, so each position that
// may fall off the map has to pass here first.
bool inGrid(int x, int y) {
    return x >= 1 && x <= HeatGrid::side && y >= 1 && y <= HeatGrid::side;
}

// Maps a spread figure to the field that collects it. Money goes into income, not into the field
// called money, which keeps the tile's own amount unchanged while spreads are running.
double& figureOf(HeatCell& c, HeatFigure f) {
    switch (f) {
        case HeatFigure::LandValue:
            return c.landValue;
        case HeatFigure::Happiness:
            return c.happiness;
        case HeatFigure::Residents:
            return c.residential;
        case HeatFigure::Employment:
            return c.jobs;
        case HeatFigure::Money:
            break;
    }
    return c.income;
}

// a / b, or 0 where b is 0: a layer never colours a tile by 0 / 0.
double ratio(double a, double b) {
    return b == 0 ? 0 : a / b;
}

constexpr HeatColour green{0, 0.75, 0}, red{0.75, 0, 0};

// The record of one tile as the heat map opens, before any spreading.
HeatCell recordOf(const MapTile& t, const TileStatsCell* s) {
    HeatCell c;
    if (s) {
        // Pollution keeps its sign, since the ECOLOGY layer reads the negative side and POLLUTION
        // the positive one. The four coverage figures are capped at 0.75 because their layers use
        // them directly as intensity, with no maximum to divide by.
        c.pollution = std::clamp(s->pollution, -7500.0, 400.0);
        c.police = std::clamp(s->police, 0.0, 0.75);
        c.fire = std::clamp(s->fire, 0.0, 0.75);
        c.health = std::clamp(s->health, 0.0, 0.75);
        c.education = std::clamp(s->education, 0.0, 0.75);
    }
    const TileDetails* d = t.detailsIfAny();
    // Only tiles with jobs earn. A gold yield counts as a flat 100000 whatever its size; otherwise
    // the ordinary yield is taken.
    if (d && d->rt_jobs > 0) c.money = t.yieldGold > 0 ? 100000 : t.yield;
    c.upgrade = t.upgrade * 0.75;
    return c;
}

}  // namespace

void spreadHeat(HeatGrid& grid, int x, int y, double amount, int size, HeatFigure figure) {
    const Grid* mask = radiationFor(size);
    if (!mask) return;
    // Mask index size + 3 lands on the anchor in both directions: for size 1 at x = 10 the first
    // row falls on x = 6 and row 4 on x = 10.
    const int x0 = x - (size + 3), y0 = y - (size + 3);
    for (std::size_t r = 0; r < mask->size(); ++r)
        for (std::size_t c = 0; c < (*mask)[r].size(); ++c) {
            const int mx = x0 + static_cast<int>(r), my = y0 + static_cast<int>(c);
            if (!inGrid(mx, my)) continue;
            // Adding rather than assigning lets the spreads of neighbouring buildings overlap, and
            // makes the result independent of the order in which tiles are visited.
            figureOf(grid.at(mx, my), figure) += (*mask)[r][c] * amount;
        }
}

void averageFootprint(HeatGrid& grid, int x, int y, int size) {
    if (size < 1 || !inGrid(x, y)) return;
    const HeatCell anchor = grid.at(x, y);
    HeatCell sum;
    int count = 0;
    // The anchor is the corner with the highest x and y, so size 3 at (10, 10) covers 8 to 10 both
    // ways. Summing finishes before the second loop writes, otherwise records already evened out
    // would feed into the mean.
    for (int fx = x - size + 1; fx <= x; ++fx)
        for (int fy = y - size + 1; fy <= y; ++fy) {
            if (!inGrid(fx, fy)) continue;
            const HeatCell& c = grid.at(fx, fy);
            sum.pollution += c.pollution;
            sum.police += c.police;
            sum.fire += c.fire;
            sum.health += c.health;
            sum.education += c.education;
            sum.landValue += c.landValue;
            sum.happiness += c.happiness;
            ++count;
        }
    if (count == 0) return;
    const double n = size * size;  // the mean of the n x n records of the footprint
    for (int fx = x - size + 1; fx <= x; ++fx)
        for (int fy = y - size + 1; fy <= y; ++fy) {
            if (!inGrid(fx, fy)) continue;
            HeatCell& c = grid.at(fx, fy);
            c.pollution = sum.pollution / n;
            c.police = sum.police / n;
            c.fire = sum.fire / n;
            c.health = sum.health / n;
            c.education = sum.education / n;
            c.landValue = sum.landValue / n;
            c.happiness = sum.happiness / n;
            // From here on nothing is averaged: the whole footprint repeats the anchor's record.
            // For income, residential and jobs that is the value after spreading, including what
            // neighbours added.
            c.money = anchor.money;
            c.upgrade = anchor.upgrade;
            c.income = anchor.income;
            c.residential = anchor.residential;
            c.jobs = anchor.jobs;
        }
}

void takeHeatMaxima(HeatGrid& grid) {
    // All fields start at 0, so the maxima cannot go below 0 and happinessMin cannot rise above
    // it, even on an empty map.
    HeatMaxima m;
    for (const HeatCell& c : grid.cells()) {
        m.happiness = std::max(m.happiness, c.happiness);
        m.happinessMin = std::min(m.happinessMin, c.happiness);
        m.residential = std::max(m.residential, c.residential);
        m.jobs = std::max(m.jobs, c.jobs);
        m.landValue = std::max(m.landValue, c.landValue);
        m.pollution = std::max(m.pollution, c.pollution);
        m.absPollution = std::max(m.absPollution, std::abs(c.pollution));
        m.upgrade = std::max(m.upgrade, c.upgrade);
        m.income = std::max(m.income, c.income);
    }
    // A cap limits how far one extreme tile can dim the others. Values above it give ratios over
    // 1: happiness 30000 against 20000 gives 1.5, which is cut to 1 when the layer is applied to
    // the tiles.
    m.landValue = std::min(m.landValue, 1000000000.0);
    m.happiness = std::min(m.happiness, 20000.0);
    m.residential = std::min(m.residential, 10000.0);
    m.jobs = std::min(m.jobs, 10000.0);
    m.income = std::min(m.income, 500000.0);
    // Weak extremes are dropped to 0, which computeHeatLayer takes as a sign to draw no red at
    // all. With a peak pollution of 60, for instance, the POLLUTION layer stays blank instead of
    // showing 60 at full strength.
    if (m.pollution < 100) m.pollution = 0;
    if (m.happinessMin > -100) m.happinessMin = 0;
    grid.maxima = m;
}

HeatGrid buildHeatGrid() {
    HeatGrid grid;
    if (buildings.empty()) return grid;
    // Every record has to be in place before the first spread, because this assignment replaces
    // the whole cell and would wipe out figures already spread into it.
    for (int x = 1; x <= HeatGrid::side; ++x)
        for (int y = 1; y <= HeatGrid::side; ++y)
            grid.at(x, y) = recordOf(buildings[x][y], getTileStats(x, y));

    for (int x = 1; x <= HeatGrid::side; ++x)
        for (int y = 1; y <= HeatGrid::side; ++y) {
            const MapTile& t = buildings[x][y];
            // Among tiles without a building only water has an effect, raising land value and
            // happiness around it as if it were a building of size 1.
            if (t.building.empty()) {
                if (t.isWater) {
                    spreadHeat(grid, x, y, 20000, 1, HeatFigure::LandValue);
                    spreadHeat(grid, x, y, 40, 1, HeatFigure::Happiness);
                }
                continue;
            }
            const TileDetails* d = t.detailsIfAny();
            const double money = grid.at(x, y).money;
            const std::pair<double, HeatFigure> spreads[] = {
                {d ? d->rt_happiness : 0, HeatFigure::Happiness},
                {d ? d->rt_price : 0, HeatFigure::LandValue},
                {d ? d->rt_residential : 0, HeatFigure::Residents},
                {d ? d->rt_jobs : 0, HeatFigure::Employment},
                {money, HeatFigure::Money}};
            for (const auto& [amount, figure] : spreads)
                if (amount != 0) spreadHeat(grid, x, y, amount, t.size, figure);
        }

    // Evening out waits until all spreads are done; a later spread would make the tiles of one
    // footprint differ again. Maxima come last, so they describe the evened figures.
    for (int x = 1; x <= HeatGrid::side; ++x)
        for (int y = 1; y <= HeatGrid::side; ++y) {
            const MapTile& t = buildings[x][y];
            if (t.building.empty() || t.building == codes::padlock || t.size <= 1) continue;
            averageFootprint(grid, x, y, t.size);
        }
    takeHeatMaxima(grid);
    return grid;
}

void computeHeatLayer(HeatGrid& grid, std::string_view id) {
    const HeatMaxima& m = grid.maxima;
    for (HeatCell& c : grid.cells()) {
        c.value = 0;
        c.colour.reset();
        // Value and colour are set together, and the presence of a colour is what marks a tile as
        // tinted by the layer.
        auto set = [&c](double value, HeatColour colour) {
            c.value = value;
            c.colour = colour;
        };
        if (id == "POLICE") {
            if (c.police != 0) set(c.police, {0, 0, 0.75});
        } else if (id == "FIRE") {
            if (c.fire != 0) set(c.fire, red);
        } else if (id == "HEALTH") {
            if (c.health != 0) set(c.health, {0, 0.55, 0});
        } else if (id == "EDUCATION") {
            if (c.education != 0) set(c.education, {0.75, 0.75, 0});
        } else if (id == "UPGRADES") {
            if (c.upgrade != 0) set(ratio(c.upgrade, m.upgrade), green);
        } else if (id == "LAND VALUE") {
            if (c.landValue != 0) set(ratio(c.landValue, m.landValue), green);
        } else if (id == "RESIDENTS") {
            if (c.residential != 0) set(ratio(c.residential, m.residential), green);
        } else if (id == "EMPLOYMENT") {
            if (c.jobs != 0) set(ratio(c.jobs, m.jobs), green);
        } else if (id == "HAPPINESS") {
            // Zero happiness still gets green, at intensity 0. Values from -1 up to just below 0
            // get no colour, and lower ones turn red in proportion to the unhappiest tile.
            if (c.happiness >= 0)
                set(ratio(c.happiness, m.happiness), green);
            else if (c.happiness < -1 && m.happinessMin != 0)
                set(std::abs(c.happiness) / std::abs(m.happinessMin), red);
        } else if (id == "POLLUTION") {
            if (c.pollution > 0 && m.pollution > 0) set(c.pollution / m.pollution, red);
        } else if (id == "ECOLOGY") {
            // absPollution is the largest magnitude of either sign, so heavy pollution also dims
            // this layer: -200 beside a peak of 400 gives 0.5.
            if (c.pollution < 0) set(ratio(std::abs(c.pollution), m.absPollution), green);
        } else if (id == "MONEY") {
            if (c.income > 0) set(ratio(c.income, m.income), green);
        }
    }
}

}  // namespace gridmere
