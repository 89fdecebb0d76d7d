// The placement marks (corner arrows, tints), emptying a group, and the building transparency.
#include <gtest/gtest.h>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "drawing/outlinepiece.hpp"
#include "engine/runtime.hpp"
#include "map_fixture.hpp"
#include "model/tilestats.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Checks the marks drawn over the map and the fading of building pictures, by calling the drawing
// functions and reading the display objects they change. The arrows need the global uiOverlay as
// their parent, so SetUp creates it after the base set-up and the assets. Tinting and cleaning
// work on small groups built in the test, while the transparency test fills grid tiles and
// tileStats by hand and lets setBuildingTransparency find them.
struct MarksTest : maptest::MapTest {
    void SetUp() override {
        MapTest::SetUp();
        ASSERT_GT(assetsManager.init(), 3);
        uiOverlay = std::make_shared<engine::Group>();
    }
    void TearDown() override {
        // The pulse restarts itself, so without the cancel it would go on in the shared runtime
        // during later tests.
        engine::runtime().transitions().cancelTag(moveArrowsTag);
        uiOverlay.reset();
        MapTest::TearDown();
    }
    static std::vector<std::pair<double, double>> positions(const engine::Group& g) {
        std::vector<std::pair<double, double>> out;
        for (const auto& c : g.children()) out.emplace_back(c->x(), c->y());
        return out;
    }
};

}  // namespace

TEST_F(MarksTest, ArrowsSitAtTheFootprintCornersAndPulse) {
    const engine::Color blue{0, 0.2f, 1, 1};
    engine::GroupPtr arrows = getMoveArrows(2, blue);
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->parent(), uiOverlay.get());
    // The size times its spacing: 2 * 0.9 = 1.8 tiles, which puts the corners at 54 across and 27
    // down from the centre.
    const double d = 2 * 0.9;
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(positions(*arrows),
              (P{{-30 * d, -15 * d}, {30 * d, -15 * d}, {-30 * d, 15 * d}, {30 * d, 15 * d}}));
    for (const auto& a : arrows->children()) {
        EXPECT_EQ(a->width(), 16);
        EXPECT_EQ(a->height(), 8);
        EXPECT_EQ(a->fillColor().b, 1);
        EXPECT_TRUE(recoloursWithOutline(*a));
        EXPECT_EQ(a->fillEffect(), shaders::saturate);
        EXPECT_EQ(a->effectParam("intensity"), 1.5);
    }
    // The group rises 15 per unit of size, so 2 gives -30 here and 7 gives -105 in the next test.
    EXPECT_EQ(arrows->y(), -30);
    EXPECT_EQ(arrows->xScale(), 0.5);

    // Halfway through a pulse, and again after several: the pulse restarts from scale 0.5, alpha 1.
    engine::runtime().advance(750);
    // A pulse grows from 0.5 to 1 in 1500 ms. At half time an even growth would give 0.75, but the
    // outSine easing is ahead of it at about 0.85.
    EXPECT_GT(arrows->xScale(), 0.75);
    EXPECT_LT(arrows->xScale(), 1);
    EXPECT_GT(arrows->alpha(), 0.9);  // the fade waits for the end of each pulse
    // Three whole pulses more, so the clock is again halfway through one and the scale must match
    // the first reading.
    engine::runtime().advance(1500 * 3);
    EXPECT_NEAR(arrows->xScale(), 0.5 + 0.5 * engine::easing::outSine(0.5), 0.02);
    // The count stays at two after several restarts, so finished transitions are replaced and do
    // not pile up.
    EXPECT_EQ(engine::runtime().transitions().cancelTag(moveArrowsTag), 2);
}

TEST_F(MarksTest, ArrowSpacingBySizeAndCentreBeyondSix) {
    // Indexed by size. Sizes outside 1 to 6 have spacing 0, which makes each corner offset 0, so
    // for size 7 the four arrows lie on top of each other at the centre.
    const double expected[] = {0, 1.25, 0.9, 0.8, 0.7, 0.65, 0.6, 0};
    for (int size = 0; size <= 7; ++size) EXPECT_EQ(moveArrowSpacing(size), expected[size]) << size;
    engine::GroupPtr arrows = getMoveArrows(7, {1, 1, 1, 1});
    ASSERT_EQ(arrows->numChildren(), 4u);
    for (const auto& [x, y] : positions(*arrows)) {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(arrows->y(), -105);

    uiOverlay.reset();
    EXPECT_FALSE(getMoveArrows(1, {1, 1, 1, 1})) << "no pop-up group, no arrows";
}

TEST_F(MarksTest, TintMarksTheObjectAndItsSiblingsButNotGroups) {
    // The tint is asked for on one child and spreads through the parent, so the picture needs a
    // sibling shape and a sibling group to show who takes it.
    auto group = std::make_shared<engine::Group>();
    auto picture = std::make_shared<engine::RectShape>(10, 10);
    auto shadow = std::make_shared<engine::RectShape>(10, 10);
    auto inner = std::make_shared<engine::Group>();
    group->insert(picture);
    group->insert(shadow);
    group->insert(inner);

    struct Case {
        const char* word;
        double r, g, b;
    };
    for (const Case& c : {Case{"red", 0.6, 0, 0}, {"green", 0, 0.8, 0}, {"yellow", 1, 0.5, 0}}) {
        addTint(picture.get(), c.word);
        for (auto* o : {picture.get(), shadow.get()}) {
            EXPECT_EQ(o->fillEffect(), shaders::colouriseflat) << c.word;
            EXPECT_EQ(o->effectParam("r"), c.r) << c.word;
            EXPECT_EQ(o->effectParam("g"), c.g) << c.word;
            EXPECT_EQ(o->effectParam("b"), c.b) << c.word;
        }
        EXPECT_FALSE(inner->hasFillEffect());
    }
    // Words are matched exactly, including case. An unknown word leaves the yellow tint of the
    // last round in place, and even "CLEAR" does not remove it.
    for (const char* word : {"blue", "", "Red", "CLEAR"}) {
        addTint(picture.get(), word);
        EXPECT_EQ(shadow->fillEffect(), shaders::colouriseflat) << word;
        EXPECT_EQ(shadow->effectParam("b"), 0) << word;
    }
    // Clearing spreads like tinting: asked for on the shadow, it also frees the picture.
    addTint(shadow.get(), "clear");
    EXPECT_FALSE(picture->hasFillEffect());
    EXPECT_FALSE(shadow->hasFillEffect());

    // With no parent there are no siblings to visit, and the object itself is still tinted.
    auto alone = std::make_shared<engine::RectShape>(10, 10);
    addTint(alone.get(), "green");
    EXPECT_EQ(alone->effectParam("g"), 0.8);
    addTint(nullptr, "red");  // nothing to tint
}

TEST_F(MarksTest, CleanGroupEmptiesNestedGroupsDepthFirst) {
    auto outer = std::make_shared<engine::Group>();
    auto inner = std::make_shared<engine::Group>();
    auto leaf = std::make_shared<engine::RectShape>(1, 1);
    auto top = std::make_shared<engine::RectShape>(1, 1);
    inner->insert(leaf);
    outer->insert(inner);
    outer->insert(top);
    // Nested groups are emptied too, so leaf is removed in its own right and not just carried off
    // inside inner. The outer group stays usable and takes a new child below.
    cleanGroup(outer.get());
    EXPECT_EQ(outer->numChildren(), 0u);
    EXPECT_EQ(inner->numChildren(), 0u);
    for (const engine::DisplayObject* o :
         std::initializer_list<const engine::DisplayObject*>{inner.get(), leaf.get(), top.get()})
        EXPECT_TRUE(o->isRemoved());

    auto rect = std::make_shared<engine::RectShape>(1, 1);
    outer->insert(rect);
    cleanGroup(rect.get());  // no group: left alone
    cleanGroup(nullptr);
    EXPECT_FALSE(rect->isRemoved());
}

namespace {

struct DrawnTile {
    engine::GroupPtr picture;
    engine::DisplayPtr land;
};

// A drawn building tile: a building picture group and a land quad, as the tile drawing leaves them.
DrawnTile drawnBuilding(int x, int y, const std::string& code, bool landHidden = false) {
    MapTile& t = maptest::MapTest::place(x, y, code);
    // Set by hand because the transparency goes by this flag and not by the tile's building code.
    tileStats[x][y].isBuilding = true;
    TileGraphics& g = t.graphics();
    g.buildingGraphic = std::make_shared<engine::Group>();
    g.landGraphic = std::make_shared<engine::RectShape>(60, 30);
    g.landGraphic->setVisible(!landHidden);
    // The mark is separate from visibility: it records that the land was hidden on purpose, so the
    // land can be hidden again once the building is opaque.
    if (landHidden) setLandHidden(*g.landGraphic, true);
    return {g.buildingGraphic, g.landGraphic};
}

}  // namespace

TEST_F(MarksTest, TransparencyReachesEveryBuildingAndShowsTheLandUnderIt) {
    const DrawnTile house = drawnBuilding(10, 10, "r1", true);
    // The tiles at (200, 200) and (1, 200) lie on the edges of the map, so a loop that stops one
    // short would miss them.
    const DrawnTile tree = drawnBuilding(200, 200, "t1");
    const DrawnTile farLand = drawnBuilding(1, 200, "c1", true);
    tileStats[1][200].isBuilding = false;  // not covered by a building any more: left as it is
    MapTile& bare = buildings[20][20];     // covered, never drawn
    tileStats[20][20].isBuilding = true;

    // The second argument keeps trees as they are; the calls below leave it out, and the tree then
    // takes the alpha too.
    setBuildingTransparency(0.5, true);
    EXPECT_EQ(gameStats.buildingAlpha, 0.5);
    EXPECT_EQ(house.picture->alpha(), 0.5);
    EXPECT_EQ(tree.picture->alpha(), 1) << "trees kept";
    // Under a see-through building even land hidden on purpose is shown, as there would otherwise
    // be a hole in the map.
    EXPECT_TRUE(house.land->isVisible());
    EXPECT_TRUE(tree.land->isVisible());
    EXPECT_EQ(farLand.picture->alpha(), 1);
    EXPECT_FALSE(farLand.land->isVisible());
    // Passing over an undrawn tile must not create a graphics block for it.
    EXPECT_FALSE(bare.graphicsIfAny());

    setBuildingTransparency(0);
    EXPECT_EQ(tree.picture->alpha(), 0);

    setBuildingTransparency(1);
    EXPECT_EQ(house.picture->alpha(), 1);
    EXPECT_FALSE(house.land->isVisible()) << "land hidden on purpose stays hidden at full alpha";
    EXPECT_TRUE(tree.land->isVisible());

    // While the eye tool hides buildings only trees take the alpha.
    gameStats.buildingsHidden = true;
    // Starts from 0, so that a wrongly applied 0.5 would show.
    house.picture->setAlpha(0);
    setBuildingTransparency(0.5);
    EXPECT_EQ(house.picture->alpha(), 0);
    EXPECT_EQ(tree.picture->alpha(), 0.5);
}
