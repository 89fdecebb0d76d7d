// The catalogue overlay and its strip: the slot layout, the arrows, the tile touches (details,
// drag out, scroll), the tutorial, what a reopening restores, the params, the badges and closing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue_fixture.hpp"
#include "model/warehouse.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/strip.hpp"
#include "support/game/stripfinger.hpp"
#include "ui_fixture.hpp"
#include "utils/textentry.hpp"

using namespace gridmere;
using cataloguetest::CatalogueTest;
using Phase = engine::TouchEvent::Phase;
using Codes = std::vector<std::string>;

namespace {

// Sends one touch to a tile's picture: began, moved to each point, then ended.
void touchTile(CatalogueEntry& e, std::vector<std::pair<double, double>> moves, bool end = true) {
    // The picture exists only while the tile is made, so the entry must be near the visible part
    // of the strip. With `end` false the touch is left open, for cases decided by the movement
    // alone.
    ASSERT_TRUE(e.image);
    testsupport::touchPicture(e.image, moves, end);
}

// Empty while the overlay has handed nothing back; the tests use that to show that a touch did not
// close it.
std::string resultWord() {
    return gameStats.overlayEndedResult;
}

// Checks the layout arithmetic without an overlay, hence a plain TEST and no fixture. Slot and
// tile are scaled separately, the tile starting from the image width that the slot layout returns.
TEST(CatalogueLayout, SlotAndTileScales) {
    // One tile, 60 x 30: slot 90 at scale 1.5, tile 100 wide.
    const SlotLayout small = slotLayout(1, 60, 30);
    EXPECT_DOUBLE_EQ(small.scale, 1.5);
    EXPECT_DOUBLE_EQ(small.slotWidth, 90);
    EXPECT_DOUBLE_EQ(tileLayout(small.imageWidth, 60, 30).tileWidth, 100);
    // Four tiles, 240 x 460: too tall at 0.8, so 400 / 460 in the slot and 350 / 460 in the tile.
    const SlotLayout tall = slotLayout(4, 240, 460);
    EXPECT_DOUBLE_EQ(tall.scale, 400.0 / 460);
    // At these scales the 460 high picture becomes 400 high in its slot and 350 high in its tile.
    EXPECT_DOUBLE_EQ(tileLayout(tall.imageWidth, 240, 460).scale, 350.0 / 460);
    // Narrow pictures keep a slot of 80.
    EXPECT_DOUBLE_EQ(slotLayout(6, 60, 30).slotWidth, 80);
}

TEST_F(CatalogueTest, SlotCentresRunFromTenAndTheCountLabelCountsThem) {
    show();
    // Tab 1: r1 (slot 90), r2 (120 x 1.2 = 144).
    ASSERT_EQ(listed(), (Codes{"r1", "r2"}));
    // The strip starts at 10 and each slot has a margin of 10 on both sides. r1 has its centre at
    // 65 and covers 20 to 110; r2 begins 20 further on, at 130, and has its centre at 130 + 72 =
    // 202.
    EXPECT_DOUBLE_EQ(entry("r1").x, 10 + 45 + 10);
    EXPECT_DOUBLE_EQ(entry("r2").x, 65 + 45 + 10 + 10 + 72);
    // 274, which is also the right edge of r2's slot (202 + 72).
    EXPECT_DOUBLE_EQ(state().strip.contentWidth, 90 + 20 + 144 + 20);
    EXPECT_EQ(state().countLabel->text(), "2 buildings");
    EXPECT_TRUE(entry("r1").isVisible);
}

TEST_F(CatalogueTest, ANameOnTwoLinesStaysAboveThePrice) {
    // A name too long for its tile's width.
    for (auto& spec : building_Specs)
        if (spec.name == "r1") spec.displayName = "small residential wind turbine";
    show();
    int twoLines = 0;
    // Keeps records above the city's level in the list, so that locked tiles are measured too.
    state().hideLocked = false;
    for (const std::string tab : {"residential", "decorations"}) {
        SCOPED_TRACE(tab);
        refreshCatalogueList(tab);
        engine::runtime().advance(300);
        for (const auto& e : state().strip.list) {
            // Entries outside the tile window have no object, and a tile may have no price text;
            // neither can be compared.
            if (!e.object || !e.text) continue;
            const auto name = uitest::findText(e.object, gridmere::language.translate(e.spec->displayName));
            ASSERT_TRUE(name) << e.spec->name;
            // The height of one line in the name's own font and size, so the test does not depend
            // on a fixed font height.
            const double line =
                engine::measureText("x", name->font(), name->fontSize(), 0, engine::TextAlign::Center).height;
            // One line measures about 1 and two lines about 2 times this height, so 1.5 separates
            // them.
            if (name->height() > 1.5 * line) ++twoLines;
            // y grows downwards: the name's lower edge must not pass the price's upper edge by
            // more than half a pixel.
            EXPECT_LE(name->contentBounds().yMax, e.text->contentBounds().yMin + 0.5) << e.spec->name;
        }
    }
    // Without a wrapped name the loop above would pass while testing nothing.
    EXPECT_GT(twoLines, 0) << "the fixture lists a name long enough to wrap";
}

TEST_F(CatalogueTest, TabIconsKeepTheDayLookAtNight) {
    // The shipped catalogue holds the tabs' icon buildings.
    clearBuildingCatalogue();
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    // Every picture of the tab bar: its texture and its tint.
    const auto tabPictures = [this] {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& hit : state().tabs)
            uitest::find<engine::Image>(hit->parent()->shared_from_this(), [&out](const engine::Image& i) {
                // Notes the picture and returns false, so the search accepts no match and goes on
                // to the next one. Red alone stands for the tint; a picture without a texture gets
                // an empty key.
                out.emplace_back(i.texture() ? i.texture()->key : "", i.fillColor().r);
                return false;
            });
        return out;
    };
    show();
    const auto byDay = tabPictures();
    hide();
    // The night is held in two fields, and both are set before show() so that the tab bar is built
    // under them.
    gameStats.isNight = true;
    gameStats.dayOrNight = "night";
    show();
    const auto atNight = tabPictures();
    // Two empty lists would also be equal, so this makes sure that pictures were found at all.
    EXPECT_GE(byDay.size(), 10u);
    EXPECT_EQ(atNight, byDay);
}

TEST_F(CatalogueTest, ArrowsShowOnlyMoreThanAHundredPixelsFromTheEnds) {
    show();
    // Most names of the fixture hold an "o": a list wider than the screen.
    applySearchText("o");
    engine::runtime().advance(300);
    CatalogueStrip& strip = state().strip;
    ASSERT_GT(strip.contentWidth, W);
    // The largest scroll offset: the last pixel of the content then lies on the screen's right
    // edge.
    const double far = strip.contentWidth - W;
    struct Case {
        double offset;
        bool left, right;
    };
    // An arrow needs strictly more than 100 px on its side, so 100 hides the left one and 101
    // shows it, and the same holds from the far end. The third row also needs `far` above 201, or
    // too little would be left on the right at offset 101.
    const Case cases[] = {{0, false, true},         {100, false, true},      {101, true, true},
                          {far - 100, true, false}, {far - 101, true, true}, {far, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Scrolling to the right moves the content left, so the offset goes in with a minus sign.
        // The arrows are then read after a direct update, with no wait.
        strip.view->setContentPosition(-c.offset, 0);
        updateVisibleTiles();
        EXPECT_EQ(state().leftArrow->isVisible(), c.left);
        EXPECT_EQ(state().rightArrow->isVisible(), c.right);
    }
    // A short list shows neither.
    selectCatalogueTab(3);
    engine::runtime().advance(300);
    EXPECT_FALSE(state().leftArrow->isVisible());
    EXPECT_FALSE(state().rightArrow->isVisible());
}

TEST_F(CatalogueTest, TilesExistOnlyWithinTheWindowBeyondTheScreen) {
    // The game's own catalogue: its transport tab is far wider than the window.
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    // The overlay opens on the tab remembered here, so this must come before show().
    gameStats.buildingMenu->lastMenu = 6;
    show();
    CatalogueStrip& strip = state().strip;
    ASSERT_GT(strip.contentWidth, W + 3 * tileWindow);
    // Put one slot centre exactly on the far edge of the window: that pass neither makes nor
    // removes its tile.
    CatalogueEntry* edge = nullptr;
    // The lower bound makes the offset below greater than 50, so the entry was outside the window
    // before the scroll. The upper bound keeps that offset well short of the strip's end.
    for (CatalogueEntry& e : strip.list)
        if (e.x > W + tileWindow + 50 && e.x < strip.contentWidth - W - tileWindow) {
            edge = &e;
            break;
        }
    ASSERT_NE(edge, nullptr);
    const double offset = edge->x - W - tileWindow;
    strip.view->setContentPosition(-offset, 0);
    updateVisibleTiles();
    EXPECT_FALSE(edge->isVisible) << "made on the edge";
    int live = 0;
    for (const CatalogueEntry& e : strip.list) {
        // On the edge a tile's state depends on what it was before, so the plain inside-or-outside
        // rule does not apply to it.
        if (&e == edge) continue;
        SCOPED_TRACE(e.spec->name);
        // A tile lives while its centre is strictly between the screen's left edge less tileWindow
        // and its right edge plus tileWindow. The next check ties the flag to the object, which
        // must exist exactly when the flag is set.
        EXPECT_EQ(e.isVisible, e.x > offset - tileWindow && e.x < offset + W + tileWindow);
        EXPECT_EQ(e.isVisible, e.object != nullptr);
        live += e.isVisible ? 1 : 0;
    }
    EXPECT_LT(live, static_cast<int>(strip.list.size()));
    // Made once it is inside, and not removed when it is back on the edge.
    strip.view->setContentPosition(-(offset + 10), 0);
    updateVisibleTiles();
    EXPECT_TRUE(edge->isVisible);
    strip.view->setContentPosition(-offset, 0);
    updateVisibleTiles();
    EXPECT_TRUE(edge->isVisible) << "removed on the edge";
}

TEST_F(CatalogueTest, ShortRiseOpensDetailsLongRiseDragsOutSidewaysScrolls) {
    show();
    // A rise of 15 px and release: the detail panel of that record.
    touchTile(entry("r1"), {{0, -15}});
    EXPECT_TRUE(isBuildingDetailsOpen());
    EXPECT_EQ(buildingDetailsIndex(), entry("r1").index);
    EXPECT_TRUE(state().strip.workerOn);
    EXPECT_EQ(resultWord(), "");
    // Closes the panel, as the next touch is checked by no panel being open.
    removeBuildingDetails();

    // 25 px sideways: the strip takes the touch; no panel, no result.
    touchTile(entry("r1"), {{25, 0}}, false);
    EXPECT_FALSE(isBuildingDetailsOpen());
    EXPECT_EQ(resultWord(), "");

    // 25 px up: "buildingDrag" at the finger's point, the view hidden, the scene kept 1000 ms.
    touchTile(entry("r1"), {{0, -10}, {0, -25}}, false);
    EXPECT_EQ(resultWord(), "buildingDrag");
    const nlohmann::json data = gameStats.overlayEndedResultData.get();
    // The y is the finger's start at 400 less the rise of 25; x stays at 300.
    EXPECT_EQ(data, (nlohmann::json{{"building", "r1"}, {"x", 300.0}, {"y", 375.0}}));
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
    EXPECT_FALSE(catalogueActive());
    EXPECT_FALSE(sceneManager.canOverlay);
    // Closing is felt at once through shownOverlay and catalogueActive, but canOverlay stays false
    // for a while. 1100 ms passes that delay, and the overlay's state is gone by then.
    engine::runtime().advance(1100);
    EXPECT_TRUE(sceneManager.canOverlay);
    EXPECT_EQ(catalogueState(), nullptr);
}

TEST_F(CatalogueTest, UnaffordableOrLockedTilesDoNotLiftButOpenTheirDetails) {
    // Set before show(), so the tiles are built against this sum: r2 at 1000 is out of reach and
    // r1 at 100 is not.
    gameStats.setMoney(500);
    show();  // r2 costs 1000 and unlocks at 5
    CatalogueEntry& r2 = entry("r2");
    EXPECT_FALSE(r2.canDrag);
    EXPECT_TRUE(r2.padlock);
    EXPECT_EQ(r2.text->fillColor(), (engine::Color{0.8f, 0, 0, 1}));
    const double y = r2.image->y();
    // A rise of 30 would drag r1 out. Here the picture stays where it is and the release opens the
    // details, as a short rise does.
    touchTile(r2, {{0, -30}});
    EXPECT_EQ(resultWord(), "");
    EXPECT_DOUBLE_EQ(r2.image->y(), y);
    EXPECT_EQ(buildingDetailsIndex(), r2.index);
    removeBuildingDetails();
    // r1 is within the money: gold-brown.
    EXPECT_EQ(entry("r1").text->fillColor(), (engine::Color{0.7f, 0.5f, 0, 1}));
}

TEST_F(CatalogueTest, TutorialListsOneTabWhereLockedTilesTakeNoTouchAndNoneDrags) {
    // Both fields are set before show(), which takes the tutorial's tab from the step; step 3
    // gives tab 1, without tab bar or arrows and with the close icon hidden.
    gameStats.firstLoad = 1;
    gameStats.tutorialStep = 3;
    show();
    EXPECT_EQ(state().tab, 1);
    EXPECT_TRUE(state().tabs.empty());
    EXPECT_FALSE(state().closeIcon->isVisible());
    EXPECT_FALSE(state().leftArrow);
    CatalogueEntry& locked = entry("r2");
    EXPECT_FALSE(locked.image->hasTouchListeners());
    CatalogueEntry& open = entry("r1");
    // r1 is unlocked and affordable, so it is the tutorial alone that stops the drag.
    EXPECT_FALSE(open.canDrag);
    touchTile(open, {{0, -30}});
    EXPECT_EQ(resultWord(), "");
    EXPECT_EQ(buildingDetailsIndex(), open.index);

    EXPECT_EQ(tutorialCatalogue(12).tab, 9);
    EXPECT_EQ(tutorialCatalogue(6).sentence, "your next task is to build a business to provide jobs.");
    EXPECT_EQ(tutorialCatalogue(4).sentence, "");
}

TEST_F(CatalogueTest, ReopeningRestoresTabSubCategoryOffsetAndSwitches) {
    show();
    selectCatalogueTab(6);
    selectSubCategory("water");
    engine::runtime().advance(300);
    // m1 unlocks at 4, above the city's level 3, so it would drop out of the list if locked
    // records were hidden.
    state().hideLocked = false;
    state().showGold = false;
    refreshCatalogueList(std::string("transport"));
    engine::runtime().advance(300);
    ASSERT_EQ(listed(), (Codes{"m1"}));
    gameStats.buildingMenu->lastMenuX = -40;
    closeCatalogue();
    EXPECT_EQ(resultWord(), "closeBuilding");
    engine::runtime().advance(1200);

    show();
    EXPECT_EQ(state().tab, 6);
    EXPECT_EQ(state().subCategory.value_or(""), "water");
    EXPECT_FALSE(state().showGold);
    EXPECT_EQ(state().heading->text(), "water");
    // Compares the remembered offset with the view's own instead of with -40: the two must agree
    // after the list is rebuilt.
    EXPECT_DOUBLE_EQ(gameStats.buildingMenu->lastMenuX, state().strip.view->contentPosition().x);
    hide();

    // A search list comes back as it was, at its offset; a tap on its own tab leaves it.
    show();
    applySearchText("o");
    engine::runtime().advance(300);
    state().strip.view->setContentPosition(-300, 0);
    gameStats.buildingMenu->lastMenuX = -300;  // as the strip's scroll listener keeps it
    hide();
    show();
    EXPECT_EQ(state().search.value_or(""), "o");
    EXPECT_EQ(state().heading->text(), "search");
    // A search list belongs to no tab, so no tab is underlined.
    EXPECT_FALSE(state().underline->isVisible());
    EXPECT_DOUBLE_EQ(state().strip.view->contentPosition().x, -300);
    selectCatalogueTab(1);
    engine::runtime().advance(300);
    EXPECT_FALSE(state().search);
    EXPECT_EQ(listed(), (Codes{"r1", "r2"}));
}

TEST_F(CatalogueTest, AllSizesOffShowsNothingFoundAndTheNextOpeningListsAllSizes) {
    show();
    // Changes the switches behind the overlay's back; the list follows when it is refreshed on the
    // next line.
    gameStats.buildingSizes.assign(4, false);
    refreshCatalogueList(std::string("residential"));
    engine::runtime().advance(300);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(state().countLabel->text(), "0 buildings");
    bool notice = false;
    for (const auto& c : state().stripLayer->children()) notice = notice || c->name() == "nothingFound";
    EXPECT_TRUE(notice);
    hide();
    show();
    // The opening does not keep a choice of sizes that would list nothing.
    EXPECT_EQ(listed(), (Codes{"r1", "r2"}));
}

TEST_F(CatalogueTest, FixItOpensTheShortageTabAtItsStartWithEverySize) {
    // The last list was "houses" with sizes partly off and scrolled.
    show();
    selectSubCategory("houses");
    engine::runtime().advance(300);
    // A left-over offset and partial sizes, which the two openings below must not take over.
    gameStats.buildingMenu->lastMenuX = -300;
    gameStats.buildingSizes = {true, false, false, false};
    hide();

    SceneOptions water;
    water.params.set("fixit", "water");
    show(water);
    EXPECT_EQ(state().tab, 5);
    EXPECT_EQ(state().subCategory.value_or(""), "water");
    EXPECT_EQ(state().heading->text(), "water");
    // The shortage word picks both tab and sub-category: "water" leads to utilities and its water
    // records, here u2 alone.
    EXPECT_EQ(listed(), (Codes{"u2"}));
    EXPECT_DOUBLE_EQ(state().strip.view->contentPosition().x, 0);
    // Six switches come back, all on, although four were set before.
    EXPECT_EQ(gameStats.buildingSizes, std::vector<bool>(6, true));
    hide();

    SceneOptions food;
    food.params.set("fixit", "food");
    show(food);
    EXPECT_EQ(state().tab, 8);
    EXPECT_EQ(state().heading->text(), "farming");
    // Farming has no sub-category list, so the heading shows the tab's name.
    EXPECT_FALSE(state().subCategoryList);
    EXPECT_EQ(listed(), (Codes{"f1"}));
}

TEST_F(CatalogueTest, OpeningOnOneBuildingOpensItsPanelOnce) {
    gameStats.buildingMenu = BuildingMenu{};
    gameStats.buildingMenu->lastMenu = 9;
    SceneOptions o;
    // The blanks around the code are dropped before it is matched with the list.
    o.params.set("building", " d2 ");
    show(o);
    EXPECT_EQ(buildingDetailsIndex(), entry("d2").index);
    // The request is cleared once served, so a later refresh of the list does not open the panel
    // again.
    EXPECT_FALSE(state().buildingToOpen);
    hide();

    // A code not on the preset tab: the tab at its start, no panel.
    gameStats.buildingMenu->lastMenu = 1;
    SceneOptions other;
    other.params.set("building", "d2");
    show(other);
    EXPECT_FALSE(isBuildingDetailsOpen());
    EXPECT_DOUBLE_EQ(state().strip.view->contentPosition().x, 0);
}

TEST_F(CatalogueTest, BadgesCountNewBuildingsPerTab) {
    // With a newer running build the overlay counts records marked new as well, which gives three
    // badges below; the level's own records alone would give one.
    setRunningBuildNumber(gameStats.currentVersion + 1);  // the app was updated
    gameStats.level = 3;                                  // r3 unlocks at this level
    struct Case {
        std::function<void()> arrange;
        std::array<int, 10> counts;
    };
    // Position 0 is tab 1. The first row counts r3 on tab 1, d1 on tab 9 and t2 on tab 10. A t2 in
    // the warehouse is no longer new, and at level 1 r3 drops out while records that unlock at 1,
    // such as r1, are not counted.
    const Case cases[] = {
        {[] {}, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {[] { warehouse.addBuildingToWarehouse("t2", 0); }, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {[] { gameStats.level = 1; }, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(countNewBuildings(true), c.counts);
        // Undoes the arrangement, so that the next row starts from an empty warehouse and level 3.
        warehouse.reset();
        gameStats.level = 3;
    }
    EXPECT_EQ(countNewBuildings(false), (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    show();
    int badges = 0;
    // A std::function, because the lambda has to call itself for the children of a group.
    std::function<void(engine::DisplayObject&)> walk = [&](engine::DisplayObject& o) {
        if (o.name() == "badge") ++badges;
        if (auto* g = dynamic_cast<engine::Group*>(&o))
            for (const auto& ch : g->children()) walk(*ch);
    };
    walk(*state().tabLayer);
    EXPECT_EQ(badges, 3);
}

TEST_F(CatalogueTest, CloseHandsBackCloseBuildingWithNoCharge) {
    show();
    // Left-over charges of a move; the values are not zero, so the zeros below show that closing
    // clears them.
    gameStats.currentMoveCost = 500;
    gameStats.currentMoveGold = 2;
    gameStats.currentMoveXP = 9;
    engine::TouchEvent e;
    e.phase = Phase::Ended;
    state().closeIcon->dispatchTouch(e);
    EXPECT_EQ(resultWord(), "closeBuilding");
    EXPECT_EQ(gameStats.overlayEndedResultData.get(), nlohmann::json(""));
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    EXPECT_EQ(gameStats.currentMoveGold, 0);
    EXPECT_EQ(gameStats.currentMoveXP, 0);
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
}

}  // namespace

namespace {

// The first object under `o` whose record R says `named` (its label or name) is `value`.
template <class R, class Named>
engine::DisplayObject* findByRecord(engine::DisplayObject& o, Named named, const std::string& value) {
    // Tests the object itself, then its children depth first. A record of type R with another
    // value does not end the search. The pointer is borrowed from the display tree, and null means
    // no match.
    if (const R* r = o.findComponent<R>(); r && named(*r) == value) return &o;
    if (auto* g = dynamic_cast<engine::Group*>(&o))
        for (const auto& c : g->children())
            if (auto* f = findByRecord<R>(*c, named, value)) return f;
    return nullptr;
}
engine::DisplayObject* findFilterRow(engine::DisplayObject& o, const std::string& label) {
    return findByRecord<FilterRowHit>(
        o, [](const FilterRowHit& r) { return r.label; }, label);
}
engine::DisplayObject* findSubCategory(engine::DisplayObject& o, const std::string& name) {
    return findByRecord<SubCategoryBar>(
        o, [](const SubCategoryBar& r) { return r.name; }, name);
}

// Sends the release without a "began", which is enough for controls that act when the touch ends.
void endTouchOn(engine::DisplayObject& o) {
    engine::TouchEvent e;
    e.phase = Phase::Ended;
    e.target = &o;
    o.dispatchTouch(e);
}

TEST_F(CatalogueTest, SearchEntryAndFilterRowsChangeTheListAndItsHeading) {
    std::shared_ptr<NativeTextField> field;
    const TextFieldFactory drawn = newNativeTextField;
    // Wraps the factory to keep hold of the field that the overlay creates. The call goes through
    // the saved copy `drawn`; calling newNativeTextField here would recurse without end.
    newNativeTextField = [&](engine::Group* parent, double x, double y, double w, double h) {
        field = drawn(parent, x, y, w, h);
        return field;
    };
    show();
    gameStats.buildingSizes = {true, false, true, true};
    // The search icon opens the entry; while it is up tabs take no taps.
    endTouchOn(*state().searchIcon);
    ASSERT_TRUE(field);
    EXPECT_TRUE(state().inputLock);
    // Typed in capitals; the search is kept in lower case, as the check for "tow" below shows.
    field->setText("TOW");
    field->onSubmit();
    engine::runtime().advance(300);
    EXPECT_FALSE(state().inputLock);
    EXPECT_EQ(state().heading->text(), "search");
    EXPECT_EQ(listed(), (Codes{"c1", "u2", "r3", "r2", "u1"})) << "every size again";

    // Confirming an empty entry keeps the list.
    endTouchOn(*state().searchIcon);
    field->setText("");
    field->onSubmit();
    engine::runtime().advance(300);
    EXPECT_EQ(state().search.value_or(""), "tow");

    // "2 x 2" off filters the search list under the same heading.
    endTouchOn(*state().filterIcon);
    engine::runtime().advance(200);
    ASSERT_TRUE(state().filterPanel);
    endTouchOn(*findFilterRow(*state().filterPanel, "2 x 2"));
    engine::runtime().advance(300);
    // The second size switch stands for two tiles, so c1 and r2, both 120 wide, leave the list; u2
    // and r3 (60) and u1 (180) stay.
    EXPECT_EQ(listed(), (Codes{"u2", "r3", "u1"}));
    EXPECT_EQ(state().heading->text(), "search");
    ASSERT_TRUE(state().filterPanel) << "the panel stays open";

    // New only replaces the search; off again shows the current tab.
    endTouchOn(*findFilterRow(*state().filterPanel, "show new buildings only"));
    engine::runtime().advance(300);
    EXPECT_FALSE(state().search);
    EXPECT_EQ(state().heading->text(), "new");
    EXPECT_EQ(listed(), (Codes{"d1", "t2", "r3"}));
    endTouchOn(*findFilterRow(*state().filterPanel, "show new buildings only"));
    engine::runtime().advance(300);
    EXPECT_EQ(state().heading->text(), "residential");
    EXPECT_EQ(listed(), (Codes{"r1"})) << "2 x 2 still off";
    EXPECT_TRUE(state().subCategoryList);
    // The wrapper refers to this test's local variables, so it must be taken out before they go.
    resetNativeTextField();
}

TEST_F(CatalogueTest, TouchingTheStripStopsAnArrowScrollWhereItIs) {
    show();
    applySearchText("o");
    engine::runtime().advance(300);
    CatalogueStrip& strip = state().strip;
    endTouchOn(*state().rightArrow);
    EXPECT_TRUE(strip.isScrolling);
    EXPECT_TRUE(strip.workerOn);
    engine::runtime().advance(200);
    const double at = strip.view->contentPosition().x;
    // The arrow's scroll has begun, so the stop below is tested on a moving strip.
    ASSERT_LT(at, 0);
    engine::TouchEvent e;
    e.phase = Phase::Began;
    e.x = e.xStart = 500;
    e.y = e.yStart = 300;
    e.target = strip.view.get();
    strip.view->dispatchTouch(e);
    EXPECT_FALSE(strip.isScrolling);
    engine::runtime().advance(1000);
    // A full second later the offset is unchanged, so the touch ended the scroll and did not just
    // pause it; the remembered offset is the same.
    EXPECT_DOUBLE_EQ(strip.view->contentPosition().x, at);
    EXPECT_DOUBLE_EQ(gameStats.buildingMenu->lastMenuX, at);
}

TEST_F(CatalogueTest, SubCategoriesFadeAfterFiveSecondsAndTheCurrentTabShowsThemAgain) {
    show();
    ASSERT_TRUE(state().subCategoryList);
    // Five seconds of waiting plus time for the fade itself to finish.
    engine::runtime().advance(5600);
    EXPECT_EQ(state().subCategoryList->alpha(), 0);
    selectCatalogueTab(1);
    ASSERT_TRUE(state().subCategoryList);
    EXPECT_EQ(state().subCategoryList->alpha(), 1);
    // Shorter than the five seconds, so the list is still opaque if the tap started a fresh wait.
    engine::runtime().advance(4000);
    EXPECT_EQ(state().subCategoryList->alpha(), 1);
    // A row acts on "began" and becomes the heading.
    engine::DisplayObject* towers = findSubCategory(*state().subCategoryList, "towers");
    ASSERT_NE(towers, nullptr);
    engine::TouchEvent e;
    e.phase = Phase::Began;
    towers->dispatchTouch(e);
    engine::runtime().advance(300);
    EXPECT_EQ(state().heading->text(), "towers");
    EXPECT_EQ(listed(), (Codes{"r2"}));
    EXPECT_EQ(gameStats.buildingMenu->lastMenuCategory.value_or(""), "towers");
}

}  // namespace

TEST_F(CatalogueTest, TheSubCategoryFadeGoesWithTheOverlay) {
    show();
    // Copied before hide(), since the state that holds it goes away with the overlay.
    const engine::TimerId fade = state().subCategoryFade;
    ASSERT_NE(fade, 0u);
    EXPECT_TRUE(engine::runtime().timers().exists(fade));
    hide();
    // About 1400 ms have passed since the opening began, less than the five seconds of the wait,
    // so the timer is gone because closing cancelled it, not because it fired.
    EXPECT_FALSE(engine::runtime().timers().exists(fade));
}
