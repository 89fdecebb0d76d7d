#pragma once
// The data-server client of the game state: the requests to the data server and the web site and
// the flows built on them (sign-in links and the take-over of a found city, other cities,
// notifications, logs, the games list, the server's time). It reads and writes the record and the
// run state it sits on; what the rest of the game state does for it (applying and saving a map,
// saving the record, taking over a found city) are virtual methods the city store and the game
// state implement (state/citystore.hpp, state/levelconfig.hpp).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "model/cityrecord.hpp"
#include "model/runstate.hpp"
#include "online/serverrecords.hpp"

namespace gridmere {

class DataServerClient : public CityRecord, public RunState {
  public:
    DataServerClient() = default;
    DataServerClient(const DataServerClient&) = default;
    DataServerClient(DataServerClient&&) = default;
    DataServerClient& operator=(const DataServerClient&) = default;
    DataServerClient& operator=(DataServerClient&&) = default;
    virtual ~DataServerClient() = default;

    // gameTime becomes the device clock at once and, when online, the data server's time once it
    // answers (dataserverclient_time.cpp).
    void getTime();

    // Requests to the data server and the web site (dataserverclient.cpp). A gated request is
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
    // The counts come to onCounts once read (no data reads as five zero counts); a failed request,
    // or none sent because the game is offline, comes to onFailed instead, so a screen waiting for
    // the counts can stop waiting.
    void getRatings(const std::string& deviceId, RatingsCallback onCounts,
                    std::function<void()> onFailed = nullptr);
    void getVisitsAndLikes(const std::string& action, CityRowsCallback onRows);
    void getLeaderboard(const std::string& sortKey, CityRowsCallback onRows);
    void searchLeaderboard(const std::string& text, CityRowsCallback onRows);
    void getFriends(CityRowsCallback onRows);
    void updateScore();

    // Notifications, logs and the games list (the message log is the run state's, logMessage).
    void getSystemNotifications(NotificationsCallback onRows);
    void logBuilding(const std::string& code, double money, double gold);
    // A building removed for good, from the map or from the warehouse: reported as "-" and its
    // code with 0 money and 0 gold, for gold-priced buildings (gold > 0) only.
    void logRemovedBuilding(const std::string& code, double gold);
    void logEvent(const std::string& text);
    void logError(const std::string& text);
    void deleteMap(const std::string& deviceId);
    void getGames(GamesCallback onEntries);

    // ------------------------------------------------------------------ done by the game state
    // Builds the shown city from a saved map grid; false, with nothing changed, when it is no grid.
    virtual bool applySavedMap(const nlohmann::json& mapGrid) = 0;
    // Writes the record (the document "config").
    virtual void saveData() = 0;
    // Writes the map grid and the record (forced: and posts the city).
    virtual void saveMap(bool forced) = 0;
    // The own city written at once before the map is given to a visited one.
    virtual void saveLeavingCity() = 0;
    // Makes the found city of a take-over the one in memory: its record (with `deviceId` as its
    // identifier) and its map. False, with the game state as it was, when the map cannot be built.
    virtual bool takeOverCity(const std::string& deviceId, const nlohmann::json& record,
                              const nlohmann::json& mapGrid) = 0;
};

}  // namespace gridmere
