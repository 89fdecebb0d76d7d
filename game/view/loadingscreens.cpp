// The loading screen's message line and the reset's own loading screen.
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/loadingscreen.hpp"
#include "utils/popup.hpp"
#include "view/citytimers.hpp"
#include "view/mappictures.hpp"

namespace gridmere {

namespace {

void print(const std::string& text) {
    engine::console::print(text);
}

// The status line put up by showLoadingMessage, so that the next message replaces it.
struct LoadingMessage {
    // Weak pointers, so this record does not keep a removed message or screen alive. `screen`
    // tells which loading image the two lines were put on.
    std::weak_ptr<engine::DisplayObject> text, shadow;
    std::weak_ptr<engine::Group> screen;
};
LoadingMessage& loadingMessage() {
    return gamePart<LoadingMessage>();
}

// The tween gives only the end value, so callers set alpha to 0 first to get a fade in.
void fade(const engine::DisplayPtr& o, double alpha, double time) {
    if (!o) return;
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = time;
    engine::runtime().transitions().to(o, std::move(p));
}

}  // namespace

void MapPicturesModule::showResetLoadingScreen() {
    if (loadingImage) loadingImage->removeSelf();
    auto g = engine::display::newGroup(&engine::runtime().stage());
    g->setName("loadingImage");
    // The group's origin is the middle of the screen, so the text added at (0, 0) is centred.
    g->setPosition(originX + centreX, originY + centreY);
    createScreenLock(g.get(), 1.0);
    ShadowedText line = addText(g.get(), 0, 0, language.translate("calculating, please wait..."), 16);
    g->setAlpha(0);
    fade(g, 1, 200);
    loadingImage = g;

    // The screen may be gone when the timer fires. Weak pointers let the callback notice that, and
    // do not keep the objects alive during the one-second wait.
    std::weak_ptr<engine::Group> weak = g;
    std::weak_ptr<engine::DisplayObject> text = line.text, shadow = line.shadow;
    cityTimers().performWithDelay(1000, [weak, text, shadow](const engine::TimerEvent&) {
        auto screen = weak.lock();
        // A successful lock is not enough: a group already taken off the stage can still have an
        // owner, such as `loadingImage`.
        if (!screen || screen->isRemoved()) return;
        if (auto t = text.lock()) screen->remove(t.get());
        if (auto s = shadow.lock()) screen->remove(s.get());
        ShadowedText next =
            addText(screen.get(), 0, 0, language.translate("configuring dynamic landscape..."), 18);
        for (engine::DisplayPtr o : {engine::DisplayPtr(next.shadow), engine::DisplayPtr(next.text)}) {
            if (!o) continue;
            o->setAlpha(0);
            fade(o, 1, 100);
        }
    });
}

// ---------------------------------------------------------------------- showLoadingMessage

void MapPicturesModule::showLoadingMessage(const std::string& text) {
    if (!loadingImage) return;
    try {
        engine::Group& screen = *loadingImage;
        LoadingMessage& shown = loadingMessage();
        auto shadow = shown.shadow.lock();
        auto line = shown.text.lock();
        std::size_t at = 5;
        // The remembered line is replaced only if it was put on the loading image now showing; a
        // pair left from an earlier one must not be looked for here.
        if (shown.screen.lock() == loadingImage && line && shadow) {
            // The shadow's index is read before the removal, so the new pair goes in at the same
            // depth.
            const long i = screen.indexOf(shadow.get());
            if (i >= 0) at = static_cast<std::size_t>(i);
            screen.remove(shadow.get());
            screen.remove(line.get());
        } else if (screen.numChildren() >= 7) {
            // The start-up screen: its sixth and seventh members are the status line.
            screen.removeAt(6);
            // The higher index had to go first, since removing index 5 would have moved the other
            // member down. The new pair then goes in at 5, the starting value of `at`.
            screen.removeAt(5);
        } else {
            // With fewer than seven members there is no status line to replace, so the message
            // goes on top.
            at = screen.numChildren();
        }
        ShadowedText message = addText(&screen, 0, H / 2 - 100, text, 18, {1, 1, 1, 1}, 800);
        if (!message) return;
        // The new pair is already among the children, so two below the count is the highest place
        // that fits both. With 7 children an `at` of 5 stays 5; with 6 it becomes 4.
        at = std::min(at, screen.numChildren() - 2);
        // The shadow goes in below the text, so that it is drawn behind it.
        screen.insert(at, message.shadow);
        screen.insert(at + 1, message.text);
        for (engine::DisplayPtr o : {engine::DisplayPtr(message.shadow), engine::DisplayPtr(message.text)}) {
            o->setAlpha(0);
            engine::TweenParams p;
            p.values = {{"alpha", 1}};
            p.time = 50;
            engine::runtime().transitions().to(o, std::move(p));
        }
        shown.text = message.text;
        shown.shadow = message.shadow;
        shown.screen = loadingImage;
    } catch (const std::exception& e) {
        // A standard exception ends here as a console line, and the caller carries on without the
        // message.
        print(std::string("loading message: ") + e.what());
    }
}

}  // namespace gridmere
