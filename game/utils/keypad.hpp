#pragma once
// The numeric keypad: a modal pad on which the player types an amount digit by digit, capped at a
// maximum, with touch keys and the hardware digit keys. Money ("$" prefix) is typed in millions.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace gridmere::calculator {

// The display text: prefix, comma_value(value) and, when the value is not 0, the suffix
// ("m" with the prefix "$"): "$0", "$25m", "1,500".
std::string displayText(double value, const std::string& prefix);
// The value after typing `digit`: value * 10 + digit, and max when that is above max.
double typeDigit(double value, int digit, double max);
// The digit of a native key code (48 .. 57 the digit row, 96 .. 105 the number pad), else -1.
int digitOfKeyCode(int code);
// The native key code of an engine key name ("1" -> 49, "keypad 1" -> 97), else -1.
int nativeKeyCode(const std::string& keyName);

class Keypad : public engine::Group {
  public:
    double value() const { return value_; }
    bool isOpen() const { return open_; }
    std::shared_ptr<engine::Text> display;
    std::shared_ptr<engine::DisplayObject> keys[10];
    std::shared_ptr<engine::DisplayObject> doneKey, closeIcon, lock;

    // What the keys do (touch and hardware keys come here).
    void press(int digit);
    void done();
    void dismiss();

  private:
    friend std::shared_ptr<Keypad> create(double, const std::string&, std::function<void(double)>);
    void refresh();
    void stopListening();
    double value_ = 0, max_ = 0;
    std::string prefix_;
    bool open_ = true;
    std::function<void(double)> onDone_;
    std::uint64_t keyListener_ = 0;
};
using KeypadPtr = std::shared_ptr<Keypad>;

// The icon that opens a keypad: a small key panel with "123" on it, centred on (x, y) of `parent`;
// a touch ending on it calls open.
engine::DisplayPtr newKeypadIcon(engine::Group* parent, double x, double y, std::function<void()> open);

// Opens the keypad; onDone(value) is called when the player presses the done key (not on dismiss).
KeypadPtr create(double max, const std::string& prefix, std::function<void(double)> onDone);

}  // namespace gridmere::calculator
