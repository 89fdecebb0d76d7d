#pragma once
// The HUD of the city scene: the top bar (level and XP ring, money, gold, the demand bars,
// population and happiness) and the bottom bar of buttons with its two pop-up menus and its count
// badges. Both bars are built once per run, when the city scene is entered, and live until the
// run ends. The buttons' handlers are in hudbuttons.hpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/timer.hpp"
#include "ports/ports.hpp"
#include "ports/sceneports.hpp"
#include "utils/progressring.hpp"
#include "utils/ui.hpp"

namespace gridmere {

// A pop-up menu of the bottom bar: its backdrop, the strip behind its icons and the icons.
struct HudMenu {
    engine::GroupPtr group;
    std::shared_ptr<engine::RectShape> backdrop;
    double menuHeight = 0, posY = 0, offsetY = 0;
};

// A count badge: a disc with a number.
struct HudBadge {
    engine::GroupPtr group;
    std::shared_ptr<engine::Text> text;
};

struct HudElements {
    // Top bar.
    progressring::ProgressRingPtr levelRing;
    UiNumberLabelPtr levelText;
    engine::DisplayPtr levelStar;
    HudBadge newVisitsBadge;
    engine::DisplayPtr moneyFrame, goldFrame, demandFrame, populationFrame, happinessFrame;
    UiNumberLabelPtr moneyText, goldText, populationText, happinessText;
    std::shared_ptr<engine::RectShape> residentialBar, commercialBar, industrialBar;
    engine::DisplayPtr saveIcon, saveInternetIcon;
    // Where flying money and gold aim, in the top bar.
    double yieldIconX = 0, yieldIconY = 54, goldIconX = 0, goldIconY = 64;

    // Bottom bar.
    engine::DisplayPtr buildButton, buildMenuButton, eyeToolButton, heatmapButton, advisorButton,
        warehouseButton, moreButton, leaderboardButton;
    engine::GroupPtr helpButton;  // the icon over its turning sunburst (`helpHighlight`)
    engine::DisplayPtr helpHighlight;
    HudBadge newBuildingsBadge, advisorBadge, warehouseBadge;
    std::optional<HudBadge> notificationBadge, notificationMenuBadge;
    engine::GroupPtr eyeToolLabel;
    std::shared_ptr<engine::Text> eyeToolLabelText;
    int eyeToolStep = 1;  // the enhanced eye tool's step (1 = off)
    HudMenu buildMenu, moreMenu;

    // While the HUD is slid away: the bars' y to return to and the close image.
    std::optional<double> bottomOldY, topOldY;
    engine::DisplayPtr hideHudClose;

    bool built = false;
};
extern HudElements& hud;

// Builds both bars in the HUD layer (uiDisplayGroup); once per run.
void createHud();
// Icons of money ("money") or gold ("gold") fly from the screen centre to their counter: the
// whole part of count clamped to 0..25, 50 ms apart from 250 ms after the call.
void animateResourcesIcon(const std::string& kind, double count);
// The area-of-effect ellipses of the tool layers fade as the camera zooms in.
void setAreaOfEffectAlpha();
// The tool pop-up over a tile keeps its screen size; clouds and walkers follow the zoom.
void onZoomChanged();
// The safe area's left edge L, top T, width and height (the content area here).
struct SafeArea {
    double left, top, width, height;
    double right() const { return left + width; }
};
SafeArea safeArea();
// The bars back on the screen edges (after a resize).
void placeHudBars();
// The HUD's state back to before createHud (tests; the run's HUD is never rebuilt).
void resetHud();

// The HUD as the scene's ports see it: the frame, the tick's figures and the advisor's badge.
class CityHudModule final : public CityHud, public HudFigures, public AdvisorWarning {
  public:
    // CityHud
    void createHud() override;
    void fadeInBars(bool top, bool bottom, double ms) override;
    void showTakenOverLevel() override;
    void placeBars() override;
    void refreshNewBuildingsBadge() override;
    void resetEyeButton() override;
    void requestNotifications() override;
    void show_saveIcon(bool on) override;
    void show_NewVisits(int n) override;
    void ensureHelpButton() override;
    void animateResourcesIcon(const std::string& kind, double count) override;
    // HudFigures
    void countMoneyTo(std::int64_t money) override;
    void countGoldTo(std::int64_t gold) override;
    void showPopulation(double residents) override;
    void showHappiness(int percent) override;
    void showLevel(int level) override;
    void showWarehouseBadge(int count, bool visible) override;
    void moveLevelRing(double fraction, double ms) override;
    void levelRingToEnd() override;
    void removeHelpButton() override;
    void showDemandBars(double residential, double commercial, double industrial) override;
    void showOnlineIcon(bool online) override;
    void showMessage(const std::string& text, const std::string& iconBuilding, const std::string& warningKind,
                     engine::Color colour, double ms) override;
    // AdvisorWarning
    void show_cityAdvisorWarning(bool visible) override;
};

// The catalogue's displayed buildings that are new in this version (once the game was updated)
// or unlocked at the current level, and of which none stands on the map or in the warehouse.
int newBuildingsCount();

// Counts a number label from the number it shows to `target`: a change below 10 at once, a larger
// one over 11 frames.
void animateCounter(const UiNumberLabelPtr& label, double target);

}  // namespace gridmere
