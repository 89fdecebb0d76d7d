// The city scene's layers and HUD bars around the tools that keep one selection after another
// (bulldoze, tunnels, overpass), with the traffic, the tile drawing and the city view recorded, and
// the taps and button presses of a player.
#pragma once
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/landtouch.hpp"
#include "tools_fixture.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace toolstest {

struct ToolBarTest : ToolsTest {
    // Long enough for a frame to pass, whatever the phase of the clock: the timers the taps start
    // (the anchor cleared 1 ms after a rectangle) run on frames.
    static constexpr double frame = 50;
    engine::Runtime& rt = engine::runtime();
    testsupport::FakeTraffic trafficFake;
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeCityView view;
    engine::GroupPtr messages;  // where floating texts go
    gridmere::PortBinding trafficBinding, drawingBinding, viewBinding;

    void SetUp() override {
        using namespace gridmere;
        ToolsTest::SetUp();
        createLayerStack(rt.stage());
        uiBottomButtons = engine::display::newGroup(uiDisplayGroup.get());
        uiTopButtons = engine::display::newGroup(uiDisplayGroup.get());
        messages = engine::display::newGroup(&rt.stage());
        view.layer = messages.get();
        buildings.setBuilt(true);
        gameStats.loaded = true;
        gameStats.firstLoad = 0;
        gameStats.myMap = true;
        drawing.deriveSlopes = true;
        trafficBinding = testsupport::bindPort(trafficFake);
        drawingBinding = testsupport::bindPort(drawing);
        viewBinding = testsupport::bindPort(view);
    }
    void TearDown() override {
        viewBinding.release();
        drawingBinding.release();
        trafficBinding.release();
        ToolsTest::TearDown();
    }
    // A tap on the land of tile (x, y); true when the tool took it.
    bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        const bool acted = gridmere::landOnTouch(e, x, y);
        rt.advance(frame);
        return acted;
    }
    // A floating yes or no: the group around the icon takes the touch.
    void press(const engine::DisplayPtr& button) {
        ASSERT_TRUE(button && button->parent());
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        button->parent()->dispatchTouch(e);
        rt.advance(frame);
    }
    // The close button: the last button the tool bar added to the action bar.
    void close() {
        auto* bar = dynamic_cast<engine::Group*>(gridmere::levelState.actionBar.get());
        ASSERT_TRUE(bar);
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        bar->child(bar->numChildren() - 1)->dispatchTouch(e);
        rt.advance(frame);
    }
    static bool yesLive() { return gridmere::yesButton && !gridmere::yesButton->hasFillEffect(); }
};

}  // namespace toolstest
