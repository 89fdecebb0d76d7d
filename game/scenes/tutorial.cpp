// The first-run tutorial: drawing a step, arming it, advancing, finishing, skipping and the
// naming of the city at the end.
#include "scenes/tutorial.hpp"

#include <cstdint>
#include <memory>

#include "engine/effects.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/citystart.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/sfx.hpp"
#include "utils/shaders.hpp"
#include "utils/sheeticon.hpp"
#include "utils/textentry.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {
constexpr const char* kTag = "tutorial";
constexpr const char* kIris = "filter.tutorial.iris";

// A clear circle at (0.1, 0.9) of the sheet, its radius the aperture (in sheet heights), its
// edge softened over 0.15.
constexpr const char* kIrisSource = R"(
vec4 effect(vec4 color, vec2 uv) {
    vec2 d = (uv - vec2(0.1, 0.9)) * vec2(param_aspect, 1.0);
    float outside = smoothstep(param_aperture - 0.15, param_aperture, length(d));
    return vec4(color.rgb, color.a * outside);
}
)";

struct TutorialRun {
    TutorialView view;
    std::uint64_t generation = 0;  // bumped at every drawing: older timers find a newer step
    // Holds the clipping container around the words, not the text object itself, so advance() can
    // fade it. It is empty on pointer steps.
    std::shared_ptr<engine::DisplayObject> text;
};
// The tutorial's step on screen, kept with the game.
TutorialRun& run() {
    return gamePart<TutorialRun>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

// A tween of the tutorial: one cancel of the tag stops them all.
void tutorialTween(const engine::DisplayPtr& o, std::vector<std::pair<std::string, double>> values, double ms,
                   double delay = 0, std::function<void()> done = {},
                   engine::easing::Function easing = engine::easing::linear) {
    // The tag is what cancelTutorialTweens() matches. The closing fade in finishTutorial calls
    // tweenTo directly without it, as it has to outlive that cancel.
    tweenTo(o, std::move(values), ms, easing, delay, std::move(done), kTag);
}

void cancelTutorialTweens() {
    rt().transitions().cancelTag(kTag);
}

// Called late by a timer or tween with the generation it was started for. If another step has been
// drawn or the tutorial has ended since, the numbers differ and nothing is armed.
void arm(std::uint64_t generation) {
    if (run().generation == generation && run().view.stepGroup) run().view.armed = true;
}

// Hands out the addresses of the HUD's own slots, which may be empty, so callers must test each
// one before use.
std::vector<engine::DisplayPtr*> bottomButtons() {
    return {&hud.buildButton,       &hud.buildMenuButton, &hud.heatmapButton,   &hud.eyeToolButton,
            &hud.leaderboardButton, &hud.moreButton,      &hud.warehouseButton, &hud.advisorButton};
}

void setBottomButtonsVisible(bool visible) {
    for (engine::DisplayPtr* b : bottomButtons())
        if (*b) (*b)->setVisible(visible);
    if (hud.helpButton) hud.helpButton->setVisible(visible);
}

// The build menu's items after the first (terrain, texture, bulldoze) greyed at step 9.
void greyBuildMenuTail(bool grey) {
    if (!hud.buildMenu.group) return;
    for (const auto& child : hud.buildMenu.group->children()) {
        const int frame = sheetIconFrameOf(*child);
        if (frame != 39 && frame != 38 && frame != 18) continue;
        child->setFillEffect(grey ? shaders::grayscale : "");
        child->setAlpha(grey ? 0.7 : 1);
    }
}

// Expects the button to have been hidden first. With fromStep 3 it stays hidden at step 2, fades
// in at step 3 and is simply visible from step 4 on.
void showButtonFrom(const engine::DisplayPtr& button, int fromStep, int n) {
    if (!button || n < fromStep) return;
    button->setVisible(true);
    if (n == fromStep) {
        button->setAlpha(0);
        tutorialTween(button, {{"alpha", 1}}, 500);
    }
}

// One blink takes two seconds: a new arrow fades in, fades out, is removed, and the function calls
// itself for the next. The chain ends when the generation changes, when the display group is gone
// or when the tagged tweens are cancelled.
void blinkArrow(std::uint64_t generation, double x, double y) {
    if (run().generation != generation || !tutorialDisplayGroup) return;
    auto arrow = uiImage(tutorialDisplayGroup.get(), "tutorialarrow", 100, 70);
    if (!arrow) return;
    arrow->setName("tutorialArrow");
    arrow->setPosition(x, y);
    arrow->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                        static_cast<float>(textColour.b), 1);
    arrow->setAlpha(0);
    // The tween callbacks hold the arrow weakly, so clearing the display group can release it in
    // the middle of a blink.
    std::weak_ptr<engine::DisplayObject> weak = arrow;
    tutorialTween(arrow, {{"alpha", 1}}, 1000, 0, [weak, generation, x, y] {
        tutorialTween(weak.lock(), {{"alpha", 0}}, 1000, 0, [weak, generation, x, y] {
            if (auto a = weak.lock()) a->removeSelf();
            blinkArrow(generation, x, y);
        });
    });
}

void drawPointer(int n) {
    // At step 9 the arrow moves right by one icon width; the other pointer steps share the same
    // place.
    const double x = safeArea().left + 130 + (n == 9 ? iconSize : 0);
    blinkArrow(run().generation, x, originY + H - 105);
    if (uiBottomButtons) tweenTo(uiBottomButtons, {{"alpha", 1}}, 150);
    if (auto sheet = run().view.sheet) {
        // The static initialiser registers the effect once, on the first pointer step, however
        // often the steps are drawn.
        static const bool registered =
            engine::registerFillEffect({kIris, {"aperture", "aspect"}, kIrisSource, false});
        (void)registered;
        sheet->setFillEffect(kIris);
        sheet->setEffectParam("aspect", H > 0 ? W / H : 1);
        // The aperture closes from 1 to 0.2. At 0.2 the sheet is clear up to 0.05 sheet heights
        // from the circle's centre and reaches its full darkness at 0.2.
        sheet->setEffectParam("aperture", 1);
        tutorialTween(sheet, {{"effect.aperture", 0.2}}, 250);
    }
}

// Moves on from a text step. Clearing armed at once makes a second tap during the fade return
// early, so one step cannot be advanced twice.
void advance() {
    if (!run().view.armed) return;
    cancelTutorialTweens();
    run().view.armed = false;
    gameStats.advanceTutorial();
    tweenTo(run().text, {{"alpha", 0}}, 250);
    tweenTo(run().view.skipLine, {{"alpha", 0}}, 250);
    const std::uint64_t generation = run().generation;
    // Waits out the 250 ms fades before replacing the step. If another step was drawn or the first
    // run ended in the meantime, the timer does nothing.
    after(300, [generation] {
        if (run().generation != generation || gameStats.firstLoad != 1) return;
        if (run().view.stepGroup) run().view.stepGroup->removeSelf();
        run().view.stepGroup.reset();
        cityTutorial().showTutorialStep();
    });
}

void drawText(int n, int count) {
    engine::Group* g = run().view.stepGroup.get();
    // A tap anywhere on the lock advances, and a cancelled touch counts like a finished one.
    // Pointer steps create no lock, so they cannot be tapped away.
    run().view.lock = createScreenLock(g, 0.3, [](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended || e.phase == engine::TouchEvent::Phase::Cancelled)
            advance();
        return true;
    });
    if (auto shadow = addPanel(g, 550, 220, 3, 3, 0, 20)) shadow->setFillColor(0, 0, 0, 0.25f);
    if (auto panel = addPanel(g, 550, 220, 0, 0, 0, 20)) panel->setFillColor(0.9f, 0.9f, 0.9f, 1);
    if (auto presenter = engine::display::newImage(g, "images/tutorial.png")) {
        presenter->setAnchor(0.5, 1);
        presenter->setPosition(-275, centreY + 100);
    }

    // The text is uncovered from the top down: its clipping box grows to the text's height.
    const std::string words = language.translate(tutorialSteps[static_cast<std::size_t>(n - 1)]);
    // Starts with height 0 and is anchored at its top edge, so the growing height uncovers the
    // words downwards while the top stays at -70.
    auto wipe = engine::display::newContainer(g, 450, 0);
    wipe->setAnchor(0.5, 0);
    wipe->setPosition(0, -70);
    auto text =
        engine::display::newText(wipe.get(), words, 0, 0, textFont, 15, 450, engine::TextAlign::Center);
    text->setAnchor(0.5, 0);
    text->setFillColor(0.3f, 0.3f, 0.3f, 1);
    text->setName("tutorialText");
    run().text = wipe;
    tutorialTween(wipe, {{"height", text->height() + 4}}, 1000);

    // The cross gets no listener of its own; taps that advance the step are handled by the screen
    // lock above.
    if (auto close = uiImage(g, "close", 40, 40)) {
        close->setPosition(250, -85);
        close->setAlpha(0);
        tutorialTween(close, {{"alpha", 1}}, 500, 1500);
    }

    // The last step offers RENAME in place of the skip line, and the early return leaves skipLine
    // empty.
    if (n == count) {
        ButtonOptions b;
        b.group = g;
        b.y = 70;
        b.width = 200;
        b.height = 47;
        b.size = 14;
        b.textColor = engine::Color{1, 1, 1, 1};
        b.text = language.translate("RENAME");
        b.onEvent = [](const ButtonEvent& e) {
            // finishTutorial clears armed, so a repeated release does not open the name entry
            // twice.
            if (e.phase == "release" && run().view.armed) finishTutorial(true);
        };
        auto button = newButton(b);
        if (button) {
            button->setName("RENAME");
            button->setAlpha(0);
            tutorialTween(button, {{"alpha", 1}}, 250, 1500);
        }
        run().view.rename = button;
        return;
    }
    auto skip = engine::display::newText(g, language.translate("skip the tutorial"), 0, 75, textFont, 14, 250,
                                         engine::TextAlign::Center);
    skip->setAnchor(0.5, 0.5);
    skip->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                       static_cast<float>(textColour.b), 1);
    skip->setName("skipTutorial");
    skip->setAlpha(0);
    // Returns true for every phase to consume the touch, so a tap here does not also reach the
    // lock and advance the step.
    skip->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended && run().view.armed) skipTutorial();
        return true;
    });
    // The line starts to appear after 1500 ms, while the step is armed after about 500 ms, so a
    // reader can tap on before it shows.
    tutorialTween(skip, {{"alpha", 1}}, 500, 1500);
    run().view.skipLine = skip;
}

// Rebuilds the display group from nothing for the current step. The generation is raised first, so
// callbacks left over from the previous step are already stale when its objects are removed.
void drawStep() {
    const int n = gameStats.tutorialStep;
    const int count = tutorialStepCount();
    ++run().generation;
    run().view = TutorialView{};
    run().text.reset();
    run().view.drawnStep = n;
    tutorialDisplayGroup->removeAll();
    tutorialDisplayGroup->setAlpha(1);

    auto sheet =
        engine::display::newRect(tutorialDisplayGroup.get(), originX + centreX, originY + centreY, W, H);
    sheet->setFillColor(0, 0, 0, 0.35f);
    // Touches pass through the dark sheet, which the pointer steps need because the player has to
    // reach the HUD button below.
    sheet->setHitTestable(false);
    run().view.sheet = sheet;
    run().view.stepGroup = engine::display::newGroup(tutorialDisplayGroup.get());
    run().view.stepGroup->setPosition(originX + centreX, originY + centreY);
    if (hud.helpHighlight) hud.helpHighlight->setVisible(false);

    // Everything is hidden first and then the buttons already introduced are brought back, so the
    // result does not depend on what the previous step left visible.
    setBottomButtonsVisible(false);
    showButtonFrom(hud.buildButton, 3, n);
    showButtonFrom(hud.buildMenuButton, 9, n);
    // Step 10 undoes the greying of step 9, so the build menu items keep their normal look
    // afterwards.
    if (n == 9) greyBuildMenuTail(true);
    if (n == 10) greyBuildMenuTail(false);
    crumb("Tutorial step = " + std::to_string(n));

    if (isTutorialPointerStep(n)) {
        drawPointer(n);
    } else if (n > count) {
        // Being past the last step ends the tutorial with the naming of the city. The return keeps
        // the arming below from running for a step that was never drawn.
        finishTutorial(true);
        return;
    } else {
        drawText(n, count);
    }

    const std::uint64_t generation = run().generation;
    // Step 1 opens the tutorial and 4, 7 and 10 each follow a pointer step, so no speech panel was
    // on screen before them. They fade in and arm when the fade ends; the others appear at once
    // and arm after the same 500 ms.
    if (n == 1 || n == 4 || n == 7 || n == 10) {
        run().view.stepGroup->setAlpha(0);
        tutorialTween(
            run().view.stepGroup, {{"alpha", 1}}, 500, 0, [generation] { arm(generation); },
            engine::easing::inSine);
    } else {
        after(500, [generation] { arm(generation); });
    }
}

// After a rename or a skip: a city saved under the player's sign-in is offered on the stores
// that have one.
void signInCheck() {
    // On a platform that is neither iOS nor Google there is no provider and the check ends here.
    const char* provider = isIOS ? "apple" : isGoogle ? "google" : nullptr;
    if (!provider) return;
    gameStats.checkAndLoadASavedCity(
        provider, nullptr,
        [](const std::string& p, const std::string& deviceId) { cityScene().beginSocialSync(p, deviceId); });
}

void renameCity() {
    // An empty name skips the sign-in check as well as the renaming, since both follow the same
    // return.
    textentry::create("city name", "RENAME", gameStats.cityName, [](const std::string& name) {
        // A cancelled entry, or one with nothing left after cleaning, keeps the old name.
        if (name.empty()) return;
        gameStats.renameCity(name, GameStats::RenameSource::firstRun);
        signInCheck();
    });
}

void bringHudBack() {
    if (uiBottomButtons) {
        // The group is set to transparent before its buttons are made visible, so they fade in
        // together.
        uiBottomButtons->setAlpha(0);
        tweenTo(uiBottomButtons, {{"alpha", 1}}, 250);
    }
    setBottomButtonsVisible(true);
    for (const auto& b : {hud.notificationBadge, hud.notificationMenuBadge})
        if (b && b->group) b->group->setAlpha(1);
    if (hud.helpHighlight) hud.helpHighlight->setVisible(true);
    reCalculateStats();
}
}  // namespace

int tutorialStepCount() {
    return static_cast<int>(tutorialSteps.size());
}

bool isTutorialPointerStep(int step) {
    return step == 3 || step == 6 || step == 9 || step == 12;
}

const TutorialView& tutorialView() {
    return run().view;
}

// Ends the first run, whether by naming, by skipping or by passing the last step. The guard on
// firstLoad makes calls outside the first run do nothing.
void finishTutorial(bool withRename) {
    if (gameStats.firstLoad != 1) return;
    cancelTutorialTweens();
    run().view.armed = false;
    // Makes pending timers stale, so neither a late arm() nor the redraw queued by advance() can
    // act on the closing step.
    ++run().generation;
    gameStats.finishTutorial(tutorialStepCount());
    // The tutorial's tasks begin and the city gets its first save.
    endFirstRun();
    gameStats.leaveFirstRun();
    crumb("Tutorial finished");
    if (tutorialDisplayGroup) {
        // The step stays on screen while it fades; its objects and the view are dropped when the
        // fade is done. The group is tested again because it may have gone in those 500 ms.
        tweenTo(tutorialDisplayGroup, {{"alpha", 0}}, 500, engine::easing::linear, 0, [] {
            cancelTutorialTweens();
            if (run().view.stepGroup) run().view.stepGroup->removeSelf();
            run().view = TutorialView{};
            run().text.reset();
            if (tutorialDisplayGroup) {
                tutorialDisplayGroup->removeAll();
                tutorialDisplayGroup->setAlpha(0);
            }
        });
    }
    // Timed to the same 500 ms as the fade, so the HUD returns as the tutorial disappears. The
    // name entry below does not wait for it.
    after(500, bringHudBack);
    if (withRename) renameCity();
    sfx.startMusic();
    adManager.init();
}

void skipTutorial() {
    if (gameStats.firstLoad != 1) return;
    finishTutorial(false);
    // No name entry opens after a skip, so the check that renameCity would make is started from
    // here.
    after(1000, signInCheck);
}

// Entry point for the first step and for each redraw after advance(). Outside the first run, or
// without a display group, it draws nothing.
void TutorialModule::showTutorialStep() {
    if (gameStats.firstLoad != 1) return;
    if (skipTutorialOnStart) {
        skipTutorial();
        return;
    }
    if (!tutorialDisplayGroup) return;
    drawStep();
}

}  // namespace gridmere
