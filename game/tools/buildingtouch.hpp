#pragma once
// The touch listener of building pictures: with no tool a tap selects a building (its info
// pop-up), a press on the selected building starts moving it, and in a visited city a press puts
// out a fire for a reward; the delete and store tools mark buildings; while placing or moving the
// picture is dragged. Building touches come before the land beneath.
#include "engine/display.hpp"
#include "model/building.hpp"
#include "ports/ports.hpp"

namespace gridmere {

// The fire reward: every fifth fire of the day gives one gold, the others $10,000.
inline constexpr double fireRewardMoney = 10000;

// The picture of the tile's building (the first child of its building group); nullptr when the
// tile has none drawn.
engine::DisplayObject* pictureOf(MapTile& tile);

// A touch on the building whose anchor is (gx, gy); true when it was taken.
bool buildingOnTouch(int gx, int gy, engine::TouchEvent& event);

// The building tools' port owner, the port's default.
class BuildingTouch final : public BuildingTools {
  public:
    bool buildingOnTouch(int gx, int gy, engine::TouchEvent& e) override {
        return gridmere::buildingOnTouch(gx, gy, e);
    }
    // The land touch (tools/landtouch.hpp) and the tool frame (tools/toolstate.hpp).
    bool landOnTouch(int gx, int gy, engine::TouchEvent& e) override;
    void hideOverlays() override;
    void clearMoveCost() override;
};

}  // namespace gridmere
