// The game's scene modules, registered by name with the scene manager. Each module makes a fresh
// scene every time it is shown. Add a module here when its screen lands.
#include "app/startup.hpp"
#include "minigame/play.hpp"
#include "scenes/achievements.hpp"
#include "scenes/advisor/advisorscreen.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/cityinfo/cityinfo.hpp"
#include "scenes/citymap.hpp"
#include "scenes/exchange.hpp"
#include "scenes/inspector/inspector.hpp"
#include "scenes/leaderboard/leaderboard.hpp"
#include "scenes/level/level.hpp"
#include "scenes/notifications/notifications.hpp"
#include "scenes/settings/settings.hpp"
#include "scenes/stats/citystats.hpp"
#include "scenes/transportpicker.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

// Every registration is guarded by its own hasModule test, so a name that is already taken keeps
// the module it has. Calling this again, as a second launchGame does, therefore replaces nothing,
// and a module put under one of these names beforehand stays in force. The guard and the
// registration must use the same string: if they differed, the test would look for a name that the
// next line does not add.
void registerGameScenes() {
    // step4 in startup.cpp ends start-up with gotoScene("level"), so this name has to match that
    // call, and launchGame has to register it before its timers lead there.
    if (!sceneManager.hasModule("level"))
        sceneManager.registerModule("level", [] { return std::make_shared<LevelScene>(); });
    // The scene is found by this string and not by its class: "addroad" opens a TransportPicker. A
    // renamed class needs no other change here, while a renamed string must be changed wherever
    // the scene is asked for.
    if (!sceneManager.hasModule("addroad"))
        sceneManager.registerModule("addroad", [] { return std::make_shared<TransportPicker>(); });
    if (!sceneManager.hasModule("addbuilding"))
        sceneManager.registerModule("addbuilding", [] { return std::make_shared<AddBuildingScene>(); });
    // Here too the name and the class differ: "buildinginfo" makes a BuildingInspector.
    if (!sceneManager.hasModule("buildinginfo"))
        sceneManager.registerModule("buildinginfo", [] { return std::make_shared<BuildingInspector>(); });
    if (!sceneManager.hasModule("cityachievements"))
        sceneManager.registerModule("cityachievements", [] { return std::make_shared<CityAchievements>(); });
    if (!sceneManager.hasModule("cityadvisor"))
        sceneManager.registerModule("cityadvisor", [] { return std::make_shared<CityAdvisorScreen>(); });
    if (!sceneManager.hasModule("citywarehouse"))
        sceneManager.registerModule("citywarehouse", [] { return std::make_shared<CityWarehouse>(); });
    if (!sceneManager.hasModule("citymap"))
        sceneManager.registerModule("citymap", [] { return std::make_shared<CityMapScene>(); });
    if (!sceneManager.hasModule("citystats"))
        sceneManager.registerModule("citystats", [] { return std::make_shared<CityStats>(); });
    if (!sceneManager.hasModule("cityexchange"))
        sceneManager.registerModule("cityexchange", [] { return std::make_shared<CityExchange>(); });
    if (!sceneManager.hasModule("cityleaderboard"))
        sceneManager.registerModule("cityleaderboard", [] { return std::make_shared<CityLeaderboard>(); });
    if (!sceneManager.hasModule("cityinfo"))
        sceneManager.registerModule("cityinfo", [] { return std::make_shared<CityInfo>(); });
    if (!sceneManager.hasModule("settings"))
        sceneManager.registerModule("settings", [] { return std::make_shared<SettingsScreen>(); });
    if (!sceneManager.hasModule("systemnotifications"))
        sceneManager.registerModule("systemnotifications",
                                    [] { return std::make_shared<SystemNotifications>(); });
    if (!sceneManager.hasModule("minigame.play"))
        sceneManager.registerModule("minigame.play", [] { return std::make_shared<MiniGamePlay>(); });
}

}  // namespace gridmere
