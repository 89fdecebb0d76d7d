// The camera's gestures and keys: the tap threshold, pinch limits, the glide, the snap back over
// the map, the double click, the keyboard zoom, the back key and the registration on the engine.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/mapseams.hpp"
#include "scene_fixture.hpp"
#include "scenes/level/cityinput.hpp"
#include "simulation/tick.hpp"
#include "ui_fixture.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/textentry.hpp"

using namespace gridmere;
using Phase = engine::TouchEvent::Phase;

namespace {

struct CameraTest : scenetest::CityMapTest {
    struct Finger {
        double xs, ys;
        int id;
    };
    // One touch phase as the engine would send it, at the current engine time.
    bool send(Phase phase, const Finger& f, double x, double y) {
        engine::TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.xStart = f.xs;
        e.yStart = f.ys;
        e.id = f.id;
        e.time = rt.now();
        return onMapTouch(e);
    }
    Finger began(double x, double y, int id = 0) {
        Finger f{x, y, id};
        send(Phase::Began, f, x, y);
        return f;
    }
    engine::Point camera() const { return {masterDisplayGroup->x(), masterDisplayGroup->y()}; }
};

}  // namespace

TEST_F(CameraTest, AMoveCountsOnlyBeyondFiveUnitsOnEitherAxis) {
    struct Case {
        double dx, dy;
        bool counts;
    };
    // The threshold is in screen units on both axes, although the map then follows 1/0.9 of the
    // vertical travel: 5 units up or down is still a tap.
    for (const Case c : std::vector<Case>{{5, 0, false},
                                          {5.5, 0, true},
                                          {-5, 5, false},
                                          {0, -5, false},
                                          {0, 5.5, true},
                                          {0, -5.1, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const engine::Point before = camera();
        const Finger f = began(400, 300);
        send(Phase::Moved, f, 400 + c.dx, 300 + c.dy);
        const engine::Point after = camera();
        if (c.counts) {
            EXPECT_DOUBLE_EQ(after.x, before.x + c.dx);
            EXPECT_NEAR(after.y, before.y + c.dy / 0.9, 1e-9);
            EXPECT_EQ(touchMode, "move");
        } else {
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            EXPECT_EQ(touchMode, "");  // its release acts as a tap for the tools
        }
        rt.advance(200);
        send(Phase::Ended, f, 400 + c.dx, 300 + c.dy);
        rt.advance(299);
        EXPECT_EQ(touchMode, c.counts ? "move" : "");  // taps ignored for 300 ms after a pan
        rt.advance(34);
        EXPECT_EQ(touchMode, "");
    }
}

TEST_F(CameraTest, APinchStepPastALimitIsIgnoredAndTheZoomFreezesInside) {
    struct Case {
        double startZoom;
        double insideX;  // second finger: a step inside the limits
        double pastX;    // then a step that would pass the limit
        double limit;
    };
    for (const Case c : std::vector<Case>{{2.4, 398, 420, 2.5}, {0.7, 398, 360, 0.65}}) {
        SCOPED_TRACE(c.startZoom);
        setCameraZoom(c.startZoom);
        const Finger a = began(300, 300, 0);
        const Finger b = began(400, 300, 1);  // 100 apart: the pinch is armed
        send(Phase::Moved, b, c.insideX, 306);
        const double inside = cameraZoom();
        EXPECT_NE(inside, c.startZoom);
        EXPECT_GT(inside, 0.65);
        EXPECT_LT(inside, 2.5);
        EXPECT_DOUBLE_EQ(masterDisplayGroup->yScale(), inside * 0.9);
        const engine::Point at = camera();
        send(Phase::Moved, b, c.pastX, 300);  // ratio past the limit: nothing changes
        EXPECT_EQ(cameraZoom(), inside);
        EXPECT_EQ(camera().x, at.x);
        EXPECT_EQ(camera().y, at.y);
        EXPECT_NE(cameraZoom(), c.limit);
        send(Phase::Ended, a, 300, 300);
        send(Phase::Ended, b, c.pastX, 300);
        rt.advance(400);
    }
}

TEST_F(CameraTest, AQuickReleaseGlidesAFifthOfTheDragAndAHeldOneDoesNot) {
    struct Case {
        double holdMs;
        bool glides;
    };
    for (const Case c : std::vector<Case>{{100, true}, {160, false}}) {
        SCOPED_TRACE(c.holdMs);
        const Finger f = began(400, 400);
        rt.advance(40);
        send(Phase::Moved, f, 480, 355);  // the last counted move
        const engine::Point panned = camera();
        rt.advance(c.holdMs);
        send(Phase::Ended, f, 480, 355);
        rt.advance(400);
        const double gx = c.glides ? 80.0 / 5 : 0, gy = c.glides ? (-45.0 / 0.9) / 5 : 0;
        EXPECT_NEAR(camera().x, panned.x + gx, 1e-6);
        EXPECT_NEAR(camera().y, panned.y + gy, 1e-6);
    }
}

TEST_F(CameraTest, ReleasingBeyondTheMapBringsTheNearestEdgeTileBack) {
    const Finger f = began(400, 400);
    send(Phase::Moved, f, 400 + 9000, 400);  // the screen centre far off the map's left side
    const GridPos off = screenXYToGrid(originX + centreX, originY + centreY);
    ASSERT_TRUE(off.x < 1 || off.y > 200);
    send(Phase::Ended, f, 400 + 9000, 400);  // quick, but it snaps back instead of gliding
    const engine::Point snapped = camera();
    rt.advance(400);
    EXPECT_EQ(camera().x, snapped.x);
    const GridPos back = screenXYToGrid(originX + centreX, originY + centreY);
    EXPECT_GE(back.x, 0);
    EXPECT_LE(back.x, 201);
    EXPECT_GE(back.y, 0);
    EXPECT_LE(back.y, 201);
}

TEST_F(CameraTest, ADoubleClickZoomsAllTheWayInThenAllTheWayOut) {
    auto click = [&] {
        const Finger f = began(500, 300);
        rt.advance(50);
        send(Phase::Ended, f, 503, 302);
    };
    click();
    rt.advance(100);
    click();
    EXPECT_EQ(cameraZoom(), 2.5);
    rt.advance(400);  // apart: two single clicks
    click();
    rt.advance(320);
    click();
    EXPECT_EQ(cameraZoom(), 2.5);
    rt.advance(100);
    click();
    EXPECT_EQ(cameraZoom(), 0.65);
}

TEST_F(CameraTest, HoldingTheZoomKeyZoomsAboutTheScreenCentreUntilReleased) {
    const double cx = originX + centreX, cy = originY + centreY;
    auto mapPointAtCentre = [&] {
        const double s = cameraZoom();
        return engine::Point{(cx - camera().x) / s, (cy - camera().y) / (s * 0.9)};
    };
    const engine::Point before = mapPointAtCentre();
    EXPECT_FALSE(onKey({"up", engine::KeyEvent::Phase::Down}));
    rt.lateUpdate.add([](const engine::FrameEvent& e) { cityInput().onLateUpdate(e); });
    rt.runFrames(40);
    EXPECT_DOUBLE_EQ(cameraZoom(), 2.5);
    const engine::Point after = mapPointAtCentre();
    EXPECT_NEAR(after.x, before.x, 2.0);  // whole units, rounded down at each step
    EXPECT_NEAR(after.y, before.y, 2.0);
    EXPECT_FALSE(onKey({"up", engine::KeyEvent::Phase::Up}));
    EXPECT_TRUE(onKey({"-", engine::KeyEvent::Phase::Down}) == false && keyZoomDirection == 1);
    rt.runFrames(2);
    EXPECT_NEAR(cameraZoom(), 2.4, 1e-9);
    onKey({"-", engine::KeyEvent::Phase::Up});
    rt.runFrames(2);
    EXPECT_NEAR(cameraZoom(), 2.4, 1e-9);
}

TEST_F(CameraTest, TheMapTakesTouchesFromTheEngineOnlyWhileNothingHoldsIt) {
    // As the scene registers it: the runtime's touches through the input port.
    const engine::ListenerId id =
        rt.touch().add([](engine::TouchEvent& e) { return cityInput().onMapTouch(e); });
    const engine::Point start = camera();
    rt.input().drag(300, 300, 360, 300, 4);
    EXPECT_DOUBLE_EQ(camera().x, start.x + 60);
    rt.advance(400);  // and its glide
    const double moved = camera().x;

    touchHasSelection = true;  // a building is being dragged
    rt.input().drag(300, 300, 360, 300, 4);
    touchHasSelection = false;
    sceneManager.isOverlay = true;
    rt.input().drag(300, 300, 360, 300, 4);
    sceneManager.isOverlay = false;
    EXPECT_EQ(camera().x, moved);

    rt.touch().remove(id);  // the moves of a new touch are no longer the map's
    rt.input().drag(300, 300, 360, 300, 4);
    EXPECT_EQ(camera().x, moved);
}

TEST_F(CameraTest, TheBackKeyWaitsForTheMapClosesTheCityMapAndIsAlwaysConsumed) {
    gameStats.canOnFrame = false;
    sceneManager.isOverlay = true;
    sceneManager.activeScene = "cityMap";
    EXPECT_TRUE(onKey({"escape", engine::KeyEvent::Phase::Up}));
    EXPECT_TRUE(sceneManager.isOverlay);  // a pop-up or a load is under way

    gameStats.canOnFrame = true;
    gameStats.currentMoveCost = 500;
    EXPECT_TRUE(onKey({"escape", engine::KeyEvent::Phase::Up}));
    EXPECT_FALSE(sceneManager.isOverlay);
    EXPECT_FALSE(sceneManager.activeScene.has_value());
    EXPECT_EQ(gameStats.overlayEndedResult, "cityMap");
    EXPECT_EQ(gameStats.currentMoveCost, 0);
}

TEST_F(CameraTest, SuspendRollsBackAToolButLeavesTheHeatMapOpen) {
    setUiMode("heatmap");
    onSystemEvent({engine::SystemEvent::Type::ApplicationSuspend});
    EXPECT_EQ(uiMode, "heatmap");
    setUiMode("building");
    gameStats.currentMoveCost = 100;
    onSystemEvent({engine::SystemEvent::Type::ApplicationSuspend});
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.currentMoveCost, 0);

    tickState.idleTimerOn = true;
    tickState.idleSeconds = 700;
    const double resumes = gameStats.resumeCount;
    onSystemEvent({engine::SystemEvent::Type::ApplicationResume});
    EXPECT_FALSE(tickState.idleTimerOn);
    EXPECT_EQ(tickState.idleSeconds, 0);
    EXPECT_EQ(gameStats.resumeCount, resumes + 1);
    for (int i = 0; i < 600; ++i) countIdleSecond();
    EXPECT_TRUE(tickState.idleTimerOn);
}

TEST_F(CameraTest, TheBackKeyClosesTheDialogInFrontBeforeItAsksToQuitAndClosesTheQuitQuestion) {
    gameStats.canOnFrame = true;
    const auto shown = [this](const std::string& key) {
        for (const auto& c : rt.stage().children())
            if (!c->isRemoved() && uitest::findText(c, language.translate(key))) return true;
        return false;
    };
    const auto escape = [this] {
        EXPECT_TRUE(onKey({"escape", engine::KeyEvent::Phase::Up}));
        rt.advance(400);
    };
    // On the plain city it asks; a second Escape answers NO and closes the question.
    escape();
    ASSERT_TRUE(shown("Quit your game?"));
    escape();
    EXPECT_FALSE(shown("Quit your game?"));

    // A message box, a question and the text entry each close first, without the quit question.
    bool closed = false;
    msgbox("notice", "a message", [&closed] { closed = true; });
    escape();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(shown("a message"));
    std::string answer;
    yesNoBox("question", "a question", [&answer](const std::string& a, bool) { answer = a; });
    escape();
    EXPECT_EQ(answer, "NO");
    std::optional<std::string> entered;
    textentry::create("city name", "RENAME", "Old Town", [&entered](const std::string& t) { entered = t; });
    escape();
    EXPECT_EQ(entered, std::string());
    EXPECT_FALSE(shown("Quit your game?"));
}
