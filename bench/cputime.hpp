#pragma once
// CPU time of the calling thread in milliseconds, for the benchmarks that time single frames.
#include <time.h>

namespace benchclock {

inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace benchclock
