#pragma once
// The drawing helpers of the global map functions: the grey shading of land by height, the ground
// patch under a building picture, the star-rating picture and the console stopwatch.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display.hpp"

namespace gridmere {

// Fills the object with the grey of land at `height` (absent: 0): lighter the higher, half a step
// more when sloped, darker on a locked block of the player's own map, lighter for textures 3, 12
// and 13, darker at night. A texture name that is not "texture<n>" leaves the colour as it was.
// Returns the object.
engine::DisplayObject& shadeTile(engine::DisplayObject& object, std::optional<double> height, bool isFlat,
                                 bool locked, std::string_view textureName);
// The grey shadeTile gives, without an object (nullopt for a name that is not "texture<n>").
std::optional<double> tileShade(std::optional<double> height, bool isFlat, bool locked,
                                std::string_view textureName);

// An n x n patch of ground tiles centred on the group's origin, with the tints a caller gives its
// quads for the day and the night look.
class GroundPatch : public engine::Group {
  public:
    engine::Color dayRGB{1, 1, 1, 1}, nightRGB{0.5f, 0.5f, 0.5f, 1};
};
// tileName: a land texture frame ("texture<n>") or "water" (animated). Inserted into parent when
// one is given.
std::shared_ptr<GroundPatch> drawGroundPolygon(engine::Group* parent, std::string_view tileName,
                                               int size = 1);

// An image that keeps the canvas it shows alive (the canvas is rendered before the next frame).
class CanvasImage : public engine::Image {
  public:
    explicit CanvasImage(engine::CanvasPtr canvas);
    const engine::CanvasPtr& canvas() const { return canvas_; }

  private:
    engine::CanvasPtr canvas_;
};
// The star strip of a rating 0 .. 5 (text or number; anything else counts as 0) at width x
// height: the full strip shows over the empty one up to the rating.
std::shared_ptr<CanvasImage> get5StarRatingImage(double rating, double width = 120, double height = 24);
std::shared_ptr<CanvasImage> get5StarRatingImage(std::string_view rating, double width = 120,
                                                 double height = 24);
// Where the mask of the full strip sits (x from the strip's centre) for a rating; 5 and above: none.
std::optional<double> starMaskOffset(double rating);

// The stopwatch: startTimer remembers the time; stopTimer prints "<label> = <ms> ms" (two decimals).
void startTimer();
std::string stopTimer(std::string_view label = "Time");

}  // namespace gridmere
