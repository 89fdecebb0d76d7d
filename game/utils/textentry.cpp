/*
 * Builds the modal text dialog and the drawn field it can use. `create` asks the
 * `newNativeTextField` factory for a field and wires the confirm button, the keyboard's submit,
 * the lock and the back key to one `finish` closure. `finish` reads and cleans the text, takes the
 * dialog down and then reports through `onDone`. A shared `closed` flag lets only the first of
 * these ways out count.
 */
#include "utils/textentry.hpp"

#include "engine/runtime.hpp"
#include "engine/utf8.hpp"
#include "model/constants.hpp"
#include "text/translate.hpp"
#include "utils/backkey.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {
// A drawn stand-in for the native field: a light box with the text in it.
class DrawnTextField final : public NativeTextField {
  public:
    DrawnTextField(engine::Group* parent, double x, double y, double w, double h) {
        box_ = engine::display::newRect(parent, x, y, w, h);
        box_->setFillColor(1, 1, 1, 1);
        // The field keeps its own touches (the lock around it cancels the dialog).
        box_->addTouchListener([](engine::TouchEvent&) { return true; });
        // Anchored at its left end, 4 units inside the box: a field 400 wide at x = 0 starts its
        // text at -196.
        label_ = engine::display::newText(parent, "", x - w / 2 + 4, y, "native.systemFont", h * 0.6);
        label_->setAnchorX(0);
        label_->setFillColor(0.4f, 0.4f, 0.4f, 1);
    }
    std::string text() const override { return text_; }
    void setText(const std::string& t) override {
        text_ = t;
        refresh();
    }
    void selectAll() override {}
    void setPlaceholder(const std::string& p) override {
        placeholder_ = p;
        refresh();
    }
    const std::string& placeholder() const override { return placeholder_; }
    void setFocus(bool on) override { focused_ = on; }
    void remove() override {
        if (box_) box_->removeSelf();
        if (label_) label_->removeSelf();
        focused_ = false;
    }

  private:
    // Called after either string changes, since an empty text shows the placeholder at half
    // strength in the same label.
    void refresh() {
        label_->setText(text_.empty() ? placeholder_ : text_);
        label_->setAlpha(text_.empty() ? 0.5 : 1);
    }
    std::shared_ptr<engine::RectShape> box_;
    std::shared_ptr<engine::Text> label_;
    std::string text_, placeholder_;
    bool focused_ = false;
};

}  // namespace

std::shared_ptr<NativeTextField> drawnTextField(engine::Group* parent, double x, double y, double w,
                                                double h) {
    return std::make_shared<DrawnTextField>(parent, x, y, w, h);
}

void resetNativeTextField() {
    newNativeTextField = drawnTextField;
}

namespace textentry {

// The cut comes before newlines and "&" are removed, so 30 characters holding two "&" give 28,
// with no later characters moving up. Going byte by byte is sound in UTF-8, where these two ASCII
// values never occur inside a longer character.
std::string clean(const std::string& text) {
    std::string s = engine::utf8::dropAboveBmp(text);
    s = engine::utf8::sub(s, 1, 30);
    std::string kept;
    kept.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != '&') kept += c;
    return engine::utf8::lower(kept);
}

Dialog create(const std::string& titleKey, const std::string& buttonKey, const std::string& initialText,
              std::function<void(const std::string&)> onDone) {
    Dialog d;
    d.group = std::make_shared<engine::Group>();
    engine::runtime().stage().insert(d.group);
    const double cx = originX + centreX, cy = originY + centreY - 140;

    // The handlers need `finish` before the controls exist, so it reaches them through `state`,
    // which is filled from `d` at the end.
    auto state = std::make_shared<Dialog>();
    auto closed = std::make_shared<bool>(false);
    std::weak_ptr<engine::Group> weak = d.group;
    auto finish = [closed, weak, state, onDone](bool confirmed) {
        if (*closed) return;
        *closed = true;
        std::string result;
        // Read before `remove`, after which a field may have no text left to give.
        if (confirmed && state->field) result = clean(state->field->text());
        if (state->field) {
            state->field->setFocus(false);
            state->field->remove();
        }
        // The group is held weakly here because its own lock and button keep copies of `finish`.
        if (auto g = weak.lock()) g->removeSelf();
        // Let go of the dialog on the next frame: this may run inside the field's own submit handler.
        auto keep = std::make_shared<Dialog>(*state);
        *state = Dialog{};
        engine::runtime().timers().performWithDelay(
            0, [keep](const engine::TimerEvent&) { keep->field.reset(); });
        // Called last, with the dialog already off the stage, so the handler may open another one.
        if (onDone) onDone(result);
    };

    d.lock = createScreenLock(d.group.get(), 0.3, [finish](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) finish(false);
        return true;
    });
    auto panelGroup = engine::display::newGroup(d.group.get());
    panelGroup->setPosition(cx, cy);
    // The panel and its title take no touches: a touch there reaches the lock and cancels.
    addPanel(panelGroup.get(), 500, 200, 0, 0, 2);
    // The title bar covers y -100 to -50, the top quarter of the 200-high panel centred on 0.
    auto bar = engine::display::newRect(panelGroup.get(), 0, -75, 500, 50);
    bar->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
    const Colour tc = textColour;
    addText(panelGroup.get(), 0, -75, language.translate(titleKey), 24,
            {static_cast<float>(tc.r), static_cast<float>(tc.g), static_cast<float>(tc.b), 1}, 440);
    auto close = uiImage(panelGroup.get(), "close", 40, 40);
    if (close) close->setPosition(225, -75);

    ButtonOptions o;
    o.group = panelGroup.get();
    o.x = 0;
    o.y = 60;
    o.width = 170;
    o.height = 45;
    o.text = language.translate(buttonKey);
    o.font = textFont;
    o.size = 14;
    o.onEvent = [finish](const ButtonEvent& e) {
        if (e.phase == "release") finish(true);
    };
    d.confirm = newButton(o);

    d.field = newNativeTextField(panelGroup.get(), 0, 0, 400, 32);
    d.field->setText(initialText);
    d.field->selectAll();
    // The test is on the key, not the translated title; every title but "search" gets the city
    // name hint.
    if (titleKey != "search") d.field->setPlaceholder(language.translate("enter the city name"));
    // Set before the focus is given, so that a submit finds its handler in place.
    d.field->onSubmit = [finish] { finish(true); };
    d.field->setFocus(true);
    closeOnBackKey(d.group, [finish] { finish(false); });
    *state = d;
    return d;
}

}  // namespace textentry
}  // namespace gridmere
