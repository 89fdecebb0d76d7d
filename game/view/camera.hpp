#pragma once
// The city camera and its input: the world group `masterDisplayGroup` is the camera (x, y its
// offset on the screen, xScale the zoom, yScale the zoom times 0.9). One finger pans, two pinch
// (the desktop's wheel sends a short pinch), a quick release glides, the zoom keys and a double
// click zoom about a point, and a release with the screen centre beyond the map brings the camera
// back over the edge tile. The late update runs the keyboard zoom and the culling pass; the key
// listener is the back key (Escape), the screenshot key and the zoom keys; the system listener
// handles resume and suspend.
//
// The city scene registers the four listeners through its input port (`CityInput`), which the
// city scene's `CameraInput` (scenes/level/cityinput.hpp) implements; it is the port's default.
#include <map>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

// "" when a release may act as a tap on a tile, "move" while the map pans or pinches (until 300 ms
// after the release), "no" for one timer tick after an overlay closes.
// The map's touch state, owned by the game (app/game.hpp).
struct TouchState {
    std::string touchMode;
    bool touchHasSelection = false;
    std::optional<int> keyZoomDirection;
};
extern std::string& touchMode;
// Set by the tile listeners while a building is dragged: the map takes no touch then.
extern bool& touchHasSelection;
// -1 while the zoom-in key is held, 1 while the zoom-out key is held.
extern std::optional<int>& keyZoomDirection;
// The zoom limits and the zoom at start are the scene's module state (levelstate.hpp).

// The gesture under way on the map.
struct MapGesture {
    std::optional<bool> isFocus;  // true while a gesture runs; empty after resetTouch
    double x0 = 0, y0 = 0;        // pan: finger minus camera; pinch: midpoint minus camera
    std::map<int, engine::TouchEvent> previousTouches;  // latest stored event per finger
    int numPreviousTouches = 0;
    engine::TouchEvent firstTouch;   // latest stored event of the finger that began it
    std::optional<double> distance;  // the fingers' distance when the pinch began
    std::optional<double> xScaleOriginal;
    bool needsResize = false;
    std::optional<double> tapTime;  // the first click of a double click
    std::uint64_t tapTimer = 0;
};
extern MapGesture& mapGesture;

// The zoom of the camera (1 while there is none) and setting it (yScale follows).
double cameraZoom();
void setCameraZoom(double zoom);

// The map's touch listener (y values are taken at 1/0.9); always consumes the touch.
bool onMapTouch(engine::TouchEvent& event);
// After each drawn frame while a city is loaded: the keyboard zoom, then the culling pass.
void onLateUpdate(const engine::FrameEvent& event);
// Ends the map's gesture (moves are ignored until the next touch begins).
void resetTouch();
// A touch on the map or a resume: the idle count (tickState.idleSeconds, counted by the game
// tick) starts again and the device stays awake.
void keepDeviceAwake();

}  // namespace gridmere
