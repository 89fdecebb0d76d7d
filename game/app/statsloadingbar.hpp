#pragma once
// The loading bar of the full statistics run: the UI kit's bar along the bottom of the screen.
#include "ports/ports.hpp"
#include "simulation/statistics.hpp"

namespace gridmere {

class StatsLoadingBar final : public FullRunProgress {
  public:
    void begin(int maximum) override;
    void setValue(int value) override;
    void end() override;
    std::size_t textureMemoryBytes() const override;
    // The bar's value and maximum while it is up (tests).
    double shownValue() const { return value_; }

  private:
    std::shared_ptr<class UiLoadingBar> bar_;
    double value_ = 0;
};

// The statistics run with this bar: the simulation port's owner, and its default from the start.
class StatisticsRun final : public Simulation {
  public:
    void reCalculateStatsFull(std::function<void()> onDone) override;
};

}  // namespace gridmere
