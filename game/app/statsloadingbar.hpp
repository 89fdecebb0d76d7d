#pragma once
// The loading bar of the full statistics run: the UI kit's bar along the bottom of the screen.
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

// Points the game state's full-run slot at the statistics run with this bar.
void connectStatisticsRun();

}  // namespace gridmere
