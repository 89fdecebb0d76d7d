// The HUD's buttons, menus, eye tool, slide-away, city-map view and notification badges.
#include "hud/hudbuttons.hpp"

#include <algorithm>

#include "buildsettings.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "online/notificationrules.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/actionbar.hpp"
#include "tools/maptools.hpp"
#include "tools/toolstate.hpp"
#include "utils/connection.hpp"
#include "utils/motion.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sheeticon.hpp"
#include "utils/touchmarks.hpp"
#include "view/animations.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/livecity.hpp"
#include "view/messages.hpp"
#include "view/renderer.hpp"
#include "view/sceneutils.hpp"

namespace gridmere {

namespace {
using Phase = engine::TouchEvent::Phase;

engine::Runtime& rt() {
    return engine::runtime();
}

// A `firstLoad` of 0 means the tutorial is over and 1 means it is running. Code that must work in
// both phases tests this together with `tutorialAt`, since any other value satisfies neither.
bool tutorialOver() {
    return gameStats.firstLoad == 0;
}
// True only while the tutorial runs and stands on one of the listed steps. With {3, 6, 12}, step 6
// passes and step 7 fails; once `firstLoad` is 0 the step number no longer matters.
bool tutorialAt(std::initializer_list<int> steps) {
    return gameStats.firstLoad == 1 &&
           std::find(steps.begin(), steps.end(), gameStats.tutorialStep) != steps.end();
}
// `gridView` is optional, and an unset value counts as a closed heatmap.
bool heatmapOpen() {
    return gameStats.gridView.value_or(false);
}
// The conditions most buttons share.
bool common() {
    return canUseHud() && tutorialOver();
}

// The touch rule of every HUD button.
template <class Conditions, class Action>
bool hudTouch(engine::TouchEvent& e, Conditions conditions, Action action) {
    // Every path returns true, even without a target, so the touch counts as handled here and
    // isn't passed on.
    engine::DisplayObject* button = e.target;
    if (!button) return true;
    if (e.phase == Phase::Began) {
        // Began only marks the button. The action waits for Ended and needs this mark, so an end
        // that reaches an unmarked button does nothing.
        setPressed(*button, true);
    } else if (e.phase == Phase::Ended && isPressed(*button)) {
        // The city input's touch state is reset on each such release, even when the conditions
        // then refuse the action. The conditions are tested now and not at Began, so what counts
        // is the game's state when the finger lifts.
        cityInput().resetTouch();
        if (conditions()) {
            // The mark is cleared before the action runs, because `button` is a raw pointer and an
            // action may remove or rebuild HUD objects. Nothing may use `button` after `action()`.
            setPressed(*button, false);
            action();
        }
    }
    return true;
}

// Shows a menu that `makeMenu` built transparent and at y 0. The offset is applied here, so the
// icons reach their final place above the bar only once the menu has been opened.
void openMenu(HudMenu& menu) {
    if (!menu.group) return;
    menu.group->setY(menu.offsetY);
    menu.group->setAlpha(1);
    // The two calls work on different levels: the first raises the whole bar among its siblings,
    // the second raises the menu above the bar's other children. `closeHudMenus` sends the bar to
    // the back again.
    if (uiBottomButtons) uiBottomButtons->toFront();
    menu.group->toFront();
}

// Each item is an icon frame, a y inside the menu group and a handler. The order of creation is
// the drawing order: backdrop, strip, icons. The caller has to make sure `uiBottomButtons` exists,
// as the group becomes its child.
HudMenu makeMenu(double x, double menuHeight, double posY, double offsetY, double stripWidth,
                 std::initializer_list<std::tuple<int, double, HudTouchFn>> items) {
    const SafeArea s = safeArea();
    HudMenu m;
    m.menuHeight = menuHeight;
    m.posY = posY;
    m.offsetY = offsetY;
    m.group = engine::display::newGroup(uiBottomButtons.get());
    m.group->setPosition(x, 0);
    m.group->setAlpha(0);
    // Three times the safe area in both directions, so that the backdrop still covers the screen
    // although it is centred on a menu that sits off to one side and is shifted by `offsetY`.
    m.backdrop = engine::display::newRect(m.group.get(), 0, 0, s.width * 3, s.height * 3);
    m.backdrop->setFillColor(0, 0, 0, 0.2f);
    // The backdrop keeps the rest of a touch it closed the menus on, so none of it reaches the map.
    std::weak_ptr<engine::RectShape> weak = m.backdrop;
    // The listener is stored in the rectangle itself, so it holds only a weak pointer. A shared
    // one would make the backdrop own itself and it would never be freed.
    m.backdrop->addTouchListener([weak](engine::TouchEvent& e) {
        if (auto b = weak.lock()) {
            if (e.phase == Phase::Began) rt().input().setFocus(b, e.id);
            if (e.phase == Phase::Ended || e.phase == Phase::Cancelled) rt().input().setFocus(nullptr, e.id);
        }
        return closeHudMenus();
    });
    auto strip = engine::display::newRoundedRect(m.group.get(), 0, posY, stripWidth, menuHeight, 30);
    strip->setFillColor(0, 0, 0, 0.3f);
    for (const auto& [frame, y, listener] : items)
        attachHudTouch(hudIcon(m.group.get(), frame, 0, y), listener);
    return m;
}

// Returns no badge when there is no parent. Otherwise the disc is added before the number, so that
// the number is drawn on top.
std::optional<HudBadge> notificationBadgeAt(engine::Group* parent, double x, double y, int count) {
    if (!parent) return std::nullopt;
    HudBadge b;
    b.group = engine::display::newGroup(parent);
    b.group->setPosition(x, y);
    uiImage(b.group.get(), "roundall", 22, 22);
    b.text = engine::display::newText(b.group.get(), std::to_string(count), 0, 0, "native.systemFontBold", 13,
                                      20, engine::TextAlign::Center);
    b.text->setAnchor(0.5, 0.5);
    b.text->setFillColor(0, 0, 0, 1);
    b.group->setAlpha(0);
    // The badge starts transparent and fades in only when the tutorial is over. During the
    // tutorial it is created but stays invisible here.
    if (tutorialOver()) tweenTo(b.group, {{"alpha", 1}}, 500);
    return b;
}

// The groups are children of the bar and of the menu, so dropping our pointers alone would leave
// them on screen; they are removed from the display first. Resetting the optionals makes a second
// call do nothing.
void removeNotificationBadges() {
    for (auto* b : {&hud.notificationBadge, &hud.notificationMenuBadge}) {
        if (*b && (*b)->group) (*b)->group->removeSelf();
        b->reset();
    }
}

// An empty category fades the label out; any other is used as the translation key of its text and
// shows the label at once.
void showEyeToolLabel(const std::string& category) {
    if (!hud.eyeToolLabel) return;
    // A fade-out may still be running from the previous step. Without this cancel it would go on
    // lowering the alpha that is set to 1 below.
    rt().transitions().cancelTarget(hud.eyeToolLabel.get());
    if (category.empty()) {
        tweenTo(hud.eyeToolLabel, {{"alpha", 0}}, 150);
        return;
    }
    if (hud.eyeToolLabelText) hud.eyeToolLabelText->setText(language.translate(category));
    hud.eyeToolLabel->setAlpha(1);
}

void startTool(const char* mode) {
    setUiMode(mode);
    showActionBar();
}

// Undoes `onHideHudButton`. Each part is guarded by state that is cleared on the way, so a second
// tap on the fading close image finds nothing left to do.
void slideHudBack() {
    if (hud.hideHudClose) {
        // The local copy keeps the image alive until its fade is done, while the HUD's own pointer
        // is already free for the next slide-away.
        auto close = hud.hideHudClose;
        hud.hideHudClose.reset();
        tweenTo(close, {{"alpha", 0}}, 150, engine::easing::linear, 0, [close] { close->removeSelf(); });
    }
    if (uiBottomButtons && hud.bottomOldY) {
        uiBottomButtons->setVisible(true);
        // The hint list comes back only when the bar has arrived, so it doesn't show over a bar
        // that is still moving.
        tweenTo(uiBottomButtons, {{"y", *hud.bottomOldY}}, 300, engine::easing::outQuad, 0, [] {
            if (levelState.tutorialHintList) levelState.tutorialHintList->setVisible(true);
        });
    }
    if (uiTopButtons && hud.topOldY) {
        uiTopButtons->setVisible(true);
        tweenTo(uiTopButtons, {{"y", *hud.topOldY}}, 300, engine::easing::outQuad);
    }
    // The tweens have already taken their target values, so the stored positions can go. An empty
    // `bottomOldY` also allows the next slide-away and tells a pending hide timer to leave the
    // bars visible.
    hud.bottomOldY.reset();
    hud.topOldY.reset();
}
}  // namespace

// ------------------------------------------------------------------ building the buttons

engine::DisplayPtr hudIcon(engine::Group* parent, int frame, double x, double y, double size) {
    engine::DisplayPtr icon;
    if (levelState.iconSheet) {
        // Frames are counted from 1 in this code and from 0 in the sheet, so frame 9 is sheet
        // image 8. `setSheetIconFrame` below gets the number counted from 1.
        icon = engine::display::newSheetImage(parent, levelState.iconSheet, frame - 1);
        icon->setSize(size, size);
    } else {
        // Without the icon sheet a grey square of the same size takes the icon's place, so the
        // button keeps its position and can still take touches.
        auto r = engine::display::newRect(parent, 0, 0, size, size);
        r->setFillColor(0.3f, 0.3f, 0.3f, 1);
        icon = r;
    }
    icon->setPosition(x, y);
    setSheetIconFrame(*icon, frame);
    return icon;
}

void attachHudTouch(const engine::DisplayPtr& object, HudTouchFn listener) {
    if (object) object->addTouchListener(listener);
}

// Does nothing when the button exists or the bar doesn't, so it can be called repeatedly without
// stacking buttons.
void makeHelpButton(bool withSunburst) {
    if (hud.helpButton || !uiBottomButtons) return;
    const SafeArea s = safeArea();
    hud.helpButton = engine::display::newGroup(uiBottomButtons.get());
    hud.helpButton->setPosition(s.right() - 290, 0);
    if (withSunburst) {
        hud.helpHighlight = uiImage(hud.helpButton.get(), "sunburst", 90, 90);
        if (hud.helpHighlight) {
            hud.helpHighlight->setBlendMode(engine::BlendMode::Add);
            // The sunburst stays hidden while the tutorial runs, though its turning starts either
            // way.
            hud.helpHighlight->setVisible(gameStats.firstLoad != 1);
            engine::TweenParams turn;
            turn.values = {{"rotation", 360}};
            turn.delta = true;
            turn.time = 15000;
            turn.iterations = 0;
            rt().transitions().to(hud.helpHighlight, std::move(turn));
        }
    }
    // The listener sits on the icon and not on the group, so the larger sunburst around it doesn't
    // trigger the button. The icon is added last to lie above the sunburst.
    attachHudTouch(hudIcon(hud.helpButton.get(), 9, 0, 0), onHelpButton);
}

// The icon depends on the connection, frame 21 online and 25 offline, so a call replaces the
// button. The old one has to be removed first or both would stay in the bar.
void makeLeaderboardButton(bool online) {
    if (!uiBottomButtons) return;
    if (hud.leaderboardButton) hud.leaderboardButton->removeSelf();
    hud.leaderboardButton =
        hudIcon(uiBottomButtons.get(), online ? 21 : 25, safeArea().right() - 47.5, 0, 65);
    attachHudTouch(hud.leaderboardButton, onLeaderboardButton);
}

void buildHudMenus() {
    // The menus take their x from the buttons that open them, so those must be built first; a
    // missing button puts its menu at x 0.
    hud.buildMenu = makeMenu(hud.buildMenuButton ? hud.buildMenuButton->x() : 0, 302, -60, -60, 62,
                             {{37, -180, onTransportItem},
                              {39, -120, onTerrainItem},
                              {38, -60, onTextureItem},
                              {18, 0, onBulldozeItem}});
    // The item positions are relative to the offset of -360. Once opened, the settings icon at 300
    // stands at -60 in the bar and the notifications icon at -60 stands at -420.
    hud.moreMenu = makeMenu(hud.moreButton ? hud.moreButton->x() : 0, 480, 150, -360, 60,
                            {{26, -60, onNotificationsItem},
                             {33, 0, onMapButtonPress},
                             {6, 60, onScreenshotItem},
                             {32, 120, onHideHudButton},
                             {19, 180, onAchievementsItem},
                             {20, 240, onStatisticsItem},
                             {11, 300, onSettingsItem}});
}

// ------------------------------------------------------------------ rules shared by the buttons

bool canUseHud() {
    // A non-empty `uiMode` fails this, so a button that tests it doesn't act while a tool is
    // running. Buttons that must work during a tool test `tutorialOver` alone.
    return uiMode.empty() && gameStats.canOnFrame && levelState.hudReady;
}

// Gives other source files the touch rule, whose template is private to this one. `conditions` is
// a plain function pointer, so a lambda passed here can't capture anything.
bool hudButtonTouch(engine::TouchEvent& e, bool (*conditions)(), const std::function<void()>& action) {
    return hudTouch(e, conditions, action);
}

// Always returns true, so that a touch listener can return the result directly.
bool closeHudMenus() {
    for (HudMenu* m : {&hud.buildMenu, &hud.moreMenu})
        if (m->group) m->group->setAlpha(0);
    if (uiBottomButtons) uiBottomButtons->toBack();
    // Closing a menu in the tutorial brings the current step's hint back. The running tutorial
    // tweens are cancelled first so that they can't act on the hint shown anew.
    if (gameStats.firstLoad == 1) {
        rt().transitions().cancelTag("tutorial");
        cityTutorial().showTutorialStep();
    }
    return true;
}

// Called by most buttons before they open something. In the tutorial it fades the hint out and
// does not close the menus, because `closeHudMenus` would show the step again. A handler that
// needs a menu closed in the tutorial has to hide it itself, as `onTransportItem` does.
void dismissHudPopups() {
    hideOverlays();
    cityInput().resetTouch();
    if (gameStats.firstLoad == 1) {
        if (tutorialDisplayGroup) tweenTo(tutorialDisplayGroup, {{"alpha", 0}}, 200);
        rt().transitions().cancelTag("tutorial");
    } else {
        closeHudMenus();
    }
}

// The result tells whether the overlay was shown. Callers that faded something out beforehand use
// it to bring that back.
bool openOverlay(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    SceneOptions o;
    for (const auto& [k, v] : params) o.params.set(k, v);
    return sceneManager.showOverlay(name, std::move(o));
}

// ------------------------------------------------------------------ top bar

bool onLevelRingButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        cityHud().show_NewVisits(0);
        gameStats.saveMap();
        openOverlay("cityinfo");
    });
}

bool onCityStatsButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openOverlay("citystats");
    });
}

bool onHappinessButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openOverlay("citystats", {{"showWhat", "happiness"}});
    });
}

// ------------------------------------------------------------------ bottom bar

bool onBuildButton(engine::TouchEvent& e) {
    return hudTouch(
        e,
        [] {
            return canUseHud() && (tutorialOver() || tutorialAt({3, 6, 12})) && !heatmapOpen();
        },
        [] {
            dismissHudPopups();
            // The fade-in after a failure is delayed by 150 ms, the length of this fade, so the
            // two tweens on the same alpha follow each other and don't compete. On success the bar
            // is left transparent here.
            tweenTo(uiBottomButtons, {{"alpha", 0}}, 150, engine::easing::inQuad);
            // Without a catalogue the bar comes straight back.
            if (!openOverlay("addbuilding"))
                tweenTo(uiBottomButtons, {{"alpha", 1}}, 150, engine::easing::linear, 150);
        });
}

bool onBuildMenuButton(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return canUseHud() && (tutorialOver() || tutorialAt({9})) && !heatmapOpen(); },
        [] {
            // The dismissal has to come before `openMenu`, as outside the tutorial it closes both
            // menus and would hide the one just opened.
            hideOverlays();
            dismissHudPopups();
            openMenu(hud.buildMenu);
        });
}

// With `enhancedEyeTool` at 1 each tap moves on to the next category; otherwise a tap just
// switches the hiding on or off, with no category and so no label.
void eyeToolStep() {
    GameStats& g = gameStats;
    if (g.enhancedEyeTool == 1) {
        // Steps count from 1 and step 1 means off, so the first entry of `eyeToolCategories` is
        // never applied. With four entries the steps run 1, 2, 3, 4, 1, and step 3 uses entry 2.
        hud.eyeToolStep =
            hud.eyeToolStep >= static_cast<int>(eyeToolCategories.size()) ? 1 : hud.eyeToolStep + 1;
        g.buildingsHidden = hud.eyeToolStep != 1;
        g.buildingsHidden_Show = hud.eyeToolStep == 1 ? "" : eyeToolCategories[hud.eyeToolStep - 1];
    } else {
        g.buildingsHidden = !g.buildingsHidden;
        g.buildingsHidden_Show.clear();
    }
    mapTools().applyEyeTool(g.buildingsHidden, g.buildingsHidden_Show);
    showEyeToolLabel(g.buildingsHidden_Show);
}

bool onEyeToolButton(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return common() && !heatmapOpen(); }, eyeToolStep);
}

bool onEyeToolLabel(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return common() && !heatmapOpen(); },
        [] {
            // Switches the tool off from any step. The step returns to 1, so the next tap on the
            // eye button starts again with the second entry.
            gameStats.buildingsHidden = false;
            gameStats.buildingsHidden_Show.clear();
            mapTools().applyEyeTool(false, "");
            showEyeToolLabel("");
            hud.eyeToolStep = 1;
        });
}

bool onHeatmapButton(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return common() && !heatmapOpen(); },
        [] {
            crumb("Heatmap view");
            // Set at once and not when the heatmaps appear, so that `heatmapOpen` already refuses
            // the heatmap, build and eye buttons during the delay below.
            gameStats.gridView = true;
            dismissHudPopups();
            addMessage("calculating, please wait...", "", "", {1, 1, 1, 1}, 500);
            // The 100 ms give the waiting message time to be drawn before the heatmaps are
            // started.
            after(100, [] { callProtected("showHeatmaps", [] { cityScreens().showHeatmaps(); }); });
        });
}

bool onHelpButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        engine::device::openUrl(websitePage(buildsettings::guidePage));
    });
}

bool onAdvisorButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openOverlay("cityadvisor");
    });
}

bool onWarehouseButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        // Level 10 itself opens the warehouse; at level 9 the tap only shows the message.
        if (gameStats.level >= 10)
            openOverlay("citywarehouse");
        else
            dialogs().showMessage("warehouse", "your warehouse is unlocked when you have reached level 10");
    });
}

bool onMoreButton(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openMenu(hud.moreMenu);
    });
}

bool onLeaderboardButton(engine::TouchEvent& e) {
    // Only the end of the tutorial is required, not `canUseHud`, so this button also works while a
    // tool is running.
    return hudTouch(e, tutorialOver, [] {
        crumb("Leaderboard view");
        // The forced save uploads the city: a running tool is ended first, as when the game goes
        // to the background, so that no half-made edit is saved.
        endToolOnSuspend();
        if (gameStats.myMap) gameStats.saveMap(true);
        dismissHudPopups();
        // The pointer is copied so that the fade-out and a later fade-in act on the same bar, even
        // if `levelState.visitingBar` has changed in between.
        const engine::GroupPtr bar = levelState.visitingBar;
        tweenTo(bar, {{"alpha", 0}}, 150);
        _gameOnline = connection.test();
        if (!_gameOnline) {
            dialogs().showMessage("no connection",
                                  "you must be connected to the internet to view the leader boards");
            tweenTo(bar, {{"alpha", 1}}, 150, engine::easing::linear, 150);
            return;
        }
        if (!openOverlay("cityleaderboard")) tweenTo(bar, {{"alpha", 1}}, 150, engine::easing::linear, 150);
    });
}

// ------------------------------------------------------------------ build menu

bool onTransportItem(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return canUseHud() && (tutorialOver() || tutorialAt({9})); },
        [] {
            dismissHudPopups();
            // In the tutorial `dismissHudPopups` leaves the menus open, so the build menu is
            // hidden here before the road overlay opens.
            if (gameStats.firstLoad == 1 && hud.buildMenu.group) hud.buildMenu.group->setAlpha(0);
            openOverlay("addroad");
        });
}

bool onTerrainItem(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        callProtected("disableBoats", [] { traffic().disableBoats(); });
        startTool("landdown");
        mapTools().addDeformLandOverlay("landdown");
    });
}

bool onTextureItem(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        startTool("texture0");
        mapTools().addRoadTrainRailwayOverlay();
    });
}

bool onBulldozeItem(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        startTool("bulldoze");
        mapTools().showBulldozeToolbar();
    });
}

// ------------------------------------------------------------------ more menu

bool onNotificationsItem(engine::TouchEvent& e) {
    return hudTouch(e, canUseHud, [] {
        dismissHudPopups();
        openOverlay("systemnotifications");
        removeNotificationBadges();
    });
}

bool onMapButtonPress(engine::TouchEvent& e) {
    return hudTouch(e, tutorialOver, [] {
        crumb("Full city view");
        dismissHudPopups();
        // The blurred still of the map over grey, with the loading band.
        if (screenCaptureDisplayGroup) {
            // Clears what an earlier visit left in the group. The capture comes before the bars,
            // clouds and weather are hidden below. If it fails there is no grey layer, but the
            // loading band is still shown.
            screenCaptureDisplayGroup->removeAll();
            if (setScreenCapture()) {
                // Created without a parent and then inserted at index 0, so that it lies beneath
                // the still that is already in the group.
                auto grey = engine::display::newRect(nullptr, originX + centreX, originY + centreY, W, H);
                grey->setFillColor(0.2f, 0.2f, 0.2f, 1);
                screenCaptureDisplayGroup->insert(0, grey);
            }
            // 200 wider than the screen, so the stroke at the band's ends falls outside the view.
            auto band = engine::display::newRect(screenCaptureDisplayGroup.get(), originX + centreX,
                                                 originY + H - 100, W + 200, 36);
            band->setFillColor(0, 0, 0, 0.5f);
            band->setStrokeColor(0, 0, 0, 1);
            band->setStrokeWidth(1);
            auto text = engine::display::newText(
                screenCaptureDisplayGroup.get(), language.translate("loading, please wait..."),
                originX + centreX, originY + H - 100, textFont, 16, 800, engine::TextAlign::Center);
            text->setAnchor(0.5, 0.5);
        }
        if (landNormalMap) landNormalMap->setVisible(false);
        disableAllAnimations();
        callProtected("startStopEmitters", [] { cityShowing().startStopEmitters(false); });
        for (const auto& bar : {uiBottomButtons, uiTopButtons, levelState.visitingBar})
            tweenTo(bar, {{"alpha", 0}}, 100);
        listenForLateUpdate(false);
        if (cloudDisplayGroup) cloudDisplayGroup->setVisible(false);
        if (weatherDisplayGroup) weatherDisplayGroup->setVisible(false);
        // Without a city map the view is given back at once.
        if (!openOverlay("citymap")) backFromCityMap(nlohmann::json());
    });
}

bool onScreenshotItem(engine::TouchEvent& e) {
    return hudTouch(e, canUseHud, [] {
        dismissHudPopups();
        cityPopups().showScreenshotDialog();
    });
}

bool onHideHudButton(engine::TouchEvent& e) {
    return hudTouch(
        e, [] { return common() && !hud.bottomOldY; },
        [] {
            // All three groups are tested before anything changes, so a missing one can't leave
            // the HUD half slid away.
            if (!uiBottomButtons || !uiTopButtons || !uiDisplayGroup) return;
            dismissHudPopups();
            if (levelState.tutorialHintList) levelState.tutorialHintList->setVisible(false);
            // `bottomOldY` is both the position to return to and the sign that the HUD is away:
            // the button's condition, the timer below and `slideHudBack` all test it. A bar at y
            // 300 moves to 360 and later returns to 300.
            hud.bottomOldY = uiBottomButtons->y();
            tweenTo(uiBottomButtons, {{"y", *hud.bottomOldY + 60}}, 300, engine::easing::inQuad);
            hud.topOldY = uiTopButtons->y();
            tweenTo(uiTopButtons, {{"y", *hud.topOldY - 100}}, 300, engine::easing::inQuad);
            after(300, [] {
                if (!hud.bottomOldY) return;  // already brought back
                uiBottomButtons->setVisible(false);
                uiTopButtons->setVisible(false);
            });
            auto close = uiImage(uiDisplayGroup.get(), "close", 50, 50);
            if (!close) return;
            close->setPosition(originX + W - 40, originY + 40);
            close->setAlpha(0);
            // The delay of 300 ms lets the bars leave first. The image then grows until 450 ms,
            // and the tween below starts at 500 ms to bring it back to normal size.
            tweenTo(close, {{"alpha", 1}, {"xScale", 1.5}, {"yScale", 1.5}}, 150, engine::easing::inQuad,
                    300);
            tweenTo(close, {{"xScale", 1}, {"yScale", 1}}, 150, engine::easing::outQuad, 500);
            close->addTouchListener([](engine::TouchEvent& t) {
                if (t.phase == Phase::Ended) slideHudBack();
                return true;
            });
            hud.hideHudClose = close;
        });
}

bool onAchievementsItem(engine::TouchEvent& e) {
    return hudTouch(e, canUseHud, [] {
        dismissHudPopups();
        openOverlay("cityachievements");
    });
}

bool onStatisticsItem(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openOverlay("citystats");
    });
}

bool onSettingsItem(engine::TouchEvent& e) {
    return hudTouch(e, common, [] {
        dismissHudPopups();
        openOverlay("settings");
    });
}

bool onCentreOnButton(engine::TouchEvent& e) {
    // The call without arguments is another overload of the same name, so this is no recursion.
    // The condition is always true, so the button works in the tutorial and during a tool as well.
    return hudTouch(
        e, [] { return true; }, [] { onCentreOnButton(); });
}

// ------------------------------------------------------------------ notifications

void countNewNotifications(const std::optional<std::vector<NotificationRow>>& rows) {
    // Counts the rows that have an id above the last one seen and that may be shown at the current
    // game time. With a last id of 40, rows 39, 41, 42 and one without an id give 2, if the rules
    // show both.
    int count = 0;
    if (rows)
        for (const auto& r : *rows)
            if (r.id && *r.id > gameStats.lastNotificationID &&
                isNotificationShown(r, static_cast<double>(gameStats.gameTime)))
                ++count;
    // With nothing new, or without rows at all, badges already on screen stay as they are.
    if (count <= 0 || !hud.moreButton) return;
    // Old badges must go before the assignment below, which would only replace the pointers and
    // leave the old discs in their parents.
    removeNotificationBadges();
    hud.notificationBadge =
        notificationBadgeAt(uiBottomButtons.get(), hud.moreButton->x() + 20, hud.moreButton->y() - 20, count);
    // The notifications icon stands at y -60 in this menu, so the badge sits 20 to its right and
    // 24 above it.
    hud.notificationMenuBadge = notificationBadgeAt(hud.moreMenu.group.get(), 20, -84, count);
}

}  // namespace gridmere
