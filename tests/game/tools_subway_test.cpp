// The subway tool and its underground view on the real tile drawing: what the view hides, greys and
// ghosts, the touch diamonds of the tiles on screen as the camera pans, and the yes and no that
// keep or take away the pieces laid and bring the surface back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/buildingpicture.hpp"
#include "drawing/subwayview.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/landtouch.hpp"
#include "tools/maptools.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolswitch.hpp"
#include "tools_fixture.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

using namespace gridmere;

namespace {

// Runs the subway tool on real tile graphics, with doubles for traffic and the city view, and
// checks the display tree itself. Opening the tool shows the underground view; the culling pass in
// preRender decides which tiles are visible, and those carry the touch diamonds through which taps
// lay pieces. Ending with confirmAction or cancelAction closes the view and keeps or removes the
// pieces. Camera, layers and grid are shared state, so a test places the camera with
// centreCameraOn before it relies on visibility or diamonds.
struct SubwayTool : toolstest::ToolsTest {
    engine::Runtime& rt = engine::runtime();
    testsupport::FakeTraffic trafficFake;
    testsupport::FakeCityView view;
    MapToolsModule tools;
    PortBinding trafficBinding, viewBinding, toolsBinding;

    void SetUp() override {
        ToolsTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to look for
        // sheet images that were not loaded.
        ASSERT_GT(assetsManager.init(), 3);
        showCityScene();
        // Forwards moves reported to the view double into the real edit cache, so that the pieces
        // laid are on record when the tool ends.
        view.cache = [](int x, int y, bool added) { addMoveToCache(x, y, added); };
        trafficBinding = testsupport::bindPort(trafficFake);
        viewBinding = testsupport::bindPort(view);
        toolsBinding = compositionRoot().mapTools.bind(tools);
        // The tiles at their projected points, as a loaded map has them.
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                const MapPoint p = gridToScreenXY(x, y);
                t.x = p.x;
                t.y = p.y;
                t.resetContentBounds();
            }
        // Comes last, because the culling pass it forces works on the tile points set by the loop
        // above.
        centreCameraOn(100, 100);
    }
    void TearDown() override {
        toolsBinding.release();
        viewBinding.release();
        trafficBinding.release();
        ToolsTest::TearDown();
    }
    // The camera over tile (x, y) at zoom 1, then a forced culling pass.
    static void centreCameraOn(int x, int y) {
        const MapPoint p = gridToScreenXY(x, y);
        // A map point lands on screen at group position + point * scale. With p.x = 300 and scale
        // 1 the group goes to originX + W / 2 - 300, which puts the tile at originX + W / 2, the
        // middle.
        masterDisplayGroup->setPosition(originX + W / 2 - p.x * masterDisplayGroup->xScale(),
                                        originY + H / 2 - p.y * masterDisplayGroup->yScale());
        preRender(true);
    }
    static bool tapDiamond(int x, int y) {
        // The touch goes straight to the tile's own diamond and is not hit-tested through the
        // layers, so false means that the tile has no diamond or that the diamond did not take the
        // touch.
        const engine::DisplayPtr d = buildings[x][y].graphics().subwayTouchRect;
        if (!d) return false;
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return d->dispatchTouch(e);
    }
    // Every tile on screen has its diamond and no other tile has one.
    static void expectDiamondsOnVisibleTilesOnly(int& visible) {
        // The count comes back through a reference because ASSERT_EQ needs a function returning
        // void. A mismatch leaves the helper early, with the count incomplete.
        visible = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const MapTile& t = buildings[x][y];
                const TileGraphics* g = t.graphicsIfAny();
                // A rectangle that exists but has no parent is off the display tree and counts as
                // no diamond; so does a tile without any graphics.
                const bool diamond = g && g->subwayTouchRect && g->subwayTouchRect->parent();
                ASSERT_EQ(diamond, static_cast<bool>(t.isVisible)) << x << "," << y;
                visible += t.isVisible;
            }
    }
    // The sheet image the grid layer holds at the tile's point (nullptr when none).
    static const engine::Image* ghostAt(const MapTile& t) {
        // Grid lines fail the cast and images without a sheet are passed over. The x must match
        // exactly, while y has some slack, because a ghost may be drawn lower than its tile's
        // point. The first match wins.
        for (const engine::DisplayPtr& c : subwayGridDisplayGroup->children())
            if (auto* img = dynamic_cast<const engine::Image*>(c.get());
                img && img->sheet() && img->x() == t.x && std::abs(img->y() - t.y) < 7)
                return img;
        return nullptr;
    }
};

TEST_F(SubwayTool, YesKeepsATwoPieceLineAndNoTakesItAwayAndBothBringTheSurfaceBack) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Read anew in each round: the yes round adds 2 to the total, and clearing the two tiles
        // by hand afterwards does not take that back.
        const double placed = gameStats.totalSubwayPlaced;
        trafficFake.switches.clear();
        startTransportTool("subway");
        ASSERT_EQ(uiMode, "subway");
        EXPECT_TRUE(subwayViewShown());
        EXPECT_FALSE(display_landDisplayGroup->isVisible());
        EXPECT_FALSE(display_roadDisplayGroup->isVisible());
        EXPECT_DOUBLE_EQ(display_buildingDisplayGroup->alpha(), 0.3);
        // Searched for anywhere in the list, so other switches recorded around it do not matter.
        EXPECT_NE(std::find(trafficFake.switches.begin(), trafficFake.switches.end(), "disableCars"),
                  trafficFake.switches.end());
        // The subway layer is checked at full alpha only after the clock has moved on.
        rt.advance(200);
        EXPECT_DOUBLE_EQ(subwayDisplayGroup->alpha(), 1);

        EXPECT_TRUE(tapDiamond(100, 100));
        tapDiamond(101, 100);  // highlighted in line with the first: a run of one
        ASSERT_TRUE(buildings[100][100].isSubway && buildings[101][100].isSubway);
        EXPECT_EQ(buildings[100][100].indexSubway, 2);  // joins x + 1

        // Without this, a switch from the opening phase could satisfy the enableCars check below.
        trafficFake.switches.clear();
        if (yes)
            confirmAction();
        else
            cancelAction();
        EXPECT_EQ(uiMode, "");
        EXPECT_EQ(buildings[100][100].isSubway, yes);
        EXPECT_EQ(buildings[101][100].isSubway, yes);
        EXPECT_EQ(gameStats.totalSubwayPlaced, placed + (yes ? 2 : 0));
        EXPECT_FALSE(subwayViewShown());
        // No advance comes between the answer and these checks: the surface has to be back as soon
        // as the call returns.
        EXPECT_TRUE(display_landDisplayGroup->isVisible());
        EXPECT_DOUBLE_EQ(display_buildingDisplayGroup->alpha(), 1);
        EXPECT_DOUBLE_EQ(subwayDisplayGroup->alpha(), 0);
        EXPECT_EQ(subwayGridDisplayGroup->numChildren(), 0u);
        EXPECT_NE(std::find(trafficFake.switches.begin(), trafficFake.switches.end(), "enableCars"),
                  trafficFake.switches.end());
        if (yes) {
            // Taken away again for the next round.
            buildings[100][100].isSubway = buildings[101][100].isSubway = false;
        }
    }
}

TEST_F(SubwayTool, OnlyTilesOnScreenTakeTapsAndPanningMovesTheDiamondsEvenInASecondView) {
    // The second round catches anything the first view left behind, such as diamonds not built
    // again. It also has to recentre, since the first round ends over (150, 150).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        centreCameraOn(100, 100);
        startTransportTool("subway");
        int visible = 0;
        expectDiamondsOnVisibleTilesOnly(visible);
        // Loose bounds out of 40000 tiles. They keep the diamond check from passing trivially with
        // nothing, or the whole map, visible.
        EXPECT_GT(visible, 50);
        EXPECT_LT(visible, 4000);
        ASSERT_FALSE(buildings[150][150].isVisible);
        EXPECT_FALSE(tapDiamond(150, 150));

        // Pans while the tool stays open, so the diamonds must follow the culling pass and not
        // just the opening of the view.
        centreCameraOn(150, 150);
        expectDiamondsOnVisibleTilesOnly(visible);
        EXPECT_TRUE(tapDiamond(150, 150));
        EXPECT_TRUE(buildings[150][150].isSubway);
        cancelAction();
        EXPECT_FALSE(buildings[150][150].isSubway);
    }
}

TEST_F(SubwayTool, TheViewGreysTheCityButStationsAndRunwaysAndGhostsTheSurface) {
    gameStats.raining = true;
    // A value other than 1, so the check after closing shows that the layer returns at full alpha
    // and not at the alpha it had before.
    weatherDisplayGroup->setAlpha(0.4);
    place(100, 101, "r1");
    MapTile& house = buildings[100][101];
    // Height 2 gives the expected drop while underground: 2 * tileZ.
    house.landHeight = 2;
    MapTile& station = buildings[101][101];
    place(101, 101, "r1");
    // This flag alone sets the station apart from the house, which has the same building code.
    station.hasSubway = true;
    MapTile& runway = buildings[102][101];
    place(102, 101, "r1");
    // The runway is told apart by its display name.
    runway.details().displayName = "runway";
    auto drawRoad = [](int x, int y, int piece) -> MapTile& {
        MapTile& t = buildings[x][y];
        t.isRoad = true;
        t.indexRoad = piece;
        t.drawBackground();
        return t;
    };
    MapTile& slope = drawRoad(98, 98, 17);
    MapTile& lowMouth = drawRoad(98, 99, 28);
    // Not drawn like the two roads above: its ghost is expected from the rail fields alone.
    MapTile& rail = buildings[99][98];
    rail.isRailway = true;
    rail.indexRailway = 22;
    centreCameraOn(100, 100);
    for (MapTile* t : {&house, &station, &runway}) t->drawGraphic();
    // Taken before the view opens, as the reference for both the lowering and the return.
    const double houseY = house.graphics().buildingGraphic->y();

    startTransportTool("subway");
    EXPECT_FALSE(weatherDisplayGroup->isVisible());
    // The effect sits on the pictures inside the building group, so each child is checked.
    for (const engine::DisplayPtr& c : house.graphics().buildingGraphic->children())
        EXPECT_EQ(c->fillEffect(), shaders::colourise);
    EXPECT_DOUBLE_EQ(house.graphics().buildingGraphic->y(), houseY + 2 * tileZ);
    for (MapTile* t : {&station, &runway})
        for (const engine::DisplayPtr& c : t->graphics().buildingGraphic->children())
            EXPECT_EQ(c->fillEffect(), "");
    const engine::Image* ghost = ghostAt(slope);
    ASSERT_TRUE(ghost);
    // Frames count from 0 and pieces from 1: frame 12 is piece 13, although the tile itself holds
    // piece 17.
    EXPECT_EQ(ghost->frame() + 1, 13);  // a slope end as the straight piece
    EXPECT_DOUBLE_EQ(ghost->alpha(), 0.7);
    EXPECT_FALSE(ghostAt(lowMouth));
    const engine::Image* railGhost = ghostAt(rail);
    ASSERT_TRUE(railGhost);
    EXPECT_EQ(railGhost->frame() + 1, 22);  // railway bridges keep their piece, one step lower
    EXPECT_DOUBLE_EQ(railGhost->y(), rail.y + tileZ);
    // 201 grid lines along each axis.
    int lines = 0;
    // The layer holds ghosts as well, so only Line objects are counted. 200 tiles in a row have
    // 201 edges, and two axes make 2 * 201 = 402.
    for (const engine::DisplayPtr& c : subwayGridDisplayGroup->children())
        lines += c->kind() == engine::DisplayObject::Kind::Line;
    EXPECT_EQ(lines, 402);

    cancelAction();
    EXPECT_TRUE(weatherDisplayGroup->isVisible());
    EXPECT_DOUBLE_EQ(weatherDisplayGroup->alpha(), 1);
    EXPECT_DOUBLE_EQ(house.graphics().buildingGraphic->y(), houseY);
    const auto* houseRecord = house.graphics().buildingGraphic->findComponent<BuildingGroupRecord>();
    // Passes when there is no record or when the record holds no oldY; a leftover would mean the
    // building still counts as lowered.
    EXPECT_FALSE(houseRecord && houseRecord->oldY);
    for (const engine::DisplayPtr& c : house.graphics().buildingGraphic->children())
        EXPECT_EQ(c->fillEffect(), "");
    EXPECT_EQ(subwayOverlayDisplayGroup->numChildren(), 0u);
}

TEST_F(SubwayTool, ATileOffScreenTakesTheLookWhenPannedToAndLosesItWhenTheViewCloses) {
    place(150, 151, "r1");
    MapTile& house = buildings[150][151];
    house.landHeight = 2;
    centreCameraOn(150, 150);
    // Drawn while on screen, so the house already has a picture at its normal height when the view
    // opens elsewhere.
    house.drawGraphic();
    const double houseY = house.graphics().buildingGraphic->y();
    centreCameraOn(100, 100);
    ASSERT_FALSE(house.isVisible);

    startTransportTool("subway");
    for (int pass = 0; pass < 2; ++pass) {  // there, away and back: lowered once
        centreCameraOn(150, 150);
        ASSERT_TRUE(house.isVisible);
        for (const engine::DisplayPtr& c : house.graphics().buildingGraphic->children())
            EXPECT_EQ(c->fillEffect(), shaders::colourise);
        // Measured from the original y on both passes, so lowering it again on the second visit
        // would show as houseY + 4 * tileZ.
        EXPECT_DOUBLE_EQ(house.graphics().buildingGraphic->y(), houseY + 2 * tileZ);
        centreCameraOn(100, 100);
    }

    // The camera is back over (100, 100) by now, so closing must also restore a house that is off
    // screen.
    cancelAction();
    EXPECT_DOUBLE_EQ(house.graphics().buildingGraphic->y(), houseY);
    for (const engine::DisplayPtr& c : house.graphics().buildingGraphic->children())
        EXPECT_EQ(c->fillEffect(), "");
}

}  // namespace
