// The city reset: a new landscape, and in the hard mode the progress of a new install.
#include "state/cityreset.hpp"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapgen.hpp"
#include "model/mapseams.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

// Replaces the player's city with a new landscape. The dialog's values become terrain inputs, the
// store's city fields go back to starting values, and only the mode "hard" also clears what the
// player has earned. The old map is removed within the call, but the new one is spawned by a timer
// half a second later, so the terrain inputs travel in that timer's closure. Water 50 gives the
// edge exponent 3 - 50 / 50 = 2, and trees 0 is raised to a density of 0.01.
ResetTerrain resetTerrainInputs(std::optional<double> water, std::optional<double> trees) {
    ResetTerrain t;
    if (water) t.edgeExponent = 3 - *water / 50;
    if (trees) t.treeDensity = std::clamp(*trees / 100, 0.01, 1.0);
    return t;
}

namespace {

// strftime returns the count of characters written, or 0 when the text does not fit the buffer;
// the string is then empty.
std::string localDateTime() {
    const std::tm local = engine::runtime().deviceClock().localTime();
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%c", &local);
    return std::string(buffer, n);
}

void hardReset(GameStats& s) {
    s.logEvent("the city was hard rest");
    s.score = 0;
    // The loop goes through pointers to the fields, so a total that is not in this list keeps its
    // value through a hard reset. A new total has to be added here, and it must be a double.
    for (double* total :
         {&s.totalMoneySpent, &s.totalGoldSpent, &s.totalGoldCollected, &s.totalBuildingsMoved,
          &s.totalLandDeformed, &s.totalBuildingsUpgraded, &s.totalBuildingSpedUp, &s.totalRoadsPlaced,
          &s.totalRoadsUpgraded, &s.totalPathsPlaced, &s.totalRailwayPlaced, &s.totalSubwayPlaced,
          &s.totalBuildingsDestroyed, &s.totalUpgradesToLevelTen, &s.totalTexturesChanged,
          &s.totalGoldSpentOnUnlocking, &s.totalMoneySpentOnUnlocking,
          // spent on and built, by type
          &s.totalSpentOnResidential, &s.totalSpentOnCommercial, &s.totalSpentOnIndustrial,
          &s.totalSpentOnCommunity, &s.totalSpentOnUtilities, &s.totalSpentOnDecorations,
          &s.totalSpentOnFarming, &s.totalSpentOnTransport, &s.totalSpentOnMilitary, &s.totalSpentOnSpace,
          &s.totalSpentOnSpecial, &s.totalSpentOnArcology, &s.totalBuildingsResidential,
          &s.totalBuildingsCommercial, &s.totalBuildingsIndustrial, &s.totalBuildingsCommunity,
          &s.totalBuildingsUtilities, &s.totalBuildingsDecorations, &s.totalBuildingsFarming,
          &s.totalBuildingsTransport, &s.totalBuildingsMilitary, &s.totalBuildingsSpace,
          &s.totalBuildingsSpecial, &s.totalBuildingsArcology,
          // collections
          &s.totalCollectFromCommercial, &s.totalCollectFromIndustrial, &s.totalCollectFromTransport,
          &s.totalCollectFromMilitary, &s.totalCollectFromSpace, &s.totalCollectFromSpecial,
          &s.totalCollectFromResidential, &s.totalCollectFromArcology, &s.totalValueCollectFromIndustrial,
          &s.totalValueCollectFromCommercial, &s.totalValueCollectFromTransport,
          &s.totalValueCollectFromFarming, &s.totalValueCollectFromMilitary, &s.totalValueCollectFromSpace,
          &s.totalValueCollectFromSpecial, &s.totalValueCollectFromUtilities,
          &s.totalValueCollectFromResidential, &s.totalValueCollectFromArcology,
          // trade
          &s.totalPowerSold, &s.totalWaterSold, &s.totalFoodSold, &s.totalTrashSold, &s.totalPowerPurchased,
          &s.totalWaterPurchased, &s.totalFoodPurchased, &s.totalTrashPurchased})
        *total = 0;
    // The warehouse is an object of its own outside the game state, so clearing the fields of s
    // does not reach it.
    warehouse.reset();
    s.warehouseCapacity = 1;
    // The same starting money and gold that getData gives a new install; the two places have to
    // stay in step.
    s.setMoney(std::int64_t{2000000});
    s.setGold(std::int64_t{50});
    s.xp = 0;
    s.level = 1;
    s.unlockedBuildings.clear();
    s.unlockedBuildingsCount = 0;
    s.citySize = 0;
    s.timePlayed = 0;
    s.daysPlayed = 0;
    // The bonus clock starts at the moment of the reset, not at 0. The device clock stands in
    // while gameTime is still 0.
    s.timeLastDailyBonus = static_cast<double>(s.gameTime != 0 ? s.gameTime : engine::deviceUnixTime());
    s.citiesVisited = s.citiesLiked = s.otherCityFires = s.otherCityFires_Today = 0;
    // Nothing earned and nothing owed any more.
    for (auto& [group, progress] : s.achievements) progress = AchievementProgress{};
    // The groups stay in the map as keys; only the progress behind each is replaced by a default
    // value.
    for (auto& [group, progress] : s.challenges) progress = GoalProgress{};
    for (auto& [group, progress] : s.tutorials) progress = GoalProgress{};
    s.achievementsActive = 0;
    s.tutorialHasChanged = true;
    // The collected notifications stay collected: the server still sends them, and a new start
    // must not pay their gifts again.
    s.resetUnlockedAreas();
}

}  // namespace

// Any mode other than "hard" takes the easy path, which leaves money, gold, xp and the totals as
// they are.
void CityStore::resetMyMap(const std::string& mode, std::optional<double> water, std::optional<double> trees,
                           bool addRivers) {
    const ResetTerrain terrain = resetTerrainInputs(water, trees);

    // The fade takes 250 ms and the new map starts after 500 ms, so the old picture has time to go
    // first.
    mapPictures().showResetLoadingScreen();
    mapPictures().fadeOutMap(250);

    loaded = false;
    lastSavedRecord = nlohmann::json::object();
    myMap = true;
    // While this is false, a getMyMap that can read the local grid plays it and does not ask the
    // server for a map.
    needsMyMapRefresh = false;
    gotData = false;
    residential = commercial = industrial = 0;
    happiness = startHappiness = 100;
    // The parameter water hides the field of the same name, hence this->.
    pollution = power = this->water = food = trash = ecology = 0;
    powerRequired = waterRequired = foodRequired = trashRequired = 0;
    powerRemainging = waterRemainging = foodRemainging = trashRemainging = 0;
    firstLoad = 0;
    currentMoveCost = currentMoveGold = currentMoveXP = 0;
    // Counted in both modes, and hardReset does not clear it. The log grows by one entry per
    // reset, made of the mode, the local time and a comma.
    resetCount += 1;
    resetLog += mode + " " + localDateTime() + ", ";
    netWorth = 0;
    lastThirtyDays = nlohmann::json::array();
    goldExchangedForMoney = moneyExchangedForGold = 0;
    powerSelling = waterSelling = foodSelling = trashSelling = 0;
    powerBuying = waterBuying = foodBuying = trashBuying = 0;
    detail = 1;

    if (mode == "hard") {
        hardReset(self());
    } else {
        logEvent("the city was easy rest");
    }

    buildingsPlaced.clear();
    removeMap();

    // The callback runs after this method has returned, so it holds copies of its inputs and no
    // references to the parameters.
    engine::runtime().timers().performWithDelay(500, [terrain, addRivers](const engine::TimerEvent&) {
        spawnNewMap([] { cityScene().playGameNow(false); }, false, terrain.edgeExponent, terrain.treeDensity,
                    addRivers);
    });
}

}  // namespace gridmere
