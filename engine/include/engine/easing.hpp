#pragma once
// Easing functions: each maps the elapsed fraction t in [0, 1] to the eased fraction of the change
// (0 at t = 0 and 1 at t = 1; back and elastic overshoot in between).
#include <string_view>

namespace engine::easing {

using Function = double (*)(double);

double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inQuart(double t);
double outQuart(double t);
double inOutQuart(double t);
double inQuint(double t);
double outQuint(double t);
double inOutQuint(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inCirc(double t);
double outCirc(double t);
double inOutCirc(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);
double inElastic(double t);
double outElastic(double t);
double inOutElastic(double t);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);

// Looks an easing up by its name ("linear", "inQuad", "outExpo", "inOutBack" ...); nullptr when unknown.
Function byName(std::string_view name);

}  // namespace engine::easing
