#pragma once
// The game state of this run, never saved: the flags of loading, saving and play, the game clock,
// day or night, the views of the map and the hand-back fields of overlays.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/jsonvalue.hpp"

namespace gridmere {

struct MessageLogEntry {
    std::string message;
    std::string time;
};

// The bulldoze tool's selection: one tile (sX, sY), or the rectangle from it to (eX, eY).
struct BulldozeSelection {
    int sX = 0, sY = 0;
    std::optional<int> eX, eY;
};

// What the building catalogue remembers between its openings (never saved). The city scene makes a
// fresh one each time it is created; screens that lead the player to one building replace it.
struct BuildingMenu {
    std::optional<int> lastMenu;                  // tab 1 .. 10 of the last tab list
    std::optional<std::string> lastMenuCategory;  // its sub-category
    double lastMenuX = 0;                         // the strip's content offset (0 or negative)
    std::optional<std::string> lastSearch;        // the text of the last search list
    std::optional<bool> showNew, hideLocked, includeMoney, includeGold;
};

struct RunState {
    bool loaded = false;
    bool myMap = true;
    // The map holds another player's city (set by getMap, cleared when a city is removed).
    bool visitedCityInGrid = false;
    bool gotData = false;
    bool needsMyMapRefresh = false;
    bool saving = false;
    // A forced save asked for while another was stepping: it runs once that one has ended.
    bool forcedSaveQueued = false;
    // Counts the saves started; a stepping save overtaken by a save that ended at once writes nothing.
    std::uint64_t saveSerial = 0;
    bool canOnFrame = false;
    bool canCollectIncome = false;
    bool canRecalculate = false;
    bool hasDoneFullCollection = false;
    bool hasClouds = false;
    bool shownUpgradeMessage = false;  // no "GAME UPDATED" notice this run
    bool raining = false;
    bool buildingsHidden = false;
    std::string buildingsHidden_Show;
    std::optional<bool> gridView;  // present while the heat map is open
    bool gridViewDoNotColourLand = false;
    double buildingAlpha = 1;
    double avgFPS = 30;
    double incomeMulitplier = 1;
    std::int64_t gameTime = 0;  // Unix seconds
    std::string dayOrNight;     // "day" or "night" once the record has chosen; "" until then
    bool isNight = false;
    // The last record written by saveData (empty object after init).
    JsonValue lastSavedRecord;
    // The data-server request in flight (an engine HTTP handle), absent when none.
    std::optional<std::uint64_t> networkID;
    std::vector<MessageLogEntry> messageLog;
    // Adds a message to the log with the device's local time ("hh:mm:ssam"), keeping the last 150;
    // an absent or empty message, or one with "...", is not logged.
    void logMessage(const std::optional<std::string>& text);
    // An overlay's hand-back to the city scene: written only through utils/overlayhandback.hpp.
    std::string overlayEndedResult;
    JsonValue overlayEndedResultData;
    // The player's position in the last leaderboard list answered; 501 when not in it.
    int myRank = 501;
    // The building catalogue's state between openings, and its size switches: entries 1, 2, 3
    // (at [0], [1], [2]) for buildings of 1, 2, 3 tiles, entry 4 ([3]) for 4 to 6 tiles.
    std::optional<BuildingMenu> buildingMenu;
    std::vector<bool> buildingSizes;
    // The warehouse strip's scroll position between openings (memory only).
    double lastWarehouseX = 0;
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
    // The tutorial tasks' records exist, and whether the hint list must be drawn again (never set
    // until the first rebuild of the tasks).
    bool hasTutorialsLoaded = false;
    std::optional<bool> tutorialHasChanged;
    bool noFill = true;
    // Tool states of the tunnel and overpass tools (owned by the map editing tools).
    JsonValue tunnel, overpass;
    std::optional<BulldozeSelection> bulldoze;
    // The texture mode last chosen in the texture strip ("" until one is chosen in this run).
    std::string lastTextureSelected;
    // The subway tool's underground view is shown (drawing/subwayview.hpp).
    bool subwayViewShown = false;
    // The street-prop style last chosen in either style strip: "Upgrade" and the style number.
    std::string lastRoadPathUpgradeSelected = "Upgrade27";
    std::string runwayTiles;
    // The visible map area, written by every culling pass.
    double xMinScreen = 0, yMinScreen = 0, xMaxScreen = 0, yMaxScreen = 0;
    double miniMapxMinScreen = 0, miniMapyMinScreen = 0, miniMapxMaxScreen = 0, miniMapyMaxScreen = 0;
    // Traffic figures, kept in memory only: road vehicles allowed by the network, after public
    // transport and the night, and spawned by kind; trains spawned.
    int maxCars = 0, maxCarsAdjusted = 0;
    int totalCars = 0, totalTrucks = 0, totalBuses = 0, totalSpecialCars = 0, totalTrains = 0;
    // How many times the current city load has tried to read the local map.
    int localReadCount = 0;
    // Counts the cities removed: a save still running, or a new map still waiting, for an older
    // city writes nothing.
    std::uint64_t mapGeneration = 0;
};

// The running game's run state (a part of `gameStats`; refers into the running game,
// app/game.hpp). The layers below the game state reach it through this name.
extern RunState& runState;

}  // namespace gridmere
