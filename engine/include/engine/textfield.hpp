#pragma once
// A native one-line text field: the engine draws it (background, text or placeholder, caret) and
// takes typed text from SDL's text input while it has the keyboard focus. Its editing logic works
// without a window, so tests type into it with `insert` and `key`.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "engine/input.hpp"

namespace engine {

struct TextFieldEvent {
    enum class Phase { Began, Editing, Submitted, Ended };
    Phase phase;
    std::string text;           // the whole text after the change
    std::string newCharacters;  // what was typed (Editing)
};

class TextField : public std::enable_shared_from_this<TextField> {
  public:
    // A field of w x h centred at (x, y) in `parent`.
    static std::shared_ptr<TextField> create(Group* parent, double x, double y, double w, double h);
    ~TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);  // cut to the maximum length; the caret goes to the end
    void setPlaceholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setMaxLength(std::size_t characters);  // 0: no limit
    void setFontSize(double size);
    void setTextColor(float r, float g, float b, float a = 1);
    // Selects all the text: the next typed character replaces it.
    void selectAll();
    bool hasSelection() const { return selected_; }
    std::size_t cursor() const { return cursor_; }  // in characters

    void setListener(std::function<void(const TextFieldEvent&)> listener) { listener_ = std::move(listener); }

    // The keyboard focus: a focused field receives typed text and editing keys ("Began" is sent).
    void focus();
    // Gives the focus up ("Ended" is sent); the on-screen keyboard closes.
    void blur();
    bool isFocused() const;

    // Typed text (SDL text input, or a test). Control characters are ignored.
    void insert(std::string_view utf8);
    // Editing keys: backspace, delete, left, right, home, end; enter submits; escape gives up the focus.
    // Returns true when the key was used.
    bool key(const KeyEvent& e);

    Group& view() { return *group_; }
    void removeSelf();

  private:
    TextField() = default;
    void redraw();
    void emit(TextFieldEvent::Phase phase, std::string typed = {});

    GroupPtr group_;
    std::shared_ptr<RectShape> box_;
    std::shared_ptr<Text> label_;
    std::shared_ptr<RectShape> caret_;
    std::string text_, placeholder_;
    std::size_t cursor_ = 0, maxLength_ = 0;
    bool selected_ = false;
    double width_ = 0, height_ = 0, fontSize_ = 18;
    Color textColor_{0.2f, 0.2f, 0.2f, 1};
    ListenerId keyListener_ = 0;
    std::function<void(const TextFieldEvent&)> listener_;
};

namespace textinput {
// The window platform hands every SDL_TEXTINPUT here; it goes to the focused field, if any.
void deliver(std::string_view utf8);
// The field holding the keyboard focus, or nullptr.
TextField* focused();
}  // namespace textinput

}  // namespace engine
