/*
 * Turns desktop mouse and wheel events into touches with ids 0 and 1, and key codes into key
 * names. pointer() converts window positions to content units and keeps a press going from Down to
 * Up, while cancel() ends it early at the last known point. A second finger is imitated by
 * mirroring the pointer through the screen's centre.
 */
#include "engine/desktop_input.hpp"

#include <SDL.h>

#include <cctype>
#include <cmath>

namespace engine {

// With 2 pixels per point, an origin of 100 and a scale of 4, a window x of 250 becomes (500 -
// 100) / 4 = 100. A scale of 0 or less counts as 1.
Point DesktopInput::toContent(double wx, double wy) const {
    const double s = viewport_.scale > 0 ? viewport_.scale : 1;
    return {(wx * pixelsPerPoint_ - viewport_.originX) / s, (wy * pixelsPerPoint_ - viewport_.originY) / s};
}

Point DesktopInput::mirror(const Point& p) const {
    const double cx = viewport_.screenOriginX + viewport_.actualWidth / 2;
    const double cy = viewport_.screenOriginY + viewport_.actualHeight / 2;
    return {2 * cx - p.x, 2 * cy - p.y};
}

void DesktopInput::pointer(const PointerEvent& e, Input& input) {
    using P = TouchEvent::Phase;
    const Point p = toContent(e.x, e.y);
    if (e.type != PointerEvent::Type::Wheel && (down_ || e.type == PointerEvent::Type::Down)) last_ = p;
    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (down_) return;
            down_ = true;
            // Fixed for the whole press, so that touch 1 ends exactly when it was begun, whatever
            // later events say.
            two_ = e.twoFinger;
            input.touch(P::Began, p.x, p.y, 0);
            if (two_) {
                const Point m = mirror(p);
                input.touch(P::Began, m.x, m.y, 1);
            }
            if (e.clicks == 2) {
                input.key("doubleclick", KeyEvent::Phase::Down);
                input.key("doubleclick", KeyEvent::Phase::Up);
            }
            return;
        }
        case PointerEvent::Type::Move: {
            if (!down_) return;
            input.touch(P::Moved, p.x, p.y, 0);
            if (two_) {
                const Point m = mirror(p);
                input.touch(P::Moved, m.x, m.y, 1);
            }
            return;
        }
        case PointerEvent::Type::Up: {
            if (!down_) return;
            down_ = false;
            input.touch(P::Ended, p.x, p.y, 0);
            if (two_) {
                const Point m = mirror(p);
                input.touch(P::Ended, m.x, m.y, 1);
            }
            two_ = false;
            return;
        }
        case PointerEvent::Type::Wheel: {
            if (down_ || e.wheel == 0) return;
            // One wheel event plays a whole pinch around the pointer. With a radius of 50, a
            // factor of 1.1 and a wheel step of 2, the fingers go from 50 to 60.5 away. It is
            // ignored during a press, which already uses touch id 0.
            const double r = pinchRadius, f = std::pow(wheelFactor, e.wheel);
            input.touch(P::Began, p.x - r, p.y, 0);
            input.touch(P::Began, p.x + r, p.y, 1);
            input.touch(P::Moved, p.x - r * f, p.y, 0);
            input.touch(P::Moved, p.x + r * f, p.y, 1);
            input.touch(P::Ended, p.x - r * f, p.y, 0);
            input.touch(P::Ended, p.x + r * f, p.y, 1);
            return;
        }
    }
}

void DesktopInput::cancel(Input& input) {
    if (!down_) return;
    down_ = false;
    input.touch(TouchEvent::Phase::Cancelled, last_.x, last_.y, 0);
    if (two_) {
        const Point m = mirror(last_);
        input.touch(TouchEvent::Phase::Cancelled, m.x, m.y, 1);
    }
    two_ = false;
}

std::string desktopKeyName(int code, bool shift) {
    switch (code) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_AC_BACK:
            return "back";
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return "+";
        case SDLK_EQUALS:
            return shift ? "+" : "=";
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return "-";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_DELETE:
            return "delete";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_KP_0:
            return "0";
        default:
            break;
    }
    // SDL numbers the keypad keys 1 to 9 in a row, with 0 after 9, so 0 has its own case above.
    // Keypad 5 gives '1' + 4, which is '5'.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + (code - SDLK_KP_1)));
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code));
    std::string n = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
    // Other keys get SDL's name in lower case, such as "f1". The cast is needed because tolower()
    // is undefined for negative char values, which bytes of non-ASCII names can be.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

}  // namespace engine
