/*
 * Draws a horizontal track with a handle and turns touches on it into a value from 0 to 100. The
 * parts are centred on the slider's origin, so the track runs from -width_ / 2 to width_ / 2. Both
 * setValue() and onTouch() store value_ and then call redraw(), but only a touch calls the
 * listener.
 */
#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace engine::widgets {

Slider::Slider(const SliderOptions& options)
    : options_(options), value_(options.value), width_(options.width) {
    const double x = options.x ? *options.x : options.left + options.width / 2;
    const double y = options.y ? *options.y : options.top + 20;
    setPosition(x, y);
}

void Slider::init() {
    // Hit area: 30 units beyond either end and 20 above and below the track's centre line.
    hit_ = display::newRect(this, 0, 0, width_ + 60, 40);
    hit_->setFillColor(0, 0, 0, 0);
    hit_->setHitTestable(true);
    track_ = display::newRect(this, 0, 0, width_, 8);
    track_->setFillColor(0.3f, 0.3f, 0.3f, 1);
    fill_ = display::newRect(this, -width_ / 2, 0, 0, 8);
    fill_->setAnchor(0, 0.5);
    fill_->setFillColor(0.2f, 0.6f, 1, 1);
    handle_ = display::newCircle(this, -width_ / 2, 0, 12);
    handle_->setFillColor(1, 1, 1, 1);
    std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(shared_from_this());
    hit_->addTouchListener([weak](TouchEvent& e) {
        auto self = weak.lock();
        return self && self->onTouch(e);
    });
    redraw();
}

void Slider::setValue(double v) {
    value_ = std::clamp(v, 0.0, 100.0);
    redraw();
}

void Slider::redraw() {
    // Clamps for drawing only and leaves value_ as it is. At width 200, a value of 25 gives a fill
    // of 50 and puts the handle at -50.
    const double d = width_ * std::clamp(value_, 0.0, 100.0) / 100.0;
    fill_->setWidth(d);
    handle_->setX(-width_ / 2 + d);
}

bool Slider::onTouch(TouchEvent& e) {
    using P = TouchEvent::Phase;
    auto keep = shared_from_this();
    const Point l = contentToLocal(e.x, e.y);
    const double d = std::clamp(l.x + width_ / 2, 0.0, width_);
    // Touches beyond the ends were clamped to 0 or 100 above. At width 200, a local x of 50 gives
    // d = 150 and the value 75; a width of 0 gives 0 instead of a division by zero.
    value_ = width_ > 0 ? d * 100.0 / width_ : 0;
    redraw();
    if (e.phase == P::Began) runtime().input().setFocus(hit_, e.id);
    if (e.phase == P::Ended || e.phase == P::Cancelled) runtime().input().setFocus(nullptr, e.id);
    if (options_.listener) {
        SliderEvent se{e.phase, value_, this};
        options_.listener(se);
    }
    return true;
}

SliderPtr newSlider(Group* parent, const SliderOptions& options) {
    auto s = std::make_shared<Slider>(options);
    if (!parent) parent = display::defaultParent();
    if (parent) parent->insert(s);
    s->init();
    return s;
}

}  // namespace engine::widgets
