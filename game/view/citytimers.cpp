#include "view/citytimers.hpp"

namespace gridmere {

engine::TimerScope& cityTimers() {
    // Made on first use, after the runtime it starts timers on, so it goes before the runtime does.
    static engine::TimerScope scope;
    return scope;
}

}  // namespace gridmere
