/*
 * Fills the action bar with the two mode switches and a close button, and puts the city back when
 * the tool ends. addDeformLandOverlay needs the action bar to exist already and does nothing
 * without it. The icons, labels and close button are kept in one TerrainBar game part, which
 * showMode restyles on each switch and closeTerrainTool empties. A tap on a switch goes through
 * setTerrainMode, which sets the shared mode first and then repaints the bar.
 */
#include "tools/terraintool.hpp"

#include "drawing/levelfunctions_marks.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/actionbar.hpp"
#include "tools/toolstate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "view/citytimers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

// Icon positions along the bar. The labels stand 50 further out on either side, at 85 and 275.
constexpr double kRaiseX = 135, kLowerX = 225;

// The pieces of the open tool's bar.
struct TerrainBar {
    // Weak handles, so this part does not keep icons alive once the bar that holds them is gone;
    // each use has to lock them first.
    std::weak_ptr<engine::Image> raiseIcon, lowerIcon;
    ShadowedText raiseLabel, lowerLabel;
    std::weak_ptr<engine::DisplayObject> closeButton;
};
TerrainBar& terrainBar() {
    return gamePart<TerrainBar>();
}

engine::Group* barGroup() {
    return dynamic_cast<engine::Group*>(levelState.actionBar.get());
}

void dropLabel(ShadowedText& label) {
    for (const auto& t : {label.text, label.shadow})
        if (t) t->removeSelf();
    label = {};
}

// The active mode's icon large and coloured, its label in the accent colour; the other greyed.
void showMode(const std::string& mode) {
    engine::Group* bar = barGroup();
    if (!bar) return;
    TerrainBar& pieces = terrainBar();
    const bool raising = mode == "landup";
    if (auto icon = pieces.raiseIcon.lock()) {
        icon->setScale(raising ? 0.6 : 0.5, raising ? 0.6 : 0.5);
        icon->setFillEffect(raising ? "" : "filter.custom.grayscale");
    }
    if (auto icon = pieces.lowerIcon.lock()) {
        icon->setScale(raising ? 0.5 : 0.6, raising ? 0.5 : 0.6);
        icon->setFillEffect(raising ? "filter.custom.grayscale" : "");
    }
    const double size = gameStats.language == "en" ? 18 : 16;
    const engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                               static_cast<float>(textColour.b), 1};
    const engine::Color white{1, 1, 1, 1};
    // The labels are rebuilt rather than recoloured. The old pair has to go first, because the
    // assignments below overwrite the only handles kept here.
    dropLabel(pieces.raiseLabel);
    dropLabel(pieces.lowerLabel);
    pieces.raiseLabel = addText(bar, kRaiseX - 50, -31, language.translate("raise"), size,
                                raising ? accent : white, 100, "right");
    pieces.lowerLabel = addText(bar, kLowerX + 50, -31, language.translate("lower"), size,
                                raising ? white : accent, 100, "left");
    if (auto* hint = dynamic_cast<engine::Text*>(levelState.actionHintText.get()))
        hint->setText(std::string(language.translate(modeTexts(mode).hint)));
}

// The two areas are 190 wide and their positions, 105 and 295, lie 190 apart, so they meet without
// a gap or an overlap. The listener keeps the bare mode pointer, so callers must pass a string
// literal or something else that outlives the bar.
void addSwitch(engine::Group* bar, double x, const char* mode) {
    auto area = engine::display::newRect(bar, x, -31, 190, 60);
    area->setVisible(false);
    area->setHitTestable(true);
    area->addTouchListener([mode](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) setTerrainMode(mode);
        return true;
    });
}

}  // namespace

void setTerrainMode(const std::string& mode) {
    setUiMode(mode);
    showMode(mode);
}

void addDeformLandOverlay(const std::string& mode) {
    engine::Group* bar = barGroup();
    if (!bar) return;
    const std::string suffix = gameStats.isNight ? "night" : "";
    TerrainBar& pieces = terrainBar();
    // The part outlives a single bar, so handles from an earlier opening are dropped before new
    // ones are stored.
    pieces = {};
    if (auto icon = assetsManager.getImage(bar, "landup" + suffix).image) {
        icon->setPosition(kRaiseX, -31);
        pieces.raiseIcon = icon;
    }
    if (auto icon = assetsManager.getImage(bar, "landdown" + suffix).image) {
        icon->setPosition(kLowerX, -31);
        pieces.lowerIcon = icon;
    }
    // Must follow the icon creation, since showMode scales and greys the icons through the stored
    // handles. An empty mode falls back to the current uiMode.
    showMode(mode.empty() ? uiMode : mode);
    addSwitch(bar, 200 - 95, "landup");
    addSwitch(bar, 200 + 95, "landdown");

    engine::GroupPtr close = engine::display::newGroup(bar);
    // Shifts with half the extra width over 960: at W = 1160 the button stands at 515 instead of
    // 415.
    close->setPosition(415 + (W - 960) / 2, -31);
    addSheetIcon(close.get(), 2);
    close->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) closeTerrainTool();
        return true;
    });
    pieces.closeButton = close;

    callProtected("disableBoats", [] { traffic().disableBoats(); });
    setBuildingTransparency(0.5);
    if (uiTopButtons) uiTopButtons->component<TopBarSavedY>().y = uiTopButtons->y();
}

void closeTerrainTool() {
    setUiMode("");
    // The statistics are recalculated further down in this same call, so the delayed save already
    // finds the new figures.
    cityTimers().performWithDelay(2000, [](const engine::TimerEvent&) { gameStats.saveMap(true); });
    if (auto close = terrainBar().closeButton.lock()) {
        engine::TweenParams p;
        p.values = {{"alpha", 0.0}};
        p.time = 150;
        // The callback holds only a weak handle, so a button that is gone before the 150 ms are
        // over is simply skipped.
        std::weak_ptr<engine::DisplayObject> weak = close;
        p.onComplete = [weak] {
            if (auto c = weak.lock()) c->removeSelf();
        };
        engine::runtime().transitions().to(close, std::move(p));
    }
    hideOverlays();
    reCalculateStats();
    callProtected("enableBoats", [] { traffic().enableBoats(std::nullopt, std::nullopt, false); });
    fadeHudBarsIn(150);
    if (uiTopButtons) uiTopButtons->component<TopBarSavedY>().y.reset();
    setBuildingTransparency(1);
    // Comes last because the close button's handle is still needed above.
    terrainBar() = {};
}

}  // namespace gridmere
