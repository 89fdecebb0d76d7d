// Scroll view, table view and slider driven by injected touches under the virtual clock.
#include "engine/widgets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"

using namespace engine;
using namespace engine::widgets;
using P = TouchEvent::Phase;

namespace {
struct WidgetsTest : ::testing::Test {
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
    Input& in() { return runtime().input(); }

    // A horizontal strip 300 x 100 at (0, 0) with 1000 units of content.
    ScrollViewPtr strip(std::vector<ScrollEvent::Phase>* phases = nullptr) {
        ScrollViewOptions o;
        o.width = 300;
        o.height = 100;
        o.scrollWidth = 1000;
        o.verticalScrollDisabled = true;
        o.momentum = false;
        if (phases) o.listener = [phases](ScrollEvent& e) { phases->push_back(e.phase); };
        return newScrollView(nullptr, o);
    }
};
}  // namespace

TEST_F(WidgetsTest, DragFromAChildButtonPastTheThresholdScrollsAndCancelsTheButton) {
    std::vector<ScrollEvent::Phase> scroll;
    auto view = strip(&scroll);
    auto button = display::newRect(nullptr, 50, 50, 80, 80);
    view->insert(button);
    std::vector<P> seen;
    // A button in the usual way: takes the touch and holds its focus from "began".
    button->addTouchListener([&](TouchEvent& e) {
        seen.push_back(e.phase);
        if (e.phase == P::Began) in().setFocus(button, e.id);
        return true;
    });

    in().drag(50, 50, 30, 50, 5);  // 20 units to the left in steps of 4
    EXPECT_EQ(seen.front(), P::Began);
    EXPECT_EQ(seen.back(), P::Cancelled);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), P::Ended), 0);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -20);  // the content stayed under the finger
    ASSERT_FALSE(scroll.empty());
    EXPECT_EQ(scroll.front(), ScrollEvent::Phase::Began);
    EXPECT_EQ(scroll.back(), ScrollEvent::Phase::Ended);

    // Across the scrolling direction the button keeps its touch (a drag out of the strip).
    seen.clear();
    in().drag(50, 50, 50, 10, 5);
    EXPECT_EQ(seen.back(), P::Ended);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -20);

    // A small wobble stays with the button too.
    seen.clear();
    in().drag(50, 50, 44, 50, 3);
    EXPECT_EQ(seen.back(), P::Ended);

    // A pop-up's screen lock above the strip keeps its drags: the strip does not steal them.
    auto lock = display::newRect(nullptr, 150, 50, 300, 100);
    std::vector<P> lockSeen;
    lock->addTouchListener([&](TouchEvent& e) {
        lockSeen.push_back(e.phase);
        return true;
    });
    in().drag(100, 50, 40, 50, 5);
    EXPECT_EQ(lockSeen.back(), P::Ended);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -20);
}

TEST_F(WidgetsTest, ScrollToWithATimeEndsAtTheTargetAndCallsBackOnce) {
    auto view = strip();
    int done = 0;
    view->scrollToPosition(-400, 0, 300, [&] { ++done; });
    runtime().advance(150);
    EXPECT_LT(view->contentPosition().x, 0);
    EXPECT_GT(view->contentPosition().x, -400);
    runtime().advance(400);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -400);
    EXPECT_EQ(done, 1);
    runtime().advance(500);
    EXPECT_EQ(done, 1);

    // Targets are clamped to the content; the ends by name; a time of 0 jumps.
    view->scrollTo("right", 0, [&] { ++done; });
    EXPECT_DOUBLE_EQ(view->contentPosition().x, -700);
    EXPECT_EQ(done, 2);
    view->scrollToPosition(200, 0, 0);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);

    // A drag during a scroll-to stops it without its callback.
    view->scrollToPosition(-600, 0, 1000, [&] { ++done; });
    runtime().advance(100);
    in().drag(150, 50, 140, 50, 2);
    runtime().advance(2000);
    EXPECT_EQ(done, 2);
    EXPECT_GT(view->contentPosition().x, -600);
}

TEST_F(WidgetsTest, DraggingTheViewItselfStopsAtTheLimitsAndFlicksWithMomentum) {
    std::vector<ScrollEvent::Phase> scroll;
    auto view = strip(&scroll);
    in().drag(200, 50, 250, 50, 5);  // towards the start: already there
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
    EXPECT_NE(std::find(scroll.begin(), scroll.end(), ScrollEvent::Phase::LimitReached), scroll.end());

    ScrollViewOptions o;
    o.width = 300;
    o.height = 100;
    o.scrollHeight = 2000;
    o.horizontalScrollDisabled = true;
    o.top = 200;
    auto vertical = newScrollView(nullptr, o);
    // A quick flick: moves 16 ms apart, lifted at once.
    in().touch(P::Began, 100, 290);
    for (int i = 1; i <= 4; ++i) {
        runtime().advance(16);
        in().touch(P::Moved, 100, 290 - 10.0 * i);
    }
    in().touch(P::Ended, 100, 250);
    EXPECT_DOUBLE_EQ(vertical->contentPosition().y, -40);
    runtime().advance(3000);
    EXPECT_LT(vertical->contentPosition().y, -40);  // went on after the finger lifted
    EXPECT_FALSE(vertical->isScrolling());
    EXPECT_DOUBLE_EQ(vertical->contentPosition().x, 0);
}

TEST_F(WidgetsTest, TableViewRendersRowsOnDemandAndReportsRowTouches) {
    std::vector<int> rendered;
    std::vector<RowEvent::Phase> touches;
    TableViewOptions o;
    o.width = 300;
    o.height = 200;
    o.momentum = false;
    o.onRowRender = [&](RowEvent& e) { rendered.push_back(e.row->index); };
    o.onRowTouch = [&](RowEvent& e) {
        touches.push_back(e.phase);
        EXPECT_EQ(e.row->index, 2);
    };
    auto table = newTableView(nullptr, o);
    for (int i = 0; i < 100; ++i) {
        TableView::RowOptions row;
        row.rowHeight = i == 0 ? 60 : 40;
        table->insertRow(row);
    }
    EXPECT_EQ(table->numRows(), 100);
    EXPECT_EQ(table->renderedRows(), 5);  // 60 + 4 x 40 = 220 > 200
    EXPECT_DOUBLE_EQ(table->row(3)->y, 100);

    table->scrollToIndex(51, 200);
    runtime().advance(300);
    EXPECT_DOUBLE_EQ(table->contentPosition().y, -(60 + 49 * 40));
    EXPECT_EQ(table->row(1)->group, nullptr);  // scrolled away: no longer rendered
    ASSERT_NE(table->row(51)->group, nullptr);
    EXPECT_EQ(table->renderedRows(), 5);
    EXPECT_NE(std::find(rendered.begin(), rendered.end(), 55), rendered.end());

    const auto before = rendered.size();
    table->reloadData();
    EXPECT_EQ(rendered.size(), before + 5);

    table->scrollToIndex(1, 0);
    in().tap(100, 80);  // row 2 spans 60 .. 100
    EXPECT_EQ(touches, (std::vector<RowEvent::Phase>{RowEvent::Phase::Press, RowEvent::Phase::Release,
                                                     RowEvent::Phase::Tap}));
    touches.clear();
    in().drag(100, 80, 100, 40, 4);  // a scroll that began on the row cancels its press
    EXPECT_EQ(touches, (std::vector<RowEvent::Phase>{RowEvent::Phase::Press, RowEvent::Phase::Cancelled}));
    EXPECT_DOUBLE_EQ(table->contentPosition().y, -40);

    table->deleteRow(1);
    EXPECT_EQ(table->numRows(), 99);
    EXPECT_DOUBLE_EQ(table->row(1)->y, 0);
}

TEST_F(WidgetsTest, SliderFollowsTheTouchClampsAndReportsEveryPhase) {
    std::vector<std::pair<P, double>> events;
    SliderOptions o;
    o.x = 200;
    o.y = 100;
    o.width = 200;  // track from x 100 to 300
    o.value = 10;
    o.listener = [&](SliderEvent& e) { events.emplace_back(e.phase, e.value); };
    auto slider = newSlider(nullptr, o);
    EXPECT_DOUBLE_EQ(slider->fill()->width(), 20);

    in().drag(150, 100, 400, 130, 5);  // beyond the right end and below the track
    EXPECT_DOUBLE_EQ(slider->value(), 100);
    EXPECT_DOUBLE_EQ(slider->handle()->x(), 100);
    ASSERT_EQ(events.size(), 7u);  // began, five moves, ended
    EXPECT_EQ(events.front(), std::make_pair(P::Began, 25.0));
    EXPECT_EQ(events.back().first, P::Ended);

    events.clear();
    in().tap(0, 100);  // outside the hit area: nothing
    EXPECT_TRUE(events.empty());
    in().tap(75, 100);  // 25 beyond the left end: still the slider's
    EXPECT_DOUBLE_EQ(slider->value(), 0);

    slider->setValue(150);
    EXPECT_DOUBLE_EQ(slider->value(), 100);
    slider->setValue(-5);
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    EXPECT_DOUBLE_EQ(slider->fill()->width(), 0);
    EXPECT_EQ(events.size(), 2u);  // setValue does not call the listener
}
