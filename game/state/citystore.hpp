#pragma once
// The city store of the game state: loading the player's city (the record, then the map, from the
// device, the data server or as new terrain), building a saved map grid into `buildings` (fitting
// other sizes), the map save, the views-and-likes poll and the city reset.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "online/dataserverclient.hpp"

namespace gridmere {

class GameStats;

class CityStore : public DataServerClient {
  public:
    // The loaders (citystore_load.cpp), the loading screen's line (levelconfig_loadscreen.cpp), the
    // map save (citystore_save.cpp) and the city reset (cityreset.cpp). New maps: mapgen.hpp; maps of
    // another size: mapresize.hpp.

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
    bool applySavedMap(const nlohmann::json& mapGrid) override;
    // Replaces the message line of the loading screen; nothing when there is none (the map's
    // pictures port shows it).
    void showLoadingMessage(const std::string& text);

    // Writes the map grid as "data", then the record, then (forced) posts the city. The grid is
    // taken from the map in the calling frame; without `done` the write follows on the next frame,
    // with `done` (which may be empty: the flag form) everything ends in this call and `done` is
    // called when the save is over or refused (not when another player's city is shown).
    void saveMap(bool forced = false) override;
    void saveMap(bool forced, std::function<void()> done);
    // The own city, about to leave the map for a visit, written at once (map and record, no
    // upload): going home reloads the map, and its tiles must hold the yield times of the income
    // already in the money, or that income would be paid again. Nothing while the map holds a
    // visited city or no loaded city.
    void saveLeavingCity() override;
    // Throws the city away for a new landscape; mode "easy" or "hard"; water and trees 0 .. 100.
    void resetMyMap(const std::string& mode, std::optional<double> water = std::nullopt,
                    std::optional<double> trees = std::nullopt, bool addRivers = true);

    // The found city of a take-over in memory: the record with `deviceId`, past the first-run
    // tutorial, and the map; on a map that cannot be built the whole game state (the warehouse and
    // the device identifier too) is put back as it was, and the answer is false.
    bool takeOverCity(const std::string& deviceId, const nlohmann::json& record,
                      const nlohmann::json& mapGrid) override;

    // How long the map request and the save's upload may take before they count as failed.
    int mapRequestTimeoutMs = 20000;
    int uploadTimeoutMs = 30000;

  protected:
    // The game state this store is part of.
    GameStats& self();

  private:
    // One link of the views-and-likes poll chain.
    void pollMyStats();
    bool statsPollRunning = false;
    // getData has set up the derived grid for this run.
    bool derivedGridReady = false;
};

// Watches a request whose answer may never come (cancelled on suspend, or a server that keeps
// the connection open): after `timeoutMs`, or as soon as the request is no longer pending without
// having answered, `onLost` runs once instead of the answer. The answer handler calls `answered`
// first and goes on only when it returns true.
struct RequestWatch {
    bool settled = false;
    std::uint64_t handle = 0;  // the request's HTTP handle; 0 when none was kept
    std::uint64_t timer = 0;
    bool answered();
};
// `handleBefore`: networkID before the request was sent (the request's own handle is the new one).
std::shared_ptr<RequestWatch> watchRequest(int timeoutMs, std::function<void()> onLost,
                                           std::optional<std::uint64_t> handleBefore);

// A breadcrumb for the crash reporter (Google store build only).
void persistCrumb(const std::string& text);

}  // namespace gridmere
