/*
 * Passes the map group's position and scales to the caller and writes placements back to the land
 * shading and the minimap box. Nothing is kept between calls: the shared view objects are looked
 * up afresh, and a missing one gives nullopt, false or no change.
 */
#include "scenes/level/mapoverlays.hpp"

#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

std::optional<LandShadingPlacement> MapOverlaysModule::camera() const {
    if (!masterDisplayGroup) return std::nullopt;
    return LandShadingPlacement{masterDisplayGroup->x(), masterDisplayGroup->y(),
                                masterDisplayGroup->xScale(), masterDisplayGroup->yScale()};
}

void MapOverlaysModule::placeLandShading(const LandShadingPlacement& p) {
    if (!landNormalMap) return;
    landNormalMap->setPosition(p.x, p.y);
    landNormalMap->setScale(p.xScale, p.yScale);
}

bool MapOverlaysModule::hasMiniMapViewport() const {
    return levelState.miniMapViewport != nullptr;
}

void MapOverlaysModule::moveMiniMapViewport(const MiniMapBox& box) {
    const engine::DisplayPtr& v = levelState.miniMapViewport;
    if (!v) return;
    v->setPosition(box.x, box.y);
    v->setSize(box.width, box.height);
}

}  // namespace gridmere
