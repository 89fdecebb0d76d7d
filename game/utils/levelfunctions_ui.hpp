#pragma once
// The shared pieces of the global map functions from which the game's pop-ups are made: shadowed
// texts, floating texts over the map, fireworks, placing a pop-up laid out on a 960-unit design,
// the message box, the yes/no box, and the two dialogs that reach outside the game (help and
// support, rating the game).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "ports/ports.hpp"

namespace gridmere {

struct ShadowedText {
    std::shared_ptr<engine::Text> text, shadow;  // both null when nothing was drawn
    explicit operator bool() const { return text != nullptr; }
};

// A text with a drop shadow: the shadow at (x, y), light grey 0.8 under black text and black under
// any other colour; the text 1 unit up and left of it. align "left" / "right" make x the left / right
// edge of a box `width` wide; anchor "top" hangs the texts from y, "bottom" stands them on y.
// Nothing is drawn and nothing returned without a parent or a text.
ShadowedText addText(engine::Group* parent, double x, double y, const std::optional<std::string>& text,
                     double size, engine::Color colour = {1, 1, 1, 1}, double width = 500,
                     const std::string& align = "center", const std::string& anchor = "",
                     std::optional<double> height = std::nullopt, const std::string& font = "");
ShadowedText addText(engine::Group* parent, double x, double y, double number, double size,
                     engine::Color colour = {1, 1, 1, 1}, double width = 500,
                     const std::string& align = "center", const std::string& anchor = "",
                     std::optional<double> height = std::nullopt, const std::string& font = "");

// Puts `words` in both the text and its shadow.
void setShadowedText(const ShadowedText& t, const std::string& words);

// Floats `text` up from tile (tileX, tileY) over 2000 ms in the message layer; with a delay the text
// is floated that many ms later (when both coordinates are given). A tile (0, 0) floats from the
// layer's origin.
void animateText(std::optional<double> tileX, std::optional<double> tileY, const std::string& text,
                 std::optional<double> delay = std::nullopt);
// The font size of a floating text at map zoom s: 12 / s clamped to 12 .. 22.
double floatingTextSize(double zoom);

// `count` firework bursts 300 ms apart (only after the first-run tutorial and at 15 fps or more).
void addFireworks(int count);
// Removes a display object (as a rule an emitter) `delay` ms from now.
void killEmitter(const engine::DisplayPtr& object, double delay);

// An "ended" touch on `obj` runs fn; every touch on it is taken.
void onEnded(const engine::DisplayPtr& obj, std::function<void()> fn);

// Places a pop-up laid out for a 960-unit-wide screen: centred horizontally, at the screen's top.
void centrePopup(engine::Group& group);

// A message box with one CLOSE button; onClose is called once, after the box has gone.
engine::GroupPtr msgbox(const std::string& titleKey, const std::string& textKey,
                        std::function<void()> onClose = nullptr,
                        std::optional<engine::Color> titleColour = std::nullopt);
// A YES / NO box; callback(answer, remember) comes once, 250 ms after the press that closed it.
using YesNoCallback = std::function<void(const std::string& answer, bool remember)>;
engine::GroupPtr yesNoBox(const std::string& titleKey, const std::string& textKey,
                          YesNoCallback callback = nullptr, bool showRemember = false,
                          bool showWarning = false);

// The help dialog (ask true or absent) or, with ask exactly false, the support mail at once.
engine::GroupPtr contactSupport(std::optional<bool> ask = std::nullopt);
// The "do you enjoy playing" dialog with its five stars.
engine::GroupPtr rateAppBox();

// The support mail: the diagnostics line and the request for detail.
void writeSupportMail();

// The night look of a picture: at night, or by day with force, a 0.8 grey fill and the monotone
// filter in a bluish tint. A group (which has no fill of its own) or no object stays as it is.
void addNightFilter(engine::DisplayObject* object, bool force = false);

// The map model's feedback on the UI kit: sounds through the sound module, floating texts by
// animateText above. Start-up binds it to the feedback port.
class UiFeedback final : public Feedback {
  public:
    void playSound(const std::string& name) override;
    void floatText(const std::string& text, double gx, double gy) override;
    void floatCollection(const CollectionShown& shown, double gx, double gy) override;
};

// The dialogs port on the UI kit: msgbox, yesNoBox (warning sign, no "remember") and the overlay's
// hand-back. Start-up binds it.
class UiDialogs final : public Dialogs {
  public:
    void showMessage(const std::string& title, const std::string& text) override;
    void askYesNo(const std::string& title, const std::string& text,
                  std::function<void(const std::string&)> answer) override;
    void handBack(const std::string& word, const std::string& data) override;
};

}  // namespace gridmere
