#include "support/game/resetgame.hpp"

#include <cmath>

#include "app/game.hpp"
#include "app/startup.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "hud/hints.hpp"
#include "hud/hud.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/mapseams.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/level.hpp"
#include "scenes/present.hpp"
#include "scenes/weather.hpp"
#include "simulation/statistics.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/backkey.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/scenemanager.hpp"
#include "utils/simpletransitions.hpp"
#include "utils/ui.hpp"
#include "vehicles/balloon.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/clouds.hpp"
#include "vehicles/helicopters.hpp"
#include "vehicles/peoplemanager.hpp"
#include "vehicles/roadtraffic.hpp"
#include "vehicles/trainmanager.hpp"
#include "view/editcache.hpp"
#include "view/messages.hpp"
#include "view/renderer.hpp"

namespace testsupport {

namespace {
// The date a reset puts the game's device clock at: 2026-06-15 12:00:00 UTC.
constexpr std::int64_t testDateUnix = 1781524800;
}  // namespace

void resetGame() {
    using namespace gridmere;
    // The walker and train engines of the last test go first, while their layers still exist.
    disablePeople();
    disableTrains();
    disableBoats();
    resetStartup();
    sceneManager.reset();
    resetRoadTraffic();
    weather::reset();
    resetAirTraffic();
    present::reset();
    resetSimpleTransitions();
    engine::runtime().reset();
    // Each test starts on a frame of the virtual clock, whatever time the last test left on it,
    // so that a delay of whole frames ends on a frame in every order of the tests.
    if (auto* clock = dynamic_cast<engine::VirtualClock*>(&engine::runtime().clock())) {
        const double frame = engine::runtime().frameInterval();
        clock->set(std::ceil(clock->nowMs() / frame - 1e-9) * frame);
    }
    resetPorts();
    destroyTextureCaches();
    resetTileSheets();
    resetLevelRun();
    resetMessageBanner();
    resetBackKeyDialogs();
    newGame();
    language.reset();
    resetBuildGlobals();
    initConstants();
    loadGoalTables();
    resetStatistics();
    documents::resetForTests();
    // The machine describes itself again (a test may have described another).
    engine::device::describeMachineAs(std::nullopt);
    // Dates follow the runtime's clock again (a test may have held the device clock still), from one
    // fixed day whatever the day the tests run: a Monday noon in June, outside the holiday present's
    // weeks and the winter's snow. A test that needs another day or season sets it itself.
    engine::runtime().deviceClock().anchor(engine::runtime().clock(), static_cast<double>(testDateUnix));
}

namespace {
double launchDebugGame(const std::string& deviceId, std::optional<std::uint64_t> seed, bool withTutorial,
                       const std::string& server) {
    gridmere::StartupSettings s;
    s.skipTutorial = !withTutorial;
    s.debug = true;
    s.offline = server.empty();
    s.server = server;
    s.website = server;
    s.deviceId = deviceId;
    if (seed) engine::seedRandom(*seed);
    engine::runtime().runFrames(1);
    const double launchedAt = engine::runtime().now();
    gridmere::launchGame(s);
    return launchedAt;
}
}  // namespace

double launchOfflineDebugGame(const std::string& deviceId, std::optional<std::uint64_t> seed,
                              bool withTutorial) {
    return launchDebugGame(deviceId, seed, withTutorial, {});
}

double launchOnlineDebugGame(const std::string& deviceId, std::optional<std::uint64_t> seed,
                             const std::string& server) {
    return launchDebugGame(deviceId, seed, false, server);
}

void freezeDeviceClock(std::int64_t unixSeconds) {
    static const engine::VirtualClock stopped;
    engine::runtime().deviceClock().anchor(stopped, static_cast<double>(unixSeconds));
}

}  // namespace testsupport
