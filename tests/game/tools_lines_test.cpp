// The line and texture tools as the player uses them: the runs a second tap can fill, the fill
// itself, texture blocks, the bulldoze selection, and the yes and no that end a tool action.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/actionbar.hpp"
#include "tools/highlights.hpp"
#include "tools/landtouch.hpp"
#include "tools/linebar.hpp"
#include "tools/maptools.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolstate.hpp"
#include "tools_fixture.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// The network operations as the player sees them: each records the tile before it changes and
// toggles the tile's piece.
struct TogglingNetworks final : NetworkTools {
    std::vector<std::string> calls;  // "x,y axis"
    // The cache is told the state the tile is about to have, before anything changes. Callers pass
    // a local copy of the flag and write it back afterwards, so the tile still holds its old value
    // while addMoveToCache runs; undo depends on that.
    static bool toggle(MapTile& t, bool& flag) {
        addMoveToCache(t.gridX, t.gridY, !flag);
        flag = !flag;
        return flag;
    }
    bool addRoad(MapTile& t, bool, const std::string& axis) override {
        // Logged before the toggle and whether the piece is laid or taken away, so the list shows
        // the calls a tool made and not the roads that remain.
        calls.push_back(std::to_string(t.gridX) + "," + std::to_string(t.gridY) + " " + axis);
        bool f = t.isRoad;
        toggle(t, f);
        t.isRoad = f;
        return f;
    }
    bool addPath(MapTile& t, bool, const std::string&) override {
        bool f = t.isPath;
        toggle(t, f);
        t.isPath = f;
        return f;
    }
    bool addRailway(MapTile& t, bool, const std::string&) override {
        bool f = t.isRailway;
        toggle(t, f);
        t.isRailway = f;
        return f;
    }
    void upgradeRoad(MapTile&, int) override {}
    void upgradePath(MapTile&, int) override {}
    // The redraws stay the real ones: undoing a line redraws what the cache gives back.
    void redrawRoads(int x, int y) override { gridmere::redrawRoads(x, y); }
    void redrawPaths(int x, int y) override { gridmere::redrawPaths(x, y); }
    void redrawRailway(int x, int y) override { gridmere::redrawRailway(x, y); }
    void redrawSubway(int x, int y) override { gridmere::redrawSubway(x, y); }
    void addTunnel(MapTile&) override {}
    void addOverpass(MapTile&) override {}
};

// Joins the real map tools and touch handling to recording networks, traffic and drawing. A test
// opens a tool, taps tiles through landOnTouch and ends with confirmAction or cancelAction; the
// first tap sets the anchor (lastGridX, lastGridY) that the second one is measured from.
struct LineTools : toolstest::ToolsTest {
    engine::Runtime& rt = engine::runtime();
    TogglingNetworks networks;
    testsupport::FakeTraffic trafficFake;
    testsupport::FakeTileDrawing drawing;
    MapToolsModule tools;
    PortBinding networksBinding, trafficBinding, drawingBinding, toolsBinding;
    int trainStarts = 0;

    void SetUp() override {
        // The base fixture comes first because the ports bound below replace parts of the game it
        // sets up; TearDown undoes the steps in reverse.
        ToolsTest::SetUp();
        showCityScene();
        // The callback captures the fixture, so the traffic binding must be released before the
        // fixture goes.
        trafficFake.trainsOn = [this] { ++trainStarts; };
        networksBinding = compositionRoot().networkTools.bind(networks);
        trafficBinding = testsupport::bindPort(trafficFake);
        drawingBinding = testsupport::bindPort(drawing);
        toolsBinding = compositionRoot().mapTools.bind(tools);
    }
    void TearDown() override {
        toolsBinding.release();
        drawingBinding.release();
        trafficBinding.release();
        networksBinding.release();
        ToolsTest::TearDown();
    }
    static bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return landOnTouch(e, x, y);
    }
    // Opens a tool in the order mode, action bar, overlay. For textures the overlay may replace
    // the mode asked for with the remembered choice, so uiMode can differ from the argument
    // afterwards.
    void openTool(const char* mode) {
        setUiMode(mode);
        showActionBar();
        mapTools().addRoadTrainRailwayOverlay();
    }
    // The right-hand run of marks from (x, y).
    static std::vector<RunMark> rightRun(int x, int y) {
        std::vector<RunMark> run;
        // highlightRuns mixes several directions; its order is kept, since the test below reads
        // the marks by index from the nearest outward.
        for (const RunMark& m : highlightRuns(x, y))
            if (m.y == y && m.x > x) run.push_back(m);
        return run;
    }
};

TEST_F(LineTools, RunsCountStepsOnLandAndBridgeLengthOnWaterAndStopAtABuiltBank) {
    setUiMode("road");
    // A lake two tiles wide across the run's row.
    drawMap(10, 9, {"..00..", "..00..", "..00.."});
    const std::vector<RunMark> run = rightRun(10, 10);
    // Fatal on purpose: the loop below indexes five marks.
    ASSERT_GE(run.size(), 5u);
    // The anchor is x = 10 and the lake covers x = 12 and 13. Land labels count steps from the
    // anchor, so x = 14 says 4, while water labels start again at 1 and give the length of the
    // bridge so far.
    const std::vector<std::pair<std::string, bool>> want = {
        {"1", false}, {"1", true}, {"2", true}, {"4", false}, {"5", false}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(run[i].x, 11 + static_cast<int>(i));
        EXPECT_EQ(run[i].label, want[i].first) << i;
        EXPECT_EQ(run[i].water, want[i].second) << i;
    }
    // Drawn, only land diamonds can start a fill.
    highlightGround(10, 10, true);
    EXPECT_TRUE(isTileHighlighted(11, 10));
    EXPECT_FALSE(isTileHighlighted(12, 10));
    EXPECT_TRUE(isTileHighlighted(14, 10));
    // Without a tile the call just clears the marks.
    highlightGround(std::nullopt, std::nullopt, false);
    EXPECT_EQ(landHighlightDisplayGroup->numChildren(), 0u);

    // A house on the far bank ends the run before the water; a tree there does not.
    drawMap(10, 19, {"..00..", "..00h.", "..00.."});
    // The house stands at (14, 20), where the bridge would land, so of the run only the land tile
    // (11, 20) is left.
    EXPECT_EQ(rightRun(10, 20).size(), 1u);
    drawMap(10, 29, {"..00..", "..00T.", "..00.."});
    EXPECT_GE(rightRun(10, 30).size(), 5u);
}

TEST_F(LineTools, RoadFillLaysTheRunFromTheAnchorAndKeepsTheTouch) {
    openTool("road");
    // A road already on the run. The networks toggle, so a fill that called addRoad here would
    // take it away; the call list below must skip (10, 12).
    buildings[10][12].isRoad = true;
    EXPECT_TRUE(tap(10, 10));
    EXPECT_TRUE(buildings[10][10].isRoad);
    EXPECT_TRUE(isTileHighlighted(10, 14));
    // Drops the call for the anchor, leaving the fill's own calls.
    networks.calls.clear();
    // A fill returns false where a single tap returns true.
    EXPECT_FALSE(tap(10, 14));
    for (int y = 11; y <= 14; ++y) EXPECT_TRUE(buildings[10][y].isRoad) << y;
    EXPECT_EQ(networks.calls, (std::vector<std::string>{"10,11 y", "10,13 y", "10,14 y"}));
    // The end of the run becomes the new anchor, with fresh marks reaching on to (10, 20), so a
    // player can chain runs.
    EXPECT_EQ(lastGridX, 10);
    EXPECT_EQ(lastGridY, 14);
    EXPECT_TRUE(isTileHighlighted(10, 20));
    // The anchor tapped again is a single tap: the piece goes and no marks follow.
    EXPECT_TRUE(tap(10, 14));
    EXPECT_FALSE(buildings[10][14].isRoad);
    EXPECT_EQ(landHighlightDisplayGroup->numChildren(), 0u);
}

TEST_F(LineTools, ARoadLaidAndTakenAwayInOneActionIsNotCounted) {
    openTool("road");
    tap(10, 10);
    tap(10, 10);
    tap(12, 12);
    confirmAction();
    // The two taps on (10, 10) cancel out, and (12, 12) lies on neither its row nor its column, so
    // it adds one piece. Counting happens on yes from what is left, not per tap.
    EXPECT_EQ(gameStats.totalRoadsPlaced, 1);
    EXPECT_EQ(uiMode, "");
}

TEST_F(LineTools, YesWithNothingTappedStillRebuildsAndSavesTwice) {
    openTool("road");
    const auto before = gameStats.saveSerial;
    confirmAction();
    EXPECT_EQ(gameStats.saveSerial, before + 1);  // forced, at once
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.buildingAlpha, 1);
    // The second save is deferred, so it needs frames and then the full two seconds of timer time.
    rt.runFrames(2);
    rt.advance(2000);
    EXPECT_EQ(gameStats.saveSerial, before + 2);  // unforced, two seconds later
    EXPECT_EQ(gameStats.totalRoadsPlaced, 0);
}

TEST_F(LineTools, NoOrSuspendRestoresARailwayActionAndRunsTheTrainsWithoutSaving) {
    for (bool suspend : {false, true}) {
        // Reset per pass so that the count below covers one cancelled action.
        trainStarts = 0;
        openTool("railway");
        tap(30, 30);
        tap(31, 30);
        ASSERT_TRUE(buildings[30][30].isRailway && buildings[31][30].isRailway);
        // Read after the taps, so the comparison covers just the rollback.
        const auto saves = gameStats.saveSerial;
        // The scene's services roll a tool back as the city scene does.
        testsupport::FakeCameraServices scene;
        // endToolOnSuspend reaches the rollback through the camera services port; the fake
        // forwards it to the same cancelAction that the other pass calls directly.
        scene.cancel = [] { cancelAction(); };
        auto sceneBinding = testsupport::bindPort(scene);
        if (suspend)
            endToolOnSuspend();
        else
            cancelAction();
        EXPECT_FALSE(buildings[30][30].isRailway) << suspend;
        EXPECT_FALSE(buildings[31][30].isRailway) << suspend;
        EXPECT_EQ(trainStarts, 1) << suspend;
        EXPECT_EQ(uiMode, "") << suspend;
        // Longer than the two-second delay of the deferred save, so a save that was merely
        // scheduled would show up too.
        rt.advance(3000);
        EXPECT_EQ(gameStats.saveSerial, saves) << suspend;
    }
}

TEST_F(LineTools, TextureBlockPaintsUpToTheLimitAndRefusesBeyondIt) {
    openTool("texture0");
    selectTexture(5);
    // Mode 1 makes two taps the opposite corners of a block.
    gameStats.texturingMode = 1;
    EXPECT_TRUE(tap(10, 10));
    EXPECT_TRUE(tap(60, 50));  // 50 x 40 = 2000
    // The limit is measured on the coordinate differences, 50 x 40 = 2000, but both ends are
    // painted: 51 x 41 = 2091 tiles. The first corner was recorded by the first tap, so the second
    // adds 2090.
    EXPECT_EQ(uiMoves->size(), 1u + 2090u);
    EXPECT_EQ(buildings[60][50].groundType, 5);
    // The anchor is let go shortly after the tap, not during it, so time has to pass before the
    // check.
    rt.advance(100);
    EXPECT_FALSE(lastGridX);

    selectTexture(6);
    // Setting the anchor by hand makes the next tap a second corner without painting a tile first.
    lastGridX = 10;
    lastGridY = 10;
    const std::size_t before = uiMoves->size();
    EXPECT_FALSE(tap(61, 50));  // 51 x 40
    EXPECT_EQ(uiMoves->size(), before);
    EXPECT_EQ(buildings[61][50].groundType, 0);
    // A refused block keeps its anchor, so the player can choose a nearer corner.
    EXPECT_EQ(lastGridX, 10);
}

TEST_F(LineTools, TextureYesCountsAndForgetsNoRestoresAndTheChoiceIsRemembered) {
    // The strip holds no texture 37, as the last check shows, so a player could not paint it back;
    // no has to restore it from the tile's cached type.
    buildings[20][20].groundType = 37;
    openTool("texture0");
    EXPECT_EQ(uiMode, "texture0");
    selectTexture(17);
    tap(20, 20);
    tap(21, 20);
    EXPECT_EQ(buildings[20][20].groundType, 17);
    cancelAction();
    EXPECT_EQ(buildings[20][20].groundType, 37);
    EXPECT_EQ(buildings[21][20].groundType, 0);

    openTool("texture0");
    // The tool was asked for texture0 but opens with the texture chosen last, even though that
    // action was cancelled.
    EXPECT_EQ(uiMode, "texture17");
    tap(20, 20);
    tap(21, 20);
    confirmAction();
    EXPECT_EQ(gameStats.totalTexturesChanged, 2);
    // Yes clears the cached type. Were 37 still stored, painting 17 over 17 below would bring it
    // back instead of giving 0.
    EXPECT_EQ(buildings[20][20].details().groundType_Cache, 0);
    // Painting the same texture again now gives plain ground: the earlier type is forgotten.
    openTool("texture0");
    tap(20, 20);
    EXPECT_EQ(buildings[20][20].groundType, 0);
    EXPECT_EQ(std::count(textureStripOrder.begin(), textureStripOrder.end(), 37), 0);
}

TEST_F(LineTools, BulldozeTapsSelectATileARectangleAndDeselect) {
    setUiMode("bulldoze");
    beginToolAction();
    // Writes the selection as text: "x,y" for one tile, "x,y-x,y" for a rectangle, "none" without
    // one. An end corner has both coordinates or neither, so eX is tested for the two.
    auto selection = [] {
        if (!gameStats.bulldoze) return std::string("none");
        const BulldozeSelection& s = *gameStats.bulldoze;
        std::string t = std::to_string(s.sX) + "," + std::to_string(s.sY);
        if (s.eX) t += "-" + std::to_string(*s.eX) + "," + std::to_string(*s.eY);
        return t;
    };
    // One tap with the selection and anchor expected after it. The steps share one action: a
    // second tap at (24, 18) sorts the corners into 20,18-24,20 and drops the anchor, the next tap
    // clears the rectangle, and tapping an anchored tile again deselects it.
    struct Step {
        int x, y;
        const char* selected;
        bool anchored;
    };
    for (const Step s :
         {Step{20, 20, "20,20", true}, Step{24, 18, "20,18-24,20", false}, Step{30, 30, "none", false},
          Step{40, 40, "40,40", true}, Step{40, 40, "none", false}}) {
        tap(s.x, s.y);
        // Lets the delayed release of the anchor finish before lastGridX is read.
        rt.advance(100);
        EXPECT_EQ(selection(), s.selected) << s.x << "," << s.y;
        EXPECT_EQ(lastGridX.has_value(), s.anchored) << s.x << "," << s.y;
    }
}

}  // namespace
