#pragma once
// The one way tests put the game back to the state before launch: start-up, scenes, the engine
// runtime, every port on its default, the game state, the translation, the build globals, the
// screen metrics and map size, the map model's globals, the derived grid, the grid, the document
// store and the warehouse. The documents directory itself stays as the test chose it.
#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

void resetGame();

// Holds the engine's device clock (the game's date) at `unixSeconds` until the next reset of the
// runtime, however far virtual time runs.
void freezeDeviceClock(std::int64_t unixSeconds);

// Starts the game as the program does on its first frame: a debug build (short waits), offline,
// as device `deviceId`, with the random sources seeded when a seed is given. A new city skips the
// first-run tutorial as a player can, unless `withTutorial`. Returns the runtime's time at launch.
double launchOfflineDebugGame(const std::string& deviceId, std::optional<std::uint64_t> seed,
                              bool withTutorial = false);
// The same start online: the data server (and the web site) at `server`, the tutorial skipped.
double launchOnlineDebugGame(const std::string& deviceId, std::optional<std::uint64_t> seed,
                             const std::string& server);

}  // namespace testsupport
