#pragma once
// One game: everything the running game holds, in one object. The modules reach their part of it
// through the names their own headers declare (`gameStats`, `levelState`, the display layers...),
// which refer into the one game (app/game.cpp), or through gamePart<Record>() for a record a
// module keeps to itself (model/gameparts.hpp). A test starts from a fresh game with newGame().
// docs/layers.md lists the members, the names that refer to them and who writes them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "engine/display.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "online/signin.hpp"
#include "scenes/rewardedad.hpp"
#include "scenes/screenshot.hpp"
#include "simulation/steps.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/analytics.hpp"
#include "utils/connection.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "utils/textentry.hpp"
#include "utils/texturebuffer.hpp"
#include "utils/ui.hpp"
#include "vehicles/ships.hpp"
#include "view/camera.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

struct Game {
    // ---------------------------------------------------------------- the city and the run
    // The city record, the run state, the data-server client and the store (`gameStats`).
    GameStats stats;
    // The city's identity on the data server (`_deviceID`), the newer-build guard
    // (`_customerDebug`), the last connectivity answer (`_gameOnline`) and the server's base
    // address (`dataServerAddress`): set by start-up.
    std::string deviceID;
    bool customerDebug = false;
    bool gameOnline = false;
    std::string dataServerAddress;

    // ---------------------------------------------------------------- model, view and the HUD
    BuildingGrid buildings;
    TileModule building;
    TileStatsGrid tileStats;
    std::vector<RunwayEntry> validRunways;
    Warehouse warehouse;
    StatisticsRunState statisticsRun;
    ToolModeState toolMode;
    BuildGlobals build;
    Constants constants;
    LevelState levelState;
    CityToolState cityTools;
    DisplayLayers layers;
    HudElements hud;
    TouchState touch;
    MapGesture mapGesture;
    std::optional<std::vector<EditCacheEntry>> uiMoves;

    // ---------------------------------------------------------------- interface kit and drawing
    // The scenes and overlays (`sceneManager`), the sounds and music (`sfx`), the translations
    // (`language`), the picture sheets (`assetsManager`) and the two texture caches
    // (`textureBuffer`, `propsBuffer`).
    SceneManager sceneManager;
    Sfx sfx;
    Language language;
    MultiPackManager assetsManager;
    TextureBuffer textureBuffer;
    PropsBuffer propsBuffer;
    // The factories of the interface's pictures (`uiImage`) and text fields (`newNativeTextField`):
    // tests and the running game replace them.
    UiImageFactory uiImage = sheetOrPlaceholderImage;
    TextFieldFactory newNativeTextField = drawnTextField;
    // The online services: their settings (`onlineSettings`), the network test (`connection`), the
    // rewarded ads (`adManager`), the analytics (`ua`) and the sign-in wrappers (`fb`, `gp`,
    // `apple`).
    OnlineSettings onlineSettings;
    Connection connection;
    AdManager adManager;
    Analytics ua;
    std::shared_ptr<SignInWrapper> fb, gp, apple;
    // Start-up: its hooks (`startupHooks`), the loading screen and the splash (`loadingImage`,
    // `splashImage`), the web site's address (`websiteAddress`) and the low-memory counters of the
    // run (`lowMemoryCountInSession`, `doNotShowAds`).
    StartupHooks startupHooks = defaultStartupHooks();
    engine::GroupPtr loadingImage;
    engine::GroupPtr splashImage;
    std::string websiteAddress;
    int lowMemoryCountInSession = 0;
    std::optional<bool> doNotShowAds;

    // ---------------------------------------------------------------- simulation, online, goals,
    // ---------------------------------------------------------------- vehicles and tools
    // The tick's counters (`tickState`), the statistics run's sums (`runSums`), the goal tables
    // read from the goals file (`achievements`, `challenges`, `tutorials`) and the live ships
    // (`ships`).
    TickState tickState;
    stats::RunSums runSums;
    std::vector<AchievementRow> achievements;
    std::vector<ChallengeRow> challenges;
    std::vector<TutorialRow> tutorials;
    std::vector<ShipPtr> ships;

    // ---------------------------------------------------------------- scenes and the mini-game
    // The rewarded-ad offer in the bottom bar (`offerButton`), the start-up setting that skips the
    // first-run tutorial (`skipTutorialOnStart`) and the screenshot's capture of the screen
    // (`captureForScreenshot`, which tests replace).
    OfferButton offerButton;
    bool skipTutorialOnStart = false;
    ScreenCapture captureForScreenshot = renderScreenToPng;

    // ---------------------------------------------------------------- the modules' own records
    // Declared last, so destroyed first: a record may still reach the members above.
    GameParts parts;

    // The scenes go before anything else: a scene's teardown may still reach the game's records
    // and members. (Start-up's end and a test's reset have emptied the scene manager already.)
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() { sceneManager.reset(); }
};

// The running game.
Game& game();

// Replaces the running game with a fresh one, in place: every member and record is destroyed and
// made anew, and the names that refer into the game stay valid. For tests, between cases.
void newGame();

}  // namespace gridmere
