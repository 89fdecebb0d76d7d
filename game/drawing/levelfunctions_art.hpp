#pragma once
// The art of a building beyond its still picture: the looping sprite animations of its moving
// parts, the particle effects its catalogue record names, and a complete stand-alone picture for
// the screens (ground, picture, animations, emitters and the vehicles or flag some buildings carry).
// In a building's group (0, 0) is the bottom centre of its picture.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "ports/ports.hpp"

namespace gridmere {

struct BuildingAnimation {
    std::shared_ptr<engine::Sprite> first, second;  // both null for a code without animation
};
// The moving parts of an animated building, made inside group (the second above the first), each
// with one sequence "animation" looping without end, not started. dayOrNight: the sheet folder
// ("day" or "night"; the run's look when absent).
BuildingAnimation getBuildingAnimation(std::string_view code, engine::Group* group,
                                       std::optional<std::string> dayOrNight = std::nullopt);

struct BuildingEmitters {
    EmitterPtr first, second;  // both null when the record names no effect
};
// The particle effects of a building, made inside group (the first above the second), emitting
// into the group's coordinates, with startSize and endSize set to the sizes they were made with.
// size: the building's size in tiles; mirror 1 turns the smoke and vapour round.
BuildingEmitters getBuildingEmitter(std::string_view code, engine::Group* group, int size = 1, int mirror = 0,
                                    bool unused = false,
                                    std::optional<std::string> dayOrNight = std::nullopt);

// The name of the texture-buffer entry a building's stand-alone picture shows.
std::string buildingPictureName(std::string_view code);
// A stand-alone picture of a building, inserted into parent when one is given. A code the
// catalogue does not hold gives an empty group. dayLook keeps the day picture at night.
engine::GroupPtr getBuildingImage(std::string_view code, engine::Group* parent = nullptr,
                                  bool noEmitters = false, bool withMask = false, bool dayLook = false);

// The frame a static plane shows and where ("plane13" at x -2 for code number 125).
struct StaticPlaneFrame {
    std::string frame;
    double x = 0;
};
std::optional<StaticPlaneFrame> staticPlaneFrame(std::string_view code);

// The sheets of named frames the building art draws from, loaded on first use (and again after
// their picture was released): the vehicles of the run's look, the aircraft, the trees.
engine::ImageSheetPtr vehicleSheet();
// The vehicles of one look ("day" or "night") whatever the run's look.
engine::ImageSheetPtr vehicleSheet(std::string_view look);
engine::ImageSheetPtr planesSheet();
engine::ImageSheetPtr treesSheet();
// A named frame of a sheet at its own size; null when the sheet or the frame is missing.
std::shared_ptr<engine::Image> namedFrame(const engine::ImageSheetPtr& sheet, std::string_view frame);

// The frame lists of the animations, 1-based sheet frames in play order.
std::vector<int> holdAndSwingFrames();
std::vector<int> flashFrames();
std::vector<int> rampFrames(bool reversed = false);

}  // namespace gridmere
