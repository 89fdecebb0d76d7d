#pragma once
// "Call, log the error once, carry on": the game's one boundary where an exception stops. A call
// that throws prints "<label>: <error>" to the console and yields the fallback (a default value).
// A debug run (`_debug`) lets the error through unless the call is protected in every build.
#include <exception>
#include <string_view>
#include <type_traits>

#include "model/config.hpp"

namespace gridmere {

enum class Protect { unlessDebug, always };

void logProtectedFailure(std::string_view label, const char* error);

template <class Fn>
auto callProtected(std::string_view label, Fn&& fn, Protect protect = Protect::unlessDebug) {
    using Result = std::invoke_result_t<Fn&>;
    if (protect == Protect::unlessDebug && _debug) return fn();
    try {
        return fn();
    } catch (const std::exception& e) {
        logProtectedFailure(label, e.what());
    } catch (...) {
        logProtectedFailure(label, "unknown error");
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace gridmere
