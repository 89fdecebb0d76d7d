#pragma once
// The game-state object `gameStats`. Its parts, each in a header of its own:
// - the city's saved record as typed fields (cityrecord.hpp), with the record writer and reader
//   below, which map every field to its JSON key in one table (cityrecord.cpp);
// - the run state, never saved (runstate.hpp);
// - the data-server client (dataserverclient.hpp);
// - the city store: load, save, reset, fit (citystore.hpp).
// Every field and method is reached as `gameStats.<name>`.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "model/config.hpp"
#include "state/citystore.hpp"

namespace gridmere {

class GameStats final : public CityStore {
  public:
    GameStats();

    // ------------------------------------------------------------------ clock, start, day or night
    // Run defaults and the default open land; called once at start-up.
    void init();
    // The 40 x 40 grid of 0 with the central 4 x 4 blocks (tiles 91 .. 110) open; citySize 0; on
    // the game's own state (`gameStats`) the tile locks of the derived grid are rebuilt.
    void resetUnlockedAreas();
    // Chooses dayOrNight / isNight from dayNight, firstLoad and the local hour (0 .. 23). The
    // overload without an hour reads the engine's device clock.
    void updateDayOrNight();
    void updateDayOrNight(int localHour);

    // ------------------------------------------------------------------ actions on the record
    // The city renamed (an empty name changes nothing): the data server's event log hears of it
    // (the first run's naming with a capital "City"), the record takes the name and is saved.
    enum class RenameSource { player, firstRun };
    void renameCity(const std::string& name, RenameSource source = RenameSource::player);
    // A present's gold collected: paid, and stamped with the game time that the next present's
    // eligibility is measured from.
    void collectPresent(std::int64_t gold);

    // ------------------------------------------------------------------ the saved record
    // Builds the record from the fields (rounding and clamping as the writer does), without saving.
    nlohmann::json buildRecord();
    // Whether the record is written at all: only for the own city, not during the first-run tutorial.
    bool recordIsSaved() const;
    // The writer: builds the record, saves it as the document "config" and keeps it in `gameStats`.
    void saveData() override;
    // The reader: copies a record into the fields, with the default for every key that is absent
    // or of the wrong type or shape (one console line each). Unknown keys are kept and written back.
    void applySavedStats(const nlohmann::json& record);
    // The values of a new install (no "config" document).
    void setNewInstallValues();

    // Puts every field back to its freshly constructed value (tests).
    void resetForTests();

  private:
    // The reader; `reportUpdate` false: no event for a record of an older build (a new install).
    void applySavedStats(const nlohmann::json& record, bool reportUpdate);
};

// The game-state object (refers into the running game, app/game.hpp).
extern GameStats& gameStats;

}  // namespace gridmere
