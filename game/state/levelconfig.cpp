// The game-state object: money and gold, the clock, init, day or night and the open land.
#include "state/levelconfig.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "buildsettings.hpp"
#include "engine/runtime.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"

namespace gridmere {

// ---------------------------------------------------------------------- construction, init

GameStats::GameStats() {
    lastSavedRecord = nlohmann::json::object();
    unknownKeys = nlohmann::json::object();
    lastThirtyDays = nlohmann::json::array();
}

// Assigns a freshly constructed object over this one, so every field gets its constructor value
// without being listed here.
void GameStats::resetForTests() {
    *this = GameStats();
    warehouse.reset();
}

void GameStats::init() {
    getTime();
    // Until a load sets this again, saveLeavingCity returns without saving.
    loaded = false;
    lastSavedRecord = nlohmann::json::object();
    myMap = true;
    needsMyMapRefresh = false;
    gotData = false;
    deviceID = _deviceID;
    // With 2, updateDayOrNight picks day at every hour.
    dayNight = 2;
    netWorth = 0;
    // Must start false: while it is set, startSave turns away ordinary saves and queues forced
    // stepping ones.
    saving = false;
    weather = 1;
    showAoE = 0;
    unlockedAreas.clear();

    powerRequired = waterRequired = foodRequired = trashRequired = 0;
    powerSelling = waterSelling = foodSelling = trashSelling = 0;
    totalPowerSold = totalWaterSold = totalFoodSold = totalTrashSold = 0;
    powerBuying = waterBuying = foodBuying = trashBuying = 0;
    totalPowerPurchased = totalWaterPurchased = totalFoodPurchased = totalTrashPurchased = 0;

    achievementsActive = 0;
    messageLog.clear();
    adsShown_Today = 0;
    rewardGold = 0;
    otherCityFires_Today = 0;
    fbId = gpId = appleId = "0";
    rapidBuild = enhancedEyeTool = advancedMode = gridTool = texturingMode = 0;
    noFill = true;
    detail = 1;

    // Refills the grid that was emptied above, and sets citySize.
    resetUnlockedAreas();
}

void GameStats::resetUnlockedAreas() {
    citySize = 0;
    unlockedAreas.assign(areaBlocks, std::vector<int>(areaBlocks, 0));
    // Blocks are numbered from 1, hence the -1 on the indices. A block is 5 tiles wide: block 19
    // starts at tile 18 * 5 + 1 = 91 and block 22 ends at tile 110.
    for (int ax = 19; ax <= 22; ++ax)
        for (int ay = 19; ay <= 22; ++ay) unlockedAreas[ax - 1][ay - 1] = 1;
    // Another GameStats instance must not rebuild the tile locks of the running game.
    if (this == &gameStats) rebuildIsTileLocked();
}

// ---------------------------------------------------------------------- day or night

void GameStats::updateDayOrNight() {
    updateDayOrNight(engine::runtime().deviceClock().localTime().tm_hour);
}

// The first run is day whatever the setting. With dayNight 1, hours 6 to 20 are day, so 20:59 is
// still day and 21:00 is night.
void GameStats::updateDayOrNight(int hour) {
    if (firstLoad == 1) {
        dayOrNight = "day";
    } else if (dayNight == 1) {
        dayOrNight = (hour >= 6 && hour <= 20) ? "day" : "night";
    } else if (dayNight == 3) {
        dayOrNight = "night";
    } else {
        dayOrNight = "day";  // 2 and any other value
    }
    isNight = dayOrNight == "night";
}

// ------------------------------------------------------------------ actions on the record

void GameStats::renameCity(const std::string& name, RenameSource source) {
    if (name.empty()) return;
    // Logged before the assignment below, because the text needs the old name.
    logEvent(std::string(source == RenameSource::firstRun ? "City" : "city") + " name was " + cityName +
             " now " + name);
    cityName = name;
    saveData();
}

// Makes no saveData call of its own, unlike renameCity.
void GameStats::collectPresent(std::int64_t gold) {
    addGold(gold);
    timeLastPresentBonus = static_cast<double>(gameTime);
}

}  // namespace gridmere
