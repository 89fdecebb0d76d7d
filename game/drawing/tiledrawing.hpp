#pragma once
// The tile drawing module: everything of a map tile that lies on the ground (the land quad bent
// to the corner heights, the walls along the two far map edges, the animated water with its
// slope mask, paths, roads with their bridge arches, traffic lights and street props, railways,
// the subway piece, tunnel mouths and overpass decks with their lamps), drawn into the hidden pool
// layers of the city scene, from which the culling pass moves on-screen pictures to the visible
// twins; and the buildings standing on the tiles (buildingdrawing.hpp). Showing and hiding a
// tile, the eye tool, the heat map's tint, fire and the bursts are in tilevisibility.hpp.
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "ports/ports.hpp"

namespace gridmere {

class TileDrawingModule final : public TileDrawing {
  public:
    // Ground: redraws every ground picture of a map tile from its fields; nothing off the map.
    engine::DisplayPtr drawBackground(MapTile& tile) override;
    void removeBackground(MapTile& tile) override;
    void drawSubway(MapTile& tile) override;

    // Buildings (drawing/buildingdrawing.cpp): the picture group with its hit rectangle and extras,
    // the warning bubble and grey-out, the art's emitters and animations, the land purchase's redraw.
    void removeGraphic(MapTile& tile, std::optional<double> delayMs) override;
    engine::DisplayPtr drawGraphic(MapTile& tile, bool keepVisible) override;
    void unlock(MapTile& tile, bool shadeOnly) override;
    void updateGraphic(MapTile& tile, bool keepVisible) override;
    void addBubble(MapTile& tile, const std::string& imageName, bool alreadyShown) override;
    // Visibility, eye tool, heat map, fire and bursts (drawing/tilevisibility.cpp).
    void showHide(MapTile& tile, bool visible, bool noEmitter) override;
    void showEyeTool(MapTile& tile, bool on, const std::string& filter, bool clearFirst) override;
    void setColour(MapTile& tile) override;
    void startFire(MapTile& tile) override;
    void animate(MapTile& tile, const std::string& kind) override;
};

// Where the ground pictures go while the city scene has no layers (tests without a scene): one
// group for every layer, or none: then a redraw changes the tile's state only and makes no
// pictures.
void setGroundDrawingFallback(engine::Group* group);

// ------------------------------------------------------------------ internals of the module
namespace grounddraw {
// The layer, or the fallback group while the scene has none.
engine::Group* layer(const engine::GroupPtr& pool);
void insertInto(engine::Group* parent, const engine::DisplayPtr& object);
// A frame (1-based) of a sheet at w x h, anchored at its bottom centre; null without the sheet.
std::shared_ptr<engine::Image> sheetImage(const engine::ImageSheetPtr& sheet, int frame, double w, double h);
// The water mask number 0 .. 14 of the tile's slope class (0: no mask).
int waterMaskOf(const MapTile& tile);
// Whether the tile's land quad shows under what covers it: always without a building, under a
// building that needs its base, in a ui mode, and on a bank (whose sand slopes under the reeds).
bool landShowsUnderBuilding(const MapTile& tile);
// What a redraw changes on the tile itself (water on raised land cleared, a bridge arch's bounds),
// drawn or not.
void applyGroundState(MapTile& tile);
// Land, edge walls and water; the networks.
engine::DisplayPtr drawLandAndWater(MapTile& tile);
void drawNetworks(MapTile& tile);
}  // namespace grounddraw

}  // namespace gridmere
