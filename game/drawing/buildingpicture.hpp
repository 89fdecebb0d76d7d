#pragma once
// The records the tile drawing leaves on its display objects: on a building's group, the code it
// shows, its size and (while the subway view lowers it) its surface y; on the picture and on the
// invisible hit rectangle beside it, their tile and which of the two each is; on a land diamond,
// that a building over it hides it; on a water sprite, its shore mask; on a street's props picture,
// the key of its picture in the props buffer; on a balloon of a launch site, where it starts.
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/tween.hpp"

namespace gridmere {

struct BuildingGroupRecord : engine::Component {
    std::string building;        // the code drawn (the tree "t1" where the code has no picture)
    int size = 1;                // tiles along a side
    std::optional<double> oldY;  // the group's surface y while the subway view has lowered it
};

struct BuildingPictureRecord : engine::Component {
    std::string building;
    int gridX = 0, gridY = 0;
    bool isBuilding = false;        // the building's picture itself
    bool isRect = false;            // the hit rectangle that stands for the picture
    engine::TweenId greyTween = 0;  // the picture's running grey-out or back, 0 when none
};

inline const BuildingPictureRecord* buildingPictureIfAny(const engine::DisplayObject& o) {
    return o.findComponent<BuildingPictureRecord>();
}
// A building's own picture (not a hit rectangle, a piece of road or anything else).
inline bool isBuildingPicture(const engine::DisplayObject& o) {
    const BuildingPictureRecord* r = buildingPictureIfAny(o);
    return r && r->isBuilding;
}
// A building group's hit rectangle.
inline bool isHitRect(const engine::DisplayObject& o) {
    const BuildingPictureRecord* r = buildingPictureIfAny(o);
    return r && r->isRect;
}

struct FlightStart : engine::Component {
    double x = 0, y = 0;  // the group's position when the flight starts, and again after it
};

struct WaterMaskRecord : engine::Component {
    int mask = 0;  // the shore mask of the water tile (0 for open water)
};

struct PropsKeyRecord : engine::Component {
    std::string key;
};

struct LandPictureRecord : engine::Component {
    bool isHidden = false;  // hidden under a building: the land's visibility leaves it hidden
};
inline void setLandHidden(engine::DisplayObject& land, bool hidden) {
    land.component<LandPictureRecord>().isHidden = hidden;
}
inline bool isLandHidden(const engine::DisplayObject& land) {
    const LandPictureRecord* r = land.findComponent<LandPictureRecord>();
    return r && r->isHidden;
}

}  // namespace gridmere
