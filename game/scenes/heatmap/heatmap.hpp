#pragma once
// The heat map: a view of the city scene that tints every tile by one of twelve city figures, with
// a strip of layer tabs along the bottom, a close button, a button that makes the buildings
// transparent, and a minimap in the top-left corner showing the layer and the part of the city on
// screen (a tap on it centres the map there). While it is open `uiMode` is "heatmap" and
// `gameStats.gridView` is set; the tiles that scroll into view are tinted by the culling pass.
#include <string>
#include <utility>

#include "engine/texture.hpp"
#include "ports/sceneports.hpp"

namespace gridmere {

class HeatGrid;

// The port's owner, its own default.
class HeatMapModule final : public CityScreens {
  public:
    void showHeatmaps() override;
};

// Builds and shows the heat map on the ECOLOGY layer (the HUD's button has set gridView).
void showHeatmaps();
// Shows one layer: every tile's gridView_Value and gridView_Colour, the tiles on screen tinted at
// once, the minimap's layer picture redrawn.
void showHeatLayer(const std::string& layerId);
// Closes the heat map: the HUD (or the visit bar), the clouds and the weather back, every tile's
// tint removed, the animations on again.
void closeHeatmaps();
// Whether the heat map's panel is up.
bool heatMapShown();
// The layer shown ("" while closed).
const std::string& shownHeatLayer();
// The minimap's layer picture (400 x 200 RGBA pixels; nullptr while closed).
const engine::Texture* miniMapLayerPicture();

// The minimap's 400 x 200 pixel picture: pixel column and row of tile (x, y) (a tile covers that
// pixel and the one to its right; a half row is drawn on the row above).
std::pair<int, int> miniMapPixel(int x, int y);
// The tile under a tap at screen point (sx, sy), each coordinate clamped to 1 .. 200, for a minimap
// whose picture's top-left corner lies 10 units in from the screen's top-left corner at scale 0.8.
std::pair<int, int> miniMapTileAt(double sx, double sy);

}  // namespace gridmere
