// Buildings drawn on the map: the picture group and its hit rectangle, lifts and depth keys, the
// warning bubbles with their grey-out, the art's animations and emitters, the launch pad and the
// balloon field, and the removal of the pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/buildingdrawing.hpp"
#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_art.hpp"
#include "drawing/tiledrawing.hpp"
#include "engine/runtime.hpp"
#include "map_fixture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

using namespace gridmere;

namespace {

// Buildings are placed on a flat, unlocked map and drawn through the tile's own drawGraphic and
// updateGraphic; the tests then inspect the display objects held in its graphics record. Pictures
// land in `pool`, which is registered as the fallback group for drawing. Fades, tweens and delayed
// removals run on the engine's clock, which moves only when a test calls advance, so the checks
// before and after a step are exact. A placed building lacks nothing, so each test takes away just
// the supply it is about.
struct DrawBuildings : ::testing::Test {
    engine::GroupPtr pool = std::make_shared<engine::Group>();

    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        maptest::MapTest::flatGrid(1);
        // The grid is addressed from 1 to 200. Every tile is unlocked because a locked one is
        // tinted and takes no touch, which would upset the colour and listener checks.
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
        ASSERT_GT(assetsManager.init(), 3);
        gameStats.dayOrNight = "day";
        setGroundDrawingFallback(pool.get());
    }
    void TearDown() override {
        // The drawing code was given a raw pointer to `pool`, which dies with the fixture, so it
        // is withdrawn before anything else is taken down.
        setGroundDrawingFallback(nullptr);
        textureBuffer.destroy();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    // A building on (x, y) that lacks nothing.
    static MapTile& place(int x, int y, const std::string& code, int mirror = 0) {
        MapTile& t = maptest::MapTest::place(x, y, code);
        t.mirrorBuilding = mirror;
        // Supplies and siting are all marked as met. To get a warning, a test sets a needs flag
        // and clears the matching has flag, or clears one of the siting flags.
        t.hasRoad = t.hasRailway = t.hasPower = t.hasWater = t.hasFood = t.hasTrash = true;
        t.isOnRoad = t.isOnWater = t.isOnShore = true;
        return t;
    }
    static TileGraphics& g(MapTile& t) { return t.graphics(); }
    // This relies on the picture being the first child of the group, and on the tile having been
    // drawn. A redraw may replace the group, so tests call this again afterwards instead of
    // keeping the reference.
    static engine::DisplayObject& picture(MapTile& t) { return *g(t).buildingGraphic->children().front(); }
    static std::string frameName(const engine::DisplayObject& o) {
        auto* img = dynamic_cast<const engine::Image*>(&o);
        if (!img || !img->sheet()) return "";
        // The sheet maps names to indexes, so the name is found by searching for the index the
        // image shows. Anything that is not a sheet image gives an empty string.
        for (const auto& [name, index] : img->sheet()->byName)
            if (index == img->frame()) return name;
        return "";
    }
    // The bubble's image name and its group.
    static std::string bubbleOf(MapTile& t) {
        // Casting an empty pointer gives an empty pointer, so a tile without an overlay safely
        // yields an empty name.
        const auto* bubble = dynamic_cast<engine::Group*>(g(t).overlayGraphic.get());
        return bubble && bubble->numChildren() ? frameName(*bubble->children().front()) : "";
    }
    static void advance(double ms) { engine::runtime().advance(ms); }
};

TEST_F(DrawBuildings, PictureGroupHoldsPictureAndMaskedHitRectangleAtItsDepth) {
    MapTile& t = place(100, 100, "r1");
    const engine::DisplayPtr drawn = t.drawGraphic();
    ASSERT_TRUE(drawn);
    engine::Group& group = *g(t).buildingGraphic;
    EXPECT_EQ(group.parent(), pool.get());
    ASSERT_EQ(group.numChildren(), 2u);
    // drawGraphic returns the picture itself, not the group around it, and the picture must come
    // first because picture() depends on that.
    EXPECT_EQ(group.children()[0], drawn);
    const engine::DisplayObject& rect = *group.children()[1];
    EXPECT_TRUE(isHitRect(rect));
    EXPECT_TRUE(rect.isHitTestable());
    // The rectangle is hidden yet still takes touches, and its mask is the one made for the same
    // building, so touches follow the outline of the picture and not its box.
    EXPECT_FALSE(rect.isVisible());
    ASSERT_TRUE(rect.mask());
    EXPECT_EQ(rect.mask()->texture, textureBuffer.getMaskFromTextureBuffer("r1"));
    EXPECT_TRUE(rect.hasTouchListeners());
    ASSERT_TRUE(group.findComponent<BuildingGroupRecord>());
    EXPECT_EQ(group.findComponent<BuildingGroupRecord>()->building, "r1");
    EXPECT_DOUBLE_EQ(depthKeyOf(group), depthKey(100, 100, 1));
    EXPECT_EQ(t.notDrawn, 0);
    EXPECT_FALSE(t.isVisible);
    // The bounds are 60 wide, centred on the tile, and run from the building's height above the
    // tile's point to 15 below it. A building 70 high would thus span 85 from top to bottom.
    EXPECT_EQ(t.contentBounds(), (ContentBounds{t.x - 30, t.y - t.details().height, t.x + 30, t.y + 15}));

    // A mirrored building of size 2 turns its group round and keys at the middle of its footprint.
    MapTile& big = place(110, 110, "d24", 1);
    big.drawGraphic();
    // The flip is on the group, so everything placed inside it is turned as well; a part that must
    // stay readable has to flip itself back, as the warning bubble does.
    EXPECT_EQ(g(big).buildingGraphic->xScale(), -1);
    EXPECT_DOUBLE_EQ(depthKeyOf(*g(big).buildingGraphic), depthKey(110, 110, big.size));

    // A tile without a building draws nothing but counts as drawn.
    MapTile& empty = buildings[50][50];
    EXPECT_FALSE(empty.drawGraphic());
    // An empty tile is marked as done too, although it returns no picture.
    EXPECT_EQ(empty.notDrawn, 0);
}

TEST_F(DrawBuildings, LiftsFollowLandWaterShoreAndTheSlopeUnderATree) {
    // Lifts are counted in steps of tileZ. Land gives one step per height, so 3 gives 3; water
    // adds half a step, so 2 gives 2.5; shore at height 0 gives one. A tree adds the mean of the
    // top and front raises: height 1 with raises of one step and none gives 1 + 0.5 = 1.5.
    struct Case {
        const char* code;
        int landHeight;
        bool onWater, onShore;
        double topRaise, frontRaise;
        double lift;
    } cases[] = {
        {"r1", 0, false, false, 0, 0, 0},
        {"r1", 3, false, false, 0, 0, 3 * tileZ},
        {"r1", 2, true, false, 0, 0, 2.5 * tileZ},
        {"r1", 0, false, true, 0, 0, tileZ},
        {"t1", 1, false, false, tileZ, 0, 1.5 * tileZ},  // half the raise of top and front
        {"padlock", 0, false, false, 0, 0, tileZ},       // one step at any height
        {"padlock", 3, false, false, 0, 0, tileZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at height " + std::to_string(c.landHeight));
        MapTile& t = place(60, 60, c.code);
        // All the cases reuse the tile at (60, 60), so every input is written each round; one left
        // out could carry over from the case before.
        t.landHeight = c.landHeight;
        t.onWater = c.onWater;
        t.onShore = c.onShore;
        t.corners = {0, c.topRaise, 0, c.frontRaise};
        t.drawGraphic();
        EXPECT_NEAR(picture(t).y(), -c.lift, 1e-9);
        const bool padlock = std::string(c.code) == "padlock";
        // A padlock has no hit rectangle, so its group holds the picture alone. It also sorts by
        // its own depth key, not the one used for buildings.
        EXPECT_EQ(g(t).buildingGraphic->numChildren(), padlock ? 1u : 2u);
        if (padlock) {
            EXPECT_DOUBLE_EQ(depthKeyOf(*g(t).buildingGraphic), lockMarkerDepthKey(60, 60));
        } else {
            // The hit rectangle has to rise with the picture, or touches would land below what the
            // player sees.
            EXPECT_EQ(g(t).buildingGraphic->children()[1]->y(), picture(t).y());
        }
    }
}

TEST_F(DrawBuildings, MissingPictureDrawsTreeT1WithItsMask) {
    ASSERT_TRUE(loadBuildingCatalogueText(R"([
 {"name": "x9", "displayName": "nothing drawn", "type": "residential", "width": 60, "height": 80, "price": 1, "xp": 1},
 {"name": "t1", "displayName": "oak", "type": "decorations", "width": 60, "height": 60, "price": 1, "xp": 1}
])")
                    .ok);
    MapTile& t = place(80, 80, "x9");
    t.drawGraphic();
    EXPECT_EQ(frameName(picture(t)), "t1");
    EXPECT_EQ(picture(t).height(), 60);
    ASSERT_TRUE(g(t).buildingGraphic->findComponent<BuildingGroupRecord>());
    // The group records the code that was drawn, not the one that was placed, so that the record,
    // the mask and the picture all agree on t1.
    EXPECT_EQ(g(t).buildingGraphic->findComponent<BuildingGroupRecord>()->building, "t1");
    ASSERT_TRUE(g(t).buildingGraphic->children()[1]->mask());
    EXPECT_EQ(g(t).buildingGraphic->children()[1]->mask()->texture,
              textureBuffer.getMaskFromTextureBuffer("t1"));
}

TEST_F(DrawBuildings, LockedTileIsTintedAndTakesNoTouchOnTheOwnMap) {
    // SetUp unlocked every tile, so the lock is put back before drawing. Night changes the tint:
    // by day it leans towards blue, at night it is an even, darker grey.
    tileStats[70][70].isLocked = true;
    for (bool night : {false, true}) {
        gameStats.isNight = night;
        MapTile& t = place(70, 70, "r1");
        t.drawGraphic();
        const engine::Color c = picture(t).fillColor();
        EXPECT_EQ(c, night ? (engine::Color{0.45f, 0.45f, 0.45f, 1}) : (engine::Color{0.7f, 0.7f, 0.8f, 1}));
        // The rectangle is still there as the second child; only its touch listeners are left out.
        EXPECT_FALSE(g(t).buildingGraphic->children()[1]->hasTouchListeners());
    }
}

TEST_F(DrawBuildings, ParkedPlanesTakeTheirFrameSideAndPlace) {
    struct Case {
        const char* code;
        int mirror;
        const char* frame;
        double xScale, x, y;
    } cases[] = {
        {"m125", 0, "plane11", -0.4, -2, -15},
        {"m125", 1, "plane13", 0.4, -2, -15},
        {"m131", 0, "plane15", -0.4, 4, -18},
        {"m136", 1, "plane67", 0.4, 4, -18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The choice depends on the code and the mirror alone, so no tile is drawn here. For m125
        // the mirror swaps plane11 for plane13 and turns the sign of the x scale, while the place
        // stays at (-2, -15).
        const auto plane = buildingdraw::parkedPlaneOf(c.code, c.mirror);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->frame, c.frame);
        EXPECT_EQ(plane->xScale, c.xScale);
        EXPECT_EQ(plane->yScale, 0.4);
        EXPECT_EQ(plane->x, c.x);
        EXPECT_EQ(plane->y, c.y);
    }
    // The code just before m125 has no parked plane, and the empty result says so.
    EXPECT_FALSE(buildingdraw::parkedPlaneOf("m124", 0));

    MapTile& t = place(90, 90, "m125");
    t.drawGraphic();
    ASSERT_TRUE(g(t).aeroplaneGraphic);
    ASSERT_EQ(g(t).aeroplaneGraphic->numChildren(), 1u);
    const engine::DisplayObject& img = *g(t).aeroplaneGraphic->children().front();
    EXPECT_EQ(frameName(img), "plane11");
    EXPECT_EQ(img.xScale(), -0.4);
}

TEST_F(DrawBuildings, WarningsShowTheFirstNeedAndReplaceTheBubbleWithoutAFade) {
    // The building is mirrored on purpose, so that the bubble's own counter-flip can be seen: -1
    // on the group times -1 on the bubble gives 1.
    MapTile& t = place(100, 100, "r1", 1);
    t.needsRoad = t.needsPower = true;
    t.hasRoad = t.hasPower = false;
    t.drawGraphic();
    EXPECT_EQ(bubbleOf(t), "popupnoroad");
    EXPECT_TRUE(t.warningDisplayed);
    // Holding this pointer keeps the first bubble alive after it is replaced, so the test can
    // still ask whether it was removed.
    const engine::DisplayPtr first = g(t).overlayGraphic;
    EXPECT_EQ(first->alpha(), 0);
    // Not mirrored with its building, 15 above the picture's top.
    EXPECT_EQ(first->xScale() * g(t).buildingGraphic->xScale(), 1);
    EXPECT_DOUBLE_EQ(first->y(), picture(t).y() - t.details().height - 15);
    advance(1100);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);

    t.hasRoad = true;
    t.updateGraphic();
    EXPECT_EQ(bubbleOf(t), "popupnopower");
    EXPECT_TRUE(first->isRemoved());
    // Only the first bubble fades in from 0. A replacement starts fully opaque, so the warning
    // does not blink when one need gives way to another.
    EXPECT_EQ(g(t).overlayGraphic->alpha(), 1);

    // The order of the table: a stop on an unsuitable road piece is a road warning.
    MapTile& stop = place(120, 120, "p5");
    // needsRoad is not set here: standing on a road piece that does not suit the stop is enough
    // for the road warning. Clearing the faults one at a time then walks through the order: road,
    // power, no bubble.
    stop.onRoad = true;
    stop.isOnRoad = false;
    stop.needsPower = true;
    stop.hasPower = false;
    EXPECT_EQ(buildingdraw::warningBubbleOf(stop), "popupnoroad");
    stop.isOnRoad = true;
    EXPECT_EQ(buildingdraw::warningBubbleOf(stop), "popupnopower");
    stop.hasPower = true;
    EXPECT_EQ(buildingdraw::warningBubbleOf(stop), "");
}

TEST_F(DrawBuildings, WarnedBuildingGreysWithItsBubbleAndComesBackWhenSupplied) {
    MapTile& t = place(100, 100, "r1");
    t.needsPower = true;
    t.hasPower = false;
    t.drawGraphic();
    const engine::DisplayObject& pic = picture(t);
    // Both flags are set as soon as drawing is done, though the colour has not moved yet. isGrayed
    // tells the state being headed for, isAnimating that the change is still under way.
    EXPECT_TRUE(t.isGrayed);
    EXPECT_TRUE(t.isAnimating);
    advance(450);
    // The greying starts after a delay: at 450 ms the picture is still at full colour, and by 1050
    // ms the tween has ended.
    EXPECT_EQ(pic.fillColor().r, 1);
    advance(600);
    EXPECT_NEAR(pic.fillColor().r, buildingdraw::greyedOut, 1e-6);
    EXPECT_FALSE(t.isAnimating);

    // A redraw of a building already grey greys at once.
    t.drawGraphic();
    EXPECT_NEAR(picture(t).fillColor().r, buildingdraw::greyedOut, 1e-6);

    t.hasPower = true;
    t.updateGraphic();
    EXPECT_FALSE(g(t).overlayGraphic);  // the bubble goes at once
    EXPECT_FALSE(t.warningDisplayed);
    EXPECT_FALSE(t.isGrayed);
    advance(240);
    // Coming back is delayed too. The bubble has already gone, but after 240 ms the picture is
    // still fully grey, and only by 800 ms is it back at full colour.
    EXPECT_NEAR(picture(t).fillColor().r, buildingdraw::greyedOut, 1e-6);
    advance(560);  // a frame (33 ms) may pass beyond the tween's end
    EXPECT_EQ(picture(t).fillColor().r, 1);
    EXPECT_FALSE(t.isAnimating);
}

TEST_F(DrawBuildings, VisitedCityNeverBubblesNorGreys) {
    gameStats.myMap = false;
    MapTile& t = place(100, 100, "r1");
    t.needsRoad = t.needsPower = true;
    t.hasRoad = t.hasPower = false;
    t.warningDisplayed = true;  // whatever the tile brought along
    t.drawGraphic();
    // Asking for a bubble directly is refused as well, so the rule is kept in addBubble and not
    // just in the drawing path.
    t.addBubble("popupnoroad", false);
    // This is longer than the 1050 ms within which a building in the own city is fully grey, so a
    // delayed greying would have shown by now.
    advance(1500);
    EXPECT_FALSE(g(t).overlayGraphic);
    EXPECT_FALSE(t.isGrayed);
    EXPECT_EQ(picture(t).fillColor().r, 1);
}

TEST_F(DrawBuildings, ArtPlaysOnTheMapAndEmittersFollowTheZoom) {
    MapTile& pump = place(100, 100, "i88");
    pump.drawGraphic();
    ASSERT_TRUE(g(pump).buildingAnimation && g(pump).buildingAnimation2);
    for (const auto& a : {g(pump).buildingAnimation, g(pump).buildingAnimation2}) {
        // Being children of the building's group, the sprites move, sort and mirror with it.
        EXPECT_EQ(a->parent(), g(pump).buildingGraphic.get());
        EXPECT_TRUE(static_cast<engine::Sprite&>(*a).isPlaying());
    }

    MapTile& lights = place(102, 102, "m161");
    MapTile& mirrored = place(104, 104, "m162");
    lights.drawGraphic();
    mirrored.drawGraphic();
    ASSERT_TRUE(g(lights).buildingAnimation && g(mirrored).buildingAnimation);
    EXPECT_EQ(g(mirrored).buildingAnimation->xScale(), -g(lights).buildingAnimation->xScale());

    // The fountain's particles at zoom 1: a size-2 fountain's are twice a size-1 one's.
    MapTile& small = place(110, 110, "d4");
    small.drawGraphic();
    ASSERT_TRUE(g(small).emitter);
    MapTile& large = place(120, 120, "d4");
    // The size is forced on a second d4 before it is drawn, so both fountains use the same effect
    // and differ in nothing but size.
    large.size = 2;
    large.drawGraphic();
    ASSERT_TRUE(g(large).emitter);
    EXPECT_DOUBLE_EQ(g(large).emitter->startParticleSize, 2 * g(small).emitter->startParticleSize);
    EXPECT_DOUBLE_EQ(g(large).emitter->finishParticleSize, 2 * g(small).emitter->finishParticleSize);

    // Under the eye tool the own city's emitters stop; a visited city's are dropped.
    gameStats.buildingsHidden = true;
    // The hidden flag takes effect on an emitter when its tile is next updated. In the own city
    // the emitter is kept and merely stopped, so it can run again; in a visited city the tile lets
    // go of it.
    small.updateGraphic();
    EXPECT_FALSE(g(small).emitter->running);
    gameStats.myMap = false;
    small.updateGraphic();
    EXPECT_FALSE(g(small).emitter);
}

TEST_F(DrawBuildings, LaunchPadAndBalloonFieldGetTheirCraftOnce) {
    MapTile& pad = place(100, 100, "m97");
    pad.drawGraphic();
    ASSERT_TRUE(g(pad).aeroplaneGraphic && g(pad).rocketTrail);
    const engine::GroupPtr rocket = g(pad).aeroplaneGraphic;
    EXPECT_EQ(rocket->parent(), g(pad).buildingGraphic.get());
    // The trail is created together with the rocket but neither runs nor shows after drawing.
    EXPECT_FALSE(g(pad).rocketTrail->running);
    EXPECT_FALSE(g(pad).rocketTrail->display->isVisible());
    EXPECT_EQ(g(pad).rocketTrail->display->y(), -40);
    EXPECT_EQ(rocket->children().back()->y(), -105.25);
    pad.updateGraphic();  // a statistics redraw adds no second rocket
    // Comparing pointers shows that the same rocket was kept, not that an equal one was made in
    // its place.
    EXPECT_EQ(g(pad).aeroplaneGraphic, rocket);

    MapTile& field = place(110, 110, "c173");
    field.drawGraphic();
    field.updateGraphic();
    ASSERT_TRUE(g(field).balloonGraphic && g(field).balloonGraphic2);
    // The count is taken over the group's children, so it shows that both balloons the tile refers
    // to really hang in the building's group after a redraw.
    std::size_t balloons = 0;
    for (const auto& c : g(field).buildingGraphic->children())
        if (c == g(field).balloonGraphic || c == g(field).balloonGraphic2) ++balloons;
    EXPECT_EQ(balloons, 2u);
    ASSERT_TRUE(g(field).balloonGraphic2->findComponent<FlightStart>());
    // The balloon carries its starting x in a component, so the place survives even when the
    // balloon itself moves.
    EXPECT_EQ(g(field).balloonGraphic2->findComponent<FlightStart>()->x, -31.5);
    EXPECT_EQ(g(field).balloonGraphic2->y(), -58.75);
    EXPECT_EQ(g(field).balloonGraphic->xScale(), 0.5);
}

TEST_F(DrawBuildings, DelayedRemovalDropsThePicturesTheTileHeldWhenAsked) {
    MapTile& t = place(100, 100, "i88");
    // With its power missing, i88 has a picture, a warning bubble and animations all at once, so
    // the removal has to clear each kind.
    t.needsPower = true;
    t.hasPower = false;
    t.drawGraphic();
    const engine::DisplayPtr group = g(t).buildingGraphic;
    t.removeGraphic(500);
    // The code is cleared before the timer fires, so the removal must work from the pictures held
    // when it was asked for and not from the building on the tile.
    t.building = BuildingCode{};
    advance(480);  // timers fire on frames, 33 ms apart
    EXPECT_FALSE(group->isRemoved());
    // The total is now 540 ms: the 500 ms delay plus one frame of 33 ms ends at 533, so the timer
    // must have fired.
    advance(60);
    EXPECT_TRUE(group->isRemoved());
    EXPECT_FALSE(g(t).buildingGraphic || g(t).overlayGraphic || g(t).buildingAnimation);
    EXPECT_FALSE(t.isAnimating);

    // A building drawn on the tile meanwhile keeps its pictures.
    MapTile& u = place(110, 110, "r1");
    u.drawGraphic();
    u.removeGraphic(300);
    u.drawGraphic();
    // This is the group made by the second draw, after the removal was asked for. The 400 ms that
    // follow outlast the 300 ms delay and a frame, so the old request has run and must have left
    // this group alone.
    const engine::DisplayPtr redrawn = g(u).buildingGraphic;
    advance(400);
    EXPECT_FALSE(redrawn->isRemoved());
}

TEST_F(DrawBuildings, UnlockRedrawsGroundAndBuildingWithAPuff) {
    MapTile& t = place(100, 100, "r1");
    // Nothing was drawn on this tile before, so both the ground and the building seen below come
    // from unlock itself.
    t.unlock();
    EXPECT_TRUE(g(t).landGraphic);
    ASSERT_TRUE(g(t).buildingGraphic);
    // The count includes the puff. Exactly one child fewer afterwards means that the puff cleans
    // itself up and that the ground and the building stay.
    std::size_t before = pool->numChildren();
    advance(2100);  // the puff is gone
    EXPECT_EQ(pool->numChildren(), before - 1);
}

}  // namespace
