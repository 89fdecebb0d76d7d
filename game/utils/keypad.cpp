/*
 * Builds a modal number pad and turns touches and hardware digit keys into one capped value. The
 * function create wires both inputs to Keypad::press, which updates value_ through typeDigit and
 * redraws the text. Both done and dismiss close the pad, but only done hands the value to the
 * callback. Each clears open_ first, so input that arrives while the pad fades out changes
 * nothing.
 */
#include "utils/keypad.hpp"

#include <algorithm>
#include <cctype>

#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/ui.hpp"

namespace gridmere::calculator {

std::string displayText(double value, const std::string& prefix) {
    const std::string suffix = prefix == "$" ? "m" : "";
    return prefix + comma_value(value) + (value != 0 ? suffix : "");
}

// With max 500, typing 4, 5, 7 gives 4, 45, 457; a further 3 would make 4573, so the result is 500
// and stays there for later digits.
double typeDigit(double value, int digit, double max) {
    const double v = value * 10 + digit;
    return v > max ? max : v;
}

// The two ranges meet in the same digits: 53 and 101 both give 5. Failure is -1 because 0 is a
// digit.
int digitOfKeyCode(int code) {
    if (code >= 48 && code <= 57) return code - 48;
    if (code >= 96 && code <= 105) return code - 96;
    return -1;
}

int nativeKeyCode(const std::string& keyName) {
    // For a one-character name the character code is the key code, so "7" gives 55. The cast
    // matters because isdigit is undefined for negative char values.
    if (keyName.size() == 1 && std::isdigit(static_cast<unsigned char>(keyName[0]))) return keyName[0];
    // The number pad: "keypad 1", "kp1", "numpad1" ...
    for (const char* prefix : {"keypad ", "keypad", "kp ", "kp", "kp_", "numpad ", "numpad"}) {
        // The name must be exactly the prefix plus one digit, so "keypad 12" matches nothing and
        // the order of the prefixes has no effect. "kp7" gives 96 + 7 = 103.
        const std::string p = prefix;
        if (keyName.size() == p.size() + 1 && keyName.compare(0, p.size(), p) == 0 &&
            std::isdigit(static_cast<unsigned char>(keyName.back())))
            return 96 + (keyName.back() - '0');
    }
    return -1;
}

void Keypad::refresh() {
    if (display) display->setText(displayText(value_, prefix_));
}

void Keypad::press(int digit) {
    if (!open_ || digit < 0 || digit > 9) return;
    value_ = typeDigit(value_, digit, max_);
    refresh();
}

// An id of 0 stands for no listener, which makes a second call harmless.
void Keypad::stopListening() {
    if (keyListener_) engine::runtime().key().remove(keyListener_);
    keyListener_ = 0;
}

namespace {
void fadeAndRemove(const std::shared_ptr<engine::Group>& g, double time) {
    engine::TweenParams p;
    p.values = {{"alpha", 0}};
    p.time = time;
    // The tween callback holds the group weakly, so a group that is gone before the fade ends is
    // simply skipped.
    std::weak_ptr<engine::Group> weak = g;
    p.onComplete = [weak] {
        if (auto s = weak.lock()) s->removeSelf();
    };
    engine::runtime().transitions().to(g, std::move(p));
}
}  // namespace

void Keypad::done() {
    if (!open_) return;
    open_ = false;
    stopListening();
    fadeAndRemove(std::static_pointer_cast<engine::Group>(shared_from_this()), 250);
    // The callback is moved out and called last, when the pad is closed and its key listener
    // removed. It can therefore open another keypad without both taking the same digit keys.
    auto cb = std::move(onDone_);
    onDone_ = nullptr;
    if (cb) cb(value_);
}

// Closes like done, but drops the callback uncalled.
void Keypad::dismiss() {
    if (!open_) return;
    open_ = false;
    stopListening();
    onDone_ = nullptr;
    fadeAndRemove(std::static_pointer_cast<engine::Group>(shared_from_this()), 150);
}

engine::DisplayPtr newKeypadIcon(engine::Group* parent, double x, double y, std::function<void()> open) {
    auto icon = engine::display::newGroup(parent);
    icon->setPosition(x, y);
    icon->setName("keypadIcon");
    auto back = addPanel(icon.get(), 56, 44, 0, 0, 1, 6);
    if (back) back->setFillColor(0.2f, 0.2f, 0.2f, 1);
    addText(icon.get(), 1, 1, std::string("123"), 16, {1, 1, 1, 1}, 56);
    onEnded(icon, std::move(open));
    return icon;
}

KeypadPtr create(double max, const std::string& prefix, std::function<void(double)> onDone) {
    auto pad = std::make_shared<Keypad>();
    pad->max_ = max;
    pad->prefix_ = prefix;
    pad->onDone_ = std::move(onDone);
    engine::runtime().stage().insert(pad);
    pad->setPosition(originX + centreX, originY + centreY + 20);
    // The touch listeners below sit on the pad's own children, so they capture a plain pointer; a
    // shared one would make the pad keep itself alive.
    Keypad* raw = pad.get();

    auto endedDo = [](const engine::DisplayPtr& obj, std::function<void()> fn) {
        obj->setHitTestable(true);
        obj->addTouchListener([fn = std::move(fn)](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) fn();
            return true;
        });
    };

    pad->lock = createScreenLock(pad.get(), 0.5, [raw](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) raw->dismiss();
        return true;
    });

    auto panel = addPanel(pad.get(), 260, 450, 0, 0, 1, 5);
    // Swallows touches between the keys, which would otherwise reach the lock behind and dismiss
    // the pad.
    panel->addTouchListener([](engine::TouchEvent&) { return true; });

    auto screen = addPanel(pad.get(), 220, 60, 0, -170, 1, 5);
    screen->setFillColor(0.15f, 0.15f, 0.15f, 1);
    pad->display =
        engine::display::newText(pad.get(), "", 0, -170, textFont, 32, 200, engine::TextAlign::Center);
    pad->display->setFillColor(0.7f, 0.5f, 0, 1);
    pad->refresh();

    pad->closeIcon = uiImage(pad.get(), "close", 50, 50);
    if (pad->closeIcon) {
        pad->closeIcon->setPosition(130, -225);
        endedDo(pad->closeIcon, [raw] { raw->dismiss(); });
    }

    // Keys 60 x 60, 20 apart: 1 2 3 / 4 5 6 / 7 8 9 / 0 . done
    auto keyAt = [&](int col, int row) {
        const double x = (col - 1) * 80.0, y = -70 + row * 80.0;
        auto key = addPanel(pad.get(), 60, 60, x, y, 1, 5);
        key->setFillColor(0.2f, 0.2f, 0.2f, 1);
        return key;
    };
    for (int d = 0; d <= 9; ++d) {
        // For 5 this gives column 4 % 3 = 1 and row 4 / 3 = 1, so the key is centred on (0, 10).
        // The 0 needs its own case to land in the fourth row.
        const int col = d == 0 ? 0 : (d - 1) % 3, row = d == 0 ? 3 : (d - 1) / 3;
        auto key = keyAt(col, row);
        key->setName("key" + std::to_string(d));
        auto label = engine::display::newText(pad.get(), std::to_string(d), key->x(), key->y(), textFont, 24,
                                              40, engine::TextAlign::Center);
        label->setFillColor(1, 1, 1, 1);
        std::weak_ptr<engine::RoundedRect> weakKey = key;
        endedDo(key, [raw, d, weakKey] {
            // press makes the same test; this one also stops the highlight on a closing pad.
            if (!raw->isOpen()) return;
            raw->press(d);
            if (auto k = weakKey.lock()) {
                k->setFillColor(0.4f, 0.4f, 0.4f, 1);
                engine::TweenParams p;
                p.values = {{"fill.r", 0.2}, {"fill.g", 0.2}, {"fill.b", 0.2}};
                p.time = 150;
                engine::runtime().transitions().to(k, std::move(p));
            }
        });
        pad->keys[d] = key;
    }
    auto doneKey = keyAt(2, 3);
    doneKey->setName("done");
    auto tick = uiImage(pad.get(), "yes1", std::nullopt, std::nullopt);
    if (tick) {
        tick->setPosition(doneKey->x(), doneKey->y());
        tick->setScale(0.2, 0.2);
    }
    endedDo(doneKey, [raw] { raw->done(); });
    pad->doneKey = doneKey;

    std::weak_ptr<Keypad> weak = pad;
    pad->keyListener_ = engine::runtime().key().add([weak](const engine::KeyEvent& k) {
        auto p = weak.lock();
        // Acting on Up alone types one digit per stroke, however long the key is held.
        if (!p || !p->isOpen() || k.phase != engine::KeyEvent::Phase::Up) return false;
        const int digit = digitOfKeyCode(nativeKeyCode(k.keyName));
        if (digit < 0) return false;
        p->press(digit);
        return true;
    });

    pad->setAlpha(1);
    return pad;
}

}  // namespace gridmere::calculator
