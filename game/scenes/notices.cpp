/*
 * Puts a notice about the build's version over the game and takes it away again. Both entry points
 * put themselves off until a map is loaded, then build the frame, still invisible, into one shared
 * slot, add texts and buttons, and fade it in. Buttons and close icon act through closers, which
 * look the slot up when pressed and empty it after the fade-out.
 */
#include "scenes/notices.hpp"

#include <functional>
#include <memory>
#include <optional>

#include "engine/device.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "scenes/dailybonus.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {
// The version notice on screen.
struct VersionNotice {
    engine::GroupPtr group;
};
engine::GroupPtr& notice() {
    return gamePart<VersionNotice>().group;
}

using CloseFn = std::function<void()>;

// The frame both notices share: lock, panel with its header band, title and close icon. The close
// icon ends the notice through `onClose`.
engine::Color colourOf(const Colour& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

engine::GroupPtr makeNotice(const std::string& title, std::optional<engine::Color> stroke, float bandAlpha,
                            const engine::Color& titleColour, const std::shared_ptr<CloseFn>& onClose) {
    // The callers have checked popupDisplayGroup by now. Children are placed about the group's
    // centre: the 600 x 300 panel runs from -150 to 150 in y, so the 50-high band at y -125 covers
    // its top strip, -150 to -100.
    auto group = engine::display::newGroup(popupDisplayGroup.get());
    group->setPosition(originX + centreX, originY + centreY);
    // Starts invisible; the caller must fade it in after adding its own texts.
    group->setAlpha(0);
    group->setName("versionNotice");
    createScreenLock(group.get(), 0.5);
    auto panel = addPanel(group.get(), 600, 300, 0, 0, 2);
    if (panel && stroke) panel->setStrokeColor(stroke->r, stroke->g, stroke->b);
    if (auto band = addPanel(group.get(), 600, 50, 0, -125, 0))
        band->setFillColor(0.2f, 0.2f, 0.2f, bandAlpha);
    auto heading =
        engine::display::newText(group.get(), title, 0, -125, textFont, 22, 0, engine::TextAlign::Center);
    heading->setAnchor(0.5, 0.5);
    heading->setFillColor(titleColour);
    if (auto close = uiImage(group.get(), "close", 40, 40)) {
        close->setName("close");
        close->setPosition(275, -125);
        close->addTouchListener([onClose](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) (*onClose)();
            return true;
        });
    }
    return group;
}

// The first call of any closer sharing `done` fades the notice out and removes it; `then` runs
// after the removal.
std::shared_ptr<CloseFn> closer(const std::shared_ptr<bool>& done, std::function<void()> then = {}) {
    // Held by shared pointer so that a button and the close icon can use the same closer.
    return std::make_shared<CloseFn>([done, then] {
        // `done` is set before the fade starts, so a second press during its 200 ms does nothing
        // and `then` runs at most once.
        if (*done || !notice()) return;
        *done = true;
        auto group = notice();
        tweenTo(group, {{"alpha", 0}}, 200, engine::easing::linear, 0, [group, then] {
            group->removeSelf();
            // Empties the slot only if it still holds this group; a notice put there during the
            // fade keeps its place.
            if (notice() == group) notice().reset();
            if (then) then();
        });
    });
}

void noticeButton(engine::Group* g, double x, const std::string& key,
                  const std::shared_ptr<CloseFn>& action) {
    ButtonOptions b;
    b.group = g;
    b.x = x;
    b.y = 105;
    b.width = 175;
    b.height = 45;
    b.text = language.translate(key);
    b.onEvent = [action](const ButtonEvent& e) {
        if (e.phase == "release") (*action)();
    };
    if (auto button = newButton(b)) button->setName(key);
}

// True tells the caller to return at once: no map is loaded yet and `retry` runs in 500 ms. The
// retry is the caller itself, started afresh, so its checks are all made again.
bool waitForMap(void (*retry)()) {
    if (gameStats.loaded) return false;
    after(500, retry);
    return true;
}
}  // namespace

engine::GroupPtr versionNotice() {
    return notice();
}

std::string whatsNewAddress() {
    return websitePage(whatsNewPath);
}

void showGameUpdated() {
    if (gameStats.currentVersion == runningBuildNumber() || gameStats.shownUpgradeMessage) return;
    // Waits before the flag is set; with the flag set first, the retry would stop at the check
    // above and the notice would not appear.
    if (waitForMap(showGameUpdated)) return;
    gameStats.shownUpgradeMessage = true;
    if (!popupDisplayGroup) return;

    // Whichever ends it first, the other finds it ended.
    auto done = std::make_shared<bool>(false);
    auto no = closer(done);
    // The page opens about 700 ms after the press: 200 for the fade, then a pause of 500 once the
    // notice is gone.
    auto yes = closer(done, [] { after(500, [] { engine::device::openUrl(whatsNewAddress()); }); });
    notice() = makeNotice(language.translate("GAME UPDATED"), std::nullopt, 0.5f, colourOf(textColour), no);
    engine::Group* g = notice().get();
    addText(g, 0, -60, language.translate("new version") + "    v" + _buildNumber, 18,
            {0.75f, 0.75f, 0.75f, 1});
    auto build = addText(g, 0, -30, "build: " + _buildCode, 14, {0.5f, 0.5f, 0.5f, 1});
    for (const auto& t : {build.text, build.shadow})
        if (t) t->setAlpha(0.5);
    addText(g, 0, 20, language.translate("Would you like to see what's new?"), 20);
    noticeButton(g, 110, "YES", yes);
    noticeButton(g, -110, "NO", no);
    tweenTo(notice(), {{"alpha", 1}}, 200, engine::easing::inQuad);
}

void showOldVersion() {
    if (waitForMap(showOldVersion)) return;
    if (!popupDisplayGroup) return;
    auto close = closer(std::make_shared<bool>(false));
    notice() = makeNotice(language.translate("old version detected"), engine::Color{0.6f, 0, 0, 1}, 1.0f,
                          {1, 1, 1, 1}, close);
    // The English sentence is also the key handed to translate, so a rewording here changes the
    // key too.
    const std::string store = isIOS      ? "please update your game from the Apple app store."
                              : isAmazon ? "please update your game from the Amazon store."
                                         : "please update your game from the Google play store.";
    const std::string text = language.translate("this version is not the latest version.") + "\n\n" +
                             language.translate(store) + "\n\n" +
                             language.translate("saving has been disabled to protect your city.");
    addText(notice().get(), 0, -20, text, 17, {1, 1, 1, 1}, 560);
    noticeButton(notice().get(), 0, "CLOSE", close);
    tweenTo(notice(), {{"alpha", 1}}, 200, engine::easing::inQuad, 500);
}

void CityPopupsModule::showGameUpdated() {
    // The qualification is needed: inside the member, the bare name would find the member itself
    // and recurse without end.
    gridmere::showGameUpdated();
}

void CityPopupsModule::showOldVersion() {
    gridmere::showOldVersion();
}

}  // namespace gridmere
