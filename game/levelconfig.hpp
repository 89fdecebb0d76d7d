#pragma once
// The game-state object `gameStats`: the city's saved record as typed fields, money and gold held as
// private digit lists, the run flags of loading, saving and play, the game clock, day or night and
// the open land.
//
// The record writer and reader (levelconfig_record.cpp) map every field to its JSON key in one
// table. Requests to the data server are methods of this class too; they live in their own source
// files (levelconfig_online.cpp and others) so that the header stays light: nlohmann-json is only
// forward-declared here.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "serverrecords.hpp"  // online services: answer records of the data server
#include "wholeamount.hpp"

namespace gridmere {

// A JSON value kept by the game state where the record holds a value "as it came" (the daily
// history, the last record written, unknown keys, overlay hand-back data). Copyable; starts null.
class JsonValue {
  public:
    JsonValue();
    JsonValue(const nlohmann::json& value);  // NOLINT(google-explicit-constructor)
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&&) noexcept;
    JsonValue& operator=(const nlohmann::json& value);
    ~JsonValue();

    nlohmann::json& get();
    const nlohmann::json& get() const;
    nlohmann::json* operator->() { return &get(); }
    const nlohmann::json* operator->() const { return &get(); }
    nlohmann::json& operator*() { return get(); }
    const nlohmann::json& operator*() const { return get(); }
    bool isNull() const;

  private:
    std::unique_ptr<nlohmann::json> value_;
};

struct MessageLogEntry {
    std::string message;
    std::string time;
};

// Progress of one goal group, keyed by the group name in the maps below.
struct AchievementProgress {
    int star = 0;
};
struct GoalProgress {
    bool complete = false;
};

// The open land: 40 x 40 blocks of 5 x 5 tiles.
inline constexpr int areaBlocks = 40;
inline constexpr int areaBlockTiles = 5;

class GameStats {
  public:
    GameStats();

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

    // ------------------------------------------------------------------ clock, start, day or night
    // gameTime becomes the device clock at once and, when online, the data server's time once it
    // answers (levelconfig_online.cpp).
    void getTime();
    // Run defaults and the default open land; called once at start-up.
    void init();
    // The 40 x 40 grid of 0 with the central 4 x 4 blocks (tiles 91 .. 110) open; citySize 0; on
    // the game's own state (`gameStats`) the tile locks of the derived grid are rebuilt.
    void resetUnlockedAreas();
    // Chooses dayOrNight / isNight from dayNight, firstLoad and the local hour (0 .. 23). The
    // overload without an hour reads the engine's device clock.
    void updateDayOrNight();
    void updateDayOrNight(int localHour);

    // Open land, 1-based block coordinates (1 .. 40); outside the grid a block counts as locked.
    bool isAreaUnlocked(int ax, int ay) const;
    void setAreaUnlocked(int ax, int ay, bool open);
    // True when unlockedAreas is a full 40 x 40 grid.
    bool hasAreaGrid() const;

    // ------------------------------------------------------------------ the saved record
    // Builds the record from the fields (rounding and clamping as the writer does), without saving.
    nlohmann::json buildRecord();
    // The writer: builds the record, saves it as the document "config" and keeps it in `gameStats`.
    void saveData();
    // The reader: copies a record into the fields, with the default for every key that is absent
    // or of the wrong type or shape (one console line each). Unknown keys are kept and written back.
    void applySavedStats(const nlohmann::json& record);
    // The values of a new install (no "config" document).
    void setNewInstallValues();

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

    // ------------------------------------------------------------------ run fields (never saved)
    bool loaded = false;
    bool myMap = true;
    bool gotData = false;
    bool needsMyMapRefresh = false;
    bool saving = false;
    bool canOnFrame = false;
    bool canCollectIncome = false;
    bool canRecalculate = false;
    bool hasDoneFullCollection = false;
    bool hasClouds = false;
    bool raining = false;
    bool buildingsHidden = false;
    std::string buildingsHidden_Show;
    std::optional<bool> gridView;  // present while the heat map is open
    bool gridViewDoNotColourLand = false;
    double buildingAlpha = 1;
    double avgFPS = 30;
    double incomeMulitplier = 1;
    std::int64_t gameTime = 0;  // Unix seconds
    std::string dayOrNight = "day";
    bool isNight = false;
    // The last record written by saveData (empty object after init).
    JsonValue lastSavedRecord;
    // The data-server request in flight (an engine HTTP handle), absent when none.
    std::optional<std::uint64_t> networkID;
    std::vector<MessageLogEntry> messageLog;
    std::string overlayEndedResult;
    JsonValue overlayEndedResultData;
    double currentMoveCost = 0, currentMoveGold = 0, currentMoveXP = 0;
    double powerRequired = 0, waterRequired = 0, foodRequired = 0, trashRequired = 0;
    // City figures of the statistics run (simulation/statistics.hpp); `power` is in the record.
    double water = 0, food = 0, trash = 0;
    double powerRemainging = 0, waterRemainging = 0, foodRemainging = 0, trashRemainging = 0;
    int buildingsWithoutRoads = 0, buildingsWithoutRailway = 0;
    int busStations = 0, busStationUpgrades = 0, trainStations = 0, trainStationUpgrades = 0;
    double commercialJobs = 0, industrialJobs = 0, communityJobs = 0, transportJobs = 0, utilityJobs = 0,
           farmingJobs = 0, militaryJobs = 0, spaceJobs = 0;
    double rt_Happiness = 1;
    double achievementsActive = 0;
    bool noFill = true;
    // Tool states of the tunnel and overpass tools (owned by the map editing tools).
    JsonValue tunnel, overpass;
    std::string runwayTiles;
    // The visible map area, written by every culling pass.
    double xMinScreen = 0, yMinScreen = 0, xMaxScreen = 0, yMaxScreen = 0;
    double miniMapxMinScreen = 0, miniMapyMinScreen = 0, miniMapxMaxScreen = 0, miniMapyMaxScreen = 0;
    // How many times the current city load has tried to read the local map.
    int localReadCount = 0;

    // Keys of the last record read that this build does not know; written back unchanged.
    JsonValue unknownKeys;

    // ================================================================== online services
    // Requests to the data server and the web site (levelconfig_online.cpp). A gated request is
    // sent only while `_gameOnline` is true; the others say so. Requests that keep their handle
    // put it in `networkID`; their answer clears it when it is still theirs.

    // The record, map and views-and-likes requests and the upload of a forced save, for the loaders
    // and the save. Each hands on the raw answer; false when nothing was sent (offline).
    bool requestRecord(const std::string& cityId, AnswerCallback onAnswer);  // time-out 15 s
    bool requestMap(const std::string& cityId, AnswerCallback onAnswer);
    bool requestMyStats(AnswerCallback onAnswer);
    // The forced save's upload; `mapGrid` is the grid the save has just written (the record and
    // the map go with it only when the level, reset count and residents say so).
    bool uploadCity(const nlohmann::json& mapGrid, AnswerCallback onAnswer);
    // The upload's form body (the fields in their order).
    std::string uploadFields(const nlohmann::json& mapGrid) const;

    // Sign-in links and look-ups, the take-over of a found city.
    void facebookSync();
    void googlePlaySync();
    void appleSync();
    void checkForExistingGameFacebook(ExistingCityCallback onRecord);
    void checkForExistingGameGooglePlay(ExistingCityCallback onRecord);
    void checkForExistingGameApple(ExistingCityCallback onRecord);
    void checkAndLoadASavedCity(
        const std::string& provider, std::function<void(bool ok)> onConnected = nullptr,
        std::function<void(const std::string& provider, const std::string& deviceId)> onFound = nullptr);
    void syncToExistingMap(const std::string& deviceId, const std::string& provider);
    bool takeOverRunning() const;

    // Other cities.
    void getMap(const std::string& deviceId, std::function<void(bool loaded)> onLoaded);
    void visitMap(const std::string& deviceId);
    void likeMap(const std::string& deviceId);
    void rateMap(const std::string& deviceId, int stars);
    void getRatings(const std::string& deviceId, RatingsCallback onCounts);
    void getVisitsAndLikes(const std::string& action, CityRowsCallback onRows);
    void getLeaderboard(const std::string& sortKey, CityRowsCallback onRows);
    void searchLeaderboard(const std::string& text, CityRowsCallback onRows);
    void getFriends(CityRowsCallback onRows);
    void updateScore();

    // Notifications, logs, the message log and the games list.
    void getSystemNotifications(NotificationsCallback onRows);
    void logBuilding(const std::string& code, double money, double gold);
    void logEvent(const std::string& text);
    void logError(const std::string& text);
    void deleteMap(const std::string& deviceId);
    void getGames(GamesCallback onEntries);
    void logMessage(const std::optional<std::string>& text);
    // ================================================================== end of online services

    // ================================================================== loading and saving the city
    // The loaders (levelconfig_load.cpp), the map save (levelconfig_save.cpp) and the city reset
    // (cityreset.cpp). New maps: mapgen.hpp; maps of another size: mapresize.hpp.

    // Reads the record from the device (or makes a new one) and, online, adopts the server's copy
    // when it is further on; ends with gotData true (also when the request fails or is cancelled).
    void getData();
    // Builds the own city: from the device, from the data server or as new terrain; calls onReady
    // once its statistics are done. The map request counts as failed after mapRequestTimeoutMs or
    // when it is cancelled.
    void getMyMap(std::function<void()> onReady);
    // Polls the views and likes of the player's city: every 60 s, 5 s after a network error; not
    // at all while offline.
    void getMyStats();
    // Clears the shown city: tile pictures, the derived grid, the map layers, `buildings`.
    void removeMap();
    // Builds `buildings` from a saved map grid (a side other than 200 is fitted) and rebuilds the
    // derived grid and the padlocks. False, with nothing changed, when the value is no grid.
    bool applySavedMap(const nlohmann::json& mapGrid);
    // Puts "padlock" on the anchor tile of every locked block of the own city; recounts citySize.
    void applyLockedAreas();
    // Replaces the message line of the loading screen; nothing when there is none.
    void showLoadingMessage(const std::string& text);

    // Writes the map grid as "data", then the record, then (forced) posts the city. The grid is
    // taken from the map in the calling frame; without `done` the write follows on the next frame,
    // with `done` (which may be empty: the flag form) everything ends in this call and `done` is
    // called when the save is over or refused (not when another player's city is shown).
    void saveMap(bool forced = false);
    void saveMap(bool forced, std::function<void()> done);
    // Throws the city away for a new landscape; mode "easy" or "hard"; water and trees 0 .. 100.
    void resetMyMap(const std::string& mode, std::optional<double> water = std::nullopt,
                    std::optional<double> trees = std::nullopt, bool addRivers = true);

    // How long the map request and the save's upload may take before they count as failed.
    int mapRequestTimeoutMs = 20000;
    int uploadTimeoutMs = 30000;
    // Counts the cities removed: a save still running for an older city writes nothing.
    std::uint64_t mapGeneration = 0;
    // ================================================================== end of loading and saving the city

    // Puts every field back to its freshly constructed value (tests).
    void resetForTests();

  private:
    // The reader; `reportUpdate` false: no event for a record of an older build (a new install).
    void applySavedStats(const nlohmann::json& record, bool reportUpdate);
    // One link of the views-and-likes poll chain.
    void pollMyStats();
    bool statsPollRunning = false;
    // getData has set up the derived grid for this run.
    bool derivedGridReady = false;
    WholeAmount money_, gold_;
};

// The data server's base address (scheme and host), set by start-up; empty: no server.
extern std::string dataServerAddress;

// The global game-state object.
extern GameStats gameStats;

// The global device identifier: the city's identity on the data server (set by start-up).
extern std::string _deviceID;
// Set when the record in hand was written by a newer build: no document is saved then.
extern bool _customerDebug;
// True when the device reported a network connection at the last connectivity test.
extern bool _gameOnline;
// The running build number as a number (from the build settings; tests may set another).
double runningBuildNumber();
void setRunningBuildNumber(double number);

// Record limits.
inline constexpr std::int64_t maxRecordMoney = 1000000000000000LL;
inline constexpr std::int64_t maxRecordGold = 10000000LL;

}  // namespace gridmere
