#pragma once
// Small pieces of UI the engine's stand-ins draw themselves (the ad card, the review dialog): a
// group on top of the stage with a backdrop that takes every touch under it.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"

namespace engine::services {

struct ScreenArea {
    double x, y, w, h;
};

inline ScreenArea visibleArea() {
    const Viewport& v = currentViewport();
    return {v.screenOriginX, v.screenOriginY, v.actualWidth, v.actualHeight};
}

// A group on the top of the stage with a backdrop over the whole visible area that swallows
// touches; `alpha` is the backdrop's darkness.
inline GroupPtr newModalLayer(double alpha) {
    GroupPtr layer = display::newGroup(&runtime().stage());
    ScreenArea a = visibleArea();
    auto backdrop = display::newRect(layer.get(), a.x + a.w / 2, a.y + a.h / 2, a.w, a.h);
    backdrop->setFillColor(0, 0, 0, static_cast<float>(alpha));
    backdrop->setHitTestable(true);
    backdrop->addTouchListener([](TouchEvent&) { return true; });
    backdrop->addTapListener([](TouchEvent&) { return true; });
    return layer;
}

// A text button: a rounded rectangle with a label; `onPress` runs when a touch ends on it.
inline std::shared_ptr<RoundedRect> newTextButton(Group* parent, const std::string& label, double x, double y,
                                                  double w, double h, std::function<void()> onPress) {
    auto box = display::newRoundedRect(parent, x, y, w, h, h / 4);
    box->setFillColor(0.25f, 0.45f, 0.8f, 1);
    box->setName(label);
    auto text = display::newText(parent, label, x, y, "", h * 0.45);
    text->setFillColor(1, 1, 1, 1);
    box->addTouchListener([onPress = std::move(onPress)](TouchEvent& e) {
        if (e.phase == TouchEvent::Phase::Ended && onPress) onPress();
        return true;
    });
    return box;
}

}  // namespace engine::services
