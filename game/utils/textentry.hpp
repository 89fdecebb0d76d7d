#pragma once
// The text entry: a modal dialog asking for one short line of text in the platform's native text
// field (a new city name, a name to search for). The result is cleaned: characters above U+FFFF
// dropped, cut to 30 characters, newlines and "&" removed, lower-cased.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

// The platform's native single-line text field, as the dialog uses it.
class NativeTextField {
  public:
    virtual ~NativeTextField() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void selectAll() = 0;
    virtual void setPlaceholder(const std::string& placeholder) = 0;
    virtual const std::string& placeholder() const = 0;
    // Keyboard focus on (the on-screen keyboard opens) or off.
    virtual void setFocus(bool on) = 0;
    virtual void remove() = 0;
    // The keyboard's submit action.
    std::function<void()> onSubmit;
};
// Makes a field width x height centred on (x, y) of `parent`, text colour 0.4 grey, left-aligned,
// the default keyboard. Until the engine's native field lands a drawn stand-in is used: a box
// holding its text, whose text tests and scripts set directly.
using TextFieldFactory = std::function<std::shared_ptr<NativeTextField>(engine::Group* parent, double x,
                                                                        double y, double w, double h)>;
extern TextFieldFactory& newNativeTextField;
// The default factory: the drawn stand-in.
std::shared_ptr<NativeTextField> drawnTextField(engine::Group* parent, double x, double y, double w,
                                                double h);
// Back to the drawn stand-in.
void resetNativeTextField();
// Makes the dialog use the engine's keyboard-driven text field (the running game does this).
void useEngineTextField();

namespace textentry {

// The cleaning rules applied to whatever the field returns.
std::string clean(const std::string& text);

struct Dialog {
    engine::GroupPtr group;
    std::shared_ptr<NativeTextField> field;
    engine::DisplayPtr confirm;  // the confirm button
    engine::DisplayPtr lock;
};

// Shows the dialog; onDone(text) gets the cleaned text on confirm and "" on cancel.
Dialog create(const std::string& titleKey, const std::string& buttonKey, const std::string& initialText,
              std::function<void(const std::string&)> onDone);

}  // namespace textentry
}  // namespace gridmere
