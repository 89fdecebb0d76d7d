#pragma once
// The game's horizontal slider: a percentage 0 .. 100 shown as a filled track with a handle, drawn
// from the sheet "widget/slider.png" (left end, middle, right end, fill, handle).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

class Slider;

struct SliderEvent {
    std::string name = "touch";
    engine::TouchEvent::Phase phase = engine::TouchEvent::Phase::Began;
    double value = 0;  // not rounded
    Slider* target = nullptr;
};

struct SliderOptions {
    std::optional<double> x, y;  // centre
    double left = 0, top = 0;    // top left corner, used when x or y is absent
    double width = 200;
    double value = 50;  // not clamped
    std::function<void(const SliderEvent&)> listener;
    bool enabled = false;
};

class Slider final : public engine::Group {
  public:
    static constexpr double E = 16;  // drawn width of each end

    explicit Slider(const SliderOptions& options);
    // Clamped to 0 .. 100; the listener is not called.
    void setValue(double v);
    // The value rounded to the nearest whole number, halves upwards.
    double getValue() const;

    double value = 50;
    double trackWidth() const { return width_; }
    double handleX() const;  // the handle's centre in the slider's own space
    double fillLength() const;
    bool enabled() const { return enabled_; }
    const engine::DisplayPtr& veil() const { return veil_; }

  private:
    bool onTouch(engine::TouchEvent& e);
    void applyTouch(const engine::TouchEvent& e);
    void place(double handleCentre, double fillLength);

    double width_ = 200;
    bool enabled_ = false, following_ = false;
    std::function<void(const SliderEvent&)> listener_;
    engine::DisplayPtr hit_, leftEnd_, middle_, rightEnd_, fill_, handle_, veil_;
};
using SliderPtr = std::shared_ptr<Slider>;

// Makes a slider in `parent` (positioned by the options).
SliderPtr newSlider(engine::Group* parent, const SliderOptions& options);

}  // namespace gridmere
