// Saving the player's city: the map grid as "data" and the record as "config", written as one pair,
// and with a forced save the upload to the data server.
//
// A save writes one consistent state of the map: the grid is taken from the tiles in the frame the
// save is asked for (encoding the 40,000 short records is a few milliseconds). A stepping save then
// writes the documents on the next frame, so that the caller's frame does not also carry the
// enciphering and the disk; a save asked to end at once does everything in the call. A save that
// fails or is aborted writes nothing more and always clears `saving`. One save runs at a time: a
// forced save asked for while another steps waits for it and then runs with the map as it is then.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

using nlohmann::json;

namespace {

void print(const std::string& text) {
    engine::console::print(text);
}

void saveIcon(bool on) {
    cityScene().show_saveIcon(on);
}

// One saveMap call.
struct MapSave {
    json grid;
    bool forced = false;
    bool aborted = false;
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;
    std::function<void()> done;
    void callDone() {
        if (auto fn = std::move(done)) {
            done = nullptr;
            fn();
        }
    }
};

void startSave(bool forced, bool atOnce, std::function<void()> done, bool evenWhileSaving = false);

// A save has ended: a forced save that waited for it starts on the next frame.
void endOfSave() {
    gameStats.saving = false;
    if (!gameStats.forcedSaveQueued) return;
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener = engine::runtime().enterFrame.add([listener](const engine::FrameEvent&) {
        engine::runtime().enterFrame.remove(*listener);
        if (!gameStats.forcedSaveQueued || gameStats.saving) return;
        gameStats.forcedSaveQueued = false;
        startSave(true, false, nullptr);
    });
}

// The grid of the city now in `buildings`; aborted when there is none.
void takeSnapshot(MapSave& save) {
    if (buildings.empty()) {
        save.aborted = true;
        return;
    }
    save.grid = encodeMapGrid(200, [](int x, int y) { return tileStringOf(buildings[x][y]); });
}

// Ends a save without its upload: both icons hidden, the callback.
void endWithoutUpload(const std::shared_ptr<MapSave>& save) {
    saveIcon(false);
    save->callDone();
}

void upload(const std::shared_ptr<MapSave>& save) {
    saveIcon(true);  // the second icon
    persistCrumb("Saving game data to internet");
    auto finished = [save](bool failed) {
        print(failed ? "save internet error" : "saved online");
        saveIcon(false);
        persistCrumb("Saved game data to internet");
        save->callDone();
    };
    auto watch = std::make_shared<std::shared_ptr<RequestWatch>>();
    const auto handleBefore = gameStats.networkID;
    const bool sent = gameStats.uploadCity(save->grid, [watch, finished](const ServerAnswer& a) {
        if (*watch && !(*watch)->answered()) return;
        finished(a.networkError);
    });
    if (!sent) {
        finished(true);
        return;
    }
    *watch = watchRequest(
        gameStats.uploadTimeoutMs, [finished] { finished(true); }, handleBefore);
}

// The last step: the documents, then the upload or its absence.
void finishSave(const std::shared_ptr<MapSave>& save) {
    if (save->serial != gameStats.saveSerial) {
        // A save that ended at once has written a later state of the city.
        print("save skipped: a later save wrote the city");
        save->callDone();
        return;
    }
    if (!gameStats.myMap || save->aborted || save->generation != gameStats.mapGeneration) {
        print("save aborted: the city changed");
        endOfSave();
        endWithoutUpload(save);
        return;
    }
    if (_customerDebug) {
        gameStats.saveData();  // writes nothing; the record of this state is kept
    } else {
        // The map and the record go to disk as one pair: a kill leaves both old or both new.
        const bool withRecord = gameStats.recordIsSaved();
        json record = withRecord ? gameStats.buildRecord() : json();
        const bool written = withRecord ? documents::savePair("data", save->grid, "config", record)
                                        : documents::save("data", save->grid);
        if (!written) {
            // The old documents stand, "data" and "config" alike.
            print("save failed: the map could not be written");
            documents::tellPlayer("Your city could not be saved. Its last saved state is kept.");
            endOfSave();
            endWithoutUpload(save);
            return;
        }
        if (withRecord) gameStats.lastSavedRecord = std::move(record);
        print("saved");
    }
    endOfSave();
    persistCrumb("Saved game data");
    if (save->forced && _gameOnline && !_customerDebug) {
        upload(save);
        return;
    }
    endWithoutUpload(save);
}

void startSave(bool forced, bool atOnce, std::function<void()> done, bool evenWhileSaving) {
    if (!gameStats.myMap) {
        print("no save as not our map");
        return;
    }
    if (gameStats.firstLoad == 1) {
        if (done) done();
        print("no save as in intro");
        return;
    }
    if (gameStats.saving && !forced && !evenWhileSaving) {
        if (done) done();
        print("no save as already saving");
        return;
    }
    if (gameStats.saving && !atOnce) {
        gameStats.forcedSaveQueued = true;
        print("save queued after the running one");
        return;
    }
    saveIcon(true);
    auto save = std::make_shared<MapSave>();
    save->forced = forced;
    save->done = std::move(done);
    save->generation = gameStats.mapGeneration;
    save->serial = ++gameStats.saveSerial;
    gameStats.saving = true;
    try {
        takeSnapshot(*save);
    } catch (const std::exception& e) {
        print(std::string("save: ") + e.what());
        save->aborted = true;
    }

    if (atOnce) {
        persistCrumb("Saving game data (full)");
        print("Start save full");
        finishSave(save);
        endOfSave();
        print("End save full");
        return;
    }
    persistCrumb("Saving game data");
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener = engine::runtime().enterFrame.add([save, listener](const engine::FrameEvent&) {
        engine::runtime().enterFrame.remove(*listener);
        try {
            finishSave(save);
        } catch (const std::exception& e) {
            print(std::string("save: ") + e.what());
            endOfSave();
            endWithoutUpload(save);
        }
    });
}

}  // namespace

void CityStore::saveMap(bool forced) {
    startSave(forced, false, nullptr);
}

void CityStore::saveMap(bool forced, std::function<void()> done) {
    startSave(forced, true, std::move(done));
}

void CityStore::saveLeavingCity() {
    if (visitedCityInGrid || !loaded || buildings.empty()) return;
    // The visit has already marked the map as not ours; for this one save, ending in this call,
    // it still is. A save stepping meanwhile is overtaken by this one and writes nothing.
    const bool shown = myMap;
    myMap = true;
    startSave(false, true, nullptr, true);
    myMap = shown;
}

}  // namespace gridmere
