#pragma once
// What the HUD's buttons do and when they may act: the top-bar figures that open screens, the
// bottom-bar buttons, the build and more menus, the eye tool, sliding the HUD away, the city-map
// view, the leaderboard, the centre-on button of the placing tool and the run's one poll for new
// server notifications.
//
// Every button follows one touch rule: "began" marks it focused; "ended" on a focused button ends
// the map's gesture and, when the button's conditions hold, clears the mark and acts. Each
// listener takes the touch, so it never reaches the map.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "online/serverrecords.hpp"

namespace gridmere {

using HudTouchFn = bool (*)(engine::TouchEvent&);

// A frame of the icon sheet (numbered from 1) drawn size x size at (x, y) in parent.
engine::DisplayPtr hudIcon(engine::Group* parent, int frame, double x, double y, double size = 60);
void attachHudTouch(const engine::DisplayPtr& object, HudTouchFn listener);
// The help button over its turning sunburst (the sunburst is hidden while the tutorial runs).
void makeHelpButton(bool withSunburst);
// The leaderboard button (re)made with the online or the offline icon.
void makeLeaderboardButton(bool online);
// The build and more menus, closed.
void buildHudMenus();

// No map tool active, the map live and the HUD not held after an overlay.
bool canUseHud();
// The touch rule of every HUD button, for buttons made outside the HUD: `action` runs on "ended"
// over the focused button when `conditions` hold. Takes the touch.
bool hudButtonTouch(engine::TouchEvent& e, bool (*conditions)(), const std::function<void()>& action);
// Both menus closed; true (it is the listener of both backdrops).
bool closeHudMenus();
// The tool pop-ups cleared and the menus closed (the tutorial's panel during the tutorial).
void dismissHudPopups();
// Opens an overlay; false (and one console line) when this build has none of that name.
bool openOverlay(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& params = {});

// The steps of the enhanced eye tool in order; step 1 is off.
inline constexpr std::array<const char*, 13> eyeToolCategories = {
    "off",       "all",         "residential", "commercial", "farming", "industrial", "community",
    "utilities", "decorations", "transport",   "military",   "space",   "special"};

// The listeners.
bool onLevelRingButton(engine::TouchEvent& e);
bool onCityStatsButton(engine::TouchEvent& e);
bool onHappinessButton(engine::TouchEvent& e);
bool onBuildButton(engine::TouchEvent& e);
bool onBuildMenuButton(engine::TouchEvent& e);
bool onEyeToolButton(engine::TouchEvent& e);
bool onEyeToolLabel(engine::TouchEvent& e);
bool onHeatmapButton(engine::TouchEvent& e);
bool onHelpButton(engine::TouchEvent& e);
bool onAdvisorButton(engine::TouchEvent& e);
bool onWarehouseButton(engine::TouchEvent& e);
bool onMoreButton(engine::TouchEvent& e);
bool onLeaderboardButton(engine::TouchEvent& e);
bool onTransportItem(engine::TouchEvent& e);
bool onTerrainItem(engine::TouchEvent& e);
bool onTextureItem(engine::TouchEvent& e);
bool onBulldozeItem(engine::TouchEvent& e);
bool onNotificationsItem(engine::TouchEvent& e);
bool onMapButtonPress(engine::TouchEvent& e);
bool onScreenshotItem(engine::TouchEvent& e);
bool onHideHudButton(engine::TouchEvent& e);
bool onAchievementsItem(engine::TouchEvent& e);
bool onStatisticsItem(engine::TouchEvent& e);
bool onSettingsItem(engine::TouchEvent& e);
bool onCentreOnButton(engine::TouchEvent& e);

// One step of the eye tool (the enhanced tool's 13 steps, or the simple tool's toggle).
void eyeToolStep();
// Callback of the notifications request: badges for the ids above the last one seen.
void countNewNotifications(const std::optional<std::vector<NotificationRow>>& rows);

}  // namespace gridmere
