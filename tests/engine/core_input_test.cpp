// Touch input: hit-testing order, stopping a touch, visibility rules, clipping, focus, taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"

using namespace engine;
using Phase = TouchEvent::Phase;

namespace {
// A new Runtime and an empty log are built for each test, so nothing carries over between them.
// The tests place objects on the stage, send touches through rt.input() and compare the log with
// the exact calls expected. Positions are centres: a rect at 50, 50 of size 100 covers 0 to 100.
struct InputTest : ::testing::Test {
    Runtime rt;
    std::vector<std::string> log;
    // A listener that logs "<name>:<phase>" and returns `stop`.
    TouchListener logger(const std::string& name, bool stop) {
        // name and stop are copied because the listener outlives this call, while log is reached
        // through the fixture.
        return [this, name, stop](TouchEvent& e) {
            // Indexed by the phase's numeric value, so the order must match the enumerators of
            // TouchEvent::Phase.
            static const char* ph[] = {"began", "moved", "ended", "cancelled"};
            log.push_back(name + ":" + ph[static_cast<int>(e.phase)]);
            return stop;
        };
    }
};
}  // namespace

TEST_F(InputTest, TopmostFirstThenBelowUntilOneStops) {
    auto group = display::newGroup(&rt.stage());
    // bottom and top cover the same square, so their order of creation alone decides which is hit
    // first.
    auto bottom = display::newRect(group.get(), 50, 50, 100, 100);
    auto top = display::newRect(group.get(), 50, 50, 100, 100);
    auto beside = display::newRect(&rt.stage(), 300, 300, 10, 10);
    bottom->addTouchListener(logger("bottom", false));
    top->addTouchListener(logger("top", false));
    group->addTouchListener(logger("group", true));
    beside->addTouchListener(logger("beside", true));
    // Runs only when no object has stopped the touch, which is why it is missing from the first
    // two logs.
    rt.touch().add([this](TouchEvent&) {
        log.push_back("runtime");
        return true;
    });

    rt.input().touch(Phase::Began, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began", "group:began"}));
    log.clear();
    // Returning true does not undo the first listener: both listeners of top run, in the order
    // they were added, and then bottom and group are skipped.
    top->addTouchListener(logger("top2", true));  // now the top object stops the touch itself
    rt.input().touch(Phase::Moved, 55, 55);
    EXPECT_EQ(log, (std::vector<std::string>{"top:moved", "top2:moved"}));
    log.clear();
    rt.input().touch(Phase::Ended, 500, 500);  // over nothing: the runtime's listener gets it
    EXPECT_EQ(log, (std::vector<std::string>{"runtime"}));
}

TEST_F(InputTest, VisibilityAlphaHitTestableAndClipping) {
    struct Case {
        const char* what;
        bool visible;
        double alpha;
        bool hitTestable;
        bool hit;
    };
    const Case cases[] = {
        {"shown", true, 1, false, true},
        {"hidden", false, 1, false, false},
        {"transparent", true, 0, false, false},
        {"hidden but hit-testable", false, 1, true, true},
        {"transparent and hit-testable", true, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the rect of the case before would still lie under the tested point and
        // could be counted.
        rt.stage().removeAll();
        auto r = display::newRect(&rt.stage(), 0, 0, 20, 20);
        r->setVisible(c.visible);
        r->setAlpha(c.alpha);
        r->setHitTestable(c.hitTestable);
        r->addTouchListener([](TouchEvent&) { return true; });
        EXPECT_EQ(rt.input().hitTest(5, 5).size(), c.hit ? 1u : 0u);
    }
    rt.stage().removeAll();
    auto box = display::newContainer(&rt.stage(), 40, 40);
    box->setPosition(100, 100);
    // The rect spans x from -100 to 300 on the stage, but the container shows only 80 to 120. So
    // 110 hits, and 150 misses although it is inside the rect.
    auto wide = display::newRect(box.get(), 0, 0, 400, 10);
    wide->addTouchListener([](TouchEvent&) { return true; });
    EXPECT_EQ(rt.input().hitTest(110, 100).size(), 1u);
    EXPECT_EQ(rt.input().hitTest(150, 100).size(), 0u);  // outside the container's clip
}

TEST_F(InputTest, FocusSendsTheRestOfATouchToOneObject) {
    auto button = display::newRect(&rt.stage(), 50, 50, 20, 20);
    DisplayPtr self = button;
    button->addTouchListener([&](TouchEvent& e) {
        log.push_back(std::string("button:") + (e.phase == Phase::Began   ? "began"
                                                : e.phase == Phase::Moved ? "moved"
                                                                          : "ended"));
        // Focus is tied to the touch id, here 3. Without it the move to 400, 400 would miss the
        // button, which covers only 40 to 60.
        if (e.phase == Phase::Began) rt.input().setFocus(self, e.id);
        return true;
    });
    rt.touch().add([this](TouchEvent&) {
        log.push_back("runtime");
        return true;
    });
    rt.input().touch(Phase::Began, 50, 50, 3);
    rt.input().touch(Phase::Moved, 400, 400, 3);  // far outside, still the button's
    rt.input().touch(Phase::Ended, 400, 400, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
    log.clear();
    rt.input().touch(Phase::Began, 400, 400, 3);  // focus ended with the touch
    EXPECT_EQ(log, (std::vector<std::string>{"runtime"}));
}

TEST_F(InputTest, TapsCountUpWhenQuickAndCloseAndNotAfterAMove) {
    auto r = display::newRect(&rt.stage(), 50, 50, 100, 100);
    std::vector<int> taps;
    r->addTapListener([&](TouchEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });
    // The second tap comes 100 ms later and about 2 units away, so it counts as 2. After another
    // 1000 ms the count starts again at 1.
    rt.input().tap(40, 40);
    rt.advance(100);
    rt.input().tap(42, 41);
    rt.advance(1000);
    rt.input().tap(40, 40);
    // Both ends lie inside the rect, so it is the 50 units of movement, not leaving the object,
    // that rules out a tap.
    rt.input().drag(40, 40, 90, 40);  // a drag is no tap
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputTest, ListenerRemovedDuringATouchAndObjectRemovedByItsOwnListener) {
    auto r = display::newRect(&rt.stage(), 10, 10, 20, 20);
    auto under = display::newRect(&rt.stage(), 10, 10, 20, 20);
    // Added after r, it would otherwise be on top and stop the touch before r saw it.
    under->toBack();
    under->addTouchListener(logger("under", true));
    // Declared before the listener, which captures it by reference and reads the value assigned
    // once addTouchListener returns.
    ListenerId id = 0;
    id = r->addTouchListener([&](TouchEvent&) {
        log.push_back("r");
        r->removeTouchListener(id);
        r->removeSelf();
        // Returning false lets the same Began go on to the object beneath, even though r has just
        // left the stage.
        return false;
    });
    rt.input().touch(Phase::Began, 10, 10);
    rt.input().touch(Phase::Ended, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"r", "under:began", "under:ended"}));
}

TEST_F(InputTest, GroupedTreeIsNotVisitedWhole) {
    // 100 groups of 100 tiles laid out in a grid: a hit visits a few groups, not 10,000 objects.
    for (int g = 0; g < 100; ++g) {
        auto grp = display::newGroup(&rt.stage());
        grp->setPosition((g % 10) * 100.0, (g / 10) * 100.0);
        for (int i = 0; i < 100; ++i) {
            auto t = display::newRect(grp.get(), (i % 10) * 10.0 + 5, (i / 10) * 10.0 + 5, 10, 10);
            t->addTouchListener([](TouchEvent&) { return true; });
        }
    }
    // The point falls in the group at 400, 400 (g = 44), at 55, 55 within it, which is the centre
    // of tile i = 55.
    const auto hits = rt.input().hitTest(455, 455);
    EXPECT_EQ(hits.size(), 1u);
    // Looking at 100 groups and the 100 tiles of one of them is about 200 visits, so the limit
    // leaves some room yet fails if many groups are opened.
    EXPECT_LT(rt.input().lastVisited(), 300u);
}
