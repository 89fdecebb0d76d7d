#pragma once
// Time sources. Everything in the engine and the game reads time through a Clock: the wall clock in
// play, a virtual clock in tests and fast headless runs, which is moved forward by hand.
#include <chrono>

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

}  // namespace engine
