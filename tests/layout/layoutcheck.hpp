#pragma once
// What the layout check looks for on one screen of the running game: what it sees of the stage
// (visible texts, buttons, icons and pictures with their bounds in content units, as the real
// fonts measure them), and the faults of what it sees: a thing partly outside the window, two texts
// of the front screen over each other, something above the front screen over one of its texts, a
// picture from the missing-image placeholder or an empty texture, a text in another face than the
// game's.
#include <array>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace layoutcheck {

// Tolerances, in content units (the window is 960 x 540 of them at 1280 x 720 and more or less
// than that elsewhere). A text, button or icon may stick out of the window by `kEdge` (a glow,
// an icon as wide or as tall as 90 % of the window, a backdrop, and any picture may go past it); two boxes
// "overlap" when they share more than `kOverlap` in both directions (a text's box is its line box, taller
// than its glyphs: texts set line under line touch without their letters touching); an object is visible from
// `kAlpha` of opacity up.
inline constexpr double kEdge = 1.5;
inline constexpr double kOverlap = 2.5;
inline constexpr double kAlpha = 0.05;

enum class What { Text, Button, Icon, Picture, Shape };

// One visible thing on the screen.
struct Seen {
    What what = What::Shape;
    std::string label;  // how the fault names it: the text's words, the button's id, the frame name
    engine::Bounds bounds;
    const engine::DisplayObject* object = nullptr;
    std::string font;                        // texts
    std::array<engine::Point, 4> corners{};  // texts: the letters' rectangle as drawn, turned or not
    bool turned = false;                     // texts: drawn at an angle
    bool placeholder = false;                // pictures: the missing-image frame or an empty texture
    bool opaque = false;                     // covers what lies under it (shapes and pictures drawn solid)
    bool glow = false;                       // pictures drawn adding light
    double alpha = 1;                        // shapes: the opacity they are drawn with
};

// Every visible thing under `root`, in drawing order, clipped by the containers above it (what a
// scrolling list has scrolled away is not seen). What lies outside the window is kept: a button
// wholly off the window is as lost as one half off it.
std::vector<Seen> look(const engine::DisplayObject& root, const engine::Bounds& window);

struct Fault {
    std::string kind;    // "outside", "overlap", "covered", "placeholder", "face"
    std::string object;  // the thing at fault ("text 'BUILD'", "button 'close'" ...)
    std::string detail;  // bounds and the other thing involved
};

// The faults of a screen. `front`: what the front-most screen shows; `above`: what is drawn over
// it (banners, the HUD); `face`: the font file every text should resolve to.
std::vector<Fault> faultsOf(const std::vector<Seen>& front, const std::vector<Seen>& above,
                            const engine::Bounds& window, const std::string& face);

// How much of what lies behind a screen it hides: its screen-wide shapes (locks, backdrops)
// laid over each other, 0 (all shows through) to 1.
double coverOf(const std::vector<Seen>& front, const engine::Bounds& window);

// The texts of the city's HUD and banner that show through a screen drawn over them with `cover`
// (from `kShowThrough` less) and meet one of the screen's texts: a fault "through" each.
inline constexpr double kShowThrough = 0.95;
std::vector<Fault> showingThrough(const std::vector<Seen>& front, const std::vector<Seen>& behind,
                                  double cover);

std::string describe(const Seen& s);

}  // namespace layoutcheck
