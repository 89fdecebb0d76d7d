/*
 * Follows scenes and overlays through the global scene manager by recording the events they
 * receive. Recorder scenes append to one shared journal, and the tests compare its order after
 * showing, hiding and advancing the runtime's clock. Some events arrive during the call itself and
 * others only after time has passed, so where a test advances the clock is part of what it checks.
 * The fixture starts each of its tests with an entered level scene and an empty journal.
 */
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using engine::runtime;

namespace {
// One journal for all recorders, so that the order of events between the level and an overlay can
// be compared, not just the order within one scene.
std::vector<std::string> journal;

// A scene that writes every event it gets into the journal, prefixed with its label.
class Recorder : public Scene {
  public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void createScene(const SceneEvent& e) override {
        log(e);
        // Counted per object, which shows whether a scene object was set up once or used again.
        ++setUps;
    }
    void willEnterScene(const SceneEvent& e) override { log(e); }
    void enterScene(const SceneEvent& e) override { log(e); }
    void exitScene(const SceneEvent& e) override { log(e); }
    void didExitScene(const SceneEvent& e) override { log(e); }
    void destroyScene(const SceneEvent& e) override { log(e); }
    void overlayBegan(const SceneEvent& e) override { log(e); }
    void overlayEnded(const SceneEvent& e) override { log(e); }
    int setUps = 0;

  private:
    void log(const SceneEvent& e) {
        // The scene name is added only when the event carries one: the level hears of an overlay
        // as level:overlayBegan(citystats).
        journal.push_back(label_ + ":" + e.name + (e.sceneName.empty() ? "" : "(" + e.sceneName + ")"));
    }
    std::string label_;
};

class FrameSceneManager : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime().reset();
        sceneManager.reset();
        initConstants();
        journal.clear();
        // Each factory stores the scene it makes, giving the tests access to the view and timers
        // of the object the manager is using.
        sceneManager.registerModule("level", [this] {
            auto s = std::make_shared<Recorder>("level");
            level = s;
            return s;
        });
        sceneManager.registerModule("citystats", [this] {
            ++citystatsLoads;
            auto s = std::make_shared<Recorder>("citystats");
            lastOverlay = s;
            return s;
        });
        ASSERT_TRUE(sceneManager.gotoScene("level"));
        // Lets the entering transition finish; clearing the journal then leaves only the events
        // caused by the test itself.
        runtime().advance(100);
        journal.clear();
    }
    void TearDown() override {
        sceneManager.reset();
        runtime().reset();
    }
    std::shared_ptr<Recorder> level, lastOverlay;
    int citystatsLoads = 0;
};
}  // namespace

TEST(FrameSceneManagerEnter, GotoSceneCreatesThenEntersAfterTheZeroLengthFade) {
    runtime().reset();
    sceneManager.reset();
    journal.clear();
    sceneManager.registerModule("level", [] { return std::make_shared<Recorder>("level"); });
    ASSERT_TRUE(sceneManager.gotoScene("level"));
    // Creation and willEnterScene happen inside gotoScene. enterScene has to wait for the clock
    // even though the fade has no length, and until then the blocker stays up.
    EXPECT_EQ(journal, (std::vector<std::string>{"level:createScene", "level:willEnterScene"}));
    EXPECT_TRUE(sceneManager.transitionBlockerActive());
    runtime().advance(40);
    EXPECT_EQ(journal.back(), "level:enterScene");
    EXPECT_FALSE(sceneManager.transitionBlockerActive());
    EXPECT_EQ(sceneManager.loadedSceneMods(), std::vector<std::string>{"level"});
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "level");
    // A memory warning never purges the only entered scene.
    sceneManager.listenForMemoryWarnings();
    runtime().memoryWarning.emit();
    EXPECT_EQ(journal.back(), "level:enterScene");
    sceneManager.reset();
    runtime().reset();
}

TEST_F(FrameSceneManager, OverlayEventOrderAndFixedFade) {
    SceneOptions o;
    // The 140 ms advanced below would be too short for 250 ms, so a finished fade shows that the
    // option was not used.
    o.time = 250;  // ignored: an overlay always fades in over 100 ms
    o.effect = "slideLeft";
    o.params.set("x", 12);
    ASSERT_TRUE(sceneManager.showOverlay("citystats", o));
    EXPECT_FALSE(sceneManager.canOverlay);
    // The level is told after the overlay has been created but before it is about to enter.
    EXPECT_EQ(journal, (std::vector<std::string>{"citystats:createScene", "level:overlayBegan(citystats)",
                                                 "citystats:willEnterScene"}));
    EXPECT_EQ(lastOverlay->name, "citystats");
    EXPECT_EQ(lastOverlay->view->alpha(), 0);
    EXPECT_TRUE(sceneManager.transitionBlockerActive());
    // Long enough for the fade to have begun and too short for it to end, so the alpha lies
    // strictly between 0 and 1.
    runtime().advance(70);
    EXPECT_GT(lastOverlay->view->alpha(), 0);
    EXPECT_LT(lastOverlay->view->alpha(), 1);
    runtime().advance(70);  // 140 ms after showing (the fade starts with the next frame): it is over
    EXPECT_EQ(journal.back(), "citystats:enterScene");
    EXPECT_EQ(lastOverlay->view->alpha(), 1);
    EXPECT_FALSE(sceneManager.transitionBlockerActive());
    // The overlay's view lies directly above its blocker at the top of the stage.
    auto& stage = sceneManager.stage();
    EXPECT_EQ(stage.child(stage.numChildren() - 1).get(), lastOverlay->view.get());
    EXPECT_EQ(stage.child(stage.numChildren() - 2).get(), sceneManager.overlayBlocker().get());

    journal.clear();
    sceneManager.hideOverlay();
    // All four events come within hideOverlay, without advancing the clock. The level is told
    // last, when the overlay scene has already been destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"citystats:exitScene", "citystats:didExitScene",
                                                 "citystats:destroyScene", "level:overlayEnded(citystats)"}));
    EXPECT_TRUE(sceneManager.canOverlay);
    EXPECT_EQ(sceneManager.overlayBlocker(), nullptr);
    EXPECT_EQ(sceneManager.getScene("citystats"), nullptr);
}

TEST_F(FrameSceneManager, EveryShowingStartsAfresh) {
    sceneManager.showOverlay("citystats");
    // Holding the first scene keeps it alive, so the second cannot reuse its address and the
    // comparison of pointers is meaningful.
    auto first = lastOverlay;
    runtime().advance(200);
    sceneManager.hideOverlay();
    sceneManager.showOverlay("citystats");
    EXPECT_EQ(citystatsLoads, 2);
    EXPECT_NE(lastOverlay, first);
    EXPECT_EQ(lastOverlay->setUps, 1);
    EXPECT_EQ(first->view, nullptr);  // the first showing's view is gone
    sceneManager.hideOverlay();
}

TEST_F(FrameSceneManager, DelayedHideKeepsTheSceneASecond) {
    sceneManager.showOverlay("citystats");
    runtime().advance(200);
    journal.clear();
    auto shown = lastOverlay;
    // With true, the overlay is hidden and the level told at once, but destroying the scene is put
    // off. Until then canOverlay stays false and the view still exists; 950 ms is just short of
    // the second and the further 100 ms passes it.
    sceneManager.hideOverlay(true);
    EXPECT_FALSE(shown->view->isVisible());
    EXPECT_EQ(journal, (std::vector<std::string>{"citystats:exitScene", "citystats:didExitScene",
                                                 "level:overlayEnded(citystats)"}));
    EXPECT_FALSE(sceneManager.canOverlay);
    runtime().advance(950);
    EXPECT_FALSE(sceneManager.canOverlay);
    EXPECT_NE(shown->view, nullptr);
    runtime().advance(100);
    EXPECT_TRUE(sceneManager.canOverlay);
    EXPECT_EQ(journal.back(), "citystats:destroyScene");
    EXPECT_EQ(shown->view, nullptr);
}

TEST_F(FrameSceneManager, OverlayKeepsTouchesFromTheSceneBelow) {
    int mapTouches = 0;
    // Covers the whole visible area and takes every touch that gets through, so a count of zero
    // means that something above it caught the tap.
    auto map = engine::display::newRect(level->view.get(), W / 2, H / 2, W, H);
    map->addTouchListener([&](engine::TouchEvent&) {
        ++mapTouches;
        return true;
    });
    sceneManager.showOverlay("citystats");
    runtime().input().tap(100, 100);  // during the fade: the transition blocker takes it
    runtime().advance(200);
    runtime().input().tap(100, 100);  // overlay up: its blocker takes it
    EXPECT_EQ(mapTouches, 0);
    sceneManager.hideOverlay();
    // No time is advanced after hiding: the blocker must be gone as soon as hideOverlay returns.
    runtime().input().tap(100, 100);
    EXPECT_GT(mapTouches, 0);
}

TEST_F(FrameSceneManager, HideWithoutOverlayAndUnknownModule) {
    // Starts at false so that a hide which wrongly set the flag to true would show.
    sceneManager.canOverlay = false;
    sceneManager.hideOverlay();
    EXPECT_FALSE(sceneManager.canOverlay);  // nothing was shown: canOverlay keeps its value
    EXPECT_TRUE(journal.empty());

    // A screen the build does not have shows nothing and reports no error.
    std::string reported;
    // Collects reported errors, so the two failures can be told apart: an unregistered name stays
    // silent, while a factory returning null is reported with the module's name. Both return false
    // and leave canOverlay true.
    runtime().unhandledError.add([&](const engine::ErrorEvent& e) {
        reported = e.message;
        return true;
    });
    sceneManager.canOverlay = true;
    EXPECT_FALSE(sceneManager.showOverlay("nosuchscreen"));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(sceneManager.canOverlay);
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);

    // A module that gives no scene is an error.
    sceneManager.registerModule("broken", [] { return ScenePtr(); });
    EXPECT_FALSE(sceneManager.showOverlay("broken"));
    EXPECT_NE(reported.find("broken"), std::string::npos);
    EXPECT_TRUE(sceneManager.canOverlay);
}

// What an overlay starts through its own scope stops when the manager removes it, at once or, on a
// delayed hide, when the scene goes a second later; the scene below keeps its own.
TEST_F(FrameSceneManager, AnOverlaysTimersStopWhenTheOverlayGoes) {
    // Both rounds use the same manager and level, so the first hide must leave it ready to show
    // the overlay again.
    for (bool delayed : {false, true}) {
        SCOPED_TRACE(delayed ? "delayed hide" : "hide");
        sceneManager.showOverlay("citystats");
        runtime().advance(200);
        auto shown = lastOverlay;  // held here: the scene object outlives its removal
        int once = 0, ticks = 0, below = 0;
        // Longer than the 250 + 1100 ms that pass before the scene is gone on a delayed hide, so
        // this timer is still pending in both rounds and must be cancelled.
        shown->timers.performWithDelay(1500, [&](const engine::TimerEvent&) { ++once; });
        shown->timers.performWithDelay(
            100, [&](const engine::TimerEvent&) { ++ticks; }, 0);
        // Belongs to the level's scope, so it must fire exactly once although the overlay goes in
        // the meantime.
        level->timers.performWithDelay(1500, [&](const engine::TimerEvent&) { ++below; });
        runtime().advance(250);
        const int ticksAtHide = ticks;
        // Makes sure the repeating timer was really running; otherwise an unchanged count later
        // would prove nothing.
        EXPECT_GE(ticksAtHide, 2);
        sceneManager.hideOverlay(delayed);
        runtime().advance(delayed ? 1100 : 0);
        // Counted again once the scene is gone, because on a delayed hide the timer may go on
        // ticking during the last second. After an immediate hide not even one more tick is
        // allowed.
        const int ticksGone = ticks;
        EXPECT_EQ(shown->view, nullptr);
        runtime().advance(3000);
        EXPECT_EQ(once, 0);
        EXPECT_EQ(ticks, ticksGone);
        if (!delayed) EXPECT_EQ(ticks, ticksAtHide);
        // The scope must hold no timers at all, which is stricter than their callbacks staying
        // quiet.
        EXPECT_EQ(shown->timers.live(), 0u);
        EXPECT_EQ(below, 1);
    }
}
