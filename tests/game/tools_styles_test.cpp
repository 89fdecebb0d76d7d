// The road and path style tools as the player uses them: the mode the bar opens in, when the
// upgrade-all button is offered and which tiles it dresses, its question, and the yes and no that
// end the tool.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_stats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/landtouch.hpp"
#include "tools/maptools.hpp"
#include "tools/stylebar.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolswitch.hpp"
#include "tools_fixture.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Drives the road and path style tools through their own entry points, with the tool module bound
// to its port and with doubles for traffic, tile drawing and camera services. A test writes tiles
// straight into the global grid, opens a tool with startTransportTool, acts through selectStyle,
// onUpgradeAll, answerUpgradeAll or a tap, and ends with confirmAction, cancelAction or
// endToolOnSuspend. Results are read from shared state: uiMode, gameStats, tile levels, the
// traffic switches recorded and the number of walker starts. The mode and grid outlive a single
// step, so cases sharing a test end the tool and lay their tiles afresh.
struct StyleTools : toolstest::ToolsTest {
    engine::Runtime& rt = engine::runtime();
    testsupport::FakeTraffic trafficFake;
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeCameraServices scene;
    MapToolsModule tools;
    // Declared after the doubles and the module, so C++ destroys the bindings before the objects
    // they point to.
    PortBinding trafficBinding, drawingBinding, sceneBinding, toolsBinding;
    int walkerStarts = 0;

    void SetUp() override {
        ToolsTest::SetUp();
        showCityScene();
        scene.people = [this] { ++walkerStarts; };
        trafficBinding = testsupport::bindPort(trafficFake);
        drawingBinding = testsupport::bindPort(drawing);
        sceneBinding = testsupport::bindPort(scene);
        toolsBinding = compositionRoot().mapTools.bind(tools);
    }
    // Releases in the reverse order of binding and before the base fixture goes, so no port is
    // still bound during the base clean-up.
    void TearDown() override {
        toolsBinding.release();
        sceneBinding.release();
        drawingBinding.release();
        trafficBinding.release();
        ToolsTest::TearDown();
    }
    // The defaults give a tile that upgrade-all accepts. Only these three fields are written, and
    // the reference lets a test add the one trait, such as a bridge, that should rule the tile
    // out.
    static MapTile& road(int x, int y, int piece = 13, int level = 0) {
        MapTile& t = buildings[x][y];
        t.isRoad = true;
        t.indexRoad = piece;
        t.roadLevel = level;
        return t;
    }
    static MapTile& path(int x, int y, int style = 0) {
        MapTile& t = buildings[x][y];
        t.isPath = true;
        t.indexPath = 13;
        t.pathUpgrade = style;
        return t;
    }
    static bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return landOnTouch(e, x, y);
    }
    // The upgrade-all button in the action bar (it carries the icon 13).
    static bool upgradeAllOffered() {
        // A dynamic_cast of a null pointer gives null, so having no action bar and having one that
        // is not a group both end in false below.
        auto* bar = dynamic_cast<engine::Group*>(levelState.actionBar.get());
        if (!bar) return false;
        for (const engine::DisplayPtr& c : bar->children())
            if (c->findComponent<UpgradeAllButton>()) return true;
        return false;
    }
};

TEST_F(StyleTools, OpensOnTheLastChosenStyleOfEitherToolAndOffersUpgradeAllOnlyForATileThatTakesIt) {
    startTransportTool("roadUpgrade27");
    EXPECT_EQ(uiMode, "roadUpgrade27");
    EXPECT_FALSE(upgradeAllOffered());  // no road at all
    EXPECT_EQ(gameStats.buildingAlpha, 0.5);
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(trafficFake.switches.empty());
    EXPECT_EQ(trafficFake.switches.front(), "disableCars");
    selectStyle(3);
    EXPECT_EQ(uiMode, "roadUpgrade3");
    cancelAction();
    EXPECT_EQ(uiMode, "");

    // The path tool opens on the style chosen in the road tool.
    startTransportTool("pathUpgrade27");
    // The request named 27, yet the mode ends in 3: the style remembered from the road tool wins
    // over the number passed in.
    EXPECT_EQ(uiMode, "pathUpgrade3");
    cancelAction();

    struct Case {
        const char* name;
        bool paths;
        std::function<void()> map;
        bool offered;
    };
    // One eligible tile is enough: the plain road case also holds a piece 15, which alone earns no
    // offer. Road levels 0 and 1 count, 3 and 27 do not; for paths 0 counts and 27 does not.
    const std::vector<Case> cases = {
        {"crossroads only", false, [] { road(20, 20, 15); }, false},
        {"styled roads only", false, [] { road(20, 20, 13, 27), road(20, 21, 14, 3); }, false},
        {"an overpass piece", false,
         [] {
             MapTile& t = road(20, 20);
             t.isOverpass = true;
             t.indexOverpass = 2;
         },
         false},
        {"a bridge", false, [] { road(20, 20).indexBridge = 21; }, false},
        {"a plain road", false, [] { road(20, 20, 15), road(20, 21); }, true},
        {"a road without props of level 1", false, [] { road(20, 20, 13, 1); }, true},
        {"styled paths only", true, [] { path(20, 20, 27); }, false},
        {"a plain path", true, [] { path(20, 20); }, true},
    };
    for (const Case& c : cases) {
        // Wipes traits such as isOverpass left by the case before. The fresh tiles then need their
        // grid position written again.
        for (int y = 20; y <= 21; ++y) buildings[20][y] = MapTile{};
        for (int y = 20; y <= 21; ++y) {
            buildings[20][y].gridX = 20;
            buildings[20][y].gridY = y;
        }
        c.map();
        startTransportTool(c.paths ? "pathUpgrade27" : "roadUpgrade27");
        EXPECT_EQ(upgradeAllOffered(), c.offered) << c.name;
        cancelAction();
    }
}

TEST_F(StyleTools, UpgradeAllDressesExactlyTheTilesThatOfferItAndNoOrSuspendPutsThemBack) {
    // With the question switched off, onUpgradeAll dresses the tiles at once, which is why the
    // levels can be read without advancing the clock.
    gameStats.dontShowRoadUpgradeWarning = 1;
    scene.cancel = [] { cancelAction(); };
    // Style 27 is ended by a no, style 0 by a suspend. With 0 the plain road stays 0 and only the
    // level 1 road visibly changes, 1 to 0 and back to 1.
    for (auto [style, suspend] : {std::pair{27, false}, std::pair{0, true}}) {
        MapTile& plain = road(30, 30);
        MapTile& levelOne = road(30, 31, 14, 1);
        MapTile& crossroads = road(30, 32, 15);
        MapTile& styled = road(30, 33, 13, 5);
        MapTile& bridge = road(30, 34);
        bridge.indexBridge = 21;
        MapTile& overpass = road(30, 35);
        overpass.isOverpass = true;
        overpass.indexOverpass = 7;
        startTransportTool("roadUpgrade27");
        selectStyle(style);
        ASSERT_TRUE(upgradeAllOffered());
        onUpgradeAll();
        EXPECT_EQ(plain.roadLevel, style) << style;
        EXPECT_EQ(levelOne.roadLevel, style) << style;
        EXPECT_EQ(crossroads.roadLevel, 0) << style;
        EXPECT_EQ(styled.roadLevel, 5) << style;
        EXPECT_EQ(bridge.roadLevel, 0) << style;
        EXPECT_EQ(overpass.roadLevel, 0) << style;
        // Used once, the button goes.
        rt.advance(200);
        EXPECT_FALSE(upgradeAllOffered());

        // Taken before the end so that the last check proves a no starts no walkers, whereas a yes
        // does.
        const auto walkers = walkerStarts;
        // Drops what opening the tool recorded, so the list compared below holds just what ending
        // it switched.
        trafficFake.switches.clear();
        if (suspend)
            endToolOnSuspend();
        else
            cancelAction();
        EXPECT_EQ(plain.roadLevel, 0);
        // Roll-back restores each tile's own earlier level, not a common default.
        EXPECT_EQ(levelOne.roadLevel, 1);
        EXPECT_EQ(uiMode, "");
        EXPECT_EQ(gameStats.buildingAlpha, 1);
        EXPECT_EQ(trafficFake.switches, std::vector<std::string>{"enableCars"});
        EXPECT_EQ(walkerStarts, walkers);
    }
}

TEST_F(StyleTools, YesKeepsTheStylesAndMakesOneForcedSaveWithoutAStatisticsRun) {
    road(40, 40);
    path(41, 40);
    startTransportTool("pathUpgrade27");
    EXPECT_TRUE(tap(41, 40));
    EXPECT_EQ(buildings[41][40].pathUpgrade, 27);
    const auto saves = gameStats.saveSerial;
    confirmAction();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(walkerStarts, 1);
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
    EXPECT_FALSE(recalcRunning);
    // Gives a delayed save or statistics run time to show itself; the serial must still be just
    // one higher.
    rt.runFrames(2);
    rt.advance(2500);
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
    EXPECT_EQ(buildings[41][40].pathUpgrade, 27);
}

TEST_F(StyleTools, TheQuestionRemembersOnlyAYesAndTheUpgradeWaitsForItsBanner) {
    MapTile& t = road(50, 50);
    startTransportTool("roadUpgrade27");
    // The true is the wish not to be asked again. Together with NO it is dropped, and the flag
    // stays 0.
    answerUpgradeAll("NO", true);
    rt.advance(200);
    EXPECT_EQ(t.roadLevel, 0);
    EXPECT_EQ(gameStats.dontShowRoadUpgradeWarning, 0);

    answerUpgradeAll("YES", true);
    // Brackets the delay: nothing at 50, dressed by 150 in total.
    rt.advance(50);
    EXPECT_EQ(t.roadLevel, 0);
    rt.advance(100);
    EXPECT_EQ(t.roadLevel, 27);
    EXPECT_EQ(gameStats.dontShowRoadUpgradeWarning, 1);

    // A yes that comes after the tool has ended dresses nothing.
    cancelAction();
    answerUpgradeAll("YES", false);
    rt.advance(200);
    // The cancel already put the road back from 27 to 0, so a late upgrade would show here as a
    // changed level.
    EXPECT_EQ(t.roadLevel, 0);
}

}  // namespace
