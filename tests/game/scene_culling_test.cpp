// The culling pass over the pool and twin layers, and the full render of the city map.
#include <vector>

#include "engine/particles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "ports/compositionroot.hpp"
#include "scene_fixture.hpp"
#include "support/game/portdoubles.hpp"

using namespace gridmere;
using scenetest::CityMapTest;

namespace {

// Moves the camera by shifting and zooming masterDisplayGroup, calls preRender, then compares the
// pass count, the box published in gameStats and the layer that holds a tile's picture.
// preRender() decides for itself whether a pass is due, while preRender(true) forces one, which
// also fixes the camera state that later thresholds are measured from. The last two tests use
// fullRender instead, which spreads over frames and needs rt.runFrames to advance. Map, layers and
// gameStats are globals that CityMapTest sets up again for each test.
struct CameraStep {
    const char* what;
    double dx, dy, dzoom;
    bool runs;
};

}  // namespace

TEST_F(CityMapTest, APassRunsOnlyWhenTheCameraMovedBeyondItsThresholds) {
    const std::vector<CameraStep> steps{
        {"exactly 30 sideways", 30, 0, 0, false}, {"past 30 sideways", 30.5, 0, 0, true},
        {"exactly 15 down", 0, 15, 0, false},     {"past 15 up", 0, -15.5, 0, true},
        {"exactly 0.05 zoom", 0, 0, 0.05, false}, {"past 0.05 zoom", 0, 0, -0.0625, true},
    };
    for (const CameraStep& s : steps) {
        SCOPED_TRACE(s.what);
        // From zoom 2, where 2.05 - 2 in doubles is not above 0.05.
        setCameraZoom(2);
        // Each step starts from the same place, and the forced pass makes it the reference for the
        // thresholds; otherwise the moves of earlier steps would add up.
        masterDisplayGroup->setPosition(300, 500);
        preRender(true);
        // Read after the forced pass, so the difference below counts only the unforced
        // preRender().
        const int before = cullingCounts().passes;
        masterDisplayGroup->translate(s.dx, s.dy);
        setCameraZoom(2 + s.dzoom);
        preRender();
        EXPECT_EQ(cullingCounts().passes - before, s.runs ? 1 : 0);
    }
}

TEST_F(CityMapTest, NothingHappensWhileNoCityIsLoaded) {
    gameStats.loaded = false;
    // Even a forced pass is refused while loaded is false, so the box keeps its zeros and no tile
    // leaves the pool.
    preRender(true);
    EXPECT_EQ(cullingCounts().passes, 0);
    EXPECT_EQ(gameStats.xMinScreen, 0);
    EXPECT_EQ(gameStats.miniMapxMaxScreen, 0);
    EXPECT_EQ(display_landDisplayGroup->numChildren(), 0u);
}

TEST_F(CityMapTest, APassShowsTheTilesInTheBoxAndPublishesTheScreenInMapUnits) {
    preRender();
    // The camera is at the screen centre, zoom 1.1: the screen spans W / 1.1 map units.
    EXPECT_DOUBLE_EQ(gameStats.miniMapxMinScreen, (originX - (originX + W / 2)) / 1.1);
    // The vertical scale is 0.9 of the horizontal one, so half the screen height is divided by 1.1
    // * 0.9 = 0.99.
    EXPECT_DOUBLE_EQ(gameStats.miniMapyMaxScreen, (originY + H - (originY + H / 2)) / (1.1 * 0.9));
    // The culling box is wider than the screen: 180 map units on the left and right, 60 at the top
    // and 120 at the bottom.
    EXPECT_DOUBLE_EQ(gameStats.xMinScreen, gameStats.miniMapxMinScreen - 180);
    EXPECT_DOUBLE_EQ(gameStats.yMinScreen, gameStats.miniMapyMinScreen - 60);
    EXPECT_DOUBLE_EQ(gameStats.xMaxScreen, gameStats.miniMapxMaxScreen + 180);
    EXPECT_DOUBLE_EQ(gameStats.yMaxScreen, gameStats.miniMapyMaxScreen + 120);
    int shown = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            ASSERT_EQ(t.isVisible, inBox(t)) << x << "," << y;
            shown += t.isVisible;
            // Flag and layer must agree: a shown tile's land picture hangs in the display layer, a
            // hidden one's in the pool.
            ASSERT_EQ(t.graphicsIfAny()->landGraphic->parent(),
                      (t.isVisible ? display_landDisplayGroup : landDisplayGroup).get());
        }
    // An empty view would satisfy the other checks too, so a minimum number of shown tiles is
    // required.
    EXPECT_GT(shown, 100);
    EXPECT_EQ(display_landDisplayGroup->numChildren(), static_cast<std::size_t>(shown));
    EXPECT_TRUE(ascending(*display_buildingDisplayGroup));
}

TEST_F(CityMapTest, PanningInsertsBuildingsInDepthOrderAndAForcedPassSortsTheLayer) {
    preRender();
    for (int i = 0; i < 12; ++i) {
        // 37 is above the sideways threshold of 30 and 23 above the vertical one of 15, so each
        // unforced preRender() runs a pass.
        masterDisplayGroup->translate(-37, 23);
        preRender();
        ASSERT_TRUE(ascending(*display_buildingDisplayGroup)) << "step " << i;
    }
    // Out of order by hand (keyless children count 0): a forced pass with an unchanged camera
    // sorts the whole layer.
    auto& layer = *display_buildingDisplayGroup;
    ASSERT_GT(layer.numChildren(), 10u);
    layer.insert(0, layer.child(layer.numChildren() - 1));
    auto keyless = engine::display::newGroup(&layer);
    ASSERT_FALSE(ascending(layer));
    const int before = cullingCounts().passes;
    preRender(true);
    EXPECT_EQ(cullingCounts().passes, before + 1);
    EXPECT_TRUE(ascending(layer));
    // The fallback of -1 tells a key that was never stored from a stored 0, so this passes only if
    // the child now carries the key itself.
    EXPECT_EQ(depthKeyIfAny(*keyless).value_or(-1), 0);
}

TEST_F(CityMapTest, AfterACameraJumpNothingOfTheOldPlaceStaysShown) {
    preRender();
    const std::vector<MapTile*> oldPlace = [] {
        std::vector<MapTile*> v;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                if (buildings[x][y].isVisible) v.push_back(&buildings[x][y]);
        return v;
    }();
    ASSERT_FALSE(oldPlace.empty());
    centreOn(20, 20);  // far from the centre: the old blocks are no longer visited
    preRender();
    for (const MapTile* t : oldPlace) {
        EXPECT_FALSE(t->isVisible) << t->gridX << "," << t->gridY;
        EXPECT_EQ(t->graphicsIfAny()->landGraphic->parent(), landDisplayGroup.get());
    }
    // Equal counts mean that no land picture stayed in the shown layer after its tile lost the
    // flag.
    EXPECT_EQ(display_landDisplayGroup->numChildren(), static_cast<std::size_t>(visibleTiles()));
    EXPECT_TRUE(buildings[20][20].isVisible);
}

TEST_F(CityMapTest, TilesOutsideTheBoxStayShownWhileAnimatingOrWhileTheirBuildingMoves) {
    preRender();
    MapTile& near = buildings[100][100];
    ASSERT_TRUE(near.isVisible);
    near.isAnimating = true;
    setUiMode("move");
    // The moving picture is the first child of its building group.
    engine::GroupPtr moving = engine::display::newGroup(display_buildingDisplayGroup.get());
    uiMoveObject = engine::display::newGroup(moving.get());
    // Without a later sibling the moving group would already be last, and the check that it is
    // raised to the top would prove nothing.
    engine::display::newGroup(display_buildingDisplayGroup.get());  // another building above it
    movingBuilding(*uiMoveObject).start = MovingBuilding::Tile{101, 101};
    masterDisplayGroup->translate(W, 0);  // both leave the box; their blocks are still near
    preRender();
    EXPECT_TRUE(near.isVisible);
    EXPECT_TRUE(buildings[101][101].isVisible);
    // The control case: a close neighbour that neither animates nor moves is hidden by the same
    // pass.
    EXPECT_FALSE(buildings[102][102].isVisible);
    EXPECT_EQ(display_buildingDisplayGroup->children().back(), moving);  // the moved one's group on top
    EXPECT_EQ(uiMoveObject->parent(), moving.get());
}

TEST_F(CityMapTest, FullRenderIsDoneOnThe21stFrameAndItsEndShowsOnlyTheView) {
    int done = 0;
    fullRender([&] { ++done; });
    rt.runFrames(20);
    EXPECT_EQ(done, 0);
    // One frame before the end the whole map is already shown, 40,000 tiles, and the land pool is
    // empty; only the callback is still to come.
    EXPECT_EQ(visibleTiles(), 200 * 200);
    EXPECT_EQ(landDisplayGroup->numChildren(), 0u);
    rt.runFrames(1);
    EXPECT_EQ(done, 1);
    rt.runFrames(3);
    EXPECT_EQ(done, 1);

    fullRenderEnd();
    // Counts disagreements in both directions: tiles shown outside the box and tiles hidden inside
    // it.
    int outside = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) outside += buildings[x][y].isVisible != inBox(buildings[x][y]);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(display_landDisplayGroup->numChildren(), static_cast<std::size_t>(visibleTiles()));
    EXPECT_TRUE(ascending(*display_buildingDisplayGroup));
}

TEST_F(CityMapTest, FullRenderShowsTheFireOfABurningBuildingBurningButNotItsOwnEmitters) {
    // The renderer's own part: the tile's drawing must not redraw the hand-made pictures.
    testsupport::FakeTileDrawing drawing;
    auto drawingBinding = testsupport::bindPort(drawing);
    // The fixture gives a building picture to tiles whose x + y divides by 7, and 7 + 7 = 14 does;
    // the emitters below need it as their parent.
    MapTile& t = buildings[7][7];  // holds a building picture
    t.building = "r1";
    // Emitters start paused and hidden, so one found playing and visible at the end was switched
    // on by the render.
    auto emitter = [&t] {
        EmitterPtr e = particleEffects().newEmitter("effects/fire.json", t.graphics().buildingGraphic.get());
        e->pause();
        e->display->setVisible(false);
        return e;
    };
    const EmitterPtr own = emitter(), fire = emitter();
    t.graphics().emitter = own;
    t.graphics().emitterGroup = FireEmitters{true, {fire}};
    fullRender();
    rt.runFrames(21);
    EXPECT_TRUE(fire->display->isVisible());
    EXPECT_EQ(fire->emitter->state(), engine::Emitter::State::Playing);
    EXPECT_FALSE(own->display->isVisible());
}
