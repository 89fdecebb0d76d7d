// Buying a locked block of land from a tap with no tool, and the eye tool's plan look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "tools/eyetool.hpp"
#include "tools/landexpansion.hpp"
#include "tools/landtouch.hpp"
#include "utils/helper.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

using namespace gridmere;

namespace {

// Builds the smallest game in which land can be bought: a flat map with the starting areas open, a
// padlock on a locked block, and the player's own city past the tutorial. The tests drive
// landOnTouch, buyLandBlock and applyEyeTool and read the outcome from globals such as gameStats,
// buildings and uiOverlay, which is why the game is reset both before and after a test.
struct LandBuy : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeCityView view;
    engine::GroupPtr messages;
    PortBinding drawingBinding, viewBinding;

    void SetUp() override {
        testsupport::resetGame();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // catalogue.
        ASSERT_TRUE(
            loadBuildingCatalogueText(
                R"([{"name": "r1", "displayName": "Small House", "type": "residential", "width": 60, "height": 70, "price": 1000}])")
                .ok);
        createLayerStack(rt.stage());
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                t = TileModule::init(x, y, std::string("1"));
                t.isFlat = true;
            }
        buildings.setBuilt(true);
        gameStats.resetUnlockedAreas();
        initTileStats();
        // The locks are rebuilt after the unlocked areas and the tile stats have been reset, so
        // purchases of an earlier test leave no trace in them.
        rebuildIsTileLocked();
        // (105, 50) is the far corner of block (21, 10), the block these tests buy.
        buildings[105][50].building = "padlock";
        gameStats.loaded = true;
        gameStats.firstLoad = 0;
        gameStats.myMap = true;
        drawingBinding = testsupport::bindPort(drawing);
        messages = engine::display::newGroup(nullptr);
        // The view holds a raw pointer, so the group must stay alive in the fixture while the view
        // is bound.
        view.layer = messages.get();
        viewBinding = testsupport::bindPort(view);
    }
    void TearDown() override {
        viewBinding.release();
        drawingBinding.release();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    static bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return landOnTouch(e, x, y);
    }
};

TEST_F(LandBuy, ATapOnLockedLandOffersItsBlockAtTheRisingPrice) {
    ASSERT_TRUE(isTileLocked(103, 47));
    EXPECT_TRUE(tap(103, 47));
    ASSERT_TRUE(uiOverlay);
    const LandOfferBlock* d = uiOverlay->findComponent<LandOfferBlock>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->minX, 101);
    EXPECT_EQ(d->maxX, 105);
    EXPECT_EQ(d->minY, 46);
    EXPECT_EQ(d->maxY, 50);
    // Block n spans tiles 5n - 4 to 5n on its axis: 21 gives 101 to 105 and 10 gives 46 to 50.
    const LandBlock b = landBlock(21, 10);
    EXPECT_EQ(b.x2, 105);
    EXPECT_EQ(b.y2, 50);
    for (const auto& [bought, price] : {std::pair{0, 50000}, {10, 95000}, {12, 104000}}) {
        // The price is 50000 plus 4500 for a block already bought: with 10 blocks, 50000 + 45000 =
        // 95000.
        gameStats.citySize = bought;
        EXPECT_EQ(expansionPrice(), price) << bought;
    }
    // No offer while another player's city is shown, or during the tutorial.
    for (auto visit : {true, false}) {
        // A pass breaks one condition and keeps the other, so either must refuse by itself. The
        // offer opened by the first tap has to be gone as well.
        gameStats.myMap = !visit;
        gameStats.firstLoad = visit ? 0 : 1;
        EXPECT_FALSE(tap(103, 47));
        EXPECT_FALSE(uiOverlay);
    }
}

TEST_F(LandBuy, YesWithMoneyEqualToThePriceBuysOpensTheBlockAndSavesAtOnce) {
    tap(103, 47);
    // Exactly the price of the first block: the money test must accept equality and leave 0.
    gameStats.setMoney(std::int64_t{50000});
    const auto saves = gameStats.saveSerial;
    EXPECT_TRUE(buyLandBlock(21, 10));
    EXPECT_EQ(gameStats.getMoney(), 0);
    EXPECT_EQ(gameStats.citySize, 1);
    EXPECT_TRUE(gameStats.isAreaUnlocked(21, 10));
    EXPECT_FALSE(isTileLocked(103, 47));
    EXPECT_FALSE(isTileLocked(105, 50));
    EXPECT_EQ(buildings[105][50].building, "");
    // No time has been advanced since the purchase, so this save cannot come from a timer.
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
    EXPECT_FALSE(uiOverlay);
    EXPECT_EQ(expansionPrice(), 54500);
}

TEST_F(LandBuy, YesShortOfMoneyTellsThePlayerAndKeepsTheOffer) {
    tap(103, 47);
    // One short of the price, the closest amount that must be refused.
    gameStats.setMoney(std::int64_t{49999});
    EXPECT_FALSE(buyLandBlock(21, 10));
    EXPECT_EQ(gameStats.getMoney(), 49999);
    EXPECT_TRUE(isTileLocked(103, 47));
    EXPECT_TRUE(uiOverlay);
    EXPECT_EQ(messages->numChildren(), 1u);
}

TEST_F(LandBuy, EyeToolMarksOnlyVisibleBuildingsAndOffRestoresAll) {
    // The padlock is a building too; with it gone the three houses below are the only ones the eye
    // tool can find.
    buildings[105][50].building = "";
    // The camera looks at the middle of the map: (100, 100) and (102, 102) are on screen, (10, 10)
    // is not.
    for (int c : {10, 100, 102}) buildings[c][c].building = "r1";
    // The render pass sets isVisible, which decides the buildings that are marked when the tool
    // goes on.
    preRender(true);
    ASSERT_TRUE(buildings[100][100].isVisible && buildings[102][102].isVisible);
    ASSERT_FALSE(buildings[10][10].isVisible);
    applyEyeTool(true, "residential");
    EXPECT_TRUE(gameStats.buildingsHidden);
    EXPECT_EQ(gameStats.buildingsHidden_Show, "residential");
    ASSERT_EQ(drawing.eyeTool.size(), 2u);
    EXPECT_EQ(drawing.eyeTool[0].x, 100);
    EXPECT_EQ(drawing.eyeTool[1].x, 102);
    drawing.eyeTool.clear();
    applyEyeTool(false, "");
    EXPECT_FALSE(gameStats.buildingsHidden);
    // Three, not two: switching off also reaches (10, 10), which is off screen. Otherwise a
    // building marked earlier and then scrolled away would stay marked.
    ASSERT_EQ(drawing.eyeTool.size(), 3u);
    for (const auto& c : drawing.eyeTool) EXPECT_FALSE(c.on);
}

}  // namespace
