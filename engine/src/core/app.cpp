/*
 * Sets the runtime up from a set of options and drives it frame by frame until something ends it.
 * init installs the clock, platform and renderer, turns an optional script file into timers on the
 * runtime, and calls the program's start function last. run then loops over stop signals, events,
 * one frame, presenting, the screenshot, the limits and the pacing. run uses platform_ without a
 * check, so init must have returned true before it.
 */
#include "engine/app.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/checkednumber.hpp"
#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/stopsignals.hpp"
#include "engine/texture.hpp"

namespace engine {

AppOptions AppOptions::fromCommandLine(const CommandLine& cl) {
    AppOptions o;
    o.headless = cl.has("headless");
    o.virtualClock = cl.has("virtual-clock");
    if (auto n = cl.number("frames")) o.frames = toWholeNumber<std::uint64_t>(*n);
    if (auto n = cl.number("seconds")) o.seconds = *n;
    if (auto n = cl.number("seed")) o.seed = toWholeNumber<std::uint64_t>(*n);
    o.script = cl.value("script");
    o.documents = cl.value("documents");
    o.screenshot = cl.value("screenshot");
    if (auto n = cl.number("after")) o.screenshotAfterMs = *n;
    if (auto w = cl.value("window")) {
        int ww = 0, wh = 0;
        // Both numbers must be read and be positive, or the size keeps its default: "800x600"
        // gives 800 and 600, while "800" yields one number and "0x600" a zero width.
        if (std::sscanf(w->c_str(), "%dx%d", &ww, &wh) == 2 && ww > 0 && wh > 0) {
            o.window.windowWidth = ww;
            o.window.windowHeight = wh;
        }
    }
    return o;
}

namespace {
// Times in a script are milliseconds that fit an int, so that a drag's count of frames does too.
constexpr double maxScriptMs = 2147483647.0;
bool isScriptTime(double ms) {
    return std::isfinite(ms) && ms >= 0 && ms <= maxScriptMs;
}
}  // namespace

// A line holds a time, an action and its arguments: "500 drag 10 20 110 20 200" gives at 500,
// action drag and five arguments. Parsing stops at the first bad line, but the steps before it
// stay in out, so use out only when this returns true.
bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cutting at the # lets a comment follow a step. A line with nothing left is skipped but
        // still counted, so the numbers in errors match the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string at;
        if (!(ls >> at)) continue;
        ScriptStep s;
        char* end = nullptr;
        s.at = std::strtod(at.c_str(), &end);
        // The whole word must be a number: "12ms" leaves end at the m and is refused.
        if (end == at.c_str() || *end != '\0' || !isScriptTime(s.at)) {
            error = "script line " + std::to_string(lineNo) + ": a time in ms (0 to " +
                    std::to_string(static_cast<long>(maxScriptMs)) + ") must come first";
            return false;
        }
        if (!(ls >> s.action)) {
            error = "script line " + std::to_string(lineNo) + ": an action must follow the time";
            return false;
        }
        for (std::string a; ls >> a;) s.args.push_back(a);
        const std::size_t n = s.args.size();
        bool ok = true;
        if (s.action == "tap")
            ok = n == 2;
        else if (s.action == "drag")
            ok = n == 4 || n == 5;
        else if (s.action == "key")
            ok = n == 1;
        else if (s.action == "touch")
            ok = n == 3 || n == 4;
        else if (s.action == "screenshot")
            ok = n == 1;
        else if (s.action == "quit")
            ok = n == 0;
        else {
            error = "script line " + std::to_string(lineNo) + ": unknown action \"" + s.action + "\"";
            return false;
        }
        if (ok && s.action != "key" && s.action != "screenshot") {
            for (std::size_t i = (s.action == "touch" ? 1 : 0); i < n; ++i) {
                char* e2 = nullptr;
                const double v = std::strtod(s.args[i].c_str(), &e2);
                if (e2 == s.args[i].c_str() || *e2 != '\0' || !std::isfinite(v)) ok = false;
                // A touch's finger id is an int; a drag's duration is a time like the step's.
                if (s.action == "touch" && i == 3 && !toWholeNumber<int>(v)) ok = false;
                if (s.action == "drag" && i == 4 && !isScriptTime(v)) ok = false;
            }
        }
        if (!ok) {
            error = "script line " + std::to_string(lineNo) + ": wrong arguments for \"" + s.action + "\"";
            return false;
        }
        out.push_back(std::move(s));
    }
    return true;
}

// The runtime is captured by reference and must outlive these timers. Each step is captured by
// value, because the list that init passes is gone by the time they fire.
void scheduleScript(Runtime& rt, const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& s : steps) {
        rt.timers().performWithDelay(s.at, [&rt, s](const TimerEvent&) {
            // The indexing and stod rely on parseScript having checked the count of arguments and
            // that these ones are numbers.
            auto num = [&](std::size_t i) { return std::stod(s.args[i]); };
            Input& in = rt.input();
            if (s.action == "tap") {
                in.tap(num(0), num(1));
            } else if (s.action == "key") {
                in.key(s.args[0], KeyEvent::Phase::Down);
                in.key(s.args[0], KeyEvent::Phase::Up);
            } else if (s.action == "touch") {
                using P = TouchEvent::Phase;
                const std::string& ph = s.args[0];
                const P phase = ph == "began"   ? P::Began
                                : ph == "moved" ? P::Moved
                                : ph == "ended" ? P::Ended
                                                : P::Cancelled;
                in.touch(phase, num(1), num(2), s.args.size() > 3 ? toIntegerOr<int>(num(3), 0) : 0);
            } else if (s.action == "drag") {
                // A drag moves once a frame over its duration (default 300 ms).
                const double x0 = num(0), y0 = num(1), x1 = num(2), y1 = num(3);
                const double dur = s.args.size() > 4 ? num(4) : 300;
                // At least one step, so a drag shorter than a frame still moves and ends. A drag
                // of 300 ms at a 20 ms interval makes 15 steps.
                const int steps = std::max(1, toIntegerOr<int>(dur / rt.frameInterval(), 1));
                in.touch(TouchEvent::Phase::Began, x0, y0, 0);
                rt.timers().performWithDelay(
                    rt.frameInterval(),
                    [&rt, x0, y0, x1, y1, steps](const TimerEvent& e) {
                        // At count 3 of 15, f is 0.2, so a drag from x 100 to 200 is at 120. At
                        // the last count f is 1, and the end of the touch follows the final move
                        // at the same point.
                        const double f = static_cast<double>(e.count) / steps;
                        rt.input().touch(TouchEvent::Phase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 0);
                        if (e.count == steps) rt.input().touch(TouchEvent::Phase::Ended, x1, y1, 0);
                    },
                    steps);
            } else if (s.action == "screenshot") {
                if (!rt.renderer() || !rt.renderer()->capture(s.args[0]))
                    console::print("Script: no screenshot taken (this renderer has no pixels)");
            } else if (s.action == "quit") {
                rt.requestQuit(0);
            }
        });
    }
}

App::App(AppOptions options) : options_(std::move(options)) {}
App::~App() = default;

// The seed, documents directory, clock and renderer are in place before start runs, so the program
// can rely on them from its first line. A script that cannot be read or parsed makes this return
// false before start is called.
bool App::init(const std::function<void(Runtime&)>& start) {
    if (options_.identity) setAppIdentity(*options_.identity);
    Runtime& rt = runtime();
    if (options_.seed) seedRandom(*options_.seed);
    if (options_.documents) files::setDocumentsDirectory(*options_.documents);
    stopsignals::install();
    if (options_.virtualClock || options_.headless) {
        // Headless runs are repeatable: virtual time unless the wall clock is asked for by pacing.
        if (options_.virtualClock)
            rt.setClock(std::make_unique<VirtualClock>());
        else
            rt.setClock(std::make_unique<WallClock>());
    } else {
        rt.setClock(std::make_unique<WallClock>());
    }
    rt.setFrameRate(options_.fps);
    platform_ =
        options_.headless ? createHeadlessPlatform(options_.window) : createWindowPlatform(options_.window);
    if (!platform_) return false;
    rt.setRenderer(platform_->createRenderer());
    if (rt.renderer())
        rt.renderer()->setContentSize(options_.window.contentWidth, options_.window.contentHeight);
    if (options_.script) {
        std::ifstream f(*options_.script);
        if (!f) {
            console::print("Cannot read the script file \"" + *options_.script + "\"");
            return false;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        std::vector<ScriptStep> steps;
        std::string err;
        if (!parseScript(ss.str(), steps, err)) {
            console::print(err);
            return false;
        }
        scheduleScript(rt, steps);
    }
    if (start) rt.guarded([&] { start(rt); });
    return true;
}

// Returns the runtime's exit code, except after a screenshot, when the result is 0 for success and
// 1 for failure. Elapsed time comes from the runtime's clock, so the seconds limit and the
// screenshot delay count virtual time when that clock is virtual.
int App::run() {
    Runtime& rt = runtime();
    const bool virtualTime = rt.clock().isVirtual();
    const double t0 = rt.now();
    std::uint64_t frames = 0;
    bool shotTaken = false;
    auto next = std::chrono::steady_clock::now();
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(rt.frameInterval()));
    while (!rt.quitRequested()) {
        if (const int signal = stopsignals::take()) {
            // The first stop signal ends the program as its own quit does; a second one at once.
            console::print("Stop signal " + std::to_string(signal) + " received");
            // Without an onStop_ handler the first signal already asks to quit. stopping_ records
            // that the handler was called, so the next signal takes the other branch.
            if (onStop_ && !stopping_) {
                stopping_ = true;
                rt.guarded([&] { onStop_(); });
            } else {
                rt.requestQuit(0);
            }
            continue;
        }
        if (!platform_->pumpEvents(rt)) break;
        if (virtualTime)
            rt.runFrames(1);
        else
            rt.step();
        platform_->present();
        ++frames;
        const double elapsed = rt.now() - t0;
        // Checked after the frame is presented, so even a delay of 0 lets one frame run before the
        // capture.
        if (options_.screenshot && !shotTaken && elapsed >= options_.screenshotAfterMs) {
            shotTaken = true;
            const bool ok = rt.renderer() && rt.renderer()->capture(*options_.screenshot);
            console::print(ok ? "Screenshot written to " + *options_.screenshot
                              : "Screenshot failed: the " +
                                    std::string(rt.renderer() ? rt.renderer()->name() : "missing") +
                                    " renderer has no pixels to capture");
            return ok ? 0 : 1;
        }
        // The count already includes this frame, so limits of 0 and 1 both stop after one frame.
        if (options_.frames && frames >= *options_.frames) break;
        if (options_.seconds && elapsed >= *options_.seconds * 1000.0) break;
        // A virtual frame takes no wall time, so timers that wait for a network answer would run
        // out long before any real answer could come: while requests are in flight, frames keep
        // the wall clock's pace, and virtual time runs as fast as it can again once they are in.
        if (!virtualTime || http::client().pendingCount() > 0) {
            // Adding to the previous due time, not to the present, keeps small delays from piling
            // up. With a 20 ms interval and next at 100, the new due time is 120, so at 110 the
            // loop sleeps 10 ms; at 150 it is late, and the following frame is due at 170. The
            // same reset brings next up to date when a virtual run begins pacing after unpaced
            // frames.
            next += interval;
            const auto now = std::chrono::steady_clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;  // late: do not try to catch up with a burst
        }
    }
    return rt.exitCode();
}

}  // namespace engine
