#pragma once
// The game's own widget set: push buttons, tab buttons, the number label, the loading bar and the
// three ratio bars (happiness, coverage, stats). Each control is a display group that the caller
// places in its own layer and removes with it.
//
// Buttons and tab buttons share one touch handler: the touch is taken on "began" (the button grows
// to 1.02 and follows the finger), acted on at "ended" over the button ("release") or elsewhere
// ("cancelled"), and a second release within the 150 ms scale-back of the first is "cancelled".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/display.hpp"

namespace gridmere {

// Pictures of the packed image sheets by frame name, drawn at width x height (the frame's own size
// when absent), inserted into `parent` when given. Default: the image-sheet manager once its sheets
// are loaded, else a plain grey rectangle of the size (40 x 40 when absent). Either is named after
// the frame.
using UiImageFactory =
    std::function<engine::DisplayPtr(engine::Group* parent, const std::string& name,
                                     std::optional<double> width, std::optional<double> height)>;
extern UiImageFactory& uiImage;
// The default: the image-sheet manager once its sheets are loaded, else the grey box.
engine::DisplayPtr sheetOrPlaceholderImage(engine::Group* parent, const std::string& name,
                                           std::optional<double> width, std::optional<double> height);

class UiPressable;

// What a button's onEvent receives. x, y: the touch point from the top left corner of the button's
// bounds on screen.
struct ButtonEvent {
    std::string phase;  // "press", "release" or "cancelled"
    double x = 0, y = 0;
    UiPressable* target = nullptr;
    bool isActive = false;
};
using ButtonEventFn = std::function<void(const ButtonEvent&)>;
using RawTouchFn = std::function<void(const engine::TouchEvent&)>;

// The part shared by buttons and tab buttons: state flags, callbacks and the touch handler.
class UiPressable : public engine::Group {
  public:
    bool isActive = true;
    bool isFocus = false;
    bool cantPress = false;
    std::string id;  // set by callers; the message boxes tell YES from NO by it
    std::shared_ptr<engine::Text> text, shadow;

    ButtonEventFn onEvent;
    RawTouchFn onPress, onRelease;

    virtual void setText(const std::string& label) = 0;

  protected:
    void installTouch();
    bool onTouch(engine::TouchEvent& e);
};
using UiPressablePtr = std::shared_ptr<UiPressable>;

struct ButtonOptions {
    engine::Group* group = nullptr;
    double x = 0, y = 0;
    double width = 0, height = 0;
    std::optional<std::string> text;
    std::string font;            // "" : the system's bold font
    std::optional<double> size;  // the label is drawn one point larger; 20 when absent
    std::optional<engine::Color> textColor;
    double textOffsetY = 0;
    std::string icon;  // a sheet frame drawn 36 x 36 at the centre
    bool disabled = false;
    ButtonEventFn onEvent;
    RawTouchFn onPress, onRelease;
};

class UiButton final : public UiPressable {
  public:
    explicit UiButton(const ButtonOptions& o);
    void setText(const std::string& label) override;
    void setColor(const engine::Color& colour);
    void setActive();
    void setInactive();
    void setGrayscale();

    engine::DisplayPtr background() const { return backgroundImage_; }
    const engine::Color& labelColour() const { return colour_; }
    double fontSize() const { return size_; }
    const std::string& label() const { return label_; }

  private:
    void redraw();
    std::shared_ptr<engine::Group> backgroundGroup_;
    engine::DisplayPtr backgroundImage_, icon_;
    std::string label_, font_;
    engine::Color colour_{1, 1, 1, 1};
    double size_ = 20, offsetY_ = 0;
};
using UiButtonPtr = std::shared_ptr<UiButton>;
UiButtonPtr newButton(const ButtonOptions& options);

struct TabButtonOptions {
    engine::Group* group = nullptr;
    double x = 0, y = 0;
    double width = 0, height = 0;
    std::optional<std::string> text;
    std::string font;
    std::optional<double> size;  // unchanged; 20 when absent
    std::optional<engine::Color> fillColor;
    std::optional<engine::Color> textColor;
    std::string icon;
    std::optional<double> iconSize;
    ButtonEventFn onEvent;
    RawTouchFn onPress, onRelease;
};

class UiTabButton final : public UiPressable {
  public:
    explicit UiTabButton(const TabButtonOptions& o);
    void setText(const std::string& label) override;
    void setActive();
    void setInactive();

    const std::shared_ptr<engine::RectShape>& backgroundRect() const { return background_; }
    const std::shared_ptr<engine::RectShape>& highlight() const { return highlight_; }
    double fontSize() const { return size_; }

  private:
    void redraw();
    std::shared_ptr<engine::RectShape> background_, highlight_;
    engine::DisplayPtr icon_;
    std::string label_, font_;
    engine::Color fill_, colour_;
    double size_ = 20;
};
using UiTabButtonPtr = std::shared_ptr<UiTabButton>;
UiTabButtonPtr newTabButton(const TabButtonOptions& options);

// ------------------------------------------------------------------ number label
using LabelValue = std::variant<double, std::string>;

struct NumberLabelOptions {
    engine::Group* parent = nullptr;  // required
    double x = 0, y = 0;
    double width = 0;
    std::optional<LabelValue> text;
    std::string font = "fonts/vanilla.ttf";
    double fontSize = 20;
    std::string align = "center";  // "left", "center", "right"
    bool shadow = false;
    bool commaValue = false;
    std::string suffix;
};

class UiNumberLabel final : public engine::Group {
  public:
    explicit UiNumberLabel(const NumberLabelOptions& o);
    // Shows a number (a number or a numeric text); "" and the value shown last are ignored.
    void setText(const LabelValue& value);
    double getNumber() const;
    std::shared_ptr<engine::Text> label, shadow;

  private:
    LabelValue last_ = 0.0;
    bool commaValue_;
    std::string suffix_;
};
using UiNumberLabelPtr = std::shared_ptr<UiNumberLabel>;
UiNumberLabelPtr newText(const NumberLabelOptions& options);

// The value rounded down with "," between groups of three digits ("-1,235" for -1234.5).
std::string groupedWholeNumber(double value);

// ------------------------------------------------------------------ loading bar
class UiLoadingBar final : public engine::Group {
  public:
    UiLoadingBar(const engine::Color& backColour, const engine::Color& barColour, double width, double height,
                 double value, double max);
    void setValue(double value);
    std::shared_ptr<engine::RectShape> background, bar;

  private:
    double max_;
};
using UiLoadingBarPtr = std::shared_ptr<UiLoadingBar>;
UiLoadingBarPtr newLoadingBar(const engine::Color& backColour, const engine::Color& barColour, double width,
                              double height, double value, double max);

// ------------------------------------------------------------------ the three bars
struct BarOptions {
    engine::Group* group = nullptr;
    double x = 0, y = 0;
    double width = 100, height = 20;
    std::optional<std::string> text;
    std::optional<double> size;  // required with text
    std::string font;            // "" : the platform's default font
    double scale = 0;
    std::optional<double> strokeWidth;
    std::optional<double> time;
    bool transparent = false;
    // coverage and stats bars
    std::optional<engine::Color> color;
    std::optional<engine::Color> fromColour, toColour;
    bool disabled = false;
    std::optional<engine::Color> backgroundColor;
};

class UiBar final : public engine::Group {
  public:
    UiBar() = default;
    std::shared_ptr<engine::RectShape> frame, background, bar;
    std::shared_ptr<engine::Text> caption, captionShadow;
    double targetScale = 0;  // the horizontal scale the bar grows to
    double growTime = 0;     // ms of the growth (0: at once, no growth: invisible)
    bool grows = false;
};
using UiBarPtr = std::shared_ptr<UiBar>;

UiBarPtr newHappinessBar(const BarOptions& options);
UiBarPtr newCoverageBar(const BarOptions& options);
UiBarPtr newStatsBar(const BarOptions& options);

}  // namespace gridmere
