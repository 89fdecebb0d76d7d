#pragma once
// Visiting another player's city from a list screen (the leaderboard, the views and likes of the
// city information screen): the row a list keeps of each city, the rule that says which of them
// can be visited, the friends text kept in the record, and the VISIT tap itself, which loads the
// city in place of the player's own and hands it to the city scene with the result "map".
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "model/cityrecord.hpp"  // the friends list
#include "online/serverrecords.hpp"

namespace gridmere {

class Scene;

// A city as a list screen copied it from the server's answer, with the list's defaults filled in.
// Numbers keep the form the server sent them in (a number or a numeric text).
struct ListedCity {
    int rank = 0;  // position in the list, from 1
    std::string deviceID;
    std::string name;
    ServerValue level = 0.0, value = 0.0, residential = 0.0, likes = 0.0, views = 0.0, version = 0.0;
    std::optional<ServerValue> cityRating;  // absent when neither the answer nor the list gives one
    double actioned = 0;                    // the answer's "action" as a number; 0 when absent
};

// Copies an answer row at position `rank`; a row without a name gets `defaultName`, one without a
// rating gets 0 when `ratingDefaultsToZero`.
ListedCity listedCityFromRow(const CityRow& row, int rank, const std::string& defaultName,
                             bool ratingDefaultsToZero);
// The row as the hand-back data of a visit: an object with the field names as keys, each value as
// it is held (the visit bar reads it back with listedCityFromJson).
nlohmann::json listedCityJson(const ListedCity& city);
std::optional<ListedCity> listedCityFromJson(const nlohmann::json& data);

// What a row's VISIT button is: none on the player's own row, enabled for a city this build can
// load of level 10 or more, greyed otherwise. A version or level that does not read as a number
// is not visitable.
enum class VisitButton { None, Enabled, Greyed };
VisitButton visitButtonFor(const ListedCity& city);

// The VISIT of one opening of a list screen. The first accepted tap starts the visit and every
// later tap on the same screen is ignored. When the visit ends the screen's result is "map" with
// the row (the city loaded) or with "loadFailed", and the screen is hidden.
class VisitFlow {
  public:
    // `screen`: the overlay that hides itself when the visit ends.
    explicit VisitFlow(std::weak_ptr<Scene> screen = {});
    // The handler of an enabled VISIT button's release: offline it says so and nothing starts;
    // otherwise `content` fades out, the loading card names the city and the city is asked for.
    // True when this tap started the visit.
    bool visit(const ListedCity& city, const engine::DisplayPtr& content);
    bool started() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace gridmere
