#pragma once
// What the programs beside the tests share: the city in a documents folder loaded as the game
// would have it, offline and with the console silent.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/catalogue.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"

namespace testsupport {

// Resets the game (the device clock held at `frozenDate` when one is given), then loads the
// catalogue from `resources` and the record and the map from the documents folder `documents`. 0
// when the city is in place; else 3 (no catalogue), 4 (a document missing) or 5 (no map grid).
inline int loadDocumentCity(const char* resources, const char* documents,
                            std::optional<std::int64_t> frozenDate = std::nullopt) {
    using namespace gridmere;
    engine::files::setResourceDirectory(resources);
    engine::files::setDocumentsDirectory(documents);
    resetGame();
    if (frozenDate) freezeDeviceClock(*frozenDate);
    engine::console::setSink([](std::string_view) {});
    gameStats.init();
    initTileStats();
    _gameOnline = false;
    if (!loadBuildingCatalogue("data/buildings.json").ok) return 3;
    const auto record = documents::load("config");
    const auto grid = documents::load("data");
    if (!record || !grid) return 4;
    gameStats.applySavedStats(*record);
    gameStats.myMap = true;
    return gameStats.applySavedMap(*grid) ? 0 : 5;
}

}  // namespace testsupport
