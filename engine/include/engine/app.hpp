#pragma once
// Runs the loop: the engine's command line, the platform, the clock, scripted input, screenshots.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/cmdline.hpp"
#include "engine/identity.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"

namespace engine {

struct AppOptions {
    bool headless = false;
    bool virtualClock = false;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> script;
    std::optional<std::string> documents;
    std::optional<std::string> screenshot;
    double screenshotAfterMs = 0;
    WindowSettings window;
    int fps = 30;
    // The program's identity, given to the engine first thing in init() (see identity.hpp).
    std::optional<AppIdentity> identity;

    // Reads the engine's flags from a parsed command line.
    static AppOptions fromCommandLine(const CommandLine& cl);
};

// One line of a script file: "<ms> tap X Y", "<ms> drag X1 Y1 X2 Y2 [MS]", "<ms> key NAME",
// "<ms> touch began|moved|ended|cancelled X Y [ID]", "<ms> screenshot FILE", "<ms> quit".
// Blank lines and lines starting with '#' are ignored. Times are ms from the start of the run.
struct ScriptStep {
    double at = 0;
    std::string action;
    std::vector<std::string> args;
};
// Parses a script; false with a message naming the line on a malformed one.
bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error);
// Schedules a parsed script on the runtime's timers, relative to now.
void scheduleScript(Runtime& rt, const std::vector<ScriptStep>& steps);

class App {
  public:
    explicit App(AppOptions options);
    ~App();
    // Sets the platform and renderer up and calls `start` once; false when no window could be made.
    bool init(const std::function<void(Runtime&)>& start);
    // Runs until quit, the frame or time limit, or the screenshot; returns the exit code.
    int run();
    Platform* platform() { return platform_.get(); }
    // What a SIGTERM or SIGINT does: by default the loop ends; a handler ends it itself (through
    // Runtime::requestQuit) once it is done. A second signal ends the loop at once.
    void setStopHandler(std::function<void()> handler) { onStop_ = std::move(handler); }
    const AppOptions& options() const { return options_; }

  private:
    AppOptions options_;
    std::unique_ptr<Platform> platform_;
    std::function<void()> onStop_;
    bool stopping_ = false;
};

}  // namespace engine
