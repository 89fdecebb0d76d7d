// Loading the player's city: the record at start-up (getData), the map once the city scene is up
// (getMyMap), the views-and-likes poll (getMyStats), and the private loaders that every way of
// bringing in a map shares (removeMap, applySavedMap, showLoadingMessage).
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/crashreporter.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapgen.hpp"
#include "model/mapgridshape.hpp"
#include "model/mapresize.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

namespace gridmere {

using nlohmann::json;

namespace {

// Brings the player's city into memory, first the record and then the map, and polls its views and
// likes. Local documents are read first; the server's copy replaces them when its record is
// further on, or supplies the map when no local one can be read. getData must come before
// getMyMap, because it settles deviceID and needsMyMapRefresh, which decide whose map is wanted
// and whether the server is asked. Requests for the record and the map are paired with a watch, so
// that a lost answer still leads to a fallback. Saved maps from either source pass through
// applySavedMap, which clears the old city with removeMap.
void print(const std::string& text) {
    engine::console::print(text);
}

std::string translated(const std::string& key) {
    return language.translate(key);
}

}  // namespace

// ---------------------------------------------------------------------- shared helpers

void persistCrumb(const std::string& text) {
    if (isGoogle) engine::crashreporter::breadcrumb(text);
}

// Whoever settles the watch first wins: this returns true once, and false if the timer has already
// given the request up. Cancelling the timer ends its repeated checks.
bool RequestWatch::answered() {
    if (settled) return false;
    settled = true;
    if (timer) engine::runtime().timers().cancel(timer);
    return true;
}

// Call it right after sending. If networkID was 7 before and is 8 now, the watch follows 8; if it
// is still 7, the handle stays 0 and only the time limit can end the wait. The timer checks every
// 250 ms until one side settles the watch.
std::shared_ptr<RequestWatch> watchRequest(int timeoutMs, std::function<void()> onLost,
                                           std::optional<std::uint64_t> handleBefore) {
    auto watch = std::make_shared<RequestWatch>();
    // The request's handle, when sending put a new one in networkID.
    if (gameStats.networkID && gameStats.networkID != handleBefore) watch->handle = *gameStats.networkID;
    const double started = engine::runtime().now();
    // The timer keeps the watch: a cancelled request drops its answer handler and what it held.
    watch->timer = engine::runtime().timers().performWithDelay(
        250,
        [w = watch, started, timeoutMs, onLost = std::move(onLost)](const engine::TimerEvent& e) {
            if (w->settled) {
                engine::runtime().timers().cancel(e.source);
                return;
            }
            // Checked only on a tick, so the limit can be passed by about one interval before it
            // is noticed.
            const bool timedOut = engine::runtime().now() - started >= timeoutMs;
            // Cancelled: the scene dropped the handle and the client no longer has the request.
            const bool lost = w->handle != 0 && !engine::http::client().isPending(w->handle) &&
                              !(gameStats.networkID && *gameStats.networkID == w->handle);
            // A request that is no longer pending but is still named by networkID does not count
            // as lost; only the time limit ends that wait.
            if (!timedOut && !lost) return;
            // Settled before the request is cancelled and onLost runs, so an answer handler called
            // from here on gets false from answered() and stops.
            w->settled = true;
            engine::runtime().timers().cancel(e.source);
            if (w->handle) {
                engine::http::client().cancel(w->handle);
                // Cleared only while it still names this request, since a later request may have
                // put its own handle there.
                if (gameStats.networkID && *gameStats.networkID == w->handle) gameStats.networkID.reset();
            }
            print(timedOut ? "Network error: no answer in time" : "Network error: request cancelled");
            onLost();
        },
        0);
    return watch;
}

void CityStore::showLoadingMessage(const std::string& text) {
    mapPictures().showLoadingMessage(text);
}

GameStats& CityStore::self() {
    // The downcast holds only because the store is the base part of a GameStats; a CityStore
    // created on its own must not call this.
    return static_cast<GameStats&>(*this);
}

// ---------------------------------------------------------------------- getData

void CityStore::getData() {
    // Start-up reads the record once: the derived grid is set up here, before any map is built.
    if (!derivedGridReady) {
        derivedGridReady = true;
        initTileStats();
    }
    std::optional<json> record = documents::load("config");
    // A missing document and one that is not an object both lead to the new-install branch, but
    // only the second is put aside first.
    const bool usable = record && record->is_object();
    if (record && !usable) {
        // Read, but not a record: kept, not replaced by the new install's.
        print("document config is not a city record");
        documents::keepAside("config");
    }
    if (!usable) {
        print("New install");
        persistCrumb("Loading city - New install");
        deviceID = _deviceID;
        self().setNewInstallValues();
        setMoney(std::int64_t{2000000});
        setGold(std::int64_t{50});
    } else {
        const json* id = record->contains("deviceID") ? &(*record)["deviceID"] : nullptr;
        const std::string saved = id && id->is_string() ? id->get<std::string>() : "";
        // A saved identifier that fails the check is replaced by the device's own. Both variables
        // are then made equal, and the request below uses the result.
        deviceID = isSafeCityIdentifier(saved) ? saved : _deviceID;
        _deviceID = deviceID;
        persistCrumb("Loading my city.  ID id " + deviceID);
        self().applySavedStats(*record);
    }
    self().updateDayOrNight();
    currentMoveCost = currentMoveGold = currentMoveXP = 0;

    // Shared by the answer handler and the watch, so gotData becomes true whether the server
    // answers or not.
    auto finish = [] {
        _deviceID = gameStats.deviceID;
        gameStats.gotData = true;
        if (!gameStats.language.empty()) gridmere::language.setLanguage(gameStats.language);
        gameStats.updateDayOrNight();
    };
    if (!_gameOnline) {
        gotData = true;
        return;
    }
    persistCrumb("Loading my city.  Checking online");
    // The watch needs the handle of a request already sent, while the answer handler needs the
    // watch. The outer pointer is an empty slot that both share, filled after sending; the handler
    // tests for null in case it is still empty.
    auto watch = std::make_shared<std::shared_ptr<RequestWatch>>();
    // Read before sending, so that watchRequest can tell a new handle from an old one.
    const auto handleBefore = networkID;
    const bool sent = requestRecord(deviceID, [watch, finish](const ServerAnswer& a) {
        // False means that finish has already run for a lost request. Going on would swap the
        // record under a city that may be in play.
        if (*watch && !(*watch)->answered()) return;
        // A network error, an empty answer or a record without a numeric xp falls through to
        // finish, and the local record stands.
        if (a.networkError) {
            // "Network error: " is on the console already.
        } else if (!a.hasData()) {
            print("load data... no internet response");
        } else if (!a.data->is_object() || !a.data->contains("xp") || !(*a.data)["xp"].is_number()) {
            print("load data... loaded");
        } else {
            const json& server = *a.data;
            const double serverXp = server["xp"].get<double>();
            // With a local xp of 1200, a server xp of 1500 is taken and 1200 is not. When
            // timePlayed is 0, as on an unplayed local city, the server's record is taken whatever
            // its xp.
            const bool further = serverXp > gameStats.xp || gameStats.timePlayed == 0;
            // The local city the server's copy replaces is kept first; without a copy it stays.
            if (further && !documents::keepCityCopy("replaced")) {
                print(
                    "load data... the server's record is not taken: the local city could not be kept aside");
                // The local record was kept, so the server's map must not be fetched to go with
                // it.
                gameStats.needsMyMapRefresh = false;
            } else if (further) {
                // Tested before applySavedStats, while xp is still the local value.
                if (gameStats.xp == 0) {
                    gameStats.logEvent("local config was nil, restoring from internet");
                    persistCrumb("Local config was nil.  Loading internet save.");
                } else {
                    persistCrumb("Loading my city.  Loading internet save.");
                }
                const std::string device = server.contains("device") && server["device"].is_string()
                                               ? server["device"].get<std::string>()
                                               : "";
                if (!device.empty() && device != gameStats.deviceModel)
                    gameStats.logEvent("last device was '" + device + "'");
                if (server.contains("currentVersion") && server["currentVersion"].is_number() &&
                    server["currentVersion"].get<double>() != runningBuildNumber())
                    gameStats.logEvent("current build is " + engine::json::numberText(runningBuildNumber()) +
                                       " but data is " +
                                       engine::json::numberText(server["currentVersion"].get<double>()));
                const std::string id = server.contains("deviceID") && server["deviceID"].is_string()
                                           ? server["deviceID"].get<std::string>()
                                           : "";
                gameStats.deviceID = isSafeCityIdentifier(id) ? id : _deviceID;
                _deviceID = gameStats.deviceID;
                gameStats.applySavedStats(server);
                // Makes getMyMap fetch the server's map too, so that record and map belong to the
                // same city.
                gameStats.needsMyMapRefresh = true;
            } else {
                gameStats.needsMyMapRefresh = false;
            }
            print("load data... loaded");
        }
        finish();
    });
    // Without a request there is no answer to wait for, so gotData is set here.
    if (!sent) {
        gotData = true;
        return;
    }
    // The record request has its own 15 s; a cancelled one must not leave gotData false.
    *watch = watchRequest(16000, finish, handleBefore);
}

// ---------------------------------------------------------------------- getMyMap

void CityStore::getMyMap(std::function<void()> onReady) {
    // There are three ways on from the local read: new terrain when offline without a local grid,
    // the local grid when no refresh is wanted or possible, and otherwise the server's map, with
    // the first two as its fallback.
    persistCrumb("Loading my game data.  ID is " + deviceID);
    removeMap();
    buildings.makeBorderRing();

    bool localRead = false;
    // The counter outlives the loop and is raised once more after the last round: it ends at 2
    // when the first read succeeds and at 4 when all three fail.
    for (localReadCount = 1; localReadCount <= 3 && !localRead; ++localReadCount) {
        std::optional<json> grid = documents::load("data");
        if (!grid) continue;
        myMap = true;
        if (!applySavedMap(*grid)) {
            // Read, but not a map grid: kept, not replaced by the new map.
            print("document data is not a map grid");
            documents::keepAside("data");
            continue;
        }
        print("local load ok");
        persistCrumb("Loaded my game data.  ID is " + deviceID);
        localRead = true;
    }
    // Without a local grid the server is asked even if getData found no reason to.
    if (!localRead) needsMyMapRefresh = true;

    // The message is set first and the work starts 150 ms later, which gives the loading screen
    // time to show it. onReady is copied into each closure because getMyMap has returned by then.
    auto newMap = [onReady] {
        gameStats.showLoadingMessage(translated("configuring dynamic landscape..."));
        engine::runtime().timers().performWithDelay(150, [onReady](const engine::TimerEvent&) {
            rebuildIsTileLocked();
            spawnNewMap(onReady, true);
            gameStats.needsMyMapRefresh = false;
        });
    };
    auto playLocal = [onReady] {
        gameStats.showLoadingMessage(translated("welcome back. preparing your city..."));
        engine::runtime().timers().performWithDelay(
            150, [onReady](const engine::TimerEvent&) { simulation().reCalculateStatsFull(onReady); });
    };

    if (!_gameOnline && !localRead) {
        newMap();
        return;
    }
    // The local grid is always there at this point: offline without one has returned above, and
    // online without one has set needsMyMapRefresh.
    if (!(_gameOnline && needsMyMapRefresh)) {
        playLocal();
        return;
    }

    print("load my map... refresh");
    loaded = false;
    // The common way out for an unsent or lost request, a refused answer and a map that cannot be
    // built. Clearing the flag keeps the failed refresh from staying requested.
    auto failed = [localRead, newMap, playLocal] {
        gameStats.needsMyMapRefresh = false;
        if (localRead) {
            playLocal();
        } else {
            newMap();
        }
    };
    auto watch = std::make_shared<std::shared_ptr<RequestWatch>>();
    const auto handleBefore = networkID;
    const bool sent = requestMap(deviceID, [watch, localRead, onReady, failed](const ServerAnswer& a) {
        // After a timeout the fallback has already been started, so a late map must not be built
        // over it.
        if (*watch && !(*watch)->answered()) return;
        if (!holdsCityMap(a)) {
            // A refused map leaves the local city in play (or a new one where there is none).
            print(a.networkError ? "This is bad" : "map internet load failed");
            failed();
            return;
        }
        if (!localRead) {
            gameStats.logEvent("local data was nil, restoring from internet");
            persistCrumb("Local data was nil.  Loading internet save.");
        } else {
            persistCrumb("Loading my game data.  Loading internet save.");
        }
        gameStats.myMap = true;
        if (!gameStats.applySavedMap(*a.data)) {
            failed();
            return;
        }
        gameStats.showLoadingMessage(translated("welcome back. preparing your city..."));
        engine::runtime().timers().performWithDelay(150, [onReady](const engine::TimerEvent&) {
            print("map internet load ok");
            gameStats.needsMyMapRefresh = false;
            simulation().reCalculateStatsFull(onReady);
        });
    });
    // Neither an answer nor a watch would end the wait for an unsent request, so the fallback
    // starts at once.
    if (!sent) {
        failed();
        return;
    }
    *watch = watchRequest(mapRequestTimeoutMs, failed, handleBefore);
}

// ---------------------------------------------------------------------- getMyStats

void CityStore::getMyStats() {
    // The poll runs once per run: a second call while its chain is going starts no second chain.
    if (statsPollRunning) return;
    statsPollRunning = true;
    pollMyStats();
}

// Each link sets the timer for the next one, so there is at most one request per chain. Going
// offline or failing to send ends the chain and clears statsPollRunning, which lets a later
// getMyStats start a new one.
void CityStore::pollMyStats() {
    if (!_gameOnline) {
        statsPollRunning = false;
        return;
    }
    const bool sent = requestMyStats([](const ServerAnswer& a) {
        if (a.networkError) {
            engine::runtime().timers().performWithDelay(
                5000, [](const engine::TimerEvent&) { gameStats.pollMyStats(); });
            // Without this return the 60 s timer below would be set as well, and the chain would
            // split in two.
            return;
        }
        // An answer of another shape leaves the counts alone, but the next poll is still set.
        if (a.hasData() && a.data->is_array() && !a.data->empty() && (*a.data)[0].is_object()) {
            const json& row = (*a.data)[0];
            // A value that is missing or not a number keeps the old count, so a partial row does
            // not look like a loss.
            auto numberOf = [&](const char* key, double old) {
                ServerValue v = readServerValue(row, key);
                return v.number().value_or(old);
            };
            // Copied before the fields are overwritten; a count not known yet is taken as 0.
            const double oldViews = gameStats.myViews.value_or(0), oldLikes = gameStats.myLikes.value_or(0);
            gameStats.myViews = numberOf("views", oldViews);
            gameStats.myLikes = numberOf("likes", oldLikes);
            // Views and likes are compared as one sum: 40 + 5 before and 43 + 6 now reports 4 new
            // visits. A fall in one can hide a rise in the other, and a smaller sum reports
            // nothing.
            const double before = oldViews + oldLikes, now = *gameStats.myViews + *gameStats.myLikes;
            if (now > before) {
                print("visits/likes was " + engine::json::numberText(before) + " now " +
                      engine::json::numberText(now));
                cityScene().show_NewVisits(static_cast<int>(now - before));
            }
        }
        engine::runtime().timers().performWithDelay(
            60000, [](const engine::TimerEvent&) { gameStats.pollMyStats(); });
    });
    if (!sent) statsPollRunning = false;
}

// ---------------------------------------------------------------------- removeMap

void CityStore::removeMap() {
    persistCrumb("Removing a city");
    print("remove map");
    ++mapGeneration;
    visitedCityInGrid = false;
    // An exception ends the pass over the tiles at that point, but the steps after this block
    // still run.
    try {
        // Tile coordinates start at 1; the border ring around the 200 x 200 tiles is not visited.
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                const TileGraphics* g = t.graphicsIfAny();
                // A tile may have no graphics object, so g is tested before use. A tile with
                // notDrawn 1 and no pictures has its background removed but not its building
                // graphic; one with notDrawn 2 and no pictures skips both.
                if (t.notDrawn != 2 || (g && (g->landGraphic || g->waterGraphic))) t.removeBackground();
                if ((g && g->buildingGraphic) || t.notDrawn == 0) t.removeGraphic();
                if (!t.building.empty()) t.removeBuilding();
            }
    } catch (const std::exception& e) {
        print(std::string("remove map: ") + e.what());
    }
    // Kept apart from the tile pass, so that a failure there does not leave the old city's derived
    // data in place.
    try {
        resetTileStats();
        rebuildIsTileLocked();
    } catch (const std::exception& e) {
        print(std::string("remove map: ") + e.what());
    }
    // The map layers and the cached pictures go with the city.
    mapPictures().removeMapPictures();
    // The grid counts as empty from here on. Its cells are not wiped one by one: every loader
    // builds all of them afresh (the border ring and the 200 x 200 tiles) before the grid is
    // marked as built again, and the buildings and pictures are gone already.
    buildings.setBuilt(false);
    buildingsPlaced.clear();
    persistCrumb("Removed a city");
}

// ---------------------------------------------------------------------- applySavedMap

bool CityStore::applySavedMap(const json& mapGrid) {
    const int n = mapGridSide(mapGrid);
    if (!isSquareMapGrid(mapGrid)) {
        print("data size = " + std::to_string(n) + ": not a square map grid");
        return false;
    }
    print("data size = " + std::to_string(n));
    // Comes after the shape test, so a value refused there leaves the present city standing.
    removeMap();
    buildings.makeBorderRing();
    // Has to follow removeMap, which marks the grid as not built.
    buildings.setBuilt(true);
    if (n != 200) {
        persistCrumb("Loading game data.  Expanding map.");
        if (!resizeLoadedMap(mapGrid)) return false;
        persistCrumb("Loading game data.  Expanded map.");
    } else {
        // A saved side of exactly 200 is copied tile for tile, with no fitting.
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) initTileFromRecord(x, y, mapGridRecord(mapGrid, x, y));
    }
    // What follows is worked out from the tiles, so it must wait until the whole grid is filled,
    // whichever branch filled it.
    setAllTileDimensions(200);
    rebuildBuildings();
    rebuildTransportation();
    rebuildWater();
    rebuildTileStats();
    rebuildIsTileLocked();
    applyLockedAreas();
    return true;
}

// ---------------------------------------------------------------------- takeOverCity

bool CityStore::takeOverCity(const std::string& deviceId, const json& record, const json& mapGrid) {
    GameStats& s = self();
    // Copied before the first change, so a failed take-over can go back to it. The warehouse and
    // _deviceID live outside the object and need their own copies.
    GameStats before = s;
    const Warehouse warehouseBefore = warehouse;
    const std::string idBefore = _deviceID;
    _deviceID = deviceId;
    firstLoad = 0;
    myMap = true;
    s.applySavedStats(record);
    firstLoad = 0;  // a found city has left the first-run tutorial behind
    gotData = true;
    // Set after the record is applied, so the caller's identifier stands whatever the record
    // holds.
    deviceID = deviceId;
    if (applySavedMap(mapGrid)) return true;
    // Reached only when the map was refused. The copy is moved from here and must not be read
    // afterwards.
    s = std::move(before);
    warehouse = warehouseBefore;
    _deviceID = idBefore;
    return false;
}

}  // namespace gridmere
