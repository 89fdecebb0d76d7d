#pragma once
// Checked conversion of numbers that come from outside (documents, answers, data files, the
// command line, scripts) to integers. A double that is not finite, or whose value does not fit the
// integer type, has no integer value; converting it with a plain cast is undefined behaviour.
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace engine {

// The value rounded toward zero (as a cast rounds), or nothing when it is not finite or out of
// the range of T.
template <std::integral T>
std::optional<T> toInteger(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double t = std::trunc(v);
    // Both bounds are powers of two, so they are exact as doubles.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);   // exclusive
    const double lower = std::numeric_limits<T>::is_signed ? -upper : 0.0;  // inclusive
    if (t < lower || t >= upper) return std::nullopt;
    return static_cast<T>(t);
}

// The value when it is a whole number in the range of T; nothing otherwise (0.5, -1 for an
// unsigned type, 1e30, nan).
template <std::integral T>
std::optional<T> toWholeNumber(double v) {
    if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
    return toInteger<T>(v);
}

// The conversion with a fallback for a value that has none.
template <std::integral T>
T toIntegerOr(double v, T fallback) {
    return toInteger<T>(v).value_or(fallback);
}

}  // namespace engine
