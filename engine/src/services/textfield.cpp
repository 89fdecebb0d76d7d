/*
 * Implements a single-line text input drawn with ordinary display objects. One field at a time has
 * the focus, tracked in gFocused; while focused it listens for keys, and textinput::deliver passes
 * typed text to it. Edits go through insert and key, which change the text, redraw and then emit
 * an event, whereas setText changes it silently. The cursor counts characters, not bytes, and the
 * selection covers either the whole text or nothing.
 */
#include "engine/textfield.hpp"

#include <SDL.h>

#include "engine/runtime.hpp"
#include "engine/utf8.hpp"

namespace engine {
namespace {
// Weak, so that focus does not keep a field alive.
std::weak_ptr<TextField> gFocused;

void startKeyboard(bool on) {
    // Without SDL video, as in headless runs, there is no keyboard to switch.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
}  // namespace

std::shared_ptr<TextField> TextField::create(Group* parent, double x, double y, double w, double h) {
    std::shared_ptr<TextField> f(new TextField());
    f->width_ = w;
    f->height_ = h;
    f->fontSize_ = h * 0.6;
    f->group_ = display::newGroup(parent);
    f->group_->setPosition(x, y);
    f->box_ = display::newRect(f->group_.get(), 0, 0, w, h);
    f->box_->setFillColor(1, 1, 1, 1);
    f->box_->setStrokeColor(0.5f, 0.5f, 0.5f, 1);
    f->box_->setStrokeWidth(1);
    // Positions are relative to the field's centre: with w = 200 the text starts at -94, 6 units
    // inside the left edge.
    f->label_ = display::newText(f->group_.get(), "", -w / 2 + 6, 0, "", f->fontSize_);
    f->label_->setAnchor(0, 0.5);
    f->caret_ = display::newRect(f->group_.get(), -w / 2 + 6, 0, 2, h * 0.7);
    f->caret_->setFillColor(0.1f, 0.1f, 0.1f, 1);
    f->caret_->setVisible(false);
    // The box belongs to the field, so a strong pointer in its listener would form a cycle and the
    // field would never be freed.
    std::weak_ptr<TextField> weak = f;
    f->box_->addTouchListener([weak](TouchEvent& e) {
        if (e.phase == TouchEvent::Phase::Ended)
            if (auto self = weak.lock()) self->focus();
        return true;
    });
    f->redraw();
    return f;
}

TextField::~TextField() {
    // blur cannot do this here: once the last owner is gone gFocused no longer locks, so isFocused
    // is false.
    if (keyListener_) runtime().key().remove(keyListener_);
    if (group_) group_->removeSelf();
}

void TextField::setText(std::string text) {
    // Repair comes before counting and cutting, so the stored text is valid UTF-8. A maximum
    // length of 0 means no limit.
    text = utf8::repair(text);
    if (maxLength_ && utf8::length(text) > maxLength_)
        text = utf8::sub(text, 1, static_cast<long>(maxLength_));
    text_ = std::move(text);
    cursor_ = utf8::length(text_);
    selected_ = false;
    redraw();
}

void TextField::setPlaceholder(std::string text) {
    placeholder_ = std::move(text);
    redraw();
}

void TextField::setMaxLength(std::size_t characters) {
    maxLength_ = characters;
    // Setting the text again cuts it to the new limit; it also moves the cursor to the end and
    // drops the selection.
    setText(text_);
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    label_->setFontSize(size);
    redraw();
}

void TextField::setTextColor(float r, float g, float b, float a) {
    textColor_ = {r, g, b, a};
    redraw();
}

void TextField::selectAll() {
    selected_ = !text_.empty();
    cursor_ = utf8::length(text_);
    redraw();
}

bool TextField::isFocused() const {
    return gFocused.lock().get() == this;
}

void TextField::focus() {
    if (isFocused()) return;
    // The old field emits Ended before this one emits Began.
    if (auto other = gFocused.lock()) other->blur();
    // Set before redraw, which shows the caret only if isFocused is already true.
    gFocused = weak_from_this();
    std::weak_ptr<TextField> weak = weak_from_this();
    keyListener_ = runtime().key().add([weak](const KeyEvent& e) {
        auto self = weak.lock();
        return self && self->isFocused() && self->key(e);
    });
    startKeyboard(true);
    redraw();
    emit(TextFieldEvent::Phase::Began);
}

void TextField::blur() {
    if (!isFocused()) return;
    // Cleared before redraw and emit, so the caret disappears and a listener sees the field as
    // unfocused.
    gFocused.reset();
    if (keyListener_) runtime().key().remove(keyListener_);
    keyListener_ = 0;
    startKeyboard(false);
    selected_ = false;
    redraw();
    emit(TextFieldEvent::Phase::Ended);
}

void TextField::insert(std::string_view typed) {
    std::string clean;
    for (char32_t c : utf8::decode(typed))
        if (c >= 0x20 && c != 0x7F) clean += utf8::encode(c);
    // Checked before the selection is dropped, so input made up of control characters does not
    // erase the text.
    if (clean.empty()) return;
    if (selected_) {
        text_.clear();
        cursor_ = 0;
        selected_ = false;
    }
    std::size_t len = utf8::length(text_);
    if (maxLength_) {
        if (len >= maxLength_) return;
        // Input that is too long is cut, not refused: with a limit of 5 and "abc" present, typing
        // "xyz" adds "xy".
        std::size_t room = maxLength_ - len;
        if (utf8::length(clean) > room) clean = utf8::sub(clean, 1, static_cast<long>(room));
    }
    long c = static_cast<long>(cursor_);
    // Positions in sub start at 1 and include the end: with the cursor at 2 in "abcd", typing "X"
    // gives "ab" + "X" + "cd".
    text_ = (c > 0 ? utf8::sub(text_, 1, c) : std::string()) + clean + utf8::sub(text_, c + 1);
    cursor_ += utf8::length(clean);
    redraw();
    emit(TextFieldEvent::Phase::Editing, clean);
}

// True means the key was used up. Backspace or delete with nothing to remove is used up as well,
// but emits no event.
bool TextField::key(const KeyEvent& e) {
    if (e.phase != KeyEvent::Phase::Down) return false;
    const std::string& k = e.keyName;
    std::size_t len = utf8::length(text_);
    auto cut = [&](std::size_t from, std::size_t count) {  // remove characters [from, from + count)
        long f = static_cast<long>(from);
        // On "abc", cut(1, 1) joins "a" and "c".
        text_ = (f > 0 ? utf8::sub(text_, 1, f) : std::string()) +
                utf8::sub(text_, f + static_cast<long>(count) + 1);
    };
    if (k == "backspace" || k == "deleteBack") {
        if (selected_) {
            text_.clear(), cursor_ = 0, selected_ = false;
        } else if (cursor_ > 0) {
            cut(cursor_ - 1, 1);
            --cursor_;
        } else {
            return true;
        }
        redraw();
        emit(TextFieldEvent::Phase::Editing);
        return true;
    }
    if (k == "delete" || k == "deleteForward") {
        if (selected_) {
            text_.clear(), cursor_ = 0, selected_ = false;
        } else if (cursor_ < len) {
            cut(cursor_, 1);
        } else {
            return true;
        }
        redraw();
        emit(TextFieldEvent::Phase::Editing);
        return true;
    }
    if (k == "left" || k == "right" || k == "home" || k == "end") {
        // selectAll leaves the cursor at the end, so with a selection this key just deselects.
        if (k == "left" && cursor_ > 0 && !selected_) --cursor_;
        if (k == "right" && cursor_ < len) ++cursor_;
        if (k == "home") cursor_ = 0;
        if (k == "end") cursor_ = len;
        selected_ = false;
        redraw();
        return true;
    }
    if (k == "enter" || k == "return" || k == "numPadEnter") {
        // Submitting keeps the focus; escape gives it up.
        emit(TextFieldEvent::Phase::Submitted);
        return true;
    }
    if (k == "escape") {
        blur();
        return true;
    }
    // Without SDL text input (headless runs, scripts) single printable keys type themselves.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && utf8::length(k) == 1 && static_cast<unsigned char>(k[0]) >= 0x20) {
        insert(e.shift ? utf8::upper(k) : k);
        return true;
    }
    return false;
}

void TextField::removeSelf() {
    // Blurring first emits Ended while the display objects are still in place.
    blur();
    if (group_) group_->removeSelf();
}

void TextField::redraw() {
    if (!label_) return;
    // The placeholder depends on the text alone, so it stays visible in a focused field until
    // something is typed.
    bool showPlaceholder = text_.empty() && !placeholder_.empty();
    label_->setText(showPlaceholder ? placeholder_ : text_);
    if (showPlaceholder)
        label_->setFillColor(0.6f, 0.6f, 0.6f, 1);
    else
        label_->setFillColor(textColor_);
    // The selection is shown as a pale highlight behind the whole text.
    box_->setFillColor(selected_ ? Color{0.8f, 0.88f, 1, 1} : Color{1, 1, 1, 1});
    bool focused = isFocused();
    caret_->setVisible(focused && !selected_);
    if (focused) {
        std::string before = utf8::sub(text_, 1, static_cast<long>(cursor_));
        double w = cursor_ == 0 ? 0 : measureText(before, "", fontSize_, 0, TextAlign::Left).width;
        // The caret follows the measured width of the text before the cursor but stops 3 units
        // short of the right edge: at width 200, 50 units of text put it at -43, and the limit is
        // 97.
        caret_->setX(std::min(-width_ / 2 + 6 + w + 1, width_ / 2 - 3));
    }
}

void TextField::emit(TextFieldEvent::Phase phase, std::string typed) {
    if (listener_) listener_({phase, text_, std::move(typed)});
}

namespace textinput {
void deliver(std::string_view utf8) {
    // Typed text is dropped when no field has the focus.
    if (auto f = gFocused.lock()) f->insert(utf8);
}
// The pointer does not own the field; it is null when nothing is focused.
TextField* focused() {
    return gFocused.lock().get();
}
}  // namespace textinput

}  // namespace engine
