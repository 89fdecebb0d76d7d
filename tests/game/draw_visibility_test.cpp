// A drawn tile shown and hidden by the culling pass (drawn on first sight, emitters paused and
// restarted at the zoom, the subway view's lowered and greyed buildings and touch diamonds), the
// eye tool's marks, the heat map's tint, fire and the bursts of building and removing.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw_fixture.hpp"
#include "drawing/buildingpicture.hpp"
#include "drawing/particleeffects.hpp"
#include "drawing/tilevisibility.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/tileref.hpp"
#include "support/game/portdoubles.hpp"
#include "utils/scenemanager.hpp"
#include "utils/shaders.hpp"
#include "view/camera.hpp"

using namespace gridmere;

namespace {

// The tile drawing module with a plain building picture of its own: a group at the tile's front
// point holding a 60 x 70 picture and an invisible hit rectangle; counts the draws.
struct PictureDrawing final : TileDrawing {
    // Ground, showing, eye tool, tint, fire and burst calls are forwarded to this module, so the
    // tests exercise the real code there. The building picture is made here instead, with a known
    // size and a known order of children.
    TileDrawingModule real;
    // Parent for the building groups, not owned. While it is null the group is still made and
    // stored on the tile, but has no parent.
    engine::Group* into = nullptr;
    // Both counters go up on the call itself, so a picture request for a tile without a building
    // counts too.
    int grounds = 0, pictures = 0;

    engine::DisplayPtr drawGraphic(MapTile& t, bool) override {
        ++pictures;
        // Marks the tile as fully drawn: notDrawn is 2 before anything is drawn, 1 once the ground
        // is there and 0 here. It is set before the empty check, so bare land also counts as done.
        t.notDrawn = 0;
        if (t.building.empty()) return nullptr;
        // The previous building's pictures go first, because the assignment to buildingGraphic
        // further down replaces the tile's reference to the old group.
        dropTilePictures(t, std::nullopt);
        auto group = std::make_shared<engine::Group>();
        group->setPosition(t.x, t.y - t.landHeight * tileZ);
        auto picture = std::make_shared<engine::RectShape>(60, 70);
        // Anchored at the middle of its bottom edge, so the picture stands on the group's origin,
        // which is the tile's front point raised by its land height.
        picture->setAnchor(0.5, 1);
        auto rect = std::make_shared<engine::RectShape>(60, 70);
        rect->setVisible(false);
        rect->setHitTestable(true);
        // The record tells the hit rectangle from the picture. Code that restores a building can
        // then make the rectangle take taps again without making it visible.
        rect->component<BuildingPictureRecord>().isRect = true;
        // The order matters: the tests read child(0) as the picture and child(1) as the hit
        // rectangle.
        group->insert(picture);
        group->insert(rect);
        if (into) into->insert(group);
        t.graphics().buildingGraphic = group;
        // The picture is returned, not the group. The group is reached through the tile's
        // graphics, as the fixture's group() does.
        return picture;
    }
    engine::DisplayPtr drawBackground(MapTile& t) override {
        ++grounds;
        return real.drawBackground(t);
    }
    // Drops the pictures directly, as drawGraphic above does, since the building group was made
    // here and not by the real module.
    void removeGraphic(MapTile& t, std::optional<double> d) override { dropTilePictures(t, d); }
    void removeBackground(MapTile& t) override { real.removeBackground(t); }
    // Unlocking, updating and bubbles do nothing here, so these calls leave the tile's pictures as
    // they are.
    void unlock(MapTile&, bool) override {}
    void updateGraphic(MapTile&, bool) override {}
    void showHide(MapTile& t, bool v, bool n) override { real.showHide(t, v, n); }
    void showEyeTool(MapTile& t, bool on, const std::string& f, bool c) override {
        real.showEyeTool(t, on, f, c);
    }
    void setColour(MapTile& t) override { real.setColour(t); }
    void addBubble(MapTile&, const std::string&, bool) override {}
    void startFire(MapTile& t) override { real.startFire(t); }
    void animate(MapTile& t, const std::string& k) override { real.animate(t, k); }
    void drawSubway(MapTile& t) override { real.drawSubway(t); }
};

// The engine's emitters, with every emitter made and when.
struct RecordingParticles final : ParticleEffects {
    EngineParticleEffects real;
    struct Made {
        std::string file;
        double atMs;
        engine::Group* parent;
        EmitterPtr emitter;
    };
    // Kept in order of creation. The pointers hold the emitters after their display objects have
    // left the scene, which lets the burst test ask at the end whether each one was removed.
    std::vector<Made> made;
    EmitterPtr newEmitter(const std::string& file, engine::Group* parent) override {
        EmitterPtr e = real.newEmitter(file, parent);
        // The time is the runtime's own clock, which the tests move with advance(), so delays can
        // be checked without real waiting.
        made.push_back({file, engine::runtime().now(), parent, e});
        return e;
    }
    void killEmitter(const EmitterPtr& e, double ms) override { real.killEmitter(e, ms); }
};

struct VisibilityTest : drawtest::DrawTest {
    PictureDrawing drawing;
    RecordingParticles particles;
    testsupport::FakeCityView view;
    PortBinding drawingBinding, particlesBinding, viewBinding;
    // Read when the fixture is constructed and put back in TearDown, because the runtime is shared
    // and the burst test raises its rate to 1000.
    int frameRate = engine::runtime().frameRate();

    void SetUp() override {
        DrawTest::SetUp();
        // Comes after the base SetUp so that the pool is read once the base fixture has been
        // prepared.
        drawing.into = pool.get();
        drawingBinding = testsupport::bindPort(drawing);
        particlesBinding = compositionRoot().particles.bind(particles);
        // A zoom other than 1 makes scaling visible: an emitter that was scaled has twice its
        // designed size, while one that was missed keeps the designed size.
        view.zoomValue = 2;
        viewBinding = testsupport::bindPort(view);
    }
    void TearDown() override {
        // The bindings are released before the base fixture is torn down, so the ports no longer
        // point at this fixture's members by then.
        drawingBinding.release();
        particlesBinding.release();
        viewBinding.release();
        engine::runtime().setFrameRate(frameRate);
        DrawTest::TearDown();
    }

    // A building of `code` and `size` anchored at (x, y), its footprint covered in the derived grid;
    // drawn and shown unless `draw` is false.
    MapTile& place(int x, int y, const std::string& code, int size = 1,
                   const std::string& type = "residential", bool draw = true) {
        // The anchor is the footprint's highest x and y. Size 3 at (50, 50) covers 48 to 50 on
        // both axes, so x and y must be at least `size` - 1. Fields that affect the first showing,
        // such as upgrade or isSpecial, must be set on the tile before this call, because it ends
        // by showing the tile.
        MapTile& t = tile(x, y);
        t.building = code;
        t.size = size;
        t.type = type;
        for (int i = x - size + 1; i <= x; ++i)
            for (int j = y - size + 1; j <= y; ++j) tileStats[i][j].isBuilding = true;
        if (draw) t.showHide(true);
        return t;
    }
    // Needs a tile whose building has been drawn; it dereferences buildingGraphic without a check.
    static engine::Group& group(MapTile& t) { return *t.graphics().buildingGraphic; }
    static engine::Emitter::State state(const EmitterPtr& e) { return e->emitter->state(); }
};

// ------------------------------------------------------------------ showing and hiding

TEST_F(VisibilityTest, ATileIsDrawnTheFirstTimeItIsShownAndOnlyThen) {
    MapTile& t = place(30, 30, "r1", 1, "residential", false);
    // Hiding a tile that was never shown must not draw it, nor even create its graphics record.
    t.showHide(false);
    EXPECT_EQ(t.notDrawn, 2);
    EXPECT_EQ(drawing.grounds + drawing.pictures, 0);
    EXPECT_FALSE(t.graphicsIfAny());

    t.showHide(true);
    EXPECT_EQ(t.notDrawn, 0);
    EXPECT_EQ(drawing.grounds, 1);
    EXPECT_EQ(drawing.pictures, 1);
    EXPECT_TRUE(t.isVisible);
    EXPECT_TRUE(group(t).isVisible());
    // The building covers its land quad.
    EXPECT_FALSE(t.graphics().landGraphic->isVisible());

    t.showHide(false);
    EXPECT_FALSE(group(t).isVisible());
    EXPECT_FALSE(t.isVisible);
    t.showHide(true);
    // The sum is still the one ground and one picture of the first showing, so hiding and showing
    // again reused them.
    EXPECT_EQ(drawing.grounds + drawing.pictures, 2);

    // A tile whose ground the statistics run drew gets only its building.
    MapTile& u = place(40, 40, "r1", 1, "residential", false);
    // This direct call raises the ground count to 2. The showing that follows adds a picture and
    // no ground, which gives 2 and 2.
    u.drawBackground();
    u.showHide(true);
    EXPECT_EQ(drawing.grounds, 2);
    EXPECT_EQ(drawing.pictures, 2);
}

TEST_F(VisibilityTest, TheLandQuadUnderABuildingShowsOnlyWhereItIsWanted) {
    struct Case {
        const char* what;
        bool building, needsABase;
        const char* mode;
        bool shown;
    };
    const std::vector<Case> cases{{"bare land", false, false, "", true},
                                  {"under a building", true, false, "", false},
                                  {"under a building on a base", true, true, "", true},
                                  {"under a building while a tool is active", true, false, "move", true}};
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapTile& t = tile(++x, 10);
        // Only the derived grid is marked; the tile has no building code and so gets no picture.
        // The land quad must therefore follow tileStats and the active tool, not the presence of a
        // building group.
        tileStats[x][10].isBuilding = c.building;
        tileStats[x][10].needsABase = c.needsABase;
        setUiMode(c.mode);
        t.showHide(true);
        EXPECT_EQ(t.graphics().landGraphic->isVisible(), c.shown);
        t.showHide(false);
        EXPECT_FALSE(t.graphics().landGraphic->isVisible());
    }
}

TEST_F(VisibilityTest, HidingPausesTheBuildingsEmittersAndShowingRestartsThemAtTheZoom) {
    MapTile& t = place(60, 60, "r1");
    EmitterPtr smoke = particleEffects().newEmitter("effects/smoke.json", &group(t));
    ASSERT_TRUE(smoke->emitter);
    // Scaling starts from the remembered designed size, not from the current one. With a designed
    // size of 10, zoom 2 gives 20 and zoom 0.75 gives 7.5; scaling the current size again would
    // give 15.
    TileModule::scaleEmitterToZoom(*smoke);  // designed sizes remembered, current at zoom 2
    const double designed = smoke->startSize;
    t.graphics().emitter = smoke;

    t.showHide(false);
    EXPECT_EQ(state(smoke), engine::Emitter::State::Paused);
    view.zoomValue = 0.75;
    t.showHide(true);
    EXPECT_EQ(state(smoke), engine::Emitter::State::Playing);
    EXPECT_TRUE(smoke->display->isVisible());
    EXPECT_DOUBLE_EQ(smoke->startParticleSize, designed * 0.75);
    // The size must reach the running emitter's parameters as well as the record that remembers
    // it.
    EXPECT_DOUBLE_EQ(smoke->emitter->params().startSize, designed * 0.75);

    // Any open view stops them, shown or not.
    const std::vector<std::pair<const char*, std::function<void()>>> views{
        {"eye tool", [] { gameStats.buildingsHidden = true; }},
        {"heat map", [] { gameStats.gridView = true; }},
        {"subway view", [] { gameStats.subwayViewShown = true; }}};
    for (const auto& [what, open] : views) {
        SCOPED_TRACE(what);
        open();
        // The tile is already on screen here, so showing it again has to bring its emitters in
        // line with the open view. They are stopped in this case, whereas leaving the screen
        // merely pauses them.
        t.showHide(true);
        EXPECT_EQ(state(smoke), engine::Emitter::State::Stopped);
        gameStats.buildingsHidden = false;
        gameStats.gridView.reset();
        gameStats.subwayViewShown = false;
        t.showHide(true);
        EXPECT_EQ(state(smoke), engine::Emitter::State::Playing);
    }
}

TEST_F(VisibilityTest, ShowingABuildingLaunchesItsFlightHalfASecondLaterUnlessAsked) {
    view.zoomValue = 1;
    MapTile& pad = place(80, 80, "m96", 1, "transport", false);
    // The second argument suppresses the flight. The 600 ms that follow outlast the usual delay,
    // so a launch that was wrongly scheduled would show up.
    pad.showHide(true, true);  // the full render's showing: no flight
    auto rocket = std::make_shared<engine::Group>();
    group(pad).insert(rocket);
    pad.graphics().aeroplaneGraphic = rocket;
    engine::runtime().advance(600);
    EXPECT_FALSE(pad.isAnimating);

    pad.showHide(true);
    // The two steps bracket the delay: nothing at 400 ms, launched by 600 ms.
    engine::runtime().advance(400);
    EXPECT_FALSE(pad.isAnimating);
    engine::runtime().advance(200);
    EXPECT_TRUE(pad.isAnimating);
}

TEST_F(VisibilityTest, TheSubwayViewDrawsBuildingsOnTheGroundGreyedWithATouchDiamond) {
    gameStats.subwayViewShown = true;
    // Locks the second tile, (70, 72), and not the building's own, so that the two diamonds can be
    // compared further down.
    tileStats[70][72].isLocked = true;
    MapTile& t = place(70, 70, "r1", 1, "residential", false);
    t.landHeight = 2;
    auto bridge = std::make_shared<engine::RectShape>(60, 30);
    auto lamp = std::make_shared<engine::RectShape>(4, 20);
    t.graphics().bridgeGraphic = bridge;
    t.graphics().streetLightGraphic = lamp;
    // With the ground counted as drawn, the showing draws the building alone, and the bridge and
    // lamp placed by hand above stay the ones under test.
    t.notDrawn = 1;  // ground drawn, building not yet
    t.showHide(true);

    engine::Group& g = group(t);
    // The building was drawn at t.y - 2 * tileZ for its land height of 2 and is then lowered to
    // t.y. The old position is kept in oldY, as the lowered y no longer tells it.
    EXPECT_DOUBLE_EQ(g.y(), t.y);
    ASSERT_TRUE(g.findComponent<BuildingGroupRecord>() && g.findComponent<BuildingGroupRecord>()->oldY);
    EXPECT_DOUBLE_EQ(*g.findComponent<BuildingGroupRecord>()->oldY, t.y - 2 * tileZ);
    for (const auto& c : g.children()) EXPECT_EQ(c->fillEffect(), shaders::colourise);
    EXPECT_EQ(bridge->fillEffect(), shaders::colourise);
    EXPECT_DOUBLE_EQ(bridge->y(), t.y + 7.5);
    EXPECT_FALSE(lamp->isVisible());

    // One diamond per shown tile, darker on locked land, taking taps for the active tool.
    MapTile& locked = tile(70, 72);
    locked.showHide(true);
    const engine::DisplayPtr diamond = t.graphics().subwayTouchRect;
    ASSERT_TRUE(diamond);
    // Fully transparent on unlocked land, yet it must still take touches, which is why hit testing
    // is checked separately below.
    EXPECT_DOUBLE_EQ(diamond->alpha(), 0);
    EXPECT_DOUBLE_EQ(locked.graphics().subwayTouchRect->alpha(), 0.2);
    EXPECT_TRUE(diamond->isHitTestable());
    // The diamond is one tile in size, 60 wide and 30 high, with its front point at t.y. It lies
    // on the unraised ground like the lowered building, although the land height is 2.
    const engine::Bounds b = diamond->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, t.x - 30);
    EXPECT_DOUBLE_EQ(b.xMax, t.x + 30);
    EXPECT_DOUBLE_EQ(b.yMin, t.y - 30);
    EXPECT_DOUBLE_EQ(b.yMax, t.y);
    EXPECT_TRUE(diamond->hasTouchListeners());
    EXPECT_TRUE(refersToTile(*diamond, 70, 70));

    t.showHide(true);  // shown again: still one diamond
    EXPECT_EQ(t.graphics().subwayTouchRect, diamond);
    t.showHide(false);
    EXPECT_FALSE(t.graphics().subwayTouchRect);
    EXPECT_TRUE(diamond->isRemoved());
}

// ------------------------------------------------------------------ eye tool

TEST_F(VisibilityTest, EyeToolMarksAreColouredByType) {
    // The colour follows the type, except that decorations also depend on the code: "d1" and "t1"
    // have different greens.
    struct Case {
        const char* type;
        const char* code;
        EyeToolColour colour;
    };
    const std::vector<Case> cases{
        {"residential", "r1", {0, 1, 0}},    {"commercial", "c1", {0, 0, 1}},
        {"industrial", "i1", {0.8, 0.8, 0}}, {"community", "s1", {1, 0.4, 0}},
        {"decorations", "d1", {0, 0.3, 0}},  {"decorations", "t1", {0, 0.45, 0}},
        {"utilities", "u1", {0.5, 0, 0.5}},  {"transport", "x1", {1, 0, 0}},
        {"military", "m1", {0.5, 0.25, 0}},  {"farming", "f1", {0.5, 0.5, 1}},
        {"arcology", "a1", {0.2, 0.2, 0.2}}, {"space", "k1", {0.5, 0.5, 0.5}},
    };
    gameStats.buildingsHidden = true;
    int x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.code);
        // The tiles differ in x alone and each case has its own, so no mark from an earlier case
        // is left on the tile being checked.
        MapTile& t = place(++x, 20, c.code, 1, c.type);  // shown with the eye tool on: marked
        const engine::DisplayPtr quad = t.graphics().eyeToolGraphic;
        ASSERT_TRUE(quad);
        EXPECT_NEAR(quad->fillColor().r, c.colour.r, 1e-6);
        EXPECT_NEAR(quad->fillColor().g, c.colour.g, 1e-6);
        EXPECT_NEAR(quad->fillColor().b, c.colour.b, 1e-6);
        EXPECT_DOUBLE_EQ(quad->alpha(), 1);
        // Only the mark shows; a tap on it goes past the building.
        EXPECT_DOUBLE_EQ(group(t).child(0)->alpha(), 0);
        EXPECT_FALSE(group(t).child(1)->isHitTestable());
    }
}

TEST_F(VisibilityTest, TheMarkCoversTheFootprintAndCarriesTheUpgradeDigit) {
    gameStats.buildingsHidden = true;
    MapTile& big = tile(50, 50);
    // Set before place(), whose showing makes the mark and its digit. An upgrade changed
    // afterwards appears when the mark is made again.
    big.upgrade = 10;
    big.onWater = true;
    place(50, 50, "r12", 3);
    const engine::DisplayPtr quad = big.graphics().eyeToolGraphic;
    ASSERT_TRUE(quad);
    // Three tiles of 60 by 30 along each side give 180 by 90.
    EXPECT_DOUBLE_EQ(quad->width(), 180);
    EXPECT_DOUBLE_EQ(quad->height(), 90);
    EXPECT_DOUBLE_EQ(quad->y(), big.y - tileZ - 3.333332);
    const engine::Bounds b = quad->contentBounds();  // the flat diamond of the footprint
    EXPECT_NEAR(b.xMin, big.x - 90, 1e-9);
    EXPECT_NEAR(b.xMax, big.x + 90, 1e-9);
    EXPECT_NEAR(b.yMin, quad->y() - 90, 1e-9);
    EXPECT_NEAR(b.yMax, quad->y(), 1e-9);
    const engine::DisplayPtr digit = big.graphics().eyeToolUpgradeLevelGraphic;
    ASSERT_TRUE(digit);
    // The expected picture is looked up by name, so the test compares sheet and frame and does not
    // depend on where the sheet keeps the digit.
    const auto ten = assetsManager.getImageUnscaled("10");
    EXPECT_EQ(sheetOf(digit), sheetOf(ten));
    EXPECT_EQ(frameOf(digit), frameOf(ten));
    EXPECT_DOUBLE_EQ(digit->xScale(), 0.225);
    // The footprint diamond is 90 high, so 45 above the group's origin at its front point is the
    // middle of the building's ground.
    EXPECT_DOUBLE_EQ(digit->y(), group(big).y() - 45);

    MapTile& plain = place(60, 60, "r1");
    EXPECT_TRUE(plain.graphics().eyeToolGraphic);
    EXPECT_FALSE(plain.graphics().eyeToolUpgradeLevelGraphic);
}

TEST_F(VisibilityTest, ACategoryGreysWhatItLeavesOut) {
    // The two arcologies differ in employment. That is what lets the commercial filter keep "a1"
    // and grey "a2", although both have the same type.
    ASSERT_TRUE(loadBuildingCatalogueText(R"([
     {"name": "a1", "displayName": "Arcology", "type": "arcology", "width": 60, "height": 70, "employment": "commercial"},
     {"name": "a2", "displayName": "Works Arcology", "type": "arcology", "width": 60, "height": 70, "employment": "industrial"},
     {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 70}
    ])")
                    .ok);
    struct Case {
        const char* code;
        const char* type;
        const char* displayName;
        bool special;
        const char* filter;
        bool normal;
    };
    // A type equal to the filter is not the whole rule. Arcologies go by employment but stay
    // normal under residential, "t1", runways and taxiways stay normal under unrelated filters,
    // and "special" goes by the tile's isSpecial flag: "c9" and "c8" share a type and get opposite
    // results.
    const std::vector<Case> cases{
        {"a1", "arcology", "", false, "commercial", true},
        {"a2", "arcology", "", false, "commercial", false},
        {"a2", "arcology", "", false, "industrial", true},
        {"a1", "arcology", "", false, "residential", true},
        {"a2", "arcology", "", false, "residential", true},
        {"t1", "decorations", "", false, "commercial", true},
        {"x1", "transport", "runway", false, "farming", true},
        {"x2", "transport", "taxiway", false, "farming", true},
        {"r1", "residential", "", false, "residential", true},
        {"r1", "residential", "", false, "commercial", false},
        {"c9", "commercial", "", true, "special", true},
        {"c8", "commercial", "", false, "special", false},
    };
    gameStats.buildingsHidden = true;
    int x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " under " + c.filter);
        gameStats.buildingsHidden_Show = c.filter;
        MapTile& t = tile(++x, 30);
        t.details().displayName = c.displayName;
        t.isSpecial = c.special;
        place(x, 30, c.code, 1, c.type);
        const engine::DisplayPtr quad = t.graphics().eyeToolGraphic;
        engine::DisplayObject& picture = *group(t).child(0);
        // A building that belongs to the category gets no mark at all, so its picture must be
        // exactly as drawn: opaque and without an effect.
        if (c.normal) {
            EXPECT_FALSE(quad);
            EXPECT_DOUBLE_EQ(picture.alpha(), 1);
            EXPECT_FALSE(picture.hasFillEffect());
        } else {
            ASSERT_TRUE(quad);
            EXPECT_NEAR(quad->fillColor().r, 0.5, 1e-6);
            EXPECT_DOUBLE_EQ(picture.alpha(), 0.5);
            EXPECT_EQ(picture.fillEffect(), shaders::colourise);
            EXPECT_DOUBLE_EQ(picture.effectParam("r", -1), 0);
        }
    }
    // A greyed building on a base has a faint mark.
    gameStats.buildingsHidden_Show = "commercial";
    // Column 120 lies beyond the twelve cases, which used 101 to 112, so this tile is fresh.
    tileStats[120][30].needsABase = true;
    MapTile& based = place(120, 30, "r1");
    EXPECT_DOUBLE_EQ(based.graphics().eyeToolGraphic->alpha(), 0.2);
}

TEST_F(VisibilityTest, SomeTilesNeverGetAMark) {
    gameStats.buildingsHidden = true;
    // A transport building whose code is left out of the marking. Its picture must stay opaque,
    // since hiding it without a mark would leave nothing to see.
    MapTile& stop = place(40, 41, "p5", 1, "transport");
    EXPECT_FALSE(stop.graphics().eyeToolGraphic);
    EXPECT_DOUBLE_EQ(group(stop).child(0)->alpha(), 1);

    MapTile& lock = place(40, 42, "padlock", 1, "");
    EXPECT_FALSE(lock.graphics().eyeToolGraphic);

    // The lock is set before place(), because the showing inside it decides whether a mark is
    // made.
    tileStats[40][43].isLocked = true;
    MapTile& locked = place(40, 43, "r1");
    EXPECT_FALSE(locked.graphics().eyeToolGraphic);

    // Nor does a tile not yet drawn.
    MapTile& undrawn = place(40, 44, "r1", 1, "residential", false);
    undrawn.showEyeTool(true, "");
    EXPECT_FALSE(undrawn.graphicsIfAny());
}

TEST_F(VisibilityTest, TurningTheEyeToolOffRestoresTheBuilding) {
    gameStats.buildingsHidden = true;
    MapTile& t = place(90, 90, "r1");
    // Set after the first mark was made, so that mark has no digit. The call below passes true as
    // its third argument to clear the old mark and build a new one that includes it.
    t.upgrade = 2;
    t.showEyeTool(true, "", true);  // cleared first, then marked again with the digit
    ASSERT_TRUE(t.graphics().eyeToolUpgradeLevelGraphic);
    EmitterPtr smoke = particleEffects().newEmitter("effects/smoke.json", &group(t));
    t.graphics().emitter = smoke;
    // Stopped by hand so that the Playing state checked at the end must come from turning the tool
    // off.
    smoke->stop();

    // buildingsHidden is still true at this point, so the restoring has to follow the argument and
    // not the flag.
    t.showEyeTool(false);
    EXPECT_FALSE(t.graphics().eyeToolGraphic);
    EXPECT_FALSE(t.graphics().eyeToolUpgradeLevelGraphic);
    EXPECT_DOUBLE_EQ(group(t).child(0)->alpha(), 1);
    EXPECT_FALSE(group(t).child(0)->hasFillEffect());
    EXPECT_TRUE(group(t).child(1)->isHitTestable());
    // The hit rectangle takes taps again but must stay invisible; showing every child of the group
    // would put a plain 60 x 70 box over the building.
    EXPECT_FALSE(group(t).child(1)->isVisible());
    EXPECT_TRUE(smoke->display->isVisible());
    EXPECT_EQ(state(smoke), engine::Emitter::State::Playing);
}

TEST_F(VisibilityTest, ATapOnAMarkOpensTheInspectorOnlyWhileNoToolIsActive) {
    engine::PropertyBag opened;
    int openings = 0;
    struct Inspector final : Scene {
        engine::PropertyBag* into;
        int* count;
        void createScene(const SceneEvent& e) override {
            *into = e.params;
            ++*count;
        }
    };
    // Stands in for the inspector under the scene name the mark opens. It copies the event's
    // parameters and counts, so both the arguments and the number of openings can be checked.
    sceneManager.registerModule("buildinginfo", [&] {
        auto s = std::make_shared<Inspector>();
        s->into = &opened;
        s->count = &openings;
        return s;
    });
    gameStats.buildingsHidden = true;
    MapTile& t = place(33, 44, "r1");
    const engine::DisplayPtr quad = t.graphics().eyeToolGraphic;
    ASSERT_TRUE(quad);
    // Sends one phase straight to the mark and returns whether the mark claimed it. An unclaimed
    // touch gives false.
    auto touch = [&](engine::TouchEvent::Phase phase) {
        engine::TouchEvent e;
        e.phase = phase;
        e.target = quad.get();
        return quad->dispatchTouch(e);
    };

    EXPECT_FALSE(touch(engine::TouchEvent::Phase::Began));  // the map may still pan
    // While a tool is active the mark must leave the touch unclaimed and open nothing, even when
    // the touch ends on it.
    setUiMode("bulldoze");
    EXPECT_FALSE(touch(engine::TouchEvent::Phase::Ended));
    setUiMode("");
    touchMode = "move";  // the end of a pan
    EXPECT_FALSE(touch(engine::TouchEvent::Phase::Ended));
    touchMode.clear();
    EXPECT_EQ(openings, 0);

    // With no tool and no pan, the end of a touch is claimed and opens the inspector once, with
    // the tile's grid position.
    EXPECT_TRUE(touch(engine::TouchEvent::Phase::Ended));
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(opened.number("x"), 33);
    EXPECT_EQ(opened.number("y"), 44);
}

// ------------------------------------------------------------------ heat map

TEST_F(VisibilityTest, TheHeatMapTintsTheTileInItsColourAndTheGroundGrey) {
    gameStats.gridView = true;
    MapTile& t = tile(20, 25);
    t.details().gridView_Colour = HeatColour{0, 0.75, 0};
    // The value scales the colour in the building's tint: 0.75 * 0.4 = 0.3 in green. The ground
    // quad keeps the full 0.75 and is made faint by its alpha of 0.2.
    t.details().gridView_Value = 0.4;
    auto tunnel = std::make_shared<engine::RectShape>(60, 30);
    place(20, 25, "r1");  // shown with the heat map open: coloured
    // Attached after the tile was shown, so the showing's own colouring missed it; the setColour()
    // below tints it together with the building.
    t.graphics().tunnelGraphic = tunnel;
    t.setColour();

    const engine::DisplayPtr quad = t.graphics().graphGraphic;
    ASSERT_TRUE(quad);
    EXPECT_NEAR(quad->fillColor().g, 0.75, 1e-6);
    EXPECT_NEAR(quad->fillColor().a, 0.2, 1e-6);
    EXPECT_TRUE(quad->hasCornerOffsets());
    for (engine::DisplayObject* o :
         {group(t).child(0).get(), static_cast<engine::DisplayObject*>(tunnel.get())}) {
        EXPECT_EQ(o->fillEffect(), shaders::colourise);
        EXPECT_DOUBLE_EQ(o->effectParam("r", -1), 0);
        EXPECT_NEAR(o->effectParam("g", -1), 0.3, 1e-12);
        EXPECT_DOUBLE_EQ(o->effectParam("b", -1), 0);
    }
    const engine::DisplayPtr land = t.graphics().landGraphic;
    EXPECT_EQ(land->fillEffect(), shaders::colourise);
    EXPECT_DOUBLE_EQ(land->effectParam("g", -1), 0);

    // Made once, recoloured after; gone when the tile leaves the screen.
    t.details().gridView_Colour = HeatColour{1, 0, 0};
    t.setColour();
    EXPECT_EQ(t.graphics().graphGraphic, quad);
    EXPECT_NEAR(quad->fillColor().r, 1, 1e-6);
    t.showHide(false);
    EXPECT_FALSE(t.graphics().graphGraphic);
    EXPECT_TRUE(quad->isRemoved());

    // Without ground quads the building is still tinted; the padlock stays grey.
    gameStats.gridViewDoNotColourLand = true;
    t.showHide(true);
    EXPECT_FALSE(t.graphics().graphGraphic);
    // The colour is now red at full strength and the value still 0.4, hence 1 * 0.4.
    EXPECT_DOUBLE_EQ(group(t).child(0)->effectParam("r", -1), 0.4);
    MapTile& lock = tile(21, 25);
    lock.details().gridView_Colour = HeatColour{1, 1, 1};
    // White at value 1 would tint red to 1, so the 0 expected below shows that the padlock ignores
    // its tile's colour.
    lock.details().gridView_Value = 1;
    place(21, 25, "padlock", 1, "");
    EXPECT_EQ(group(lock).child(0)->fillEffect(), shaders::colourise);
    EXPECT_DOUBLE_EQ(group(lock).child(0)->effectParam("r", -1), 0);

    // A tile not fully drawn is left alone.
    MapTile& undrawn = tile(22, 25);
    undrawn.details().gridView_Colour = HeatColour{1, 1, 1};
    undrawn.setColour();
    EXPECT_FALSE(undrawn.graphicsIfAny());
}

// ------------------------------------------------------------------ fire

TEST_F(VisibilityTest, ABurningBuildingHasASmokeAndAFireOnEveryFootprintTile) {
    MapTile& t = place(100, 100, "r12", 3);
    t.startFire();
    ASSERT_TRUE(t.graphics().emitterGroup);
    const FireEmitters& fire = *t.graphics().emitterGroup;
    EXPECT_TRUE(fire.isActive);
    // Nine footprint tiles with two emitters each.
    ASSERT_EQ(fire.emitters.size(), 18u);
    ASSERT_EQ(particles.made.size(), 18u);
    // A set merges equal positions. The 18 emitters must collapse to nine points, which shows that
    // the smoke and the fire of a tile share one centre.
    std::set<std::pair<double, double>> centres;
    for (std::size_t k = 0; k < particles.made.size(); ++k) {
        const RecordingParticles::Made& m = particles.made[k];
        EXPECT_EQ(m.file, k % 2 == 0 ? "effects/firesmoke.json" : "effects/fire.json");
        EXPECT_EQ(m.parent, &group(t));
        EXPECT_EQ(m.emitter, fire.emitters[k]);
        ASSERT_TRUE(m.emitter->emitter);
        EXPECT_DOUBLE_EQ(m.emitter->startParticleSize, m.emitter->startSize * 2);
        centres.emplace(m.emitter->display->x(), m.emitter->display->y());
    }
    // One pair on the centre of each tile's diamond, the anchor's at (0, -15).
    std::set<std::pair<double, double>> expected;
    // i and j count tiles from the middle of the footprint. The middle tile is at (0, -45), the
    // anchor with i = j = 1 at (0, 30 - 45) = (0, -15), and the far corner at (0, -75), all
    // relative to the group's origin.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) expected.emplace((i - j) * 30.0, (i + j) * 15.0 - 45);
    EXPECT_EQ(centres, expected);
    EXPECT_TRUE(centres.count({0, -15}));
    EXPECT_NEAR(group(t).child(0)->fillColor().r, 0.5, 1e-6);
    EXPECT_TRUE(t.isOnFire);

    // Off screen the fire pauses; back on screen each emitter restarts at its own size.
    t.showHide(false);
    for (const EmitterPtr& e : fire.emitters) EXPECT_EQ(state(e), engine::Emitter::State::Paused);
    view.zoomValue = 0.5;
    t.showHide(true);
    for (const EmitterPtr& e : fire.emitters) {
        EXPECT_EQ(state(e), engine::Emitter::State::Playing);
        EXPECT_DOUBLE_EQ(e->startParticleSize, e->startSize * 0.5);
    }

    // Under the heat map the fire is left as it is on screen, and still paused off it.
    gameStats.gridView = true;
    t.showHide(false);
    t.showHide(true);
    for (const EmitterPtr& e : fire.emitters) EXPECT_EQ(state(e), engine::Emitter::State::Paused);
    gameStats.gridView.reset();

    // Lit again, the old fire goes first.
    const EmitterPtr old = fire.emitters.front();
    t.startFire();
    EXPECT_EQ(t.graphics().emitterGroup->emitters.size(), 18u);
    EXPECT_TRUE(old->display->isRemoved());
}

TEST_F(VisibilityTest, ABurningBuildingRedrawnCatchesFireAgainWhenShown) {
    MapTile& t = place(100, 100, "r1");
    t.startFire();
    // Removing the picture takes the emitters with it but does not put out the fire: the next
    // showing finds the tile burning without emitters and lights it again, one smoke and one fire
    // for a single tile.
    t.removeGraphic();
    EXPECT_FALSE(t.graphics().emitterGroup);
    t.drawGraphic();
    t.showHide(true);
    ASSERT_TRUE(t.graphics().emitterGroup);
    EXPECT_EQ(t.graphics().emitterGroup->emitters.size(), 2u);

    // Not under the heat map, and a tile without a building never burns.
    gameStats.gridView = true;
    t.removeGraphic();
    t.drawGraphic();
    t.showHide(true);
    EXPECT_FALSE(t.graphics().emitterGroup);
    MapTile& bare = tile(10, 10);
    // Without a building the call must not set the flag either, or later showings would treat the
    // tile as burning.
    bare.startFire();
    EXPECT_FALSE(bare.isOnFire);
}

// ------------------------------------------------------------------ bursts

TEST_F(VisibilityTest, BurstsRiseFromEachFootprintTile16MsApart) {
    engine::runtime().setFrameRate(1000);  // timers to the millisecond
    struct Case {
        const char* kind;
        double height;
        const char* file;
        std::optional<double> gravityY;  // none: the effect's own
    };
    const std::vector<Case> cases{{"build", 70, "effects/addbuilding.json", -135},
                                  {"destroy", 60, "effects/removebuilding.json", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The same tile serves both cases, so the records of the first burst are cleared and the
        // indices below start again at 0.
        particles.made.clear();
        // The building is not drawn, and the bursts do not need it: their parent is the shared
        // pool and not the building's group.
        MapTile& t = place(50, 50, "r7", 2, "residential", false);
        t.details().height = c.height;
        const double start = engine::runtime().now();
        t.animate(c.kind);
        // The last of the four bursts is due at 3 * 16 = 48 ms, so 60 ms is enough for all of
        // them.
        engine::runtime().advance(60);
        ASSERT_EQ(particles.made.size(), 4u);
        // From the far corner to the anchor, x in the outer loop and y in the inner one.
        const std::vector<std::pair<int, int>> order{{49, 49}, {49, 50}, {50, 49}, {50, 50}};
        for (std::size_t k = 0; k < 4; ++k) {
            const RecordingParticles::Made& m = particles.made[k];
            EXPECT_EQ(m.file, c.file);
            // On the first frame at or after its time (frames are 1 ms apart here).
            const double due = 16.0 * static_cast<double>(k);
            EXPECT_GE(m.atMs - start, due - 1e-6);
            EXPECT_LT(m.atMs - start, due + 1);
            EXPECT_EQ(m.parent, pool.get());
            const MapPoint p = gridToScreenXY(order[k].first, order[k].second);
            EXPECT_DOUBLE_EQ(m.emitter->display->x(), p.x);
            // Raised by one tileZ for the tile's land height of 1. The building heights 70 and 60
            // make no difference to where a burst starts.
            EXPECT_DOUBLE_EQ(m.emitter->display->y(), p.y - 30 - tileZ);
            // All four bursts sort by the anchor (50, 50) and not by their own tile, so the
            // footprint keeps one place in the depth order.
            EXPECT_DOUBLE_EQ(depthKeyOf(*m.emitter->display), depthKey(50, 50, 1));
            EXPECT_DOUBLE_EQ(m.emitter->startParticleSize, m.emitter->startSize * 2);
            if (c.gravityY) {
                EXPECT_DOUBLE_EQ(m.emitter->emitter->params().gravityY, *c.gravityY);
            }
        }
        // Long enough for the bursts to have run out; their display objects must then have been
        // removed and not left in the pool.
        engine::runtime().advance(10000);
        for (const auto& m : particles.made) EXPECT_TRUE(m.emitter->display->isRemoved());
    }
}

}  // namespace
