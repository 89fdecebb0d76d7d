#pragma once
// The frame-rate meter of debug builds: averages the frame rate over 31 frames, writes it into
// gameStats.avgFPS and shows it with the texture and heap memory and, while the city's map exists,
// the zoom and the number of objects in its visible layers.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

// Memory figures in bytes (texture memory from the texture store, heap from the process).
std::size_t textureMemoryBytes();
std::size_t heapMemoryBytes();

class FpsMeter {
  public:
    // Creates the meter at (x, y) in parent (the stage when nullptr) and measures every frame.
    static std::shared_ptr<FpsMeter> create(double x, double y, engine::Group* parent = nullptr);
    ~FpsMeter();

    // One frame at time `now` (ms); called by the meter's frame listener.
    void onFrame(double now);

    engine::GroupPtr group;
    std::shared_ptr<engine::Text> fpsText, infoText;
    int lastAverage() const { return lastAverage_; }

  private:
    double previous_ = 0;
    std::vector<double> samples_;
    int lastAverage_ = 0;
    std::uint64_t listener_ = 0;
};

}  // namespace gridmere
