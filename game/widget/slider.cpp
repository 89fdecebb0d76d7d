/*
 * Draws a percentage as a fixed track with a handle and a fill that move together. Touches and
 * setValue both end in place(), so handle and fill stay in step; a touch derives the value from
 * the position, setValue the position from the value. Both work in the slider's own space, where
 * the handle's centre runs from E to width_ - E. The constructor adds the touch listener to an
 * unseen rectangle when the slider is enabled; a disabled one is covered by a veil instead.
 */
#include "widget/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/constants.hpp"

namespace gridmere {

namespace {
// The five frames of "widget/slider.png" (464 x 128).
engine::ImageSheetPtr sliderSheet() {
    // Shared by every slider. The sheet is loaded on first use, and a failed load is remembered
    // too: later calls return the null sheet without trying again, and piece() then draws grey
    // rectangles.
    static engine::ImageSheetPtr sheet;
    static bool tried = false;
    if (tried) return sheet;
    tried = true;
    auto tex = engine::textures().load("widget/slider.png");
    if (!tex) return nullptr;
    sheet = std::make_shared<engine::ImageSheet>();
    sheet->texture = tex;
    const int rects[5][4] = {
        {0, 0, 64, 128}, {80, 0, 64, 128}, {160, 0, 64, 128}, {248, 0, 64, 128}, {336, 0, 128, 128}};
    for (const auto& r : rects) {
        engine::SheetFrame f;
        f.x = r[0], f.y = r[1], f.width = r[2], f.height = r[3];
        f.sourceWidth = r[2], f.sourceHeight = r[3];
        sheet->frames.push_back(f);
    }
    return sheet;
}

// Frame `frame` (0-based) drawn w x h with its left edge at x (anchorX 0) or centred (anchorX 0.5).
engine::DisplayPtr piece(engine::Group* g, int frame, double x, double w, double h, double anchorX) {
    engine::DisplayPtr obj;
    if (auto sheet = sliderSheet()) {
        auto img = engine::display::newSheetImage(g, sheet, frame);
        img->setSize(w, h);
        obj = img;
    } else {
        auto r = engine::display::newRect(g, 0, 0, w, h);
        r->setFillColor(0.3f, 0.3f, 0.3f, 1);
        obj = r;
    }
    obj->setAnchorX(anchorX);
    obj->setPosition(x, 0);
    return obj;
}
}  // namespace

Slider::Slider(const SliderOptions& o) : width_(o.width), enabled_(o.enabled), listener_(o.listener) {
    // The slider's own space: the track's outer left edge at x 0, its centre line at y 0.
    if (o.x && o.y)
        setPosition(*o.x - width_ / 2, *o.y);
    else
        setPosition(o.left, o.top + 16);
    // Reaches 30 beyond each end of the track, so that a finger somewhat off the end still takes
    // hold. Alpha 0 hides it, hence the explicit hit-testable flag.
    auto hit = engine::display::newRect(this, width_ / 2, 0, width_ + 60, 40);
    hit->setAlpha(0);
    hit->setHitTestable(true);
    hit_ = hit;
    leftEnd_ = piece(this, 0, 0, E, 32, 0);
    middle_ = piece(this, 1, E, std::max(0.0, width_ - 2 * E), 32, 0);
    rightEnd_ = piece(this, 2, width_ - E, E, 32, 0);
    fill_ = piece(this, 3, E, 1, 32, 0);
    fill_->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                        static_cast<float>(textColour.b), 1);
    handle_ = piece(this, 4, E, 64, 64, 0.5);
    value = o.value;
    const double span = width_ - 2 * E;
    // With width 200 the span is 168: value 50 puts the handle at 16 + 84 = 100 with a fill 84
    // long. Below 1 the handle rests at E over a fill 1 wide.
    if (o.value < 1)
        place(E, 1);
    else
        place(E + span * o.value / 100, span * o.value / 100);
    if (!enabled_) {
        auto veil = engine::display::newRect(this, width_ / 2, 0, width_ + 10, 40);
        veil->setFillColor(0.1f, 0.1f, 0.1f, 0.85f);
        veil_ = veil;
    } else {
        hit_->addTouchListener([this](engine::TouchEvent& e) { return onTouch(e); });
    }
}

// The fill's left edge stays at E, so its width alone has to follow the handle. A length of 0, as
// when the handle is dragged fully left, hides it.
void Slider::place(double handleCentre, double length) {
    handle_->setX(handleCentre);
    fill_->setWidth(length);
    fill_->setVisible(length > 0);
}

double Slider::handleX() const {
    return handle_->x();
}
double Slider::fillLength() const {
    return fill_->isVisible() ? fill_->width() : 0;
}

void Slider::setValue(double v) {
    value = std::clamp(v, 0.0, 100.0);
    const double span = width_ - 2 * E;
    if (value < 1)
        place(E, 1);
    else
        place(E + span * value / 100, span * value / 100);
}

double Slider::getValue() const {
    return std::floor(value + 0.5);
}

// Clamping the handle's centre keeps the value within 0 .. 100 however far the finger strays. With
// width 200, a touch at local x 58 gives d = 42 and the value 42 * 100 / 168 = 25.
void Slider::applyTouch(const engine::TouchEvent& e) {
    const engine::Point local = contentToLocal(e.x, e.y);
    const double hx = std::clamp(local.x, E, width_ - E);
    const double d = hx - E;
    const double span = width_ - 2 * E;
    value = span > 0 ? d * 100 / span : 0;
    place(hx, d);
}

bool Slider::onTouch(engine::TouchEvent& e) {
    using Phase = engine::TouchEvent::Phase;
    auto& input = engine::runtime().input();
    if (e.phase == Phase::Began) {
        input.setFocus(hit_, e.id);
        following_ = true;
        applyTouch(e);
    } else if (following_ && e.phase == Phase::Moved) {
        // Focus and following_ begin together at Began. A touch that started elsewhere and slides
        // onto the track therefore does not move the handle, though the listener below still hears
        // of it.
        applyTouch(e);
    } else if (following_ && (e.phase == Phase::Ended || e.phase == Phase::Cancelled)) {
        applyTouch(e);
        input.setFocus(nullptr, e.id);
        following_ = false;
    }
    if (listener_) listener_(SliderEvent{"touch", e.phase, value, this});
    return true;
}

SliderPtr newSlider(engine::Group* parent, const SliderOptions& options) {
    auto s = std::make_shared<Slider>(options);
    if (parent) parent->insert(s);
    return s;
}

}  // namespace gridmere
