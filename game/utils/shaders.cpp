#include "utils/shaders.hpp"

#include "engine/effects.hpp"
#include "engine/log.hpp"

namespace gridmere::shaders {
namespace {

// Each body is the `effect` function of the engine's fill-effect interface: `color` is the
// texture's straight colour at `uv`; `param_<name>` reads an object's parameter; `u_time` the time.
constexpr const char* kColourise = R"(
vec4 effect(vec4 color, vec2 uv) {
    float l = 0.15 * color.r + 0.25 * color.g + 0.05 * color.b;
    return vec4(l + param_r * color.a, l + param_g * color.a, l + param_b * color.a, color.a);
}
)";

constexpr const char* kColouriseFlat = R"(
vec4 effect(vec4 color, vec2 uv) {
    float l = 0.1 * color.r + 0.1 * color.g + 0.1 * color.b;
    return vec4(l + param_r * color.a, l + param_g * color.a, l + param_b * color.a, color.a);
}
)";

constexpr const char* kGrayscale = R"(
vec4 effect(vec4 color, vec2 uv) {
    float l = (0.3 * color.r + 0.6 * color.g + 0.2 * color.b) * 0.85;
    return vec4(l, l, l, color.a);
}
)";

// Time folds back and forth over 0 .. 500 s, plus the parameter r.
constexpr const char* kWater = R"(
vec4 effect(vec4 color, vec2 uv) {
    float folded = mod(u_time, 1000.0);
    float t = (folded > 500.0 ? 1000.0 - folded : folded) + param_r;
    vec2 p = vec2(uv.x + 0.05 * cos(30.0 * (uv.y + 0.05 * t)), uv.y);
    return sampleTexture(p);
}
)";

constexpr const char* kMonotone = R"(
vec4 effect(vec4 color, vec2 uv) {
    float l = 0.3 * color.r + 0.59 * color.g + 0.11 * color.b;
    return vec4(mix(color.rgb, l * vec3(param_r, param_g, param_b), param_a), color.a);
}
)";

constexpr const char* kSaturate = R"(
vec4 effect(vec4 color, vec2 uv) {
    float l = 0.3 * color.r + 0.59 * color.g + 0.11 * color.b;
    return vec4(mix(vec3(l), color.rgb, param_intensity), color.a);
}
)";

// The filters in the order they are registered.
constexpr const char* kNames[] = {colourise, colouriseflat, grayscale, water, monotone, saturate};

}  // namespace

bool load() {
    if (loaded()) return true;
    bool ok = true;
    ok &= engine::registerFillEffect({colourise, {"r", "g", "b"}, kColourise, false});
    ok &= engine::registerFillEffect({colouriseflat, {"r", "g", "b"}, kColouriseFlat, false});
    ok &= engine::registerFillEffect({grayscale, {}, kGrayscale, false});
    ok &= engine::registerFillEffect({water, {"r"}, kWater, true});
    ok &= engine::registerFillEffect({monotone, {"r", "g", "b", "a"}, kMonotone, false});
    ok &= engine::registerFillEffect({saturate, {"intensity"}, kSaturate, false});
    if (!ok) engine::console::print("shaders: a custom filter did not compile");
    return ok;
}

// The engine keeps its filters for the program, across games: the filters are loaded when the
// engine knows every one of them.
bool loaded() {
    for (const char* name : kNames)
        if (!engine::findFillEffect(name)) return false;
    return true;
}

}  // namespace gridmere::shaders
