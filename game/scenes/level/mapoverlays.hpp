#pragma once
// What the game tick places over the map every frame: the screen-sized land shading kept under the
// screen at every zoom, and the heat map's minimap viewport (`levelState.miniMapViewport`, made by
// the heat map while it is open) following the part of the city on screen.
#include "ports/ports.hpp"

namespace gridmere {

// The port's owner, its own default.
class MapOverlaysModule final : public MapOverlays {
  public:
    std::optional<LandShadingPlacement> camera() const override;
    void placeLandShading(const LandShadingPlacement& placement) override;
    bool hasMiniMapViewport() const override;
    void moveMiniMapViewport(const MiniMapBox& box) override;
};

}  // namespace gridmere
