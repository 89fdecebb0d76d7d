#pragma once
// The city scene's layer stack: the world group `masterDisplayGroup` (the camera) with its 35
// world layers, bottom to top, and the five screen layers above it. Seven world layers are hidden
// pools holding the pictures of tiles off screen; each has a visible twin (`display_` + its name)
// into which the culling pass moves the pictures of tiles on screen. Three layers survive the
// removal of a city with their content (`doNotRemove`).
//
// The layers are made by the city scene (`createLayerStack`) and are absent (null) until then;
// drawing code that runs without a scene (tests of the map model) finds them absent.
#include <array>
#include <string_view>

#include "engine/display.hpp"
#include "model/levelfunctions.hpp"

namespace gridmere {

// The camera: x, y is the screen position of map point (0, 0), xScale the zoom, yScale the zoom
// times 0.9.
// The layers, owned by the game (app/game.hpp); the names below refer to them.
struct DisplayLayers {
    engine::GroupPtr masterDisplayGroup;
    engine::GroupPtr subwayDisplayGroup;
    engine::GroupPtr subwayGridDisplayGroup;
    engine::GroupPtr landDisplayGroup;
    engine::GroupPtr display_landDisplayGroup;
    engine::GroupPtr waterDisplayGroup;
    engine::GroupPtr display_waterDisplayGroup;
    engine::GroupPtr landHighlightDisplayGroup;
    engine::GroupPtr eyeToolDisplayGroup;
    engine::GroupPtr eyeToolLevelDisplayGroup;
    engine::GroupPtr boatDisplayGroup;
    engine::GroupPtr pathDisplayGroup;
    engine::GroupPtr display_pathDisplayGroup;
    engine::GroupPtr roadDisplayGroup;
    engine::GroupPtr display_roadDisplayGroup;
    engine::GroupPtr trackDisplayGroup;
    engine::GroupPtr display_trackDisplayGroup;
    engine::GroupPtr peopleDisplayGroup;
    engine::GroupPtr carDisplayGroup;
    engine::GroupPtr trainDisplayGroup;
    engine::GroupPtr landNormalMap;
    engine::GroupPtr overpassDisplayGroup;
    engine::GroupPtr display_overpassDisplayGroup;
    engine::GroupPtr graphDisplayGroup;
    engine::GroupPtr advancedModeDisplayGroup;
    engine::GroupPtr runwayHighlightDisplayGroup;
    engine::GroupPtr buildingDisplayGroup;
    engine::GroupPtr display_buildingDisplayGroup;
    engine::GroupPtr subwayOverlayDisplayGroup;
    engine::GroupPtr droneDisplayGroup;
    engine::GroupPtr balloonDisplayGroup;
    engine::GroupPtr planeDisplayGroup;
    engine::GroupPtr cloudDisplayGroup;
    engine::GroupPtr overlayDisplayGroup;
    engine::GroupPtr overlayUIDisplayGroup;
    engine::GroupPtr messageDisplayGroup;
    engine::GroupPtr weatherDisplayGroup;
    engine::GroupPtr uiDisplayGroup;
    engine::GroupPtr tutorialDisplayGroup;
    engine::GroupPtr screenCaptureDisplayGroup;
    engine::GroupPtr popupDisplayGroup;
};
extern engine::GroupPtr& masterDisplayGroup;

// World layers, bottom to top.
extern engine::GroupPtr& subwayDisplayGroup;
extern engine::GroupPtr& subwayGridDisplayGroup;
extern engine::GroupPtr& landDisplayGroup;
extern engine::GroupPtr& display_landDisplayGroup;
extern engine::GroupPtr& waterDisplayGroup;
extern engine::GroupPtr& display_waterDisplayGroup;
extern engine::GroupPtr& landHighlightDisplayGroup;
extern engine::GroupPtr& eyeToolDisplayGroup;
extern engine::GroupPtr& eyeToolLevelDisplayGroup;
extern engine::GroupPtr& boatDisplayGroup;
extern engine::GroupPtr& pathDisplayGroup;
extern engine::GroupPtr& display_pathDisplayGroup;
extern engine::GroupPtr& roadDisplayGroup;
extern engine::GroupPtr& display_roadDisplayGroup;
extern engine::GroupPtr& trackDisplayGroup;
extern engine::GroupPtr& display_trackDisplayGroup;
extern engine::GroupPtr& peopleDisplayGroup;
extern engine::GroupPtr& carDisplayGroup;
extern engine::GroupPtr& trainDisplayGroup;
extern engine::GroupPtr& landNormalMap;
extern engine::GroupPtr& overpassDisplayGroup;
extern engine::GroupPtr& display_overpassDisplayGroup;
extern engine::GroupPtr& graphDisplayGroup;
extern engine::GroupPtr& advancedModeDisplayGroup;
extern engine::GroupPtr& runwayHighlightDisplayGroup;
extern engine::GroupPtr& buildingDisplayGroup;
extern engine::GroupPtr& display_buildingDisplayGroup;
extern engine::GroupPtr& subwayOverlayDisplayGroup;
extern engine::GroupPtr& droneDisplayGroup;
extern engine::GroupPtr& balloonDisplayGroup;
extern engine::GroupPtr& planeDisplayGroup;
extern engine::GroupPtr& cloudDisplayGroup;
extern engine::GroupPtr& overlayDisplayGroup;
extern engine::GroupPtr& overlayUIDisplayGroup;
extern engine::GroupPtr& messageDisplayGroup;

// Screen layers above the world group, bottom to top.
extern engine::GroupPtr& weatherDisplayGroup;
extern engine::GroupPtr& uiDisplayGroup;
extern engine::GroupPtr& tutorialDisplayGroup;
extern engine::GroupPtr& screenCaptureDisplayGroup;
extern engine::GroupPtr& popupDisplayGroup;

enum class LayerKind {
    plain,        // an ordinary layer
    pool,         // hidden; holds the pictures of tiles off screen
    twin,         // the visible twin of the pool before it
    doNotRemove,  // keeps its content when a city is removed
    transparent,  // alpha 0 when made (shown by a view or a tool)
};

struct WorldLayer {
    std::string_view name;
    engine::GroupPtr* group;
    LayerKind kind;
};

inline constexpr int worldLayerCount = 35;
// The world layers in their order, bottom to top.
const std::array<WorldLayer, worldLayerCount>& worldLayers();

// The seven pool layers and their visible twins, in stack order.
struct PoolPair {
    engine::GroupPtr* pool;
    engine::GroupPtr* twin;
};
const std::array<PoolPair, 7>& poolPairs();

// Makes the world group and its 35 layers in order (pools hidden and unordered, the transparent
// ones at alpha 0, the doNotRemove ones flagged so that removing a city keeps their content) and
// the five screen layers, and puts them into `view` bottom to top: the world group, then the
// screen layers.
void createLayerStack(engine::Group& view);

// Drops every layer (the scene has gone; tests).
void resetLayerStack();

// The tile under a screen point with the camera of `masterDisplayGroup` (at (0, 0), zoom 1 while
// there is none).
GridPos screenXYToGrid(double sx, double sy);

// Moves `object` (and `second` directly in front of it) into `display_buildingDisplayGroup` at
// the place of its key, by binary search over the ordered layer. Nothing while that layer is empty.
void insertIntoBuildingsGroup(const engine::DisplayPtr& object, const engine::DisplayPtr& second = nullptr);

// Moves `masterDisplayGroup` at once so that the tile comes to the middle of the screen; `extra`
// (screen units, used when above 15 in size) raises large buildings further into view.
void centreOn(double gx, double gy);
void centreOn(double gx, double gy, double extra);

// Whether the tools' highlight layer holds a diamond marking tile (x, y) (one that carries the
// tile's gridX and gridY; a highlight without them never counts).
bool isTileHighlighted(int x, int y);

}  // namespace gridmere
