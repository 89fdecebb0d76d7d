// The settings screen's reset dialog: the mode (easy or hard), then the landscape (water, trees,
// rivers). Only the second step's YES ends the screen, with the result "reset"; closing either
// step leaves the city as it is.
#include <nlohmann/json.hpp>

#include "model/constants.hpp"
#include "scenes/settings/settings.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

using namespace settingspage;

namespace {

constexpr engine::Color red{0.8f, 0.2f, 0.2f, 1};
constexpr engine::Color faint{1, 1, 1, 0.6f};
constexpr const char* resetWarning =
    "this will delete your current city and generate a new landscape. are you sure you want to continue?";

// A dialog panel 800 x 460 at the screen's centre, over a lock at opacity 0.5.
engine::GroupPtr dialogFrame(engine::Group* parent, const std::string& title) {
    auto g = engine::display::newGroup(parent);
    createScreenLock(g.get(), 0.5);
    g->setPosition(designW / 2, H / 2);
    addPanel(g.get(), 800, 460, 0, 0);
    auto strip = engine::display::newRect(g.get(), 0, -205, 798, 50);
    strip->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
    addText(g.get(), -380, -205, language.translate(title), 22, {0.4f, 0.4f, 1, 1}, 600, "left");
    return g;
}

// The dialog's YES (220 x 50, text size 15) at its foot; `fn` runs on the phase given.
void addYes(engine::Group* g, const char* phase, std::function<void()> fn) {
    ButtonOptions b;
    b.group = g;
    b.x = 0;
    b.y = 180;
    b.width = 220;
    b.height = 50;
    b.size = 15;
    b.text = language.translate("YES");
    b.onEvent = [phase, fn = std::move(fn)](const ButtonEvent& e) {
        if (e.phase == phase) fn();
    };
    if (auto yes = newButton(b)) yes->setName("yes");
}

}  // namespace

void SettingsScreen::fadeOutAndRemove(engine::GroupPtr& group, double ms) {
    if (!group) return;
    std::weak_ptr<engine::Group> weak = group;
    group.reset();
    tweenTo(weak.lock(), {{"alpha", 0}}, ms, engine::easing::linear, 0, [weak] {
        if (auto g = weak.lock()) g->removeSelf();
    });
}

void SettingsScreen::openResetDialog() {
    if (resetStep1_ || resetStep2_) return;
    reset_ = ResetChoice();
    resetConfirmed_ = false;
    buildResetStep1();
}

void SettingsScreen::buildResetStep1() {
    resetStep1_ = dialogFrame(root_.get(), "reset your game?");
    engine::Group* g = resetStep1_.get();
    std::weak_ptr<Scene> weak = weak_from_this();
    if (auto closeIcon = uiImage(g, "close", 40, 40)) {
        closeIcon->setPosition(370, -205);
        closeIcon->setName("close");
        onEnded(closeIcon, [weak, this] {
            if (!weak.expired()) closeResetStep(1);
        });
    }
    addText(g, 0, -140, language.translate(resetWarning), 17, red, 700);

    struct Item {
        const char* mode;
        const char* label;
        const char* note;
        double y;
    };
    const Item items[] = {
        {"easy", "easy reset",
         "you will keep your current progress and keep all of your money and gold.  anything in your "
         "warehouse "
         "is saved",
         -60},
        {"hard", "hard reset",
         "you will lose all current progress and resources. this option resets the game back to the day you "
         "first installed it",
         50}};
    for (const Item& it : items) {
        const std::string mode = it.mode;
        auto tap = [weak, this, mode] {
            if (!weak.expired()) chooseResetMode(mode);
        };
        SettingsSwitch s = makeSwitch(g, -350, it.y, reset_.mode == mode);
        onEnded(s.group, tap);
        auto label = addText(g, -320, it.y, language.translate(it.label), 18, {1, 1, 1, 1}, 300, "left");
        if (label) onEnded(label.text, tap);
        addText(g, -320, it.y + 40, language.translate(it.note), 14, faint, 660, "left");
        resetSwitches_[mode] = s;
    }

    // This YES acts as soon as the touch begins.
    addYes(g, "press", [weak, this] {
        if (!weak.expired()) openResetOptions();
    });
    resetStep1_->setAlpha(0);
    tweenTo(resetStep1_, {{"alpha", 1}}, 200, engine::easing::inQuad);
}

void SettingsScreen::chooseResetMode(const std::string& mode) {
    if (mode != "easy" && mode != "hard") return;
    reset_.mode = mode;
    for (const char* m : {"easy", "hard"})
        if (auto it = resetSwitches_.find(m); it != resetSwitches_.end()) it->second.set(m == mode);
}

void SettingsScreen::openResetOptions() {
    if (!resetStep1_ || resetStep2_) return;
    buildResetStep2();
}

void SettingsScreen::buildResetStep2() {
    reset_.addRivers = true;
    resetStep2_ = dialogFrame(root_.get(), reset_.mode + " reset");
    engine::Group* g = resetStep2_.get();
    std::weak_ptr<Scene> weak = weak_from_this();
    if (auto closeIcon = uiImage(g, "close", 50, 50)) {
        closeIcon->setPosition(370, -205);
        closeIcon->setName("close");
        onEnded(closeIcon, [weak, this] {
            if (!weak.expired()) closeResetStep(2);
        });
    }
    auto addSlider = [&](const char* name, double y, double value) {
        addText(g, 0, y - 35, language.translate(name), 17, {1, 1, 1, 1}, 300);
        addText(g, -320, y + 30, language.translate("minimum"), 13, faint, 200, "left");
        addText(g, 320, y + 30, language.translate("maximum"), 13, faint, 200, "right");
        SliderOptions o;
        o.x = 0;
        o.y = y;
        o.width = 640;
        o.value = value;
        o.enabled = true;
        return newSlider(g, o);
    };
    water_ = addSlider("water", -130, reset_.water);
    trees_ = addSlider("trees", -30, reset_.trees);

    resetSwitches_["rivers"] = makeSwitch(g, -100, 50, reset_.addRivers);
    auto flip = [weak, this] {
        if (!weak.expired()) flipRivers();
    };
    onEnded(resetSwitches_["rivers"].group, flip);
    if (auto label = addText(g, -70, 50, language.translate("add rivers?"), 18, {1, 1, 1, 1}, 300, "left"))
        onEnded(label.text, flip);
    addText(g, 0, 110, language.translate(resetWarning), 15, red, 700);

    addYes(g, "release", [weak, this] {
        if (!weak.expired()) confirmReset();
    });
    resetStep2_->setAlpha(0);
    tweenTo(resetStep2_, {{"alpha", 1}}, 150);
}

void SettingsScreen::flipRivers() {
    reset_.addRivers = !reset_.addRivers;
    if (auto it = resetSwitches_.find("rivers"); it != resetSwitches_.end()) it->second.set(reset_.addRivers);
}

void SettingsScreen::confirmReset() {
    if (resetConfirmed_ || !resetStep2_) return;
    resetConfirmed_ = true;
    if (water_) reset_.water = water_->getValue();
    if (trees_) reset_.trees = trees_->getValue();
    fadeOutAndRemove(resetStep2_, 200);
    if (resetStep1_) resetStep1_->removeSelf();
    resetStep1_.reset();
    handBack("reset", {{"mode", reset_.mode},
                       {"addRivers", reset_.addRivers},
                       {"water", reset_.water},
                       {"trees", reset_.trees}});
}

void SettingsScreen::closeResetStep(int step) {
    if (step == 1) {
        fadeOutAndRemove(resetStep1_, 200);
        // The options step lies over the first; it goes with it.
        fadeOutAndRemove(resetStep2_, 200);
    } else {
        fadeOutAndRemove(resetStep2_, 200);
    }
    if (!resetStep1_ && !resetStep2_) resetSwitches_.clear();
}

}  // namespace gridmere
