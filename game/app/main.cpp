// The gridmere program: reads the command line, opens the window (or runs headless) and starts the
// game. Everything else happens on the engine's event loop, beginning with launchGame.
#include <cstdlib>
#include <iostream>

#include "app/startup.hpp"
#include "engine/app.hpp"
#include "engine/audio.hpp"
#include "engine/cmdline.hpp"
#include "engine/device.hpp"
#include "engine/fonts.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "utils/connection.hpp"
#include "utils/quitgame.hpp"
#include "utils/scenemanager.hpp"
#include "utils/textentry.hpp"

namespace {
std::string fromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

int main(int argc, char** argv) {
    // The engine knows no product: the game says what it is before anything reads it.
    engine::setAppIdentity(gridmere::appIdentity());
    engine::CommandLine cl;
    cl.addOption("server", "URL",
                 "the data server's base address (also GRIDMERE_SERVER); none: play offline");
    cl.addOption("website", "URL", "the web site's base address (also GRIDMERE_WEBSITE)");
    cl.addOption("ca-file", "FILE",
                 "a certificate file trusted for HTTPS in place of the system's (also GRIDMERE_CA_FILE)");
    cl.addFlag("offline", "play offline whatever the server setting");
    cl.addFlag("debug", "debug-build behaviour: errors not swallowed, console on, short start-up waits");
    cl.addFlag("profile", "with --debug: the profiler panel instead of the frame-rate meter");
    cl.addFlag("skip-tutorial", "a new city starts without the first-run tutorial, as if skipped");
    if (!cl.parse(argc, argv)) {
        std::cerr << cl.error() << "\n" << cl.help("gridmere");
        return 2;
    }
    if (cl.has("help")) {
        std::cout << cl.help("gridmere");
        return 0;
    }

    gridmere::StartupSettings settings;
    settings.debug = cl.has("debug");
    settings.offline = cl.has("offline");
    settings.profile = cl.has("profile");
    settings.skipTutorial = cl.has("skip-tutorial");
    settings.server = cl.value("server").value_or(fromEnvironment("GRIDMERE_SERVER"));
    settings.website = cl.value("website").value_or(fromEnvironment("GRIDMERE_WEBSITE"));

    engine::AppOptions options = engine::AppOptions::fromCommandLine(cl);
    options.identity = gridmere::appIdentity();
    options.fps = gridmere::config.fps;
    options.window.title = gridmere::config.applicationName;
    // The game is laid out in landscape: the long side of the content area runs across.
    options.window.contentWidth = gridmere::config.contentLong;
    options.window.contentHeight = gridmere::config.contentShort;
    if (options.window.windowWidth == 0) {
        options.window.windowWidth = gridmere::config.contentLong;
        options.window.windowHeight = gridmere::config.contentShort;
    }
    options.window.offscreen = options.screenshot.has_value();
    if (options.headless) engine::device::setHeadless(true);

    engine::App app(options);
    const bool started = app.init([&](engine::Runtime& rt) {
        gridmere::followCurrentViewport();
        rt.resize.add([](const engine::ResizeEvent&) { gridmere::followCurrentViewport(); });
        // Texts measure with the real fonts, headless too, so layout is the same in both.
        engine::fonts::install();
        // The mixer (silent when headless); the sound module takes it over at start-up.
        engine::audio().init(options.headless);
        gridmere::composeGame();
        gridmere::useEngineTextField();
        gridmere::installOnlineServices();
        if (auto ca = cl.value("ca-file")) {
            gridmere::onlineSettings.caFile = *ca;
            engine::http::setTrustedCaFile(*ca);
        }
        gridmere::launchGame(settings);
    });
    // SIGTERM and SIGINT end the game as its quit box does.
    app.setStopHandler([] { gridmere::saveAndQuit(); });
    if (!started) {
        std::cerr << "gridmere: no window could be opened (try --headless)\n";
        return 1;
    }
    const int code = app.run();
    // Scenes and their textures go while the engine still exists.
    gridmere::sceneManager.reset();
    gridmere::resetStartup();
    // The mixer with the samples of every sound, and the open fonts.
    engine::audio().close();
    engine::fonts::closeFonts();
    if (gridmere::startupStage() == gridmere::StartupStage::Failed) return code ? code : 2;
    return code;
}
