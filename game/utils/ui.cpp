/*
 * Builds the game's controls as display groups and turns touches on them into callbacks. A factory
 * function builds a control from its arguments. Buttons and tabs send their touches through one
 * handler in UiPressable, which scales the button and calls back. Their labels are not edited in
 * place: a setter stores the new text or colour and redraw replaces both text objects. The three
 * ratio bars share one builder and one growth routine and differ in length, colours and timing.
 */
#include "utils/ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/easing.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "utils/helper.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"

namespace gridmere {

namespace {
constexpr const char* kSystemBold = "native.systemFontBold";
constexpr const char* kSystemFont = "native.systemFont";

engine::Color colourOf(const Colour& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

// onTouch relies on the 150 ms: `done` on the scale-back ends the time in which a further release
// counts as cancelled.
void scaleTo(const std::shared_ptr<engine::DisplayObject>& obj, double s,
             std::function<void()> done = nullptr) {
    engine::TweenParams p;
    p.values = {{"xScale", s}, {"yScale", s}};
    p.time = 150;
    p.easing = engine::easing::linear;
    p.onComplete = std::move(done);
    engine::runtime().transitions().to(obj, std::move(p));
}

// Removes the old label and shadow and draws them again.
void drawLabel(engine::Group& g, std::shared_ptr<engine::Text>& text, std::shared_ptr<engine::Text>& shadow,
               const std::string& label, const std::string& font, double size, double offsetY,
               const engine::Color& colour, std::size_t index) {
    if (shadow) shadow->removeSelf();
    if (text) text->removeSelf();
    shadow = std::make_shared<engine::Text>(label, font, size);
    shadow->setPosition(1, offsetY + 1);
    shadow->setFillColor(0, 0, 0, 0.9f);
    text = std::make_shared<engine::Text>(label, font, size);
    text->setPosition(0, offsetY);
    text->setFillColor(colour);
    // The old pair has left the group by now, so the index is capped to the children that remain.
    // The text goes one place above its shadow. A button passes 1, over its background and under
    // its icon; a tab passes 2, over its background and highlight.
    index = std::min(index, g.numChildren());
    g.insert(index, shadow);
    g.insert(index + 1, text);
}
}  // namespace

// A frame name for which the loaded sheets give no image also falls through to the grey box, so
// the result is non-null either way.
engine::DisplayPtr sheetOrPlaceholderImage(engine::Group* parent, const std::string& name,
                                           std::optional<double> w, std::optional<double> h) {
    // The image sheets once start-up has loaded them; a grey box of the size before that.
    if (assetsManager.sheetCount() > 0) {
        auto got = assetsManager.getImage(parent, name, w, h);
        if (got.image) {
            got.image->setName(name);
            return got.image;
        }
    }
    auto r = std::make_shared<engine::RectShape>(w.value_or(40), h.value_or(40));
    r->setName(name);
    r->setFillColor(0.5f, 0.5f, 0.5f, 1);
    if (parent) parent->insert(r);
    return r;
}

// ------------------------------------------------------------------ shared touch handler

void UiPressable::installTouch() {
    // onTouch calls shared_from_this, so a button must be owned by a shared_ptr before a touch
    // reaches it; newButton and newTabButton see to that.
    addTouchListener([this](engine::TouchEvent& e) { return onTouch(e); });
}

// isFocus carries the touch from one call to the next: began sets it, and later phases that arrive
// without it are ignored, as when a finger slides onto the button from elsewhere. Where onEvent is
// set it replaces onPress and onRelease, which are then not called.
bool UiPressable::onTouch(engine::TouchEvent& e) {
    using Phase = engine::TouchEvent::Phase;
    if (!isActive) return true;
    // Held until return, so a callback that removes the button cannot destroy it while its flags
    // are still to be written below.
    auto self = std::static_pointer_cast<UiPressable>(shared_from_this());
    auto& input = engine::runtime().input();
    const engine::Bounds b = contentBounds();
    auto event = [&](const char* phase) {
        ButtonEvent ev{phase, e.x - b.xMin, e.y - b.yMin, this, isActive};
        if (onEvent) onEvent(ev);
    };
    if (e.phase == Phase::Began) {
        toFront();
        scaleTo(self, 1.02);
        if (onEvent)
            event("press");
        else if (onPress)
            onPress(e);
        // The rest of this touch now comes to the button even when the finger leaves it, which is
        // how a release outside is noticed.
        input.setFocus(self, e.id);
        isFocus = true;
        return true;
    }
    if (!isFocus) return true;
    if (e.phase == Phase::Moved) return false;
    // ended or cancelled
    if (!cantPress) {
        // Set before the callback runs and cleared when the scale-back completes. The tween's
        // callback holds a weak pointer and does nothing if the button has gone by then.
        cantPress = true;
        std::weak_ptr<UiPressable> weak = self;
        scaleTo(self, 1, [weak] {
            if (auto s = weak.lock()) s->cantPress = false;
        });
        if (b.contains(e.x, e.y)) {
            if (onEvent)
                event("release");
            else if (onRelease)
                onRelease(e);
        } else if (onEvent) {
            // A caller that gave onPress and onRelease hears nothing of a release off the button.
            event("cancelled");
        }
    } else if (onEvent) {
        event("cancelled");
    }
    input.setFocus(nullptr, e.id);
    isFocus = false;
    return true;
}

// ------------------------------------------------------------------ push button

UiButton::UiButton(const ButtonOptions& o) {
    setPosition(o.x, o.y);
    font_ = o.font.empty() ? kSystemBold : o.font;
    size_ = o.size ? *o.size + 1 : 20;  // one point up on a given size; 20 without one
    offsetY_ = o.textOffsetY;
    if (o.textColor) colour_ = *o.textColor;
    onEvent = o.onEvent;
    onPress = o.onPress;
    onRelease = o.onRelease;
    // This group has to be the first child, because redraw inserts the label at index 1.
    backgroundGroup_ = engine::display::newGroup(this);
    backgroundImage_ =
        uiImage(backgroundGroup_.get(), o.width <= 180 ? "buttonsmall" : "button", o.width, o.height);
    if (o.text) setText(*o.text);
    if (!o.icon.empty()) {
        icon_ = uiImage(this, o.icon, 36, 36);
        if (icon_) icon_->setPosition(0, 0);
    }
    // Greys the background as setInactive does, but the label keeps the colour from the options;
    // setInactive turns it white.
    if (o.disabled) {
        isActive = false;
        if (backgroundImage_) {
            backgroundImage_->setFillEffect(shaders::grayscale);
            backgroundImage_->setEffectParam("intensity", 1);
        }
    }
    installTouch();
}

void UiButton::redraw() {
    drawLabel(*this, text, shadow, label_, font_, size_, offsetY_, colour_, 1);
}

void UiButton::setText(const std::string& label) {
    label_ = label;
    redraw();
}

void UiButton::setColor(const engine::Color& colour) {
    colour_ = colour;
    redraw();
}

// The label becomes white, whatever the options or setColor gave before, so a caller that wants
// another colour calls setColor afterwards.
void UiButton::setActive() {
    colour_ = {1, 1, 1, 1};
    if (backgroundImage_) backgroundImage_->setFillEffect("");
    isActive = true;
    redraw();
}

void UiButton::setInactive() {
    colour_ = {1, 1, 1, 1};
    if (backgroundImage_) {
        backgroundImage_->setFillEffect(shaders::grayscale);
        backgroundImage_->setEffectParam("intensity", 1);
    }
    isActive = false;
    redraw();
}

// Looks dimmed, at 0.6 instead of 1, yet takes presses, even if the button was inactive before.
void UiButton::setGrayscale() {
    colour_ = {1, 1, 1, 1};
    if (backgroundImage_) {
        backgroundImage_->setFillEffect(shaders::grayscale);
        backgroundImage_->setEffectParam("intensity", 0.6);
    }
    isActive = true;
    redraw();
}

// Shaders are loaded first because the constructor already applies the grey effect to a button
// created disabled. Without a group the caller has to insert or keep the returned pointer, which
// is then the sole owner.
UiButtonPtr newButton(const ButtonOptions& options) {
    shaders::load();
    auto b = std::make_shared<UiButton>(options);
    if (options.group) options.group->insert(b);
    return b;
}

// ------------------------------------------------------------------ tab button

UiTabButton::UiTabButton(const TabButtonOptions& o) {
    setPosition(o.x, o.y);
    font_ = o.font.empty() ? kSystemBold : o.font;
    size_ = o.size ? *o.size : 20;
    fill_ = o.fillColor.value_or(engine::Color{0.15f, 0.15f, 0.15f, 1});
    colour_ = o.textColor.value_or(engine::Color{1, 1, 1, 0.75f});
    onEvent = o.onEvent;
    onPress = o.onPress;
    onRelease = o.onRelease;
    isActive = true;
    background_ = engine::display::newRect(this, 0, 0, o.width, o.height);
    background_->setFillColor(fill_);
    // Inset by 2 on each side: a 100 x 40 tab gets a 96 x 36 highlight.
    highlight_ = engine::display::newRect(this, 0, 0, o.width - 4, o.height - 4);
    const engine::Color tc = colourOf(textColour);
    highlight_->setFillColor(tc.r, tc.g, tc.b, 0.25f);
    highlight_->setStrokeColor(tc.r, tc.g, tc.b, tc.a);
    highlight_->setStrokeWidth(2);
    highlight_->setVisible(false);
    if (o.text) setText(*o.text);
    if (!o.icon.empty()) {
        const double is = o.iconSize.value_or(36);
        icon_ = uiImage(this, o.icon, is, is);
    }
    installTouch();
}

void UiTabButton::redraw() {
    drawLabel(*this, text, shadow, label_, font_, size_, 0, colour_, 2);
}

void UiTabButton::setText(const std::string& label) {
    label_ = label;
    redraw();
}

// Leaves isActive alone, so a tab takes presses in both states. The lighter background is worked
// out from fill_, not from the colour now shown, so repeated calls do not brighten it further:
// 0.15 becomes 0.35, and 0.9 is capped at 1.
void UiTabButton::setActive() {
    colour_ = {1, 1, 1, 1};
    redraw();
    highlight_->setVisible(true);
    auto up = [](float c) { return std::min(1.0f, c + 0.2f); };
    background_->setFillColor(up(fill_.r), up(fill_.g), up(fill_.b), up(fill_.a));
}

// The fill returns to the one stored, but the label turns white at 0.75 whatever text colour the
// options gave.
void UiTabButton::setInactive() {
    colour_ = {1, 1, 1, 0.75f};
    redraw();
    highlight_->setVisible(false);
    background_->setFillColor(fill_);
}

UiTabButtonPtr newTabButton(const TabButtonOptions& options) {
    auto b = std::make_shared<UiTabButton>(options);
    if (options.group) options.group->insert(b);
    return b;
}

// ------------------------------------------------------------------ number label

std::string groupedWholeNumber(double value) {
    // Infinity and NaN cannot be converted to a whole number, so they show as 0.
    if (!std::isfinite(value)) return "0";
    const double f = std::floor(value);
    // The sign is set aside so that the grouping counts digits alone; left in the string, -123
    // would come out as "-,123".
    const bool negative = f < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(f)));
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three.
        // 1234567 has n = 7, so commas fall before i = 1 and i = 4: 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

namespace {
engine::TextAlign alignOf(const std::string& a) {
    if (a == "left") return engine::TextAlign::Left;
    if (a == "right") return engine::TextAlign::Right;
    return engine::TextAlign::Center;
}
// A text counts when stod consumes the whole of it: "12.5" gives 12.5, while "12px" stops after
// two characters and gives nothing. Texts that make stod throw, being no number or out of range,
// give nothing either.
std::optional<double> numberOf(const LabelValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    const std::string& s = std::get<std::string>(v);
    try {
        std::size_t used = 0;
        double d = std::stod(s, &used);
        if (used == s.size()) return d;
    } catch (...) {
    }
    return std::nullopt;
}
}  // namespace

UiNumberLabel::UiNumberLabel(const NumberLabelOptions& o) : commaValue_(o.commaValue), suffix_(o.suffix) {
    setPosition(o.x, o.y);
    // The text box is drawn at 0.9 of its width, so half of it is 0.45 of the width. Moving the
    // centre by that much puts the box's edge at the label's x: for width 100 and "left" the
    // centre is at 45 and the box runs from 0 to 90.
    double dx = 0;
    if (o.align == "left")
        dx = 0.45 * o.width;
    else if (o.align == "right")
        dx = -0.45 * o.width;
    if (o.shadow) {
        shadow = std::make_shared<engine::Text>("", o.font, o.fontSize, o.width, alignOf(o.align));
        shadow->setFillColor(0, 0, 0, 1);
        shadow->setXScale(0.9);
        shadow->setPosition(dx + 2, 1);
        insert(shadow);
    }
    label = std::make_shared<engine::Text>("", o.font, o.fontSize, o.width, alignOf(o.align));
    label->setXScale(0.9);
    label->setPosition(dx, 0);
    insert(label);
    if (o.text) setText(*o.text);
}

void UiNumberLabel::setText(const LabelValue& value) {
    if (const auto* s = std::get_if<std::string>(&value); s && s->empty()) return;
    // The comparison includes the kind of value: the number 5 and the text "5" differ, so one
    // after the other is drawn again.
    if (value == last_) return;
    const auto number = numberOf(value);
    if (!number) return;  // not a number: nothing to show
    const std::string shown =
        (commaValue_ ? (std::holds_alternative<double>(value) ? comma_value(*number)
                                                              : comma_value(std::get<std::string>(value)))
                     : groupedWholeNumber(*number)) +
        suffix_;
    label->setText(shown);
    if (shadow) shadow->setText(shown);
    // Stored last, so a rejected text leaves the previous value for getNumber, which returns it
    // unrounded: 1234.5 stays 1234.5 where the label reads 1,234.
    last_ = value;
}

double UiNumberLabel::getNumber() const {
    return numberOf(last_).value_or(0);
}

UiNumberLabelPtr newText(const NumberLabelOptions& options) {
    auto l = std::make_shared<UiNumberLabel>(options);
    if (options.parent) options.parent->insert(l);
    return l;
}

// ------------------------------------------------------------------ loading bar

UiLoadingBar::UiLoadingBar(const engine::Color& backColour, const engine::Color& barColour, double width,
                           double height, double value, double max)
    : max_(max) {
    // Both rectangles are anchored at their left end, so scaling the bar stretches it to the right
    // over the background.
    background = engine::display::newRect(this, 0, 0, width, height);
    background->setAnchorX(0);
    background->setFillColor(backColour);
    background->setStrokeColor(0, 0, 0, 1);
    background->setStrokeWidth(1);
    bar = engine::display::newRect(this, 0, 0, width, height);
    bar->setAnchorX(0);
    bar->setFillColor(barColour);
    bar->setStrokeColor(0, 0, 0, 1);
    bar->setStrokeWidth(1);
    bar->setXScale(0.01);
    setValue(value);
}

void UiLoadingBar::setValue(double value) {
    // A max of zero or less counts as empty instead of being divided by. 30 of 40 gives a scale of
    // 0.75. The ratio is not limited here, so a value above max draws past the background.
    const double ratio = max_ > 0 ? value / max_ : 0;
    if (ratio != 0) {
        bar->setXScale(ratio);
        bar->setVisible(true);
    } else {
        bar->setVisible(false);
    }
}

UiLoadingBarPtr newLoadingBar(const engine::Color& backColour, const engine::Color& barColour, double width,
                              double height, double value, double max) {
    return std::make_shared<UiLoadingBar>(backColour, barColour, width, height, value, max);
}

// ------------------------------------------------------------------ bars

namespace {
engine::Gradient twoColourGradient(const engine::Color& a, const engine::Color& b) {
    auto cl = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    engine::Gradient g;
    g.from = {cl(a.r), cl(a.g), cl(a.b), 1};
    g.to = {cl(b.r), cl(b.g), cl(b.b), 1};
    g.direction = engine::Gradient::Direction::Right;
    return g;
}

// Frame, bar group, bar and caption common to the three kinds. `barOriginX`: the bar's left end in
// the group; `captionX`: the caption's centre in the group.
UiBarPtr buildBar(const BarOptions& o, double strokeDefault, double groupX, double barOriginX,
                  double barLength, double captionX, const engine::Color& captionColour, bool stats) {
    // Frame and background become siblings of the bar group in the parent, inserted first so that
    // they lie beneath it. Removing the UiBar alone leaves them there; they go with the parent or
    // through the pointers kept in the bar.
    auto bar = std::make_shared<UiBar>();
    engine::Group* parent = o.group;
    auto frame = std::make_shared<engine::RectShape>(o.width + 2, o.height + 2);
    frame->setAnchorX(0);
    frame->setPosition(o.x - 1, o.y);
    frame->setFillColor(0.15f, 0.15f, 0.15f, 1);
    const double sw = o.strokeWidth.value_or(strokeDefault);
    frame->setStrokeColor(0.25f, 0.25f, 0.25f, 0.5f);
    frame->setStrokeWidth(sw > 0 ? sw : 0);
    if (o.transparent) frame->setAlpha(0.65);
    if (parent) parent->insert(frame);
    bar->frame = frame;
    if (stats) {
        auto back = std::make_shared<engine::RectShape>(o.width, o.height);
        back->setAnchorX(0);
        back->setPosition(o.x, o.y);
        back->setFillColor(o.backgroundColor.value_or(engine::Color{0.15f, 0.15f, 0.15f, 1}));
        back->setStrokeColor(0.25f, 0.25f, 0.25f, 0.5f);
        back->setStrokeWidth(1);
        if (parent) parent->insert(back);
        bar->background = back;
    }
    // groupX and barOriginX together put the bar's left end at options.x. With x 10 and width 100
    // the happiness and coverage bars use 60 and -50, the stats bar 10 and 0.
    bar->setPosition(groupX, o.y);
    bar->bar = engine::display::newRect(bar.get(), barOriginX, 0, barLength, o.height);
    bar->bar->setAnchorX(0);
    // The bar starts as an invisible sliver and stays so unless grow runs.
    bar->bar->setXScale(0.01);
    bar->bar->setAlpha(0);
    if (o.text) {
        const std::string caption = *o.text;
        const double size = o.size.value_or(20);
        const double d = size > 20 ? 2 : 1;
        const std::string font = o.font.empty() ? kSystemFont : o.font;
        bar->captionShadow = engine::display::newText(bar.get(), caption, captionX + d, d, font, size);
        bar->captionShadow->setFillColor(captionColour.r / 3, captionColour.g / 3, captionColour.b / 3,
                                         captionColour.a);
        bar->caption = engine::display::newText(bar.get(), caption, captionX, 0, font, size);
        bar->caption->setFillColor(captionColour);
    }
    if (parent) parent->insert(bar);
    return bar;
}

void grow(const UiBarPtr& bar, double scale, double time) {
    bar->targetScale = scale;
    bar->growTime = time;
    bar->grows = true;
    if (time <= 0) {
        bar->bar->setXScale(scale);
        bar->bar->setAlpha(scale > 0 ? 1 : 0);
        return;
    }
    engine::TweenParams p;
    p.values = {{"xScale", scale}, {"alpha", 1}};
    p.time = time;
    p.easing = engine::easing::inSine;
    engine::runtime().transitions().to(bar->bar, std::move(p));
}

BarOptions withZeroCaption(BarOptions o) {
    if (o.text && *o.text == "-0%") o.text = "0%";
    return o;
}
}  // namespace

UiBarPtr newHappinessBar(const BarOptions& options) {
    // The upper limit matches the bar's length of two thirds of the width: at width 150 the bar is
    // 100 long, so scale 1 ends at 100 and scale 1.5 fills the 150. The lower limit leaves a short
    // bar even for a scale of 0.
    const double scale = std::clamp(options.scale, 0.1, 1.5);
    engine::Color c;
    if (scale >= 1)
        c = {0, 0.4f, 0, 1};
    else if (scale >= 0.9)
        c = {0.9f, 0.9f, 0, 1};
    else if (scale >= 0.8)
        c = {0.8f, 0.4f, 0, 1};
    else
        c = {0.8f, 0, 0, 1};
    const double w = options.width;
    auto bar = buildBar(options, 2, options.x + w / 2, -w / 2, w * 2 / 3, 0, {1, 1, 1, 1}, false);
    bar->bar->setGradient(getGradientFill(c));
    grow(bar, scale, options.time.value_or(1000));
    return bar;
}

UiBarPtr newCoverageBar(const BarOptions& raw) {
    const BarOptions options = withZeroCaption(raw);
    engine::Color caption{1, 1, 1, 1};
    if (options.disabled) {
        const float k = options.transparent ? 1.5f : 2.0f;
        caption = {1 / k, 1 / k, 1 / k, 1};
    }
    const double w = options.width;
    auto bar = buildBar(options, 2, options.x + w / 2, -w / 2, w, 0, caption, false);
    // The disabled grey wins over a pair of colours, and the pair over the single colour. A pair
    // with one end missing falls back to the single colour, or to white.
    if (options.disabled) {
        bar->bar->setGradient(twoColourGradient({0.2f, 0.2f, 0.2f, 1}, {0.4f, 0.4f, 0.4f, 1}));
    } else if (options.fromColour && options.toColour) {
        bar->bar->setGradient(twoColourGradient(*options.fromColour, *options.toColour));
    } else {
        bar->bar->setGradient(getGradientFill(options.color.value_or(engine::Color{1, 1, 1, 1})));
    }
    // Below 0.01 the bar stays invisible, while its frame and caption are still drawn.
    if (options.scale >= 0.01) grow(bar, options.scale, options.time.value_or(1000));
    return bar;
}

UiBarPtr newStatsBar(const BarOptions& raw) {
    const BarOptions options = withZeroCaption(raw);
    const double w = options.width;
    auto bar = buildBar(options, 1, options.x, 0, w, w / 2, {1, 1, 1, 1}, true);
    bar->bar->setGradient(getGradientFill(options.color.value_or(engine::Color{1, 1, 1, 1})));
    // Here time is a switch: absent or 0 sets the bar at once, and other values give a growth of
    // 1000 ms whatever their size.
    if (options.scale != 0) grow(bar, options.scale, options.time.value_or(0) == 0 ? 0 : 1000);
    return bar;
}

}  // namespace gridmere
