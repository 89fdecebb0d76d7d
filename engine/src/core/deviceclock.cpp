/*
 * Gives wall-clock time that advances with an engine clock once anchored and reads the system
 * clock until then; the clock is held by pointer, so it must outlive its use here.
 */
#include <chrono>
#include <ctime>

#include "engine/clock.hpp"

namespace engine {

double DeviceClock::systemUnixSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void DeviceClock::anchor(const Clock& clock) {
    anchor(clock, systemUnixSeconds());
}

void DeviceClock::anchor(const Clock& clock, double unixSeconds) {
    clock_ = &clock;
    anchorUnix_ = unixSeconds;
    anchorMs_ = clock.nowMs();
}

double DeviceClock::unixSeconds() const {
    if (!clock_) return systemUnixSeconds();
    // Milliseconds since the anchor become seconds: anchored at 1000 s with nowMs 500, a reading
    // of 2500 gives 1002.
    return anchorUnix_ + (clock_->nowMs() - anchorMs_) / 1000.0;
}

std::tm DeviceClock::localTime(std::int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm DeviceClock::utcTime(std::int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

}  // namespace engine
