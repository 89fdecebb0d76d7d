/*
 * Copies cities between server rows, list entries and JSON, decides which can be visited, and runs
 * a visit. A visit fades the list, waits, and asks for the map; success and failure both end in
 * endVisit, which hands back either the city's JSON or "loadFailed". The callbacks share ownership
 * of the flow's state, so they still work if the VisitFlow object goes first. The screen is held
 * weakly, so a pending visit does not keep it alive.
 */
#include "scenes/visiting/visitflow.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "model/config.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/showing.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

namespace {

// The request waits longer than the fade takes, so the list is out of sight before loading starts.
constexpr double fadeMs = 200, requestDelayMs = 300;

nlohmann::json toJson(const ServerValue& v) {
    if (v.isNumber()) return *v.number();
    if (v.isText()) return v.text();
    return nullptr;
}

ServerValue fromJson(const nlohmann::json& data, const char* key, ServerValue fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return it->get<std::string>();
    // A null, which is what toJson writes for an absent value, ends up here just as any other type
    // does.
    return fallback;
}

ServerValue orZero(const ServerValue& v) {
    return v.isAbsent() ? ServerValue(0.0) : v;
}

double numberOr0(const ServerValue& v) {
    return v.number().value_or(0);
}

}  // namespace

ListedCity listedCityFromRow(const CityRow& row, int rank, const std::string& defaultName,
                             bool ratingDefaultsToZero) {
    ListedCity c;
    c.rank = rank;
    c.deviceID = row.deviceID.text();
    // Only an absent name gets the default; an empty one is kept as sent.
    c.name = row.name.isAbsent() ? defaultName : row.name.text();
    c.level = orZero(row.level);
    c.value = orZero(row.value);
    c.residential = orZero(row.residential);
    c.likes = orZero(row.likes);
    c.views = orZero(row.views);
    c.version = orZero(row.version);
    if (!row.cityRating.isAbsent())
        c.cityRating = row.cityRating;
    else if (ratingDefaultsToZero)
        c.cityRating = ServerValue(0.0);
    c.actioned = row.action.number().value_or(0);
    return c;
}

nlohmann::json listedCityJson(const ListedCity& c) {
    nlohmann::json j = {
        {"rank", c.rank},           {"deviceID", c.deviceID},   {"name", c.name},
        {"level", toJson(c.level)}, {"value", toJson(c.value)}, {"residential", toJson(c.residential)},
        {"likes", toJson(c.likes)}, {"views", toJson(c.views)}, {"version", toJson(c.version)},
        {"actioned", c.actioned}};
    // The key is left out when there is no rating, so reading the row back leaves it unset and not
    // 0.
    if (c.cityRating) j["cityRating"] = toJson(*c.cityRating);
    return j;
}

std::optional<ListedCity> listedCityFromJson(const nlohmann::json& data) {
    // The ID is the one field a row must have; the others fall back to defaults.
    if (!data.is_object() || !data.contains("deviceID") || !data.at("deviceID").is_string())
        return std::nullopt;
    ListedCity c;
    c.rank = static_cast<int>(numberOr0(fromJson(data, "rank", 0.0)));
    c.deviceID = data.at("deviceID").get<std::string>();
    c.name = fromJson(data, "name", "").text();
    c.level = fromJson(data, "level", 0.0);
    c.value = fromJson(data, "value", 0.0);
    c.residential = fromJson(data, "residential", 0.0);
    c.likes = fromJson(data, "likes", 0.0);
    c.views = fromJson(data, "views", 0.0);
    c.version = fromJson(data, "version", 0.0);
    if (ServerValue r = fromJson(data, "cityRating", ServerValue()); !r.isAbsent()) c.cityRating = r;
    c.actioned = numberOr0(fromJson(data, "actioned", 0.0));
    return c;
}

VisitButton visitButtonFor(const ListedCity& c) {
    if (c.deviceID == _deviceID) return VisitButton::None;
    const std::optional<double> version = c.version.number();
    const std::optional<double> build = ServerValue(_buildNumber).number();
    const std::optional<double> level = c.level.number();
    // The finite check matters for minus infinity, which would otherwise pass as an old version.
    // With build 50, a city of version 48 and level 12 is enabled, while version 51 or level 9 is
    // greyed.
    const bool loadable = version && build && std::isfinite(*version) && *version <= *build;
    return loadable && level && *level >= 10 ? VisitButton::Enabled : VisitButton::Greyed;
}

// ------------------------------------------------------------------ the VISIT tap

struct VisitFlow::State {
    std::weak_ptr<Scene> screen;
    bool started = false;
};

VisitFlow::VisitFlow(std::weak_ptr<Scene> screen) : state_(std::make_shared<State>()) {
    state_->screen = std::move(screen);
}

bool VisitFlow::started() const {
    return state_->started;
}

namespace {

// Hands the visit's result back when the list screen is still the overlay on show.
void handBackFrom(const std::weak_ptr<Scene>& screen, nlohmann::json data) {
    const ScenePtr s = screen.lock();
    // If the player has closed the list or another overlay is up, the result is dropped, so it
    // cannot reach the wrong screen.
    if (s && sceneManager.shownOverlay() == s) handBack("map", std::move(data));
}

void endVisit(const std::shared_ptr<VisitFlow::State>& state, const ListedCity& city, bool loaded);

}  // namespace

bool VisitFlow::visit(const ListedCity& city, const engine::DisplayPtr& content) {
    // The rule is checked again here, so the method does not depend on the button having been
    // drawn enabled.
    if (state_->started || visitButtonFor(city) != VisitButton::Enabled) return false;
    if (!_gameOnline) {
        dialogs().showMessage("error", "you must be connected to the internet to view other cities");
        return false;
    }
    // Set only after the connection check, so a tap made offline can be repeated. It is not
    // cleared when a load fails, so another attempt needs a new VisitFlow.
    state_->started = true;
    gameStats.myMap = false;
    gameStats.canOnFrame = false;
    tweenTo(content, {{"alpha", 0}}, fadeMs);
    hideCity(city.name, numberOr0(city.residential), static_cast<int>(numberOr0(city.level)),
             numberOr0(city.likes));
    std::shared_ptr<State> state = state_;
    // The city is captured by value because the caller's reference may be gone when the delay
    // ends.
    after(requestDelayMs, [state, city] {
        // The connection went between the tap and the request: the load has failed.
        if (!_gameOnline) return endVisit(state, city, false);
        gameStats.getMap(city.deviceID, [state, city](bool loaded) { endVisit(state, city, loaded); });
    });
    return true;
}

namespace {

void endVisit(const std::shared_ptr<VisitFlow::State>& state, const ListedCity& city, bool loaded) {
    if (!loaded) {
        handBackFrom(state->screen, "loadFailed");
        return;
    }
    // Only a loaded city counts as visited.
    gameStats.countCityVisited();
    std::weak_ptr<Scene> screen = state->screen;
    // The row is turned into JSON now but handed back only when the recalculation calls back, so
    // the list stays up until the loaded city's statistics are ready.
    reCalculateStatsFull([screen, data = listedCityJson(city)] { handBackFrom(screen, data); });
}

}  // namespace

}  // namespace gridmere
