/*
 * Builds the style strip and tool buttons inside the open action bar and keeps the chosen style in
 * `uiMode` as kind, "Upgrade" and number, which upgradeAll parses back. The functions share one
 * StyleBar record, and showRoadUpgradeToolbar has to run first because it resets that record and
 * sets the kind the others read. A tap on the strip goes to selectStyle. The upgrade-all button
 * goes through onUpgradeAll and, unless the question is switched off, answerUpgradeAll and a short
 * timer before upgradeAll changes the map.
 */
#include "tools/stylebar.hpp"

#include <algorithm>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "networks/tools.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "tools/linebar.hpp"
#include "tools/toolaction.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/ui.hpp"
#include "view/citytimers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

constexpr const char* kUpgrade = "Upgrade";

struct StyleBar {
    std::string kind;  // "road" or "path"
    // Weak handles: the display tree owns both objects, so once they are gone lock() gives null
    // and the users here skip their work.
    std::weak_ptr<engine::DisplayObject> underline;
    std::weak_ptr<engine::DisplayObject> upgradeAllButton;
};
StyleBar& styleBar() {
    return gamePart<StyleBar>();
}

// Shares the width evenly among the styles. With W = 516 and 8 styles each button gets 400 / 8 =
// 50, and buttonX gives centres at 35, 85 and so on.
double buttonWidth() {
    return (W - 116) / static_cast<double>(streetPropStyles.size());
}

double buttonX(std::size_t index) {
    return 10 + buttonWidth() / 2 + buttonWidth() * static_cast<double>(index);
}

Network network() {
    return styleBar().kind == "path" ? Network::path : Network::road;
}

// Nothing here clears the kind when the tool ends, so the mode is compared as well: kind "road"
// matches "roadUpgrade27".
bool toolOpen() {
    return !styleBar().kind.empty() && uiMode.starts_with(styleBar().kind + kUpgrade);
}

// Does nothing when the underline is gone or the strip lacks the style. Style 0 shows the "nosign"
// picture instead of a prop, and its line sits 5 further left.
void placeUnderline(int style) {
    auto line = styleBar().underline.lock();
    const auto it = std::find(streetPropStyles.begin(), streetPropStyles.end(), style);
    if (!line || it == streetPropStyles.end()) return;
    const double x = buttonX(static_cast<std::size_t>(it - streetPropStyles.begin()));
    line->setPosition(style == 0 ? x - 5 : x, 56);
}

// Whether any tile of the map would take a style from upgrade-all (the search stops at the first).
bool anyUpgradeCandidate() {
    if (buildings.empty()) return false;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y)
            if (takesUpgradeAll(buildings[x][y], network())) return true;
    return false;
}

void setMode(int style) {
    const StyleBar& gBar = styleBar();
    setUiMode(gBar.kind + kUpgrade + std::to_string(style));
}

// The style of the run's last choice, when the strip offers it; else 27.
int lastChosenStyle() {
    const std::string& last = gameStats.lastRoadPathUpgradeSelected;
    if (last.starts_with(kUpgrade)) {
        // Skips the 7 letters of "Upgrade", so "Upgrade12" gives 12.
        const int style = styleFromText(last.substr(7));
        if (std::find(streetPropStyles.begin(), streetPropStyles.end(), style) != streetPropStyles.end())
            return style;
    }
    return 27;
}

engine::GroupPtr styleButton(int style, double width) {
    engine::GroupPtr button = engine::display::newGroup(nullptr);
    auto hit = engine::display::newRect(button.get(), 0, 0, width, 50);
    // The hidden rectangle gives the whole button a tap area, whatever the size of the picture;
    // being invisible, it is made hit-testable explicitly.
    hit->setVisible(false);
    hit->setHitTestable(true);
    engine::DisplayPtr picture;
    if (style == 0) {
        picture = uiImage(button.get(), "nosign", 30, 30);
    } else {
        // The props are 40 x 60; they stand on the button, as wide as it at most.
        const double scale = std::min(1.0, width / 40);
        // A button 30 wide gives scale 0.75 and a 30 x 45 picture; the scale never exceeds 1.
        picture = uiImage(button.get(), "treeprop" + std::to_string(style), 40 * scale, 60 * scale);
        if (picture) {
            picture->setAnchor(0.5, 1);
            picture->setY(25);
            if (gameStats.isNight) picture->setFillColor(0.7f, 0.7f, 0.7f, 1);
        }
    }
    // The tap is taken, so that it never reaches the map under the strip.
    button->addTouchListener([style](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) selectStyle(style);
        return true;
    });
    return button;
}

void addStyleStrip(engine::Group* bar) {
    const auto strip = addToolStrip(bar, false).strip;
    const double width = buttonWidth();
    for (std::size_t i = 0; i < streetPropStyles.size(); ++i) {
        engine::GroupPtr button = styleButton(streetPropStyles[i], width);
        button->setPosition(buttonX(i), 30);
        strip->insert(button);
    }
    auto underline = engine::display::newRect(nullptr, 0, 56, 30, 4);
    underline->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                            static_cast<float>(textColour.b), 1);
    strip->insert(underline);
    // The strip holds the underline, and this handle must be set before placeUnderline can move it
    // from its provisional x of 0.
    styleBar().underline = underline;
}

void removeUpgradeAllButton() {
    auto button = styleBar().upgradeAllButton.lock();
    // Dropped before the fade starts, so a second tap during the 150 ms finds an expired handle in
    // onUpgradeAll and is ignored.
    styleBar().upgradeAllButton.reset();
    if (!button) return;
    engine::TweenParams p;
    p.values = {{"alpha", 0}};
    p.time = 150;
    // Held weakly because the bar may be removed before the fade ends.
    p.onComplete = [weak = std::weak_ptr<engine::DisplayObject>(button)] {
        if (auto b = weak.lock()) b->removeSelf();
    };
    engine::runtime().transitions().to(button, std::move(p));
}

}  // namespace

void selectStyle(int style) {
    placeUnderline(style);
    setMode(style);
    // Stored without the kind, as in "Upgrade12", which lets lastChosenStyle read it for roads and
    // paths alike.
    gameStats.lastRoadPathUpgradeSelected = kUpgrade + std::to_string(style);
}

void upgradeAll() {
    if (!toolOpen()) return;
    // "roadUpgrade" and "pathUpgrade" both have 11 letters, so the rest is the style number;
    // toolOpen has already made sure of the prefix.
    const int style = styleFromText(uiMode.substr(11));
    if (network() == Network::road)
        upgradeAllRoads(style);
    else
        upgradeAllPaths(style);
    feedback().playSound("place");
    removeUpgradeAllButton();
    preRender(true);
}

void answerUpgradeAll(const std::string& answer, bool remember) {
    if (answer != "YES") return;
    addMessage("calculating, please wait...", "", "", {1, 1, 1, 1}, 500);
    // The tool may be closed during these 100 ms, which is why upgradeAll checks the mode again.
    cityTimers().performWithDelay(100, [](const engine::TimerEvent&) { upgradeAll(); });
    if (remember) gameStats.hideRoadUpgradeWarning();
}

void onUpgradeAll() {
    // Only while the button is offered: once used it is fading away.
    if (styleBar().upgradeAllButton.expired()) return;
    if (gameStats.dontShowRoadUpgradeWarning == 1) {
        upgradeAll();
        return;
    }
    const bool roads = network() == Network::road;
    yesNoBox(
        roads ? "upgrade all your roads?" : "upgrade all your paths?",
        roads ? "this will instantly upgrade all your roads" : "this will instantly upgrade all your paths",
        [](const std::string& answer, bool remember) { answerUpgradeAll(answer, remember); }, true);
}

void showRoadUpgradeToolbar(const std::string& kind) {
    // Clears the handles of the previous bar; the kind must be set before setMode and network()
    // use it.
    styleBar() = {};
    styleBar().kind = kind == "path" ? "path" : "road";
    const int style = lastChosenStyle();
    setMode(style);
    if (auto* bar = dynamic_cast<engine::Group*>(levelState.actionBar.get())) {
        callProtected("showRoadUpgradeToolbar", [bar, style] {
            addStyleStrip(bar);
            placeUnderline(style);
            // Buttons are laid out leftwards from no: yes one step away, the block toggle two,
            // upgrade-all three. With iconSize 40 a step is 45, so upgrade-all sits 135 left of
            // no.
            const double y = -31, step = iconSize + 5;
            if (anyUpgradeCandidate()) {
                engine::GroupPtr button =
                    addIconButton(bar, 13, noButtonX() - 3 * step, y, [] { onUpgradeAll(); });
                button->component<UpgradeAllButton>();
                styleBar().upgradeAllButton = button;
            }
            addBlockModeToggle(bar, noButtonX() - 2 * step, y);
            yesButton = addIconButton(bar, 1, noButtonX() - step, y, [] { confirmAction(false); });
            noButton = addIconButton(bar, 2, noButtonX(), y, [] { cancelAction(false); });
        });
    }
    // Runs even without an action bar, so no moved picture or last tile from an earlier tool
    // carries over into this one.
    uiMoveObject.reset();
    setBuildingTransparency(0.5);
    lastGridX.reset();
    lastGridY.reset();
}

}  // namespace gridmere
