// The warehouse overlay: its slots and header, buying a space, the variants view of a stack, taking
// a building out, the detail pop-up and deleting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/warehouse.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/stripfinger.hpp"
#include "support/gamedirs.hpp"
#include "ui_fixture.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using Phase = engine::TouchEvent::Phase;
using Texts = std::vector<std::string>;

namespace {

// One building for each way of being valued: r1 and c1 cost money, u1 costs gold, and l1 has no
// price and so counts as free. The figures expected in the tests below are worked out from these
// numbers.
constexpr const char* catalogueText = R"json([
  {"name": "r1", "displayName": "small house", "type": "residential", "width": 60, "height": 30,
   "unlock": 1, "price": 100, "residential": 10, "jobs": 5},
  {"name": "c1", "displayName": "downtown shop", "type": "commercial", "width": 120, "height": 100,
   "unlock": 1, "price": 400, "jobs": 20},
  {"name": "u1", "displayName": "solar tower", "type": "utilities", "width": 180, "height": 300,
   "unlock": 8, "gold": 5, "power": 10},
  {"name": "l1", "displayName": "rock", "type": "decorations", "width": 60, "height": 30, "unlock": 1}
])json";

// Takes the place of the level scene. It does not act on how an overlay ended, so the result stays
// in gameStats for the tests to read.
struct CityStandIn : Scene {
    void overlayEnded(const SceneEvent&) override { sceneManager.activeScene.reset(); }
};

struct WarehouseOverlay : ::testing::Test {
    void SetUp() override {
        testsupport::resetGame();
        // Buying a space saves at once, so the documents go to a folder of the test's own, which
        // TearDown removes.
        docs = testsupport::useFreshDocuments("warehouse-overlay");
        engine::runtime().reset();
        sceneManager.reset();
        initConstants();
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueText).ok);
        registerGameScenes();
        sceneManager.registerModule("level", [] { return std::make_shared<CityStandIn>(); });
        ASSERT_TRUE(sceneManager.gotoScene("level"));
        engine::runtime().advance(100);
        gameStats.firstLoad = 0;
        gameStats.myMap = true;
        gameStats.level = 10;
        warehouse.init(nlohmann::json::array(), 1);
        // The capacity is kept both in the warehouse and in gameStats, which is what gets saved,
        // so the two have to start out equal.
        gameStats.warehouseCapacity = 1;
    }
    void TearDown() override {
        // The scenes go before the runtime they draw on, and the directories are reset before the
        // folder is removed, so nothing still points at a deleted folder.
        sceneManager.reset();
        engine::runtime().reset();
        testsupport::resetGame();
        engine::files::resetDirectories();
        std::filesystem::remove_all(docs);
    }
    std::filesystem::path docs;
    static void show() {
        ASSERT_TRUE(sceneManager.showOverlay("citywarehouse"));
        engine::runtime().advance(200);
        ASSERT_NE(warehouseScreenState(), nullptr);
    }
    // Looks the screen up on each call and needs it to be open; once the overlay has closed, tests
    // read gameStats instead.
    static WarehouseState& state() { return *warehouseScreenState(); }
    // What each slot shows: its piece, or its code with "x<count>" for a stack.
    static Texts slots() {
        // Puts the strip into short words: three r1 give "r1x3", a single one "r1", and slots
        // without a building their piece, such as "empty", "unlock" or "back".
        Texts out;
        for (const WarehouseSlot& s : state().layout.slots)
            out.push_back(!s.piece.empty() ? s.piece
                                           : s.building + (s.count > 1 ? "x" + std::to_string(s.count) : ""));
        return out;
    }
    // The slots are laid out again after a purchase, a deletion or a change of view, so fetch the
    // slot anew instead of keeping the reference. An index past the end throws.
    static WarehouseSlot& slot(std::size_t i) { return state().layout.slots.at(i); }
    static Texts header() {
        return {state().capacityText->text(), state().valueText->text(), state().usageText->text()};
    }
    // One touch on a slot's picture: began, moved by each (dx, dy), ended.
    static void touchSlot(std::size_t i, std::vector<std::pair<double, double>> moves = {}) {
        // A slot far outside the view has no picture, so a test must scroll to it and update the
        // tiles before touching it.
        ASSERT_TRUE(slot(i).image) << "slot " << i << " has no touchable tile";
        testsupport::touchPicture(slot(i).image, moves);
    }
    static void press(const engine::DisplayPtr& button) {
        ASSERT_TRUE(button);
        engine::runtime().advance(100);  // the pop-up has faded in
        const engine::Bounds b = button->contentBounds();
        engine::runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        // Time for what the button set off, such as closing the pop-up and laying out the strip
        // again.
        engine::runtime().advance(300);
    }
    static nlohmann::json resultData() { return gameStats.overlayEndedResultData.get(); }
};

TEST_F(WarehouseOverlay, EmptyWarehouseShowsOneEmptySlotTheUnlockSlotAndNone) {
    show();
    EXPECT_EQ(slots(), (Texts{"empty", "unlock"}));
    EXPECT_EQ(header(), (Texts{"1 of 150 spaces", "none", "none"}));
    // Slots of 90 laid from 30 with 10 on each side; the strip ends 20 after the last.
    EXPECT_DOUBLE_EQ(slot(0).x, 30 + 10 + 45);
    // The first slot's centre is 85. Half a slot, the 10 on each side of the gap and another half
    // slot put the second at 195.
    EXPECT_DOUBLE_EQ(slot(1).x, 85 + 45 + 20 + 45);
    EXPECT_DOUBLE_EQ(state().layout.width, 30 + 2 * 110 + 20);
    // Two slots make a strip of only 270, so there is nothing to scroll to.
    EXPECT_FALSE(state().rightArrow->isVisible());
}

TEST_F(WarehouseOverlay, HeaderCountsValueUnderTheFilterAndUsageOnItsOwn) {
    // Four buildings but three spaces in use, because the two r1 share one stack. A building's
    // value is its price times its level plus one, and gold counts as 100,000 each. That gives 300
    // + 1,500,000, shown as $1.5m.
    warehouse.capacity = 4;
    warehouse.addBuildingToWarehouse("r1", 0);
    warehouse.addBuildingToWarehouse("r1", 1);  // 100 + 200
    warehouse.addBuildingToWarehouse("u1", 2);  // 5 x 100,000 x 3
    warehouse.addBuildingToWarehouse("l1", 0);  // free
    struct Case {
        const char* filter;
        Texts header;
    };
    const Case cases[] = {
        {"all", {"4 of 150 spaces", "$1.5m - 4 buildings", "3 of 4 spaces"}},
        {"residential", {"4 of 150 spaces", "$300 - 2 buildings", "3 of 4 spaces"}},
        // Only a free building: no value, but its space is still in use.
        {"decorations", {"4 of 150 spaces", "none", "3 of 4 spaces"}},
        {"farming", {"4 of 150 spaces", "none", "3 of 4 spaces"}},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        chooseWarehouseFilter(c.filter);
        // The strip and the header are read only after the change of filter has had time to run.
        engine::runtime().advance(300);
        EXPECT_EQ(header(), c.header);
    }
    // The filter with no match: only the empty slots up to the capacity and the unlock slot.
    EXPECT_EQ(slots(), (Texts{"empty", "empty", "empty", "empty", "unlock"}));
}

TEST_F(WarehouseOverlay, TenGoldBuysASpaceAndIsSavedNineAsksForGold) {
    gameStats.setGold(10);
    show();
    touchSlot(1);
    EXPECT_EQ(gameStats.getGold(), 0);
    EXPECT_EQ(gameStats.totalGoldSpent, 10);
    EXPECT_EQ(warehouse.capacity, 2);
    // Both copies of the capacity must move together, or the next save would lose the space just
    // paid for.
    EXPECT_EQ(gameStats.warehouseCapacity, 2);
    EXPECT_EQ(slots(), (Texts{"empty", "empty", "unlock"}));
    // The slot just bought and the new unlock slot must be on show at once, without a scroll.
    EXPECT_TRUE(slot(1).isVisible && slot(2).isVisible);
    EXPECT_EQ(header()[0], "2 of 150 spaces");
    // Saved with the gold it cost, at once.
    const nlohmann::json saved = gameStats.lastSavedRecord.get();
    EXPECT_EQ(saved.value("warehouseCapacity", 0), 2);
    EXPECT_TRUE(sceneManager.shownOverlay());

    // One gold short of the price of 10: nothing is bought or spent, and the overlay closes with
    // getGold as its result.
    gameStats.setGold(9);
    touchSlot(2);
    EXPECT_EQ(gameStats.overlayEndedResult, "getGold");
    EXPECT_EQ(warehouse.capacity, 2);
    EXPECT_EQ(gameStats.getGold(), 9);
    engine::runtime().advance(300);
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(WarehouseOverlay, TheHundredAndFiftiethSpaceLeavesNoUnlockSlot) {
    // With 149 spaces the strip has 149 empty slots and, at index 149, the unlock slot.
    warehouse.capacity = gameStats.warehouseCapacity = maxWarehouseSpace - 1;
    gameStats.setGold(100);
    show();
    ASSERT_TRUE(slot(maxWarehouseSpace - 1).isUnlock);
    // Far right, so that the unlock slot has its tile.
    state().view->setContentPosition(-(state().layout.width - W), 0);
    // Moving the content does not by itself give the far slots their tiles; this call does, and
    // touchSlot needs the picture.
    updateWarehouseTiles();
    touchSlot(maxWarehouseSpace - 1);
    EXPECT_EQ(warehouse.capacity, maxWarehouseSpace);
    // 150 slots and not 151: the unlock slot turned into the last space and no new one follows it.
    EXPECT_EQ(state().layout.slots.size(), static_cast<std::size_t>(maxWarehouseSpace));
    EXPECT_EQ(slots().back(), "empty");
    // Opened again at 150: no unlock slot, and nothing more to buy.
    sceneManager.hideOverlay();
    // Lets the hidden overlay go completely before it is opened again.
    engine::runtime().advance(1200);
    show();
    EXPECT_EQ(slots(), Texts(maxWarehouseSpace, "empty"));
}

TEST_F(WarehouseOverlay, StackOpensItsVariantsAndTheMiddleCopyDragsOutWithIndexTwo) {
    warehouse.capacity = 2;
    warehouse.addBuildingToWarehouse("c1", 2);
    // Three copies at different levels still make one stack, so with c1 they fill the capacity of
    // 2 and no empty slot is shown.
    for (int level : {0, 4, 10}) warehouse.addBuildingToWarehouse("r1", level);
    show();
    EXPECT_EQ(slots(), (Texts{"c1", "r1x3", "unlock"}));
    ASSERT_TRUE(slot(1).object);
    EXPECT_TRUE(uitest::findText(slot(1).object, "3")) << "the count badge";
    // A stack does not drag out: the finger going up leaves the overlay as it is.
    touchSlot(1, {{0, -40}});
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    engine::runtime().advance(300);
    ASSERT_TRUE(state().variants);
    EXPECT_EQ(slots(), (Texts{"back", "r1", "r1", "r1"}));
    // A copy at level 0 carries no level text; the others do.
    EXPECT_FALSE(uitest::findText(slot(1).object, "level 0"));
    EXPECT_TRUE(uitest::findText(slot(2).object, "level 4"));
    EXPECT_TRUE(uitest::findText(slot(3).object, "level 10"));

    // The second of three copies, at level 4. Its index counts from 1, with the back slot standing
    // at 0. The moves are measured from where the finger came down and do not add up: y is 400 -
    // 30 = 370, not 360.
    touchSlot(2, {{0, -10}, {0, -30}});
    EXPECT_EQ(gameStats.overlayEndedResult, "addFromWarehouse");
    EXPECT_EQ(resultData(),
              (nlohmann::json{{"building", "r1"}, {"upgrade", 4}, {"index", 2}, {"x", 300}, {"y", 370}}));
    // Nothing is taken out until the placement is committed.
    EXPECT_EQ(warehouse.getCountOfBuilding("r1"), 3);
}

TEST_F(WarehouseOverlay, SingleBuildingDragsOutWithoutIndexAndSidewaysScrolls) {
    warehouse.addBuildingToWarehouse("c1", 3);
    show();
    // Mostly sideways, so it scrolls the strip and takes nothing out. The upward move below does:
    // y is 400 - 25 = 375. A building without copies needs no index.
    touchSlot(0, {{30, -5}});
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_TRUE(sceneManager.shownOverlay());
    touchSlot(0, {{0, -25}});
    EXPECT_EQ(resultData(), (nlohmann::json{{"building", "c1"}, {"upgrade", 3}, {"x", 300}, {"y", 375}}));
}

TEST_F(WarehouseOverlay, DetailPopUpFiguresAndBuild) {
    warehouse.capacity = 3;
    warehouse.addBuildingToWarehouse("r1", 3);
    warehouse.addBuildingToWarehouse("u1", 10);
    show();
    struct Case {
        std::size_t slot;
        Texts shown;
    };
    // At level 3 the r1 is worth 100 x 4 = $400, and its 10 residents and 5 jobs are both 1.6
    // times as many, 16 and 8. The u1 at level 10 is worth 5 x 100,000 x 11 = $5.5m and shows
    // "maximum" in place of a level out of ten.
    const Case cases[] = {{0, {"$400", "3 / 10", "16", "8"}}, {1, {"$5.5m", "maximum"}}};
    for (const Case& c : cases) {
        touchSlot(c.slot);
        ASSERT_TRUE(state().details);
        for (const std::string& t : c.shown) EXPECT_TRUE(uitest::findText(state().details, t)) << t;
        // The pop-up is closed between the cases so that the texts of one building are not found
        // for the next.
        closeStoredBuildingDetails();
        engine::runtime().advance(100);
    }
    EXPECT_FALSE(uitest::findText(state().root, "employs")) << "the solar tower employs nobody";
    touchSlot(0);
    press(state().buildButton);
    EXPECT_EQ(gameStats.overlayEndedResult, "addFromWarehouse");
    // The build button gives no x and y, unlike a drag, because no finger is holding the building.
    EXPECT_EQ(resultData(), (nlohmann::json{{"building", "r1"}, {"upgrade", 3}}));
}

TEST_F(WarehouseOverlay, DeletingTheLastCopyInTheVariantsViewReturnsToTheMainStripWhereItWas) {
    // One stack, 11 empty slots and the unlock slot make a strip of 30 + 13 x 110 + 20 = 1480,
    // wide enough for a scroll of 200 to be a real position.
    warehouse.capacity = 12;
    gameStats.setGold(0);
    for (int level : {1, 2}) warehouse.addBuildingToWarehouse("r1", level);
    show();
    // Scrolled a little, then into the variants view.
    state().view->setContentPosition(-200, 0);
    updateWarehouseTiles();
    touchSlot(0);
    engine::runtime().advance(300);
    ASSERT_TRUE(state().variants);
    // A free building goes at once, without a question.
    touchSlot(1);
    press(state().deleteButton);
    // Slot 1 was the level 1 copy, so only the level 2 copy is left, and it moves up into slot 1
    // for the next touch.
    EXPECT_EQ(warehouse.getBuildings().front().values, (std::vector<int>{2}));
    EXPECT_EQ(slots(), (Texts{"back", "r1"}));
    touchSlot(1);
    press(state().deleteButton);
    EXPECT_EQ(warehouse.getCountOfBuilding("r1"), 0);
    // With the last copy gone there is nothing left to list, so the view closes by itself. The
    // main strip comes back at -200, where it was left, and not at its start.
    ASSERT_FALSE(state().variants);
    EXPECT_DOUBLE_EQ(state().view->contentPosition().x, -200);
    EXPECT_EQ(slots().front(), "empty");
    // The pop-up must go along with the building it described.
    EXPECT_FALSE(state().details);
}

}  // namespace
