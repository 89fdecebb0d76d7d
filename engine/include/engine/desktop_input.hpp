#pragma once
// Desktop input as touches and keys, the way the game reads a phone:
//   - the left mouse button is one finger (touch id 0), in content coordinates;
//   - a drag with Ctrl or Alt held is two fingers: id 0 under the cursor and id 1 mirrored about
//     the centre of the window, so spreading away from the centre pinches out;
//   - a wheel notch is one short two-finger pinch (ids 0 and 1, 150 units either side of the
//     cursor, spread or closed by a factor of 1.1 a notch), so the game's pinch code handles the
//     wheel with no code of its own; nothing happens while the button is held;
//   - a double click also sends the key "doubleclick" (down, then up) besides its two touches,
//     whose second is a tap with a tap count of 2;
//   - keys arrive as key events: "0".."9" (top row and keypad), "+" and "-" (also "=" with Shift
//     and the keypad), "escape" for Escape, "back" for the Android back key, "a".."z", "up",
//     "down", "left", "right", "enter", "space", "backspace", "tab", "delete" and SDL's names
//     in lower case for the rest.
#include <string>

#include "engine/input.hpp"
#include "engine/platform.hpp"

namespace engine {

struct PointerEvent {
    enum class Type { Down, Move, Up, Wheel };
    Type type = Type::Move;
    double x = 0, y = 0;     // window points
    int clicks = 1;          // Down: 2 for the second press of a double click
    bool twoFinger = false;  // Down: Ctrl or Alt held
    double wheel = 0;        // Wheel: notches, positive away from the user (zoom in)
};

class DesktopInput {
  public:
    // How window points become content coordinates (points to drawable pixels, then the viewport).
    void setMapping(double pixelsPerPoint, const Viewport& viewport) {
        pixelsPerPoint_ = pixelsPerPoint;
        viewport_ = viewport;
    }
    Point toContent(double wx, double wy) const;
    void pointer(const PointerEvent& e, Input& input);
    // The window lost the mouse mid-touch: the fingers down are cancelled.
    void cancel(Input& input);
    bool buttonDown() const { return down_; }

    double pinchRadius = 150;
    double wheelFactor = 1.1;

  private:
    Point mirror(const Point& p) const;
    double pixelsPerPoint_ = 1;
    Viewport viewport_;
    bool down_ = false, two_ = false;
    Point last_;  // where finger 0 was last
};

// The key name of an SDL key code (`SDL_Keycode`) as the game reads it.
std::string desktopKeyName(int sdlKeycode, bool shift);

}  // namespace engine
