// The text entry's field in the running game: the engine's own one-line text field, which takes
// typed text from the keyboard. (Tests keep the drawn stand-in, whose text they set directly.)
#include "engine/textfield.hpp"
#include "utils/textentry.hpp"

namespace gridmere {

namespace {
// Adapts the engine's field to the dialog's interface. `field_` is null once `remove` has run, and
// the methods that use it check for that, so late calls do nothing.
class EngineTextField final : public NativeTextField {
  public:
    EngineTextField(engine::Group* parent, double x, double y, double w, double h)
        : field_(engine::TextField::create(parent, x, y, w, h)) {
        field_->setTextColor(0.4f, 0.4f, 0.4f, 1);
        field_->setFontSize(h * 0.6);
        field_->setListener([this](const engine::TextFieldEvent& e) {
            if (e.phase == engine::TextFieldEvent::Phase::Submitted && onSubmit) onSubmit();
        });
    }
    ~EngineTextField() override { remove(); }
    // Empty after `remove`, so a caller that wants the typed text must read it first.
    std::string text() const override { return field_ ? field_->text() : std::string(); }
    void setText(const std::string& t) override {
        if (field_) field_->setText(t);
    }
    void selectAll() override {
        if (field_) field_->selectAll();
    }
    void setPlaceholder(const std::string& p) override {
        // A copy is kept here because `placeholder` returns a reference and must still work after
        // `remove`.
        placeholder_ = p;
        if (field_) field_->setPlaceholder(p);
    }
    const std::string& placeholder() const override { return placeholder_; }
    void setFocus(bool on) override {
        if (!field_) return;
        if (on) {
            field_->focus();
        } else {
            field_->blur();
        }
    }
    // Runs twice for a dialog that was closed, once from it and once from the destructor; the null
    // check ends the second call. The listener goes first because it captures a bare `this`.
    void remove() override {
        if (!field_) return;
        field_->setListener(nullptr);
        field_->removeSelf();
        field_.reset();
    }

  private:
    std::shared_ptr<engine::TextField> field_;
    std::string placeholder_;
};
}  // namespace

// Affects fields made from now on; an open dialog keeps the one it has.
void useEngineTextField() {
    newNativeTextField = [](engine::Group* parent, double x, double y, double w, double h) {
        return std::make_shared<EngineTextField>(parent, x, y, w, h);
    };
}

}  // namespace gridmere
