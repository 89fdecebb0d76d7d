#pragma once
// The game's global helper functions: the number, duration and string texts (textformat.hpp), the
// device description and diagnostics line, a gradient fill from one colour, tests on display
// objects and a console dump for debugging. None of them keeps state.
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "model/devicemodel.hpp"
#include "text/textformat.hpp"

namespace gridmere {

// One line of diagnostics for support mails.
std::string getDebugInfo();

// A linear gradient from the colour 0.3 darker to 0.3 lighter (channels clamped to 0 .. 1).
engine::Gradient getGradientFill(const engine::Color& colour, std::string_view direction = "right");

// True for a display object that has not been removed.
bool isDisplayObject(const engine::DisplayObject* x);
inline bool isDisplayObject(const engine::DisplayPtr& x) {
    return isDisplayObject(x.get());
}
// True for a live shape, image or text (objects that take a fill colour; not groups).
bool canSetFillColour(const engine::DisplayObject* x);
inline bool canSetFillColour(const engine::DisplayPtr& x) {
    return canSetFillColour(x.get());
}

// A readable dump of a value on the console (debugging only).
void print_r(const nlohmann::json& value);

}  // namespace gridmere
