#pragma once
// The figures behind the heat map: one record per map tile, built from the tiles and the derived
// grid when the heat map opens (buildings spread their figures through the spread masks, a
// building's footprint is evened out, the maxima are taken and capped), and the intensity and
// colour of each record for the layer shown. Nothing here draws.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/building.hpp"

namespace gridmere {

struct HeatCell {
    double pollution = 0;                                    // -7500 .. 400; negative is ecology
    double police = 0, fire = 0, health = 0, education = 0;  // 0 .. 0.75
    double money = 0;
    double upgrade = 0;
    double landValue = 0, happiness = 0, income = 0, residential = 0, jobs = 0;
    // The shown layer on this tile: intensity and colour (none where the layer gives nothing).
    double value = 0;
    std::optional<HeatColour> colour;
};

// The figures the layers divide by, capped.
struct HeatMaxima {
    double happiness = 0, happinessMin = 0, residential = 0, jobs = 0, landValue = 0, pollution = 0,
           absPollution = 0, upgrade = 0, income = 0;
};

// The figures a building spreads around itself.
enum class HeatFigure { LandValue, Happiness, Residents, Employment, Money };

class HeatGrid {
  public:
    static constexpr int side = 200;
    HeatGrid() : cells_(static_cast<std::size_t>(side) * side) {}
    // Tiles 1 .. 200 in both coordinates.
    HeatCell& at(int x, int y) { return cells_[static_cast<std::size_t>(x - 1) * side + (y - 1)]; }
    const HeatCell& at(int x, int y) const {
        return cells_[static_cast<std::size_t>(x - 1) * side + (y - 1)];
    }
    std::vector<HeatCell>& cells() { return cells_; }
    const std::vector<HeatCell>& cells() const { return cells_; }
    HeatMaxima maxima;

  private:
    std::vector<HeatCell> cells_;
};

// The twelve layers in the order of their tabs: id and translation key of the tab.
struct HeatLayer {
    const char* id;
    const char* tabKey;
};
inline constexpr std::array<HeatLayer, 12> heatLayers = {{{"ECOLOGY", "ecology"},
                                                          {"HAPPINESS", "happiness"},
                                                          {"POLICE", "police"},
                                                          {"FIRE", "fire"},
                                                          {"HEALTH", "health"},
                                                          {"EDUCATION", "education"},
                                                          {"POLLUTION", "pollution"},
                                                          {"LAND VALUE", "value"},
                                                          {"MONEY", "income"},
                                                          {"RESIDENTS", "residents"},
                                                          {"EMPLOYMENT", "employment"},
                                                          {"UPGRADES", "upgrades"}}};

// Adds amount x the mask's weight into one figure of every record the mask of a building of `size`
// (1 .. 6) anchored at (x, y) covers; mask cells off the map are skipped, other sizes spread nothing.
void spreadHeat(HeatGrid& grid, int x, int y, double amount, int size, HeatFigure figure);
// Evens out the records of the footprint of a building of `size` anchored at (x, y): the mean of
// the footprint for the spread and coverage figures, the anchor's own value for the building's own.
void averageFootprint(HeatGrid& grid, int x, int y, int size);
// Takes the maxima over every record and caps them.
void takeHeatMaxima(HeatGrid& grid);
// The whole build from the map in `buildings` and `tileStats`: records, spread, footprints, maxima.
HeatGrid buildHeatGrid();
// Sets value and colour of every record for the layer (cleared first); an unknown id leaves every
// record uncoloured. Values are not clamped here.
void computeHeatLayer(HeatGrid& grid, std::string_view layerId);

}  // namespace gridmere
