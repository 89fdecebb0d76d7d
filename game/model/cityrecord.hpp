#pragma once
// The city's saved record as typed fields: money and gold as whole amounts, the counters, the
// settings, the goal progress and the open land. The record writer and reader, with the table
// that maps every field to its JSON key, are the game state's (cityrecord.cpp).
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/jsonvalue.hpp"
#include "model/wholeamount.hpp"

namespace gridmere {

// Progress of one goal, keyed by the goal's name (a tutorial task by its id) in the maps below.
// Only the star or the completion is saved (with whether a reward still waits); the rest is
// rebuilt by the goals from the current counters.
struct AchievementProgress {
    int star = 0;
    double percent = 0;
    std::string progress;                      // percent + "%", or the translated "complete"
    double currentMoney = 0, currentGold = 0;  // the reward of the star last reached
    double rewardMoney = 0, rewardGold = 0;    // the reward of the next star (of star 5 at five)
    std::string message;
    bool awarded = false;
    std::optional<int> active;  // 1 while the reward of a new star waits, 0 once paid
};
// A challenge or a tutorial task.
struct GoalProgress {
    bool complete = false;
    double percent = 0;
    std::string progress;
    double rewardMoney = 0, rewardGold = 0;
    std::string message;                 // challenges: the English description; tasks: translated
    std::string translation;             // challenges: the description in the chosen language
    std::vector<std::string> buildings;  // challenges: one code per building asked for
    std::string building;                // tasks: the code shown ("landdown", "railway" or a building)
    std::string codes;                   // tasks: the codes field as it stands in the table
    int index = 0;                       // tasks: the row number
    std::optional<int> buildMenu;        // tasks: the catalogue tab of SHOW ME
    std::optional<int> active;           // 1 while a reward waits (challenges) or a tick (tasks)
};

// The open land: 40 x 40 blocks of 5 x 5 tiles.
inline constexpr int areaBlocks = 40;
inline constexpr int areaBlockTiles = 5;

// Record limits.
inline constexpr std::int64_t maxRecordMoney = 1000000000000000LL;
inline constexpr std::int64_t maxRecordGold = 10000000LL;

struct CityRecord {
    // ------------------------------------------------------------------ money and gold
    // Whole amounts (WholeAmount): never negative, exact at any size.
    std::int64_t getMoney() const;  // saturates at the largest 64-bit value
    void setMoney(double amount);
    void setMoney(std::int64_t amount);
    template <std::integral T>
    void setMoney(T amount) {
        setMoney(static_cast<std::int64_t>(amount));
    }
    void addMoney(double change);
    void addMoney(std::int64_t change);
    template <std::integral T>
    void addMoney(T change) {
        addMoney(static_cast<std::int64_t>(change));
    }
    std::string getMoneyText() const;  // every digit, "0" when none

    std::int64_t getGold() const;
    void setGold(double amount);
    void setGold(std::int64_t amount);
    template <std::integral T>
    void setGold(T amount) {
        setGold(static_cast<std::int64_t>(amount));
    }
    void addGold(double change);
    void addGold(std::int64_t change);
    template <std::integral T>
    void addGold(T change) {
        addGold(static_cast<std::int64_t>(change));
    }
    std::string getGoldText() const;

    // Open land, 1-based block coordinates (1 .. 40); outside the grid a block counts as locked.
    bool isAreaUnlocked(int ax, int ay) const;
    void setAreaUnlocked(int ax, int ay, bool open);
    // True when unlockedAreas is a full 40 x 40 grid.
    bool hasAreaGrid() const;

    // ------------------------------------------------------------------ what the game does to it
    // The record's side of the player's and the city's actions: the callers call these rather than
    // writing the fields (recordactions.cpp).
    // Money or gold paid and counted as spent (totalMoneySpent, totalGoldSpent).
    void spendMoney(std::int64_t money);
    void spendGold(std::int64_t gold);
    void gainXP(double amount);
    // Gold collected from a building, counted in totalGoldCollected.
    void collectGold(double gold);
    // A balloon tapped: one gold, counted in collectFromBalloon.
    void collectBalloonGold();
    // The rewarded ad's one gold, counted in rewardGold.
    void creditAdReward();
    // A building unlocked before its level: its code joins unlockedBuildings ("code|" each), the
    // count goes up, and the price (gold or money, the other 0) is paid and counted as spent.
    void unlockBuilding(std::string_view code, std::int64_t gold, std::int64_t money);
    // The stock exchange: false (nothing changes) when the amount given is not above 0 or not held.
    bool exchangeGoldForMoney(std::int64_t gold, std::int64_t money);
    bool exchangeMoneyForGold(std::int64_t money, std::int64_t gold);
    // One building taken from upgrade level `from` to `to` (at most 10); level 10 is counted apart.
    void countBuildingUpgrade(int from, int to);
    // What upgrades cost and earn: the money is paid and counted as spent, the XP gained.
    void payForUpgrades(std::int64_t money, double xpGained);
    // A placement's charge: money and gold are paid (never below 0), what was really paid is counted
    // as spent, and the XP is gained.
    void payForPlacement(std::int64_t money, std::int64_t gold, double xpGained);
    // A block of land bought (1-based block coordinates): paid, opened, and the city is one larger.
    void buyLandBlock(int ax, int ay, std::int64_t price);
    // A warehouse space bought: false (nothing changes) when the gold is short; else paid, counted
    // as spent, and the new capacity kept.
    bool buyWarehouseSpace(std::int64_t price, int capacity);
    // The open land moved by `shift` blocks when the map is resized (positive: the map grew): blocks
    // falling outside the 40 x 40 grid are dropped, new blocks are locked.
    void shiftOpenLand(int shift);
    // The figures of the starter city the first map is laid with.
    void countStarterCity();
    // The happiness of a new map's decorations, which the city's happiness starts from.
    void startHappinessAt(double value);
    // The mini-game's run: true when it beat the best score, which then becomes the run's.
    bool recordMiniGameScore(double runScore);
    // A fire put out in another city: today's count and the total; returns today's count.
    double countOtherCityFire();
    // An ad shown: the total and today's count.
    void countAdShown();
    // A new building placed; buildings go up at once, so every new one counts as a build time saved.
    void countBuildingBuilt();
    void countBuildingMoved();
    void countBuildingDestroyed();
    // A tap that changed the land's height.
    void countLandDeformed();
    void countResume();
    void countLowMemory();
    void countCityVisited();
    // The tutorial one step on; finished: at its last step (`stepCount`).
    void advanceTutorial();
    void finishTutorial(int stepCount);
    // The first run is over: the record is saved from now on.
    void leaveFirstRun();
    // The settings' choices.
    void chooseDayNight(int value);
    void chooseDetail(int value);
    void chooseLanguage(const std::string& code);
    void toggleTexturingMode();
    void hideRoadUpgradeWarning();
    // The app rating box: the stars chosen, then the box answered (it is not asked again).
    void rateApp(int stars);
    void finishAppRating();
    // Friends: a list of quoted device ids, "'a','b'"; a city is added once.
    void addFriend(const std::string& deviceId);
    void removeFriend(const std::string& deviceId);
    // The sign-ins: an account id ("0" stands for none) and the sign-out of a provider ("facebook",
    // "google", any other: apple).
    void linkFacebook(const std::string& accountId);
    void forgetSignIn(std::string_view provider);
    // A system notification seen: the highest finite id is kept.
    void noteNotification(double id);

    // ------------------------------------------------------------------ record fields
    std::string deviceID;
    double score = 0;
    double residential = 0;
    double commercial = 0;
    double industrial = 0;
    double startHappiness = 100;
    double happiness = 100;
    double timePlayed = 0;
    int firstLoad = 1;
    double daysPlayed = 0;
    double timeLastDailyBonus = 0;
    double xp = 0;
    std::string cityName;
    int citySize = 0;
    int cityAdvisor = 1;
    int level = 1;
    double pollution = 0;
    double ecology = 0;
    int detail = 1;

    double totalMoneySpent = 0, totalGoldSpent = 0, totalBuildingsBuilt = 0, totalBuildingsMoved = 0,
           totalLandDeformed = 0, totalBuildingSpedUp = 0, totalBuildingsUpgraded = 0,
           totalBuildingsDestroyed = 0, totalRoadsPlaced = 0, totalRoadsUpgraded = 0, totalPathsPlaced = 0,
           totalRailwayPlaced = 0, totalSubwayPlaced = 0;
    double totalSpentOnResidential = 0, totalSpentOnCommercial = 0, totalSpentOnIndustrial = 0,
           totalSpentOnCommunity = 0, totalSpentOnUtilities = 0, totalSpentOnDecorations = 0,
           totalSpentOnTransport = 0, totalSpentOnFarming = 0, totalSpentOnMilitary = 0,
           totalSpentOnSpace = 0, totalSpentOnSpecial = 0, totalSpentOnArcology = 0;
    double totalBuildingsResidential = 0, totalBuildingsCommercial = 0, totalBuildingsIndustrial = 0,
           totalBuildingsCommunity = 0, totalBuildingsUtilities = 0, totalBuildingsDecorations = 0,
           totalBuildingsTransport = 0, totalBuildingsMilitary = 0, totalBuildingsSpace = 0,
           totalBuildingsFarming = 0, totalBuildingsSpecial = 0, totalBuildingsArcology = 0;
    double totalUpgradesToLevelTen = 0;
    double totalCollectFromCommercial = 0, totalCollectFromIndustrial = 0, totalCollectFromTransport = 0,
           totalCollectFromMilitary = 0, totalCollectFromSpace = 0, totalCollectFromSpecial = 0,
           totalCollectFromResidential = 0, totalCollectFromArcology = 0;
    double totalValueCollectFromResidential = 0, totalValueCollectFromArcology = 0,
           totalValueCollectFromCommercial = 0, totalValueCollectFromIndustrial = 0,
           totalValueCollectFromTransport = 0, totalValueCollectFromMilitary = 0,
           totalValueCollectFromSpace = 0, totalValueCollectFromSpecial = 0,
           totalValueCollectFromUtilities = 0, totalValueCollectFromFarming = 0;
    double totalGoldCollected = 0, totalGoldSpentOnUnlocking = 0, totalMoneySpentOnUnlocking = 0;
    double adsShown = 0, adsShown_Today = 0;
    double rewardGold = 0;
    double totalTexturesChanged = 0;

    // Goal progress, one entry per group name of the goal tables.
    std::map<std::string, AchievementProgress> achievements;
    std::map<std::string, GoalProgress> challenges;
    std::map<std::string, GoalProgress> tutorials;
    double tutorialsCompleted = 0;

    std::string friends;
    double citiesVisited = 0, citiesLiked = 0;
    std::string fbId = "0", gpId = "0", appleId = "0";
    double appRated = 0;
    std::optional<double> appRatedValue;  // absent until the player rates the game
    std::string notificationsCollected;
    std::string unlockedBuildings;
    double unlockedBuildingsCount = 0;
    int tutorialStep = 1;
    double lastNotificationID = 0;
    double netWorth = 0;
    int sound = 1, music = 1;
    int dontShowRoadUpgradeWarning = 0;
    int dayNight = 1;
    std::string language;
    double resetCount = 0;
    std::string resetLog;
    std::string firstInstall;  // "%c" text of the first start; "" stands for the number 0 of a record
    int weather = 1;
    int warehouseCapacity = 1;
    double startVersion = 0;
    double currentVersion = 0;
    double otherCityFires = 0, otherCityFires_Today = 0;
    double rotationAngle = 0;
    JsonValue lastThirtyDays;  // a JSON list
    int showAoE = 0;
    // unlockedAreas[ax - 1][ay - 1]: 1 open, 0 locked (use isAreaUnlocked for 1-based access).
    // Empty until init; a record without a readable grid leaves it as it was.
    std::vector<std::vector<int>> unlockedAreas;
    double goldExchangedForMoney = 0, moneyExchangedForGold = 0;
    double powerSelling = 0, waterSelling = 0, foodSelling = 0, trashSelling = 0;
    double totalPowerSold = 0, totalWaterSold = 0, totalFoodSold = 0, totalTrashSold = 0;
    double powerBuying = 0, waterBuying = 0, foodBuying = 0, trashBuying = 0;
    double totalPowerPurchased = 0, totalWaterPurchased = 0, totalFoodPurchased = 0, totalTrashPurchased = 0;
    double collectFromBalloon = 0;
    int rapidBuild = 0, enhancedEyeTool = 0, advancedMode = 0, gridTool = 0;
    int texturingMode = 0;
    double timeLastPresentBonus = 0;
    double lowMemoryCount = 0;
    std::string device;             // the device that wrote the record (server copies)
    std::string deviceModel;        // this device's model text, set once at start-up
    std::optional<double> myViews;  // from the data server; no default
    std::optional<double> myLikes;
    double resumeCount = 0;
    double power = 0;             // the power supply (statistics run)
    std::vector<double> ranking;  // six ranking positions from the data server

    // Keys of the last record read that this build does not know; written back unchanged.
    JsonValue unknownKeys;

  private:
    WholeAmount money_, gold_;
};

// The friends text: every friend's device id between single quotes, joined by commas.
std::string quotedFriend(const std::string& deviceId);
bool isFriend(const std::string& friends, const std::string& deviceId);
// The text with the friend appended (once; a friend already listed is not added again).
std::string withFriendAdded(const std::string& friends, const std::string& deviceId);
// The text without the friend; whichever entry goes, the rest stays joined by single commas with
// none at either end.
std::string withFriendRemoved(const std::string& friends, const std::string& deviceId);

// The running game's city record (a part of `gameStats`; refers into the running game,
// app/game.hpp). The layers below the game state reach the record through it.
extern CityRecord& cityRecord;

}  // namespace gridmere
