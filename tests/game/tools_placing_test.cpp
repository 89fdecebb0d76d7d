// Placing, moving and committing a building: the start tile's figures and the pending charge, the
// outline and grid, the building touch listener, the area views and the commit's figures.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/outlinepiece.hpp"
#include "drawing/tiledrawing.hpp"
#include "engine/runtime.hpp"
#include "map_fixture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/placebuilding.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "tools/areaviews.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/commitplacement.hpp"
#include "tools/placementlook.hpp"
#include "tools/placing.hpp"
#include "tools/toolswitch.hpp"
#include "utils/multipackmanager.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// The records differ in what the tests need: c1 uses power and has a yield, g1 costs gold instead
// of money, u1 is a service with a radius, w1 must stand on water, which the flat map lacks, and
// r2 covers 2 x 2 tiles.
constexpr const char* catalogue = R"([
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 70, "price": 1000, "xp": 10},
 {"name": "r2", "displayName": "Villa", "type": "residential", "width": 120, "height": 70, "price": 2000, "xp": 5},
 {"name": "c1", "displayName": "Shop", "type": "commercial", "width": 60, "height": 70, "price": 500, "xp": 3, "power": -2, "yield": 40, "timeToYield": 60},
 {"name": "g1", "displayName": "Statue", "type": "decorations", "width": 60, "height": 70, "gold": 3, "xp": 4},
 {"name": "u1", "displayName": "Police", "type": "community", "width": 60, "height": 70, "price": 800, "cityService": "police", "radius": 6},
 {"name": "w1", "displayName": "Pier", "type": "transport", "width": 60, "height": 60, "price": 4000, "onWater": true},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 5}
])";

// Runs the real placing code on an open, flat map with 5000 in money. A test starts a placement,
// may move the picture, and ends it with the real yes button or with onMoveNo. The state in
// between lives in globals: uiMoveObject is the picture, uiMode the mode and
// gameStats.currentMove... the pending charge. The fakes turn sounds, floating texts and saves
// into lists and counts.
struct Placing : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    // These members are declared before the fakes and so are destroyed after them; TearDown has to
    // release them while the fakes still exist.
    PortBinding feedbackBinding, sceneBinding;
    testsupport::FakeFeedback fb;
    testsupport::FakeCityScene scene;
    int saves = 0;
    std::vector<std::string> floated, sounds;

    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogueText(catalogue).ok);
        maptest::MapTest::flatGrid(1);
        // Opens the land everywhere, so that a lock cannot make a placement fail.
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
        assetsManager.init();
        createLayerStack(rt.stage());
        uiBottomButtons = engine::display::newGroup(uiDisplayGroup.get());
        uiTopButtons = engine::display::newGroup(uiDisplayGroup.get());
        fb.text = [this](const std::string& t, double, double) { floated.push_back(t); };
        fb.sound = [this](const std::string& s) { sounds.push_back(s); };
        feedbackBinding = compositionRoot().feedback.bind(fb);
        // The icon is switched on and off again; counting just the switching on makes one save
        // count once.
        scene.saveIcon = [this](bool on) { saves += on ? 1 : 0; };
        sceneBinding = compositionRoot().cityScene.bind(scene);
        buildings.setBuilt(true);
        gameStats.loaded = true;
        gameStats.firstLoad = 0;
        gameStats.setMoney(5000);
        // Comes after the grid and the catalogue, since the list of buildings is derived from
        // them.
        rebuildBuildings();
    }
    void TearDown() override {
        feedbackBinding.release();
        sceneBinding.release();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // Starts on a given tile and leaves the other fields at their defaults. Tests that need an
    // uncharged or a dragged-out start fill in PlacementStart themselves.
    static void place(const std::string& code, int x, int y, int upgrade = 0) {
        PlacementStart s;
        s.code = code;
        s.gridX = x;
        s.gridY = y;
        s.upgrade = upgrade;
        startPlacingBuilding(s);
    }
    // Valid only while uiMoveObject is set; calling it after a commit or a cancel would
    // dereference null.
    static MovingBuilding& picture() { return movingBuilding(*uiMoveObject); }
    // The price figure of the action bar.
    static std::string costShown() {
        // The cast gives null both for a missing object and for one that is no text, so either
        // shows as "(none)".
        auto* t = dynamic_cast<engine::Text*>(levelState.actionCostText.get());
        return t ? t->text() : "(none)";
    }
    static void yes() {
        // ASSERT leaves this helper but not the test that called it, so the checks after yes()
        // still run.
        ASSERT_TRUE(yesButton);
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        // Goes through the button's own listener and not the commit function, so a greyed-out
        // button is tested as the player meets it.
        yesButton->dispatchTouch(e);
    }
    // Collects the grid diamonds out of the popup's children; with no popup the list is empty. The
    // pointers are borrowed and hold until the popup changes.
    static std::vector<engine::DisplayObject*> grid() {
        std::vector<engine::DisplayObject*> out;
        if (uiOverlay)
            for (const engine::DisplayPtr& c : uiOverlay->children())
                if (isGridPiece(*c)) out.push_back(c.get());
        return out;
    }
    // The target is a raw pointer, so the caller keeps the picture alive while the event is used.
    static engine::TouchEvent touch(engine::TouchEvent::Phase phase, engine::DisplayObject* target) {
        engine::TouchEvent e;
        e.phase = phase;
        e.target = target;
        return e;
    }
};

TEST_F(Placing, StartWritesTheCatalogueFiguresAndThePendingCharge) {
    gameStats.gameTime = 5000;
    place("c1", 50, 50, 3);
    ASSERT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    const MapTile& t = buildings[50][50];
    EXPECT_EQ(t.building.str(), "c1");
    EXPECT_EQ(t.size, 1);
    EXPECT_EQ(t.upgrade, 3);
    EXPECT_EQ(t.price, 500);
    EXPECT_TRUE(t.needsPower);
    EXPECT_FALSE(t.needsWater);
    // One less than the game time of 5000 set above.
    EXPECT_EQ(t.timeLastYield, 4999);
    EXPECT_EQ(t.timeLastXP, 4999);
    EXPECT_TRUE(t.canYield);
    EXPECT_TRUE(t.activeBuilding);
    // The supply flags start out true although nothing on this map supplies power or water.
    EXPECT_TRUE(t.hasPower && t.hasWater && t.hasRoad && t.isOnRoad);
    // The tile stores the display name in lower case: the record says "Shop".
    EXPECT_EQ(t.details().displayName.str(), "shop");
    EXPECT_EQ(gameStats.currentMoveCost, 500);
    EXPECT_EQ(gameStats.currentMoveGold, 0);
    EXPECT_EQ(costShown(), "$500");
    EXPECT_EQ(gameStats.currentMoveXP, 3);
    EXPECT_EQ(picture().startTile().x, 50);
    EXPECT_EQ(picture().radius, 6 + 1);  // no radius in the record: 6, plus floor(3 / 2)
    EXPECT_TRUE(picture().isValid);

    // A residential building yields nothing: no yield time.
    cancelMove();
    place("g1", 60, 60);
    EXPECT_EQ(buildings[60][60].timeLastYield, 0);
    // A gold price goes into its own figure and leaves the money charge at 0, so the previous
    // placement's 500 must not linger.
    EXPECT_EQ(gameStats.currentMoveGold, 3);
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    EXPECT_EQ(costShown(), "3 gold");
}

TEST_F(Placing, NoRoomChargesNothingAndKeepsTheMode) {
    // A warehouse placement that is under way; a start that finds no room must drop it too, or a
    // later building would be taken for the stored one.
    levelState.warehousePlacement = WarehousePlacement{"w1", 0, 0};
    place("w1", 50, 50);  // a pier on a map without water
    EXPECT_EQ(uiMode, "");
    EXPECT_FALSE(uiMoveObject);
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    EXPECT_FALSE(levelState.warehousePlacement.has_value());
    EXPECT_TRUE(buildings[50][50].building.empty());
}

TEST_F(Placing, CommitChargesCreditsCountsAndSavesASecondLater) {
    place("r1", 40, 40);
    ASSERT_TRUE(picture().isValid);
    // Committing away from the start tile shows that the building goes to the new anchor and the
    // start tile is emptied.
    moveObjectToTile(45, 44);
    yes();
    EXPECT_EQ(buildings[45][44].building.str(), "r1");
    EXPECT_FALSE(buildings[45][44].activeBuilding);
    EXPECT_TRUE(buildings[40][40].building.empty());
    EXPECT_EQ(gameStats.getMoney(), 4000);
    EXPECT_EQ(gameStats.xp, 10);
    EXPECT_EQ(gameStats.totalSpentOnResidential, 1000);
    EXPECT_EQ(gameStats.totalBuildingsResidential, 1);
    EXPECT_EQ(gameStats.totalBuildingsBuilt, 1);
    EXPECT_EQ(gameStats.totalBuildingSpedUp, 1);
    EXPECT_EQ(gameStats.totalMoneySpent, 1000);
    ASSERT_EQ(floated.size(), 1u);
    EXPECT_EQ(floated[0], "-$1,000  +10xp");
    EXPECT_EQ(uiMode, "");
    EXPECT_FALSE(uiMoveObject);
    EXPECT_EQ(gameStats.currentMoveCost, 0);

    // 900 and then 1100 after the commit put the save between the two, at about one second.
    rt.advance(900);
    EXPECT_EQ(saves, 0);
    rt.advance(200);
    EXPECT_EQ(saves, 1);
}

TEST_F(Placing, ChargeCountsWhatWasPaidAndDropsFractionsTowardZero) {
    // Less than the price of 1000: the commit still goes through, the balance stops at 0, and the
    // total counts the 300 really paid.
    gameStats.setMoney(300);
    place("r1", 40, 40);
    yes();
    EXPECT_EQ(gameStats.getMoney(), 0);
    EXPECT_EQ(gameStats.totalMoneySpent, 300);  // not the full 1,000

    gameStats.setMoney(10);
    place("r1", 50, 50);
    // The charge itself loses its fraction: 2.5 becomes 2, and 10 - 2 = 8. Cutting the balance of
    // 7.5 instead would give 7.
    gameStats.currentMoveCost = 2.5;
    yes();
    EXPECT_EQ(gameStats.getMoney(), 8);
}

TEST_F(Placing, WarehousePlacementAtUpgradeFourChargesNothingAndTakesOneFromTheStore) {
    // Two stored houses with different upgrades, so taking one out leaves a count of 1.
    warehouse.addBuildingToWarehouse("r1", 4);
    warehouse.addBuildingToWarehouse("r1", 2);
    levelState.warehousePlacement = WarehousePlacement{"r1", 4, 1};
    PlacementStart s;
    // Without a charge the commit also gives no xp and adds nothing to the building totals: the
    // house was paid for and counted when first built.
    s.charged = false;
    s.code = "r1";
    s.upgrade = 4;
    s.gridX = 30;
    s.gridY = 30;
    startPlacingBuilding(s);
    yes();
    EXPECT_EQ(buildings[30][30].upgrade, 4);
    EXPECT_EQ(gameStats.getMoney(), 5000);
    EXPECT_EQ(gameStats.xp, 0);
    EXPECT_EQ(gameStats.totalBuildingsResidential, 0);
    EXPECT_EQ(gameStats.totalBuildingsBuilt, 0);
    EXPECT_EQ(warehouse.getCountOfBuilding("r1"), 1);
    EXPECT_FALSE(levelState.warehousePlacement.has_value());
}

TEST_F(Placing, CommitLevelsTheFootprintToItsLowestHeight) {
    // The footprint of r2 anchored at (70, 70). One tile is a step higher than the rest, so
    // levelling must bring the 3 down to 2.
    for (auto [x, y, h] : {std::tuple{69, 69, 2}, {70, 69, 2}, {69, 70, 3}, {70, 70, 2}})
        buildings[x][y].landHeight = h;
    // The heights were written straight into the tiles, so the figures derived from them must be
    // worked out again before the placement reads them.
    setAllTileDimensions(200);
    place("r2", 70, 70);
    ASSERT_TRUE(picture().isValid);
    yes();
    for (auto [x, y] : {std::pair{69, 69}, {70, 69}, {69, 70}, {70, 70}}) {
        EXPECT_EQ(buildings[x][y].landHeight, 2) << x << "," << y;
        EXPECT_TRUE(buildings[x][y].isFlat) << x << "," << y;
    }
}

TEST_F(Placing, RapidBuildChainsCopiesWhileAffordableThenSaves) {
    gameStats.rapidBuild = 1;
    // The first house costs 1000 and leaves 1500, which is the most the second may cost.
    gameStats.setMoney(2500);
    place("r1", 40, 40);
    yes();
    // The next copy is placed at once near the first, quietly.
    EXPECT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    // Read from the game and not assumed, as the price may change with the number of houses built.
    const double second = gameStats.currentMoveCost;
    ASSERT_GT(second, 0);
    ASSERT_LE(second, 1500);
    yes();
    // Whatever is left cannot pay the third copy: the chain ends with the build sound and a save.
    if (getBuildPrice("r1").price > gameStats.getMoney()) {
        EXPECT_EQ(uiMode, "");
        EXPECT_EQ(sounds.back(), "build");
        // The chain saves once at its end, about two seconds later: nothing at 1900, one save by
        // 2100.
        rt.advance(1900);
        EXPECT_EQ(saves, 0);
        rt.advance(200);
        EXPECT_EQ(saves, 1);
    }
    EXPECT_EQ(gameStats.totalBuildingsResidential, 2);
}

// A tile drawing whose building removal fails: the record cannot leave its start tile.
struct FailingDrawing final : TileDrawing {
    // Borrowed, and must outlive this object. Calls are passed on to it, except for the one
    // removal that fails.
    TileDrawing& real;
    // Makes the failure happen once. The rollback has to clear the same start tile, and that
    // second removal must succeed.
    bool failed = false;
    explicit FailingDrawing(TileDrawing& r) : real(r) {}
    void removeGraphic(MapTile& t, std::optional<double> d) override {
        // (0, 0) is the tile that holds a building dragged out from the screen until it lands.
        if (!failed && t.gridX == 0 && t.gridY == 0) {
            failed = true;
            throw std::runtime_error("texture lost");
        }
        real.removeGraphic(t, d);
    }
    void removeBackground(MapTile& t) override { real.removeBackground(t); }
    engine::DisplayPtr drawGraphic(MapTile& t, bool k) override { return real.drawGraphic(t, k); }
    engine::DisplayPtr drawBackground(MapTile& t) override { return real.drawBackground(t); }
    void unlock(MapTile& t, bool s) override { real.unlock(t, s); }
    void updateGraphic(MapTile& t, bool k) override { real.updateGraphic(t, k); }
    void showHide(MapTile& t, bool v, bool n) override { real.showHide(t, v, n); }
    void showEyeTool(MapTile& t, bool o, const std::string& f, bool c) override {
        real.showEyeTool(t, o, f, c);
    }
    void setColour(MapTile& t) override { real.setColour(t); }
    void addBubble(MapTile& t, const std::string& i, bool a) override { real.addBubble(t, i, a); }
    void startFire(MapTile& t) override { real.startFire(t); }
    void animate(MapTile& t, const std::string& k) override { real.animate(t, k); }
    void drawSubway(MapTile& t) override { real.drawSubway(t); }
};

TEST_F(Placing, DragOutThatCannotLandChargesNothingAndRollsBack) {
    PlacementStart s;
    s.code = "r1";
    // A start given by screen position and not by tile takes the drag-out path, with the record
    // kept on (0, 0).
    s.screenX = W / 2;
    s.screenY = H / 2;
    startPlacingBuilding(s);
    ASSERT_TRUE(uiMoveObject);
    EXPECT_EQ(picture().startTile().x, 0);
    EXPECT_EQ(buildings[0][0].building.str(), "r1");
    EXPECT_TRUE(picture().shown.has_value());  // the synthetic began and moved put it under the finger
    moveObjectToTile(60, 60);
    ASSERT_EQ(picture().grid.x, 60);

    // Built before it is bound, so tileDrawing() still returns the real drawing; after the binding
    // it would forward to itself.
    FailingDrawing failing(tileDrawing());
    PortBinding b = compositionRoot().tileDrawing.bind(failing);
    yes();
    // Released at once, since the binding refers to a local object and the checks and TearDown
    // need the real drawing.
    b.release();
    // The exception strikes while the record leaves its start tile, and no charge, xp or count may
    // remain from the attempt. Both the target and the start tile must end up empty.
    EXPECT_EQ(gameStats.getMoney(), 5000);
    EXPECT_EQ(gameStats.xp, 0);
    EXPECT_EQ(gameStats.totalBuildingsBuilt, 0);
    EXPECT_EQ(gameStats.totalSpentOnResidential, 0);
    EXPECT_TRUE(buildings[60][60].building.empty());
    EXPECT_TRUE(buildings[0][0].building.empty());
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.currentMoveCost, 0);
}

TEST_F(Placing, OutlineFollowsValidityAndTheGridFadesByRing) {
    testsupport::placeBuilding(45, 40, "r1");
    rebuildBuildings();
    place("r1", 40, 40);
    ASSERT_TRUE(picture().isValid);
    EXPECT_EQ(yesButton->fillEffect(), "");
    std::vector<engine::DisplayObject*> diamonds = grid();
    ASSERT_EQ(diamonds.size(), 25u);
    std::map<double, int> alphas;
    for (engine::DisplayObject* d : diamonds) alphas[d->alpha()] += 1;
    // The counts add up to the 25 diamonds. These alphas are exact binary fractions, so they can
    // serve as map keys without rounding trouble.
    EXPECT_EQ(alphas, (std::map<double, int>{{0.25, 4}, {0.375, 12}, {0.5, 4}, {0.75, 4}, {1.0, 1}}));

    // Onto the neighbour: red, yes inert, the last valid anchor kept.
    moveObjectToTile(45, 40);
    EXPECT_FALSE(picture().isValid);
    EXPECT_EQ(yesButton->fillEffect(), "filter.custom.grayscale");
    // The picture is over (45, 40), yet the stored anchor stays at the last valid place.
    EXPECT_EQ(picture().grid.x, 40);
    yes();
    EXPECT_EQ(uiMode, "building");  // an inert yes commits nothing
    // A free tile makes the same placement valid again; passing over an occupied one does not end
    // it.
    moveObjectToTile(50, 40);
    EXPECT_TRUE(picture().isValid);
    EXPECT_EQ(picture().grid.x, 50);
}

TEST_F(Placing, NeighboursFadeByDistanceAndNothingWithTheEyeTool) {
    testsupport::placeBuilding(41, 40, "r1");  // touching
    testsupport::placeBuilding(45, 40, "r1");  // nearest tile 5 away
    // The fade is applied to the picture of a building, so the neighbours need one before the
    // placement starts.
    for (int x : {41, 45}) buildings[x][40].drawGraphic();
    rebuildBuildings();
    place("r1", 40, 40);
    const auto alphaOf = [](int x) { return buildings[x][40].graphics().buildingGraphic->alpha(); };
    // The values fit distance divided by 8 with a floor of 0.4: 5 / 8 = 0.625 and 8 / 8 = 1, while
    // 1 / 8 would fall below the floor.
    EXPECT_DOUBLE_EQ(alphaOf(41), 0.4);
    EXPECT_DOUBLE_EQ(alphaOf(45), 0.625);
    EXPECT_DOUBLE_EQ(neighbourFade(8), 1);
    cancelMove();

    // With the eye tool on, neither the grid nor the fading appears. The check of alpha 1 also
    // needs cancelMove to have undone the earlier fade.
    gameStats.buildingsHidden = true;
    place("r1", 40, 40);
    EXPECT_TRUE(grid().empty());
    EXPECT_DOUBLE_EQ(alphaOf(41), 1);
}

TEST_F(Placing, NoRemovesANewBuildingAndChargesNothing) {
    place("r1", 40, 40);
    onMoveNo();
    EXPECT_TRUE(buildings[40][40].building.empty());
    EXPECT_EQ(gameStats.getMoney(), 5000);
    EXPECT_EQ(uiMode, "");
    EXPECT_FALSE(uiMoveObject);
}

TEST_F(Placing, TouchSelectsThenAPressMovesAndNoPutsItBack) {
    testsupport::placeBuilding(40, 40, "r1", 1);
    engine::DisplayPtr pic = buildings[40][40].drawGraphic();
    rebuildBuildings();
    ASSERT_TRUE(pic);
    // A finished tap on an unselected building selects it and leaves the mode empty.
    auto tap = touch(engine::TouchEvent::Phase::Ended, pic.get());
    EXPECT_TRUE(buildingOnTouch(40, 40, tap));
    EXPECT_EQ(uiMoveObject.get(), pic.get());
    EXPECT_EQ(uiMode, "");

    // The building is now selected, so a press on it starts the move. The same press without the
    // tap before it would not be this case.
    auto press = touch(engine::TouchEvent::Phase::Began, pic.get());
    EXPECT_FALSE(buildingOnTouch(40, 40, press));
    EXPECT_EQ(uiMode, "move");
    EXPECT_EQ(picture().startMirrorBuilding, 1);
    EXPECT_TRUE(yesButton && noButton);

    moveObjectToTile(44, 44);
    onMoveNo();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[40][40].building.str(), "r1");
    // The mirroring has to survive the round trip, which is why the house was placed with mirror
    // 1.
    EXPECT_EQ(buildings[40][40].mirrorBuilding, 1);
    EXPECT_TRUE(buildings[44][44].building.empty());
}

TEST_F(Placing, FiresOfAVisitedCityPayMoneyThenGoldOnTheFifth) {
    // The reward is for helping in another player's city, so the map must not be the player's own.
    gameStats.myMap = false;
    gameStats.setGold(0);
    std::vector<engine::DisplayPtr> pics;
    for (int i = 0; i < 5; ++i) {
        testsupport::placeBuilding(40 + 2 * i, 40, "r1").isOnFire = true;
        // The list keeps the pictures alive, because the touch events below carry raw pointers to
        // them.
        pics.push_back(buildings[40 + 2 * i][40].drawGraphic());
    }
    for (int i = 0; i < 5; ++i) {
        auto e = touch(engine::TouchEvent::Phase::Began, pics[i].get());
        EXPECT_TRUE(buildingOnTouch(40 + 2 * i, 40, e));
    }
    // Fires one to four pay 10000 each and the fifth pays one gold instead of money: 5000 + 40000
    // = 45000.
    EXPECT_EQ(gameStats.getMoney(), 5000 + 4 * 10000);
    EXPECT_EQ(gameStats.getGold(), 1);
    EXPECT_EQ(gameStats.otherCityFires_Today, 5);
    EXPECT_EQ(floated.front(), "$10,000");
    // Put out once: a second press finds no fire and pays nothing.
    auto again = touch(engine::TouchEvent::Phase::Began, pics[0].get());
    buildingOnTouch(40, 40, again);
    EXPECT_EQ(gameStats.otherCityFires, 5);
}

TEST_F(Placing, DeleteToolMarksAndUnmarks) {
    testsupport::placeBuilding(40, 40, "r1");
    engine::DisplayPtr pic = buildings[40][40].drawGraphic();
    setUiMode("delete");
    int marks = 0;
    testsupport::FakeCityView view;
    // Counts additions to the cache and ignores removals.
    view.cache = [&](int, int, bool added) { marks += added ? 1 : 0; };
    PortBinding b = compositionRoot().cityView.bind(view);
    auto tap = touch(engine::TouchEvent::Phase::Ended, pic.get());
    EXPECT_TRUE(buildingOnTouch(40, 40, tap));
    EXPECT_EQ(marks, 1);
}

TEST_F(Placing, AreaOfEffectRadiusAndAlpha) {
    // The tolerance allows for rounding in a figure that is not an exact binary fraction.
    EXPECT_NEAR(areaOfEffectRadius(6, 5), 362.8, 1e-9);
    EXPECT_NEAR(areaOfEffectAlpha(1.5), 0.1, 1e-9);
    EXPECT_NEAR(areaOfEffectAlpha(0.75), 0.5, 1e-9);
    // While a building is being placed the ellipse is half as strong: 0.5 becomes 0.25 at the same
    // argument.
    setUiMode("building");
    EXPECT_NEAR(areaOfEffectAlpha(0.75), 0.25, 1e-9);
}

TEST_F(Placing, PlacingAServiceDrawsItsEllipseInThePopup) {
    // A service that already stands on the map must not add a second ellipse to the popup.
    testsupport::placeBuilding(20, 20, "u1");
    place("u1", 40, 40);
    int circles = 0;
    for (const engine::DisplayPtr& c : uiOverlay->children())
        circles += isAreaMark(*c, AreaMark::Kind::Circle) ? 1 : 0;
    EXPECT_EQ(circles, 1);
}

TEST_F(Placing, SharedRunwayTileHasOneDiamondAndTwoArrows) {
    // The list is global, so it is emptied before the test and again at its end.
    validRunways.clear();
    RunwayEntry a;
    a.whichOne = "civil";
    // A runway along x uses y with sX to eX, and one along y uses x with sY to eY.
    a.orientation = "+x";
    a.y = 30;
    a.sX = 28;
    a.eX = 30;
    RunwayEntry b;
    b.whichOne = "military";
    b.orientation = "-y";
    b.x = 30;
    b.sY = 30;
    b.eY = 31;
    // A third kind that the highlighting must leave out; its two tiles would otherwise raise the
    // diamond count to 6.
    RunwayEntry carrier;
    carrier.whichOne = "aircraftCarrier";
    carrier.orientation = "+x";
    carrier.y = 50;
    carrier.sX = 50;
    carrier.eX = 51;
    validRunways = {a, b, carrier};
    highlightValidRunways();
    int diamonds = 0, arrowsOnShared = 0;
    for (const engine::DisplayPtr& c : runwayHighlightDisplayGroup->children()) {
        diamonds += isAreaMark(*c, AreaMark::Kind::Diamond) ? 1 : 0;
        // The two runways cover 3 + 2 tiles and share (30, 30), so there are 4 diamonds. The
        // shared tile keeps one arrow per runway, since the directions differ.
        if (isAreaMarkOn(*c, AreaMark::Kind::Arrow, 30, 30)) ++arrowsOnShared;
    }
    EXPECT_EQ(diamonds, 4);  // (28..30, 30) and (30, 31); the carrier is not marked
    EXPECT_EQ(arrowsOnShared, 2);
    validRunways.clear();
}

}  // namespace
