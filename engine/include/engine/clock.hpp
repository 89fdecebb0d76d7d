#pragma once
// Time sources. Everything in the engine and the game reads time through a Clock: the wall clock in
// play, a virtual clock in tests and fast headless runs, which is moved forward by hand.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started.
    virtual double nowMs() const = 0;
    virtual bool isVirtual() const = 0;
};

class WallClock final : public Clock {
  public:
    WallClock() : start_(std::chrono::steady_clock::now()) {}
    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    bool isVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
  public:
    double nowMs() const override { return now_; }
    bool isVirtual() const override { return true; }
    // Time never runs backwards: a smaller value is ignored.
    void set(double ms) {
        if (ms > now_) now_ = ms;
    }

  private:
    double now_ = 0.0;
};

// The device's date, driven by a Clock: the wall-clock date when it was anchored, moved on by the
// clock's elapsed time. In play that is the wall clock; under a virtual clock dates follow virtual
// time. The engine and the game read dates only through it (Runtime::deviceClock()).
class DeviceClock {
  public:
    // Follows `clock` from the current wall-clock date (or from `unixSeconds` when given).
    void anchor(const Clock& clock);
    void anchor(const Clock& clock, double unixSeconds);
    // Seconds since the Unix epoch, with a fraction, and whole.
    double unixSeconds() const;
    std::int64_t unixTime() const { return static_cast<std::int64_t>(unixSeconds()); }
    // Calendar fields of now (or of `unixTime`), in local time or UTC.
    std::tm localTime() const { return localTime(unixTime()); }
    std::tm utcTime() const { return utcTime(unixTime()); }
    static std::tm localTime(std::int64_t unixTime);
    static std::tm utcTime(std::int64_t unixTime);
    // The wall-clock date of the system, for anchoring.
    static double systemUnixSeconds();

  private:
    const Clock* clock_ = nullptr;
    double anchorUnix_ = 0, anchorMs_ = 0;
};

}  // namespace engine
