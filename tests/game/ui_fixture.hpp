/*
 * Wraps each UI test in a game reset and a documents folder of its own, and offers short calls for
 * touching, tapping and moving time on. All tests in a process share one runtime, so cleaning up
 * on both sides of a test keeps them independent. RecordingAudio can be handed to the sound code
 * in place of a mixer; it plays nothing, logs the requests and lets a test decide when a sound
 * ends. The find helpers walk the display tree, so tests can reach objects that no handle was
 * returned for.
 */
#pragma once
// The UI tests' common ground: the process runtime on a fresh stage at virtual time, the launch
// screen metrics, an empty translation table, a fresh game state and documents in a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/sfx.hpp"
#include "utils/ui.hpp"

namespace uitest {

using Phase = engine::TouchEvent::Phase;

// A derived fixture that overrides SetUp or TearDown must call these versions too, or it runs
// without the reset and the scratch folder.
struct UiTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    std::filesystem::path dir;

    void SetUp() override {
        static std::atomic<int> n{0};
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for tests within one process: process 4711 gets folders ending in 4711-0, 4711-1 and
        // so on.
        dir = std::filesystem::temp_directory_path() /
              ("gm2-ui-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        // Set before the game reset, so any document the reset touches lies in the scratch folder.
        engine::files::setDocumentsDirectory(dir);
        testsupport::resetGame();
        gridmere::sfx.setAudio(nullptr);
    }
    void TearDown() override {
        testsupport::resetGame();
        // Lets go of a mixer installed by the test; raw pointers to it are invalid from here on.
        gridmere::sfx.setAudio(nullptr);
        std::error_code ec;
        // The error_code form does not throw for a file system error, so a folder that cannot be
        // deleted does not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    void touch(Phase p, double x, double y) { rt.input().touch(p, x, y); }
    void tapAt(double x, double y) { rt.input().tap(x, y); }
    // Taps the middle of the object's bounds, such as 120 for 100 to 140. The tap takes the normal
    // input path, so something else may receive it if the object takes no touches or is covered.
    void tapOn(const engine::DisplayObject& o) {
        const auto b = o.contentBounds();
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void advance(double ms) { rt.advance(ms); }
};

// A mixer that records what is asked of it. Channels stay busy until stopped or finished by the
// test (finish runs the play's completion).
struct RecordingAudio : gridmere::SfxAudio {
    struct Play {
        Handle handle;
        int channel, loops;
        double fadeIn;
    };
    std::vector<std::string> loaded;  // paths, in load order (index + 1 is the handle)
    std::vector<Play> plays;
    std::vector<std::string> calls;  // "fade 2 1000", "stop 5", "dispose 3" ...
    std::map<int, bool> busy;
    std::map<int, double> volumes;
    std::map<int, std::function<void()>> done;
    std::vector<std::string> missing;  // paths that cannot be read
    int lastChannel = 16;

    // Sounds and streams share one numbering that starts at 1, which leaves 0 to mean failure.
    // Loading a path twice gives two handles, so tests can tell the two loads apart.
    Handle load(const std::string& p) {
        for (const auto& m : missing)
            if (m == p) return 0;
        loaded.push_back(p);
        return static_cast<Handle>(loaded.size());
    }
    Handle loadSound(const std::string& p) override { return load(p); }
    Handle loadStream(const std::string& p) override { return load(p); }
    // Only logged: the path stays in loaded, so pathOf still works for a disposed handle.
    void dispose(Handle h) override { calls.push_back("dispose " + std::to_string(h)); }
    int channels() const override { return lastChannel; }
    bool isChannelActive(int ch) const override {
        auto it = busy.find(ch);
        return it != busy.end() && it->second;
    }
    // Accepts every request, even on a busy channel. The earlier completion is then replaced
    // without being run.
    bool play(Handle h, int ch, int loops, double fade, std::function<void()> onComplete) override {
        plays.push_back({h, ch, loops, fade});
        busy[ch] = true;
        done[ch] = std::move(onComplete);
        return true;
    }
    void finish(int ch) {
        // Freed before the completion runs, so the callback finds the channel free and may start
        // the next sound on it.
        busy[ch] = false;
        // Moved into a local first, because a callback that plays on this channel again overwrites
        // done[ch] while it is still running.
        if (auto f = std::move(done[ch])) f();
    }
    void setVolume(int ch, double v) override { volumes[ch] = v; }
    double volume(int ch) const override { return volumes.count(ch) ? volumes.at(ch) : 1; }
    // The channel stays busy after a fade until the code under test calls stop or the test calls
    // finish.
    void fadeOut(int ch, double ms) override {
        calls.push_back("fade " + std::to_string(ch) + " " + std::to_string(int(ms)));
    }
    // Frees the channel but does not run the completion, unlike finish.
    void stop(int ch) override {
        calls.push_back("stop " + std::to_string(ch));
        busy[ch] = false;
    }
    void rewind(int ch) override { calls.push_back("rewind " + std::to_string(ch)); }
    // Handle 0 gives an empty path; a handle beyond the loaded list throws from at().
    std::string pathOf(Handle h) const { return h > 0 ? loaded.at(static_cast<std::size_t>(h - 1)) : ""; }
};

// The first object under `root` whose test holds (depth first, in child order).
template <class T = engine::DisplayObject, class Pred>
std::shared_ptr<T> find(const engine::DisplayPtr& root, Pred pred) {
    if (!root) return nullptr;
    // The test sees objects of type T alone. Others are passed over, but their children are still
    // searched.
    if (auto t = std::dynamic_pointer_cast<T>(root); t && pred(*t)) return t;
    if (root->isGroup())
        for (const auto& c : static_cast<engine::Group&>(*root).children())
            if (auto r = find<T>(c, pred)) return r;
    return nullptr;
}
inline std::shared_ptr<gridmere::UiPressable> findButton(const engine::DisplayPtr& root,
                                                         const std::string& id) {
    return find<gridmere::UiPressable>(root, [&](const gridmere::UiPressable& b) { return b.id == id; });
}
inline engine::DisplayPtr findNamed(const engine::DisplayPtr& root, const std::string& name) {
    return find(root, [&](const engine::DisplayObject& o) { return o.name() == name; });
}
// Needs the exact text. If a label and its shadow hold the same text, the one that comes first in
// child order is returned.
inline std::shared_ptr<engine::Text> findText(const engine::DisplayPtr& root, const std::string& text) {
    return find<engine::Text>(root, [&](const engine::Text& t) { return t.text() == text; });
}

}  // namespace uitest
