/*
 * Computes easing curves, which map progress from 0 to 1 onto an eased value that starts at 0 and
 * ends at 1, up to rounding. Many of the out and in-out forms are derived from their in form by
 * two mirroring templates, so changing an in curve changes those too. Back and elastic curves
 * leave the 0 to 1 range on the way. byName() finds a curve by its exact name.
 */
#include "engine/easing.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace engine::easing {
namespace {
constexpr double pi = std::numbers::pi;
constexpr double backS = 1.70158;
template <double (*In)(double)>
double outOf(double t) {
    return 1 - In(1 - t);
}
// Squeezes the in curve into the first half and its mirror image into the second. With inQuad,
// 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because In(1) is 1.
template <double (*In)(double)>
double inOutOf(double t) {
    return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}
}  // namespace

double linear(double t) {
    return t;
}
double inQuad(double t) {
    return t * t;
}
double outQuad(double t) {
    return outOf<inQuad>(t);
}
double inOutQuad(double t) {
    return inOutOf<inQuad>(t);
}
double inCubic(double t) {
    return t * t * t;
}
double outCubic(double t) {
    return outOf<inCubic>(t);
}
double inOutCubic(double t) {
    return inOutOf<inCubic>(t);
}
double inQuart(double t) {
    return t * t * t * t;
}
double outQuart(double t) {
    return outOf<inQuart>(t);
}
double inOutQuart(double t) {
    return inOutOf<inQuart>(t);
}
double inQuint(double t) {
    return t * t * t * t * t;
}
double outQuint(double t) {
    return outOf<inQuint>(t);
}
double inOutQuint(double t) {
    return inOutOf<inQuint>(t);
}
double inSine(double t) {
    return 1 - std::cos(t * pi / 2);
}
double outSine(double t) {
    return std::sin(t * pi / 2);
}
double inOutSine(double t) {
    return -(std::cos(pi * t) - 1) / 2;
}
double inExpo(double t) {
    // The power alone would give about 0.001 at the start, so 0 is returned outright.
    return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double outExpo(double t) {
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double inOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double inCirc(double t) {
    // The clamp keeps the root real when t strays outside the range; a negative argument would
    // give NaN.
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double outCirc(double t) {
    return outOf<inCirc>(t);
}
double inOutCirc(double t) {
    return inOutOf<inCirc>(t);
}
double inBack(double t) {
    // Dips below zero before rising: about -0.088 at t = 0.5.
    return t * t * ((backS + 1) * t - backS);
}
double outBack(double t) {
    return outOf<inBack>(t);
}
double inOutBack(double t) {
    const double s = backS * 1.525;
    if (t < 0.5) return (std::pow(2 * t, 2) * ((s + 1) * 2 * t - s)) / 2;
    return (std::pow(2 * t - 2, 2) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
}
double inElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double c = (2 * pi) / 3;
    // The sine repeats every 0.3 of t while the power lets its swings grow towards the end.
    return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c);
}
double outElastic(double t) {
    return outOf<inElastic>(t);
}
double inOutElastic(double t) {
    return inOutOf<inElastic>(t);
}
// Four arcs of one parabola, each shifted in t and raised. The first reaches 1 at t = 1 / 2.75,
// and the later ones dip to 0.75, 0.9375 and 0.984375 before ending at 1.
double outBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double inBounce(double t) {
    return 1 - outBounce(1 - t);
}
double inOutBounce(double t) {
    return inOutOf<inBounce>(t);
}

// Case matters, and an unknown name gives null, so test the result before calling it.
Function byName(std::string_view name) {
    static const std::unordered_map<std::string, Function> table = {
        {"linear", linear},           {"inQuad", inQuad},
        {"outQuad", outQuad},         {"inOutQuad", inOutQuad},
        {"inCubic", inCubic},         {"outCubic", outCubic},
        {"inOutCubic", inOutCubic},   {"inQuart", inQuart},
        {"outQuart", outQuart},       {"inOutQuart", inOutQuart},
        {"inQuint", inQuint},         {"outQuint", outQuint},
        {"inOutQuint", inOutQuint},   {"inSine", inSine},
        {"outSine", outSine},         {"inOutSine", inOutSine},
        {"inExpo", inExpo},           {"outExpo", outExpo},
        {"inOutExpo", inOutExpo},     {"inCirc", inCirc},
        {"outCirc", outCirc},         {"inOutCirc", inOutCirc},
        {"inBack", inBack},           {"outBack", outBack},
        {"inOutBack", inOutBack},     {"inElastic", inElastic},
        {"outElastic", outElastic},   {"inOutElastic", inOutElastic},
        {"inBounce", inBounce},       {"outBounce", outBounce},
        {"inOutBounce", inOutBounce},
    };
    auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : it->second;
}

}  // namespace engine::easing
