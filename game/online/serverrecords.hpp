#pragma once
// The records the data server's answers are copied into, and the readers that copy them.
//
// Answers are outside input. A reader keeps a value as the server sent it (a number or a text)
// where the game keeps it that way, converts it where the game needs a number, and treats anything
// else as no value: an object or a list where a value belongs, a boolean, or a text longer than
// `maxServerText` bytes. An answer whose list is not a list counts as no data; an entry of the list
// that is not an object is skipped. No reader throws.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/cityidentifier.hpp"

namespace gridmere {

// The longest text kept from an answer field.
inline constexpr std::size_t maxServerText = 4096;
// The most rows kept from one list answer (later rows are dropped).
inline constexpr std::size_t maxServerRows = 5000;

// A value as the server sent it: a number, a text, or nothing.
class ServerValue {
  public:
    ServerValue() = default;
    ServerValue(double number) : value_(number) {}                // NOLINT(google-explicit-constructor)
    ServerValue(std::string text) : value_(std::move(text)) {}    // NOLINT(google-explicit-constructor)
    ServerValue(const char* text) : value_(std::string(text)) {}  // NOLINT(google-explicit-constructor)

    bool isAbsent() const { return std::holds_alternative<std::monostate>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    // The number, or the number a text reads as entirely ("10" is 10); nothing otherwise.
    std::optional<double> number() const;
    // The text, or a number written the short way (3 -> "3"); "" when absent.
    std::string text() const;

    bool operator==(const ServerValue&) const = default;

  private:
    std::variant<std::monostate, double, std::string> value_;
};

// A city in a list of the data server.
struct CityRow {
    ServerValue deviceID;  // "deviceid"
    ServerValue name, value, level, residential, likes, views, version;
    ServerValue cityRating;  // "cityrating"
    ServerValue action;      // the visitors lists' "action" (1 once the player has answered it)
};

// How many ratings of `rating` stars a city has.
struct RatingCount {
    int rating = 0;
    ServerValue number = 0.0;
};

// A notification of the data server.
struct NotificationRow {
    std::optional<double> id;
    ServerValue header, text, url, imageurl;
    bool fbOnly = false;  // exactly when "fbonly" is the text "1"
    ServerValue notificationdate, expirydate;
    std::optional<double> money, gold;
    ServerValue building;
};

// One of the maker's other games.
struct GameListEntry {
    std::string name, graphic, google, ios, amazon;
};

// The city found under a sign-in account.
struct ExistingCityRecord {
    ServerValue deviceID;  // "deviceid"
    ServerValue fbID, gpID, appleID;
    ServerValue name, level, residential, likes;
};

// Fetches an entry's picture from the web site's "/games/" folder ("<graphic>.jpg") into the
// temporary directory. onFile gets the file, or nothing when the request fails or the name is not
// a plain file name (letters, digits, "-", "_", ".", no "..").
void downloadGamePicture(const GameListEntry& entry,
                         std::function<void(const std::optional<std::filesystem::path>& file)> onFile);

// Where a list of cities comes from: which fields it fills.
enum class CityRowSource { Leaderboard, Friends, Visitors };

// What the answer handler of a request hands on: a network error, or the decoded answer (null
// when the answer is not JSON or is JSON null).
struct ServerAnswer {
    bool networkError = false;
    std::string errorText;                       // the answer text of a failed request
    std::shared_ptr<const nlohmann::json> data;  // null: no data
    bool hasData() const { return data != nullptr; }
};

// Whether a city's map may be taken from the answer (the own city's, a visited one's, a taken-over
// one's): answered, and a square grid whose every tile is a text. Anything else changes no city; a
// grid of another kind is named on the console.
bool holdsCityMap(const ServerAnswer& a);

using AnswerCallback = std::function<void(const ServerAnswer&)>;
using CityRowsCallback = std::function<void(const std::optional<std::vector<CityRow>>& rows)>;
using RatingsCallback = std::function<void(const std::vector<RatingCount>& counts)>;
using NotificationsCallback = std::function<void(const std::optional<std::vector<NotificationRow>>& rows)>;
using GamesCallback = std::function<void(const std::optional<std::vector<GameListEntry>>& entries)>;
using ExistingCityCallback = std::function<void(const std::optional<ExistingCityRecord>& record)>;

// Readers of decoded answers. Lists: nothing when the answer is not a list; the rows in the
// server's order otherwise (an empty list stays an empty list).
std::optional<std::vector<CityRow>> readCityRows(const nlohmann::json& answer, CityRowSource source);
// Always five counts, 5 stars down to 1; a count the answer does not list is 0.
std::vector<RatingCount> readRatings(const nlohmann::json* answer);
std::optional<std::vector<NotificationRow>> readNotifications(const nlohmann::json& answer);
// Drops every entry named "Gridmere 2" (this game).
std::optional<std::vector<GameListEntry>> readGames(const nlohmann::json& answer);
// The first object of the list (whichever of "fbid", "gpid" and "appleid" it holds); nothing for an
// empty list, a list whose first entry is not an object, or no list.
std::optional<ExistingCityRecord> readExistingCity(const nlohmann::json& answer);

// Reads one field: a number or a text of at most maxServerText bytes; nothing otherwise.
ServerValue readServerValue(const nlohmann::json& object, std::string_view key);

}  // namespace gridmere
