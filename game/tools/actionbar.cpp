/*
 * Builds the bottom bar for the tool mode in uiMode and the help box that its info button opens. A
 * table maps the mode to a hint and a help text, both English keys that go through translate.
 * showActionBar replaces the objects held in levelState, starts a new tool action and fades the
 * bar in while the HUD goes away. The help box is created empty along with the bar; openActionHelp
 * fills it on demand, and a tap on its screen lock fades it out and empties it again. So
 * showActionBar has to run before openActionHelp can do anything.
 */
#include "tools/actionbar.hpp"

#include <array>
#include <utility>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/crashreporter.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/popup.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

// The bar's origin lies on the bottom edge of the screen, so its children sit at negative y, and
// -kBarHeight / 2 = -31 is the middle line of the band.
constexpr double kBarHeight = 62;

// One line of the mode table. With prefix set, any mode that starts with the name matches, so
// "texture" also covers a mode such as "texture5"; without it the whole name has to be equal.
struct ModeRow {
    std::string_view mode;
    bool prefix;  // the mode begins with `mode`
    ModeTexts texts;
};

// These texts double as keys of the translation table, matched character by character. A change of
// wording, spacing or line breaks needs the same change in the table, or translate falls back to
// the English text. This one serves both landup and landdown.
constexpr std::string_view kLandHelp =
    "land can be both raised and lowered.\n\nyou cannot raise or lower land if the action would affect "
    "buildings and/or transportation.\n\nto make rivers and lakes you will need to lower the land to its "
    "lowest level.\n\nit is better to deform the land and then build on it.";
constexpr std::string_view kRoadHint = "add or remove roads by tapping on the grid";
constexpr std::string_view kRoadHelp =
    "tap on the grid where you want to build your roads.  to remove roads, simply tap on the road.\n\nroads "
    "can only be built on flat or sloping ground tiles.\n\nto build a road bridge you need to place a road "
    "on "
    "a ground/water boundary and a bridge will automatically be built.\n\nroads will add minor pollution to "
    "your city.";
constexpr std::string_view kTunnelHint = "add or remove a tunnel by tapping on the grid";
constexpr std::string_view kTunnelHelp =
    "tunnels can be built under raised land.  tunnels must start and end on sloping tiles.\n\nthe start and "
    "the end tiles must be clear of any obstructions.";
constexpr std::string_view kPathHint = "add or remove paths by tapping on the grid";
constexpr std::string_view kPathHelp =
    "tap on the grid where you want to build your paths.  to remove paths, simply tap on the path.\n\npaths "
    "can only be built on flat or sloping ground tiles.\n\nto build a path bridge you need to place a path "
    "on "
    "a ground/water boundary and a bridge will automatically be built.";

// Exact names before prefixes, in this order, so "road" and "road2" never reach "roadUpgrade".
constexpr std::array kModes{
    ModeRow{"road", false, {kRoadHint, kRoadHelp}},
    ModeRow{"road2", false, {kRoadHint, kRoadHelp}},
    ModeRow{"roadTunnel", false, {kTunnelHint, kTunnelHelp}},
    ModeRow{"railwayTunnel", false, {kTunnelHint, kTunnelHelp}},
    ModeRow{
        "overpass",
        false,
        {"add or remove an overpass by tapping on the grid",
         "overpasses must start and end on clear ground tiles and must be straight.\n\noverpasses can only "
         "be "
         "built on flat land.\n\ntap where you want to start your overpass and then tap where you want it "
         "to end."}},
    ModeRow{"path", false, {kPathHint, kPathHelp}},
    ModeRow{"path2", false, {kPathHint, kPathHelp}},
    ModeRow{"railway",
            false,
            {"add or remove railway by tapping on the grid",
             "tap on the grid where you want to build your railways.  to remove railway, simply tap on the "
             "railway.\n\nrailway can only be built on flat or sloping ground tiles.\n\nto build a railway "
             "bridge you need to place railway on a ground/water boundary and a bridge will automatically be "
             "built.\n\nrailways will add ecology to your city."}},
    ModeRow{
        "subway",
        false,
        {"add or remove subway by tapping on the grid",
         "tap on the grid where you want to build your subway.  to remove subway, simply tap on the "
         "subway.\n\nsubway can only be built on unlocked land.\n\nsubway will add ecology to your city."}},
    ModeRow{"delete",
            false,
            {"select the buildings you want to remove",
             "to delete buildings you need to select them.\n\nyou can select multiple buildings to be "
             "removed.\n\ndeletion is permenant and cannot be undone."}},
    ModeRow{"roadUpgrade",
            true,
            {"select the roads you want to upgrade",
             "tap on the roads you want to upgrade.  you can downgrade a previously upgraded road by tapping "
             "on it.\n\nyou can tap the up button to automatically upgrade all non-upgraded roads."}},
    ModeRow{"pathUpgrade",
            true,
            {"select the paths you want to upgrade",
             "tap on the paths you want to upgrade.  you can downgrade a previously upgraded path by tapping "
             "on it.\n\nyou can tap the up button to automatically upgrade all non-upgraded paths."}},
    ModeRow{"landup", false, {"raise the land by tapping on the grid", kLandHelp}},
    ModeRow{"landdown", false, {"lower the land by tapping on the grid", kLandHelp}},
    ModeRow{"texture",
            true,
            {"add or remove ground textures by tapping on the grid",
             "tap on the land to change the ground texture.\n\ntextures can be added and removed.\n\nyou can "
             "enable block mode to change an entire area at once."}},
    ModeRow{
        "building",
        false,
        {"position your building by dragging it\nor tap where you want it to go",
         "you can 'tap and drag' or simply tap an empty tile to place your building.  most buildings will "
         "need to be placed by roads (or paths).\n\nif the building has a green outline you can place it.  "
         "if the outline goes red then the building cannot be placed there.\n\npolice, fire, education and "
         "health services provide an area of effect so space them out evenly (and upgrade them) for the "
         "most efficient coverage."}},
    ModeRow{"bulldoze",
            false,
            {"select the area you want to remove",
             "select the area you want to bulldoze.\n\nthis will remove everything apart from "
             "buildings.\n\ndeletion is permanent and cannot be undone."}},
    ModeRow{"warehouse",
            false,
            {"select the buildings you want to store in your warehouse",
             "to store buildings in your warehouse you need to select them.\n\nyou can select multiple "
             "buildings to be stored as long as you have enough warehouse capacity."}},
};

engine::Runtime& rt() {
    return engine::runtime();
}

void breadcrumb(const std::string& text) {
    if (isGoogle) engine::crashreporter::breadcrumb(text);
}

// Tweens alpha from its current value, so a caller that wants a fade-in sets alpha to 0 first. A
// null object is ignored, and done is then not called. Times are in milliseconds.
void fade(const engine::DisplayPtr& o, double alpha, double ms, engine::easing::Function easing,
          std::function<void()> done = nullptr, double delay = 0, const std::string& tag = {}) {
    if (!o) return;
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = ms;
    p.delay = delay;
    p.easing = easing;
    p.tag = tag;
    p.onComplete = std::move(done);
    rt().transitions().to(o, std::move(p));
}

// A mode without a text has an empty key; returning early avoids a lookup that would log it as
// missing.
std::string translated(std::string_view key) {
    return key.empty() ? std::string() : language.translate(key);
}

// Closes the help box: fades it out, then empties it for the next opening.
void closeHelp(const std::weak_ptr<engine::Group>& weakBox) {
    auto box = weakBox.lock();
    if (!box) return;
    // The callback holds only a weak pointer, because showActionBar may replace the box during the
    // 150 ms of the fade; there is then nothing left to empty.
    fade(box, 0, 150, engine::easing::linear, [weakBox] {
        if (auto b = weakBox.lock()) cleanGroup(b.get());
    });
}

}  // namespace

// Does nothing unless an object is being moved. The camera goes to the tile where the building is
// currently shown, with half the height of its footprint passed along (a size of 2 gives tileH),
// and preRender follows once the camera has its new place.
void onCentreOnButton() {
    if (!uiMoveObject) return;
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    const MovingBuilding::Tile at = m.shownTile();
    centreOn(at.x, at.y, m.size * tileH / 2);
    callProtected("preRender", [] { preRender(true); });
}

// The first matching row wins. "roadUpgrade2" passes the "road" and "road2" rows, which want the
// whole name, and stops at the "roadUpgrade" prefix. The returned views point at string literals,
// so they stay valid for the whole run.
ModeTexts modeTexts(std::string_view mode) {
    for (const ModeRow& row : kModes)
        if (row.prefix ? mode.starts_with(row.mode) : mode == row.mode) return row.texts;
    return {};
}

void showActionBar() {
    engine::Group* ui = uiDisplayGroup.get();
    // 1. The help box, empty until the info button opens it.
    engine::GroupPtr helpBox = engine::display::newGroup(ui);
    // The box has its origin at the screen centre, and openActionHelp places everything in it
    // relative to that point.
    helpBox->setPosition(originX + centreX, originY + centreY);

    // 2. The bar, replacing any bar shown.
    if (levelState.actionBar) {
        // The old bar is emptied and removed while levelState still refers to it; the assignments
        // below overwrite that reference.
        if (auto* old = dynamic_cast<engine::Group*>(levelState.actionBar.get())) cleanGroup(old);
        levelState.actionBar->removeSelf();
    }
    // This is the box of the previous bar. The new one is still held only by the local helpBox.
    if (levelState.actionHelpBox) levelState.actionHelpBox->removeSelf();
    // Built outside any group and inserted in step 8, when its content is complete. Alpha 0 is the
    // starting point of the fade-in there.
    engine::GroupPtr bar = engine::display::newGroup(nullptr);
    bar->setPosition(originX + centreX, originY + H);
    bar->setAlpha(0);
    levelState.actionBar = bar;
    levelState.actionHelpBox = helpBox;
    auto back = engine::display::newRect(bar.get(), 0, -kBarHeight / 2, W, kBarHeight);
    back->setGradient(engine::Gradient{{0, 0, 0, 1}, {0, 0, 0, 0.2f}, engine::Gradient::Direction::Up});

    // 3. The price and the centre-on button of a building being placed.
    levelState.actionCostText.reset();
    levelState.centreOnButton.reset();
    if (uiMode == "building") {
        // Money and gold are checked separately, and either one brings up the price box. A
        // building that costs neither gets no price but still gets the centre-on button.
        if (gameStats.currentMoveCost > 0 || gameStats.currentMoveGold > 0) {
            auto box = engine::display::newRoundedRect(bar.get(), 0, -kBarHeight / 2, 420, 58, 29);
            box->setFillColor(0, 0, 0, 0.4f);
            auto label =
                engine::display::newText(bar.get(), language.translate("cost"), 120, -48, textFont, 14);
            label->setFillColor(0.8f, 0.8f, 0.8f);
            // "0" is only a starting text; this function stores the label in
            // levelState.actionCostText and writes no price into it. The left anchor lets a longer
            // number grow to the right, away from the box's left side.
            auto cost = engine::display::newText(bar.get(), "0", 120, -22, textFont, 24, 200);
            cost->setAnchor(0, 0.5);
            levelState.actionCostText = cost;
        }
        engine::GroupPtr centreOn = engine::display::newGroup(bar.get());
        // Half an icon plus 10 px in from the right edge, which leaves a 10 px margin beside an
        // icon iconSize wide.
        centreOn->setPosition(W / 2 - iconSize / 2 - 10, -kBarHeight / 2);
        addSheetIcon(centreOn.get(), 31);
        // Acts on the Ended phase alone, so one tap centres the camera once, on release.
        centreOn->addTouchListener([](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) onCentreOnButton();
            return true;
        });
        levelState.centreOnButton = centreOn;
    }

    // 4. The hint of the mode.
    const ModeTexts texts = modeTexts(uiMode);
    // Starts 40 px to the right of the info icon's centre and wraps at 450 px. For a mode without
    // texts the label is still created, with an empty string, so actionHintText is set for every
    // mode.
    auto hint = engine::display::newText(bar.get(), translated(texts.hint), -W / 2 + 95, -kBarHeight / 2,
                                         textFont, 16, 450);
    hint->setAnchor(0, 0.5);
    levelState.actionHintText = hint;

    // 5. A new tool action.
    beginToolAction();
    if (gameStats.firstLoad == 1) {
        // Running tutorial tweens are stopped first; one still working on the group's alpha would
        // compete with this fade-out.
        rt().transitions().cancelTag("tutorial");
        fade(tutorialDisplayGroup, 0, 200, engine::easing::linear);
    }
    // 6.
    breadcrumb("Begin action. Mode is " + uiMode);

    // 7. The info button opens the help box.
    auto info = assetsManager.getImage(bar.get(), "info", iconSize, iconSize).image;
    // Without the image there is no info button, and the bar works on without access to the help.
    if (info) {
        info->setPosition(-W / 2 + 55, -kBarHeight / 2);
        info->addTouchListener([](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Ended) openActionHelp();
            return true;
        });
    }

    // 8. In, with the HUD out of the way.
    if (ui) ui->insert(bar);
    if (uiBottomButtons) uiBottomButtons->setAlpha(0);
    fade(bar, 1, 150, engine::easing::inQuad);
    fade(uiTopButtons, 0, 150, engine::easing::inQuad);
}

// The cast yields null when no bar has been shown yet, and the call ends there. Emptying the box
// first keeps a second tap on the info button from stacking another panel on the first.
void openActionHelp() {
    auto box = std::dynamic_pointer_cast<engine::Group>(levelState.actionHelpBox);
    if (!box) return;
    breadcrumb("Showing help overlay");
    cleanGroup(box.get());
    box->setAlpha(0);
    // The listener belongs to an object inside the box. A shared pointer captured there would make
    // the box keep itself alive through its own child.
    std::weak_ptr<engine::Group> weakBox = box;
    createScreenLock(box.get(), 0.3, [weakBox](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) closeHelp(weakBox);
        return true;
    });
    // Centre of the panel, measured from the screen centre. The shadow, the close icon and the
    // text are all placed from it, so moving the panel means changing only these two numbers.
    const double px = 45, py = -25;
    auto shadow = engine::display::newRoundedRect(box.get(), px + 3, py + 3, 580, 300, 20);
    shadow->setFillColor(0, 0, 0, 0.25f);
    auto panel = engine::display::newRoundedRect(box.get(), px, py, 580, 300, 20);
    panel->setFillColor(0.9f, 0.9f, 0.9f);
    if (auto picture = engine::display::newImage(box.get(), std::string("images/tutorial.png"))) {
        // Anchored by its bottom left corner, which lands on the bottom left corner of the screen
        // because the box's origin is the screen centre.
        picture->setAnchor(0, 1);
        picture->setPosition(-centreX, centreY);
    }
    if (auto close = assetsManager.getImage(box.get(), "close", 40, 40).image) {
        // The panel's top right corner: half of 580 across and half of 300 up. The icon gets no
        // listener here; closing is wired to the screen lock.
        close->setPosition(px + 290, py - 150);
        close->setAlpha(0);
        // Waits 1000 ms, as long as the text takes to unroll, and is fully visible after 1500 ms.
        // It shares the "tutorial" tag, so showing a bar during the first load cancels it too.
        fade(close, 1, 500, engine::easing::linear, nullptr, 1000, "tutorial");
    }
    // The help text, revealed from the top down.
    auto wipe = engine::display::newContainer(box.get(), 500, 0);
    wipe->setAnchor(0.5, 0);
    wipe->setPosition(px, py - 140);
    // The mode is read when the box opens, not when the bar was built, so the help follows the
    // current uiMode.
    auto text = engine::display::newText(wipe.get(), translated(modeTexts(uiMode).help), 0, 0, textFont, 15,
                                         500, engine::TextAlign::Center);
    text->setAnchor(0.5, 0);
    text->setFillColor(0.3f, 0.3f, 0.3f);
    engine::TweenParams reveal;
    reveal.values = {{"height", 280.0}};
    reveal.time = 1000;
    rt().transitions().to(wipe, std::move(reveal));
    fade(box, 1, 150, engine::easing::inSine);
}

}  // namespace gridmere
