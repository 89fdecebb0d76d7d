/*
 * Builds the panel and the touch-blocking backdrop from engine shapes, filling in defaults for
 * absent arguments.
 */
#include "utils/popup.hpp"

#include "model/constants.hpp"

namespace gridmere {

std::shared_ptr<engine::RoundedRect> addPanel(engine::Group* group, double width, double height,
                                              std::optional<double> x, std::optional<double> y,
                                              std::optional<double> stroke, std::optional<double> radius) {
    // Keeps the new group alive while the panel is being built; userObject takes over that hold
    // before this pointer goes away.
    std::shared_ptr<engine::Group> own;
    if (!group) {
        own = std::make_shared<engine::Group>();
        group = own.get();
    }
    auto panel = engine::display::newRoundedRect(group, x.value_or(0), y.value_or(0), width, height,
                                                 radius.value_or(5));
    panel->setFillColor(0.1f, 0.1f, 0.1f, 1);
    const double sw = stroke.value_or(1);
    if (sw > 0) {
        panel->setStrokeColor(0.25f, 0.25f, 0.25f, 1);
        panel->setStrokeWidth(sw);
    } else {
        // Reached for a negative stroke as well as for 0.
        panel->setStrokeWidth(0);
    }
    if (own) panel->userObject = own;
    return panel;
}

// The rectangle reaches 1.5 W to either side of the screen centre, so an unscaled group may be
// shifted by up to W sideways, or H up or down, before an edge of the screen shows.
std::shared_ptr<engine::RectShape> createScreenLock(engine::Group* group, std::optional<double> alpha,
                                                    engine::TouchListener onTouch) {
    // Three screens each way around the screen centre: whatever the group's position, the screen is covered.
    auto lock = engine::display::newRect(group, originX + centreX, originY + centreY, W * 3, H * 3);
    lock->setFillColor(0, 0, 0, static_cast<float>(alpha.value_or(popupAlpha)));
    lock->setHitTestable(true);
    if (onTouch) {
        lock->addTouchListener(std::move(onTouch));
    } else {
        lock->addTouchListener([](engine::TouchEvent&) { return true; });
    }
    // Registered whatever onTouch is, so a listener that lets touches through still does not let
    // taps through.
    lock->addTapListener([](engine::TouchEvent&) { return true; });
    return lock;
}

}  // namespace gridmere
