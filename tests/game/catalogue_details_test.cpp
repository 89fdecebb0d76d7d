// The catalogue's detail panel over a strip of a small catalogue: the main button and what it hands
// back, the early-unlock dialog with its costs and its record, the previous/next arrows, closing,
// the ownership line, the links and the preview's look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/warehouse.hpp"
#include "persistence/documentstore.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/unlock.hpp"
#include "state/levelconfig.hpp"
#include "support/game/detailshost.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/visibleareas.hpp"
#include "text/translate.hpp"

using namespace gridmere;

namespace {

using Phase = engine::TouchEvent::Phase;

// Each record serves a case: r1 is paid in money, c1 in gold, r2 and r3 lie above the city's
// level, and u1 carries a web address. Changing a price or a level here shifts the figures
// expected in the tests below.
constexpr const char* catalogueText = R"([
 {"name": "r1", "displayName": "small house", "type": "residential", "width": 60, "height": 60,
  "price": 1000, "unlock": 1, "xp": 10, "residential": 8, "happiness": 1, "power": -1},
 {"name": "c1", "displayName": "gold shop", "type": "commercial", "width": 120, "height": 90,
  "gold": 5, "unlock": 1, "xp": 50, "jobs": 20},
 {"name": "r2", "displayName": "tall tower", "type": "residential", "width": 120, "height": 200,
  "price": 30000, "unlock": 20, "xp": 300, "residential": 120},
 {"name": "u1", "displayName": "wind farm", "type": "utilities", "width": 120, "height": 100,
  "price": 5000, "unlock": 1, "xp": 40, "power": 60, "pollution": -2, "url": "https://example.org/u1"},
 {"name": "r3", "displayName": "sky palace", "type": "residential", "width": 180, "height": 300,
  "price": 900000, "unlock": 99, "xp": 900, "residential": 900}
])";

// The index counts from 1, so users of building_Specs subtract one. An unknown code throws.
int indexOf(const std::string& code) {
    return building_Dimensions.at(code).index;
}

// Compares the object itself first and then searches its children depth first. The result is a
// bare pointer, good only while the object stays alive.
engine::DisplayObject* findNamed(engine::DisplayObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    if (auto* g = dynamic_cast<engine::Group*>(&o))
        for (const auto& c : g->children())
            if (auto* found = findNamed(*c, name)) return found;
    return nullptr;
}

// The strip stands in for the catalogue that hosts the panel: it offers the list of tiles, and
// records the locks, refreshes and offsets the panel asks of it. Tests open a panel with show()
// and then work its parts by name.
struct Details : ::testing::Test {
    testsupport::FakeCatalogue strip;

    std::filesystem::path dir;

    void SetUp() override {
        static int n = 0;
        // The process id and the counter give each test a folder of its own, so runs side by side
        // or one after another do not read each other's saves.
        dir = std::filesystem::temp_directory_path() /
              ("gm2-details-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        // Set ahead of the reset and the tests, since an early unlock saves the game and must
        // write into this folder.
        engine::files::setDocumentsDirectory(dir);
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueText).ok);
        // A value of 1 means the first-run tutorial, which takes the arrows away.
        gameStats.firstLoad = 0;
        // Level 3 leaves r1, c1 and u1 open (unlock 1) and keeps r2 (20) and r3 (99) locked.
        gameStats.level = 3;
        gameStats.language = "en";
        gameStats.setMoney(std::int64_t{1'000'000});
        gameStats.setGold(std::int64_t{10});
        strip.place(&engine::runtime().stage(), H - 500);
        double x = 60;
        // Tiles are 200 apart from 60 on, so r1 is at 60, c1 at 260, r2 at 460, u1 at 660 and r3
        // at 860.
        for (const char* code : {"r1", "c1", "r2", "u1", "r3"}) {
            strip.list.emplace_back(indexOf(code), x);
            x += 200;
        }
        bindCatalogueDetails(&strip);
    }
    void TearDown() override {
        // The panel code holds a plain pointer to the strip, which dies with the fixture, so it
        // has to be unbound first.
        bindCatalogueDetails(nullptr);
        clearBuildingCatalogue();
        buildingsPlaced.clear();
        _gameOnline = false;
        testsupport::resetGame();
        // With an error code the removal reports failure without throwing, so a leftover folder
        // cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Opens the panel at the x of the building's own tile. A building that is not in the strip's
    // list gets the first slot's x, 60.
    void show(const std::string& code) {
        for (const auto& [index, x] : strip.list)
            if (index == indexOf(code)) return showBuildingDetails(index, x, 410);
        showBuildingDetails(indexOf(code), 60, 410);
    }
    // A missing part fails the test without stopping it. The shared empty group is returned so
    // that the caller still has a valid object to work with.
    engine::DisplayObject& named(const std::string& name) {
        engine::DisplayObject* o = findNamed(*strip.view, name);
        EXPECT_NE(o, nullptr) << name;
        static engine::Group none;
        return o ? *o : none;
    }
    bool has(const std::string& name) { return findNamed(*strip.view, name) != nullptr; }
    // A touch that begins and ends on the object's centre, through the stage's hit-testing.
    void tapOn(const engine::DisplayObject& o) {
        // The tap goes to whatever lies on top at that point, so a part that is covered or not yet
        // ready does not react, as it would not for a player.
        const auto b = o.contentBounds();
        engine::runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // Data that is not text reads as empty, so a result without data and one with an empty text
    // look the same here.
    static std::string resultData() {
        const auto& d = *gameStats.overlayEndedResultData;
        return d.is_string() ? d.get<std::string>() : "";
    }
};

TEST_F(Details, TheMainButtonFollowsTheUnlockRuleAndWhatThePlayerCanPay) {
    struct Case {
        const char* code;
        std::int64_t money, gold;
        const char* unlocked;
        const char* button;
        const char* word;  // what releasing it hands back ("" : the unlock dialog opens)
    };
    // The price itself is enough to build, and one less sends the player to the shop for that
    // currency. A locked building asks for the unlock before money is looked at. The unlocked text
    // is a run of codes, each closed by a bar.
    const std::vector<Case> cases = {
        {"r1", 1000, 0, "", "BUILD", "building"},     // money equal to the price
        {"r1", 999, 0, "", "GET MONEY", "getMoney"},  // one below
        {"c1", 0, 5, "", "BUILD", "building"},        // gold equal to the price
        {"c1", 1'000'000, 4, "", "GET GOLD", "getGold"},
        {"r2", 1'000'000, 10, "", "UNLOCK", ""},  // above the city's level
        {"r2", 1'000'000, 10, "r2|", "BUILD", "building"},
        {"r2", 1'000'000, 10, "xr2|", "BUILD", "building"},  // the rule finds "r2|" inside the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.button);
        gameStats.setMoney(c.money);
        gameStats.setGold(c.gold);
        gameStats.unlockedBuildings = c.unlocked;
        // A marker value shows whether the button wrote a result at all: the unlock case must
        // leave it as it is.
        gameStats.overlayEndedResult = "stale";
        *gameStats.overlayEndedResultData = "stale";
        show(c.code);
        EXPECT_EQ(buildingDetailsView().mainButton, c.button);
        tapOn(named("mainButton"));
        if (std::string(c.word).empty()) {
            EXPECT_TRUE(has("unlockMoney"));
            EXPECT_EQ(gameStats.overlayEndedResult, "stale");
        } else {
            EXPECT_EQ(gameStats.overlayEndedResult, c.word);
            // Only "building" comes with the code. The two shop results must clear the data, or
            // the marker would still be there.
            EXPECT_EQ(resultData(), std::string(c.word) == "building" ? c.code : "");
        }
        // Lets the animation finish before the next case replaces the panel.
        engine::runtime().advance(300);  // the button's scale-back
    }
    // The last case set 1,000,000 and pressed BUILD on r2, priced at 30,000. A charge here would
    // leave 970,000.
    EXPECT_EQ(gameStats.getMoney(), 1'000'000) << "no button charges";
}

TEST_F(Details, UnlockCostsFollowTheUnlockLevel) {
    // Money is 10,000 for each level. Gold is a tenth of the level, rounded down but at least 1:
    // level 5 gives 1, 19 gives 1, 25 gives 2 and 99 gives 9.
    const std::vector<std::tuple<double, std::int64_t, std::int64_t>> cases = {
        {2, 20'000, 1},   {5, 50'000, 1},   {19, 190'000, 1}, {20, 200'000, 2},
        {25, 250'000, 2}, {60, 600'000, 6}, {99, 990'000, 9}};
    for (const auto& [level, money, gold] : cases) {
        SCOPED_TRACE(level);
        const UnlockCost c = unlockCost(level);
        EXPECT_EQ(c.money, money);
        EXPECT_EQ(c.gold, gold);
    }
}

TEST_F(Details, AnEarlyUnlockForMoneyIsRecordedOnceSavedAndTheSamePanelComesBackWithBuild) {
    // Starts with another building recorded, to show that the new code is appended and the count
    // raised, not overwritten.
    gameStats.unlockedBuildings = "u9|";
    gameStats.unlockedBuildingsCount = 1;
    show("r2");
    // Kept to compare later: the panel is built again after the unlock and must come back in the
    // same place.
    const double panelX = buildingDetailsView().panel->x();
    tapOn(named("mainButton"));
    // Not armed while it fades in: nothing is paid.
    tapOn(named("unlockMoney"));
    EXPECT_EQ(gameStats.getMoney(), 1'000'000);
    // After this wait the options take touches. Without it the tap would be ignored like the one
    // before.
    engine::runtime().advance(150);
    engine::DisplayObject& option = named("unlockMoney");
    // The dialog is removed by the unlock. This extra owner keeps the option alive, so that the
    // second touch below has a valid target.
    auto keep = option.shared_from_this();
    tapOn(option);
    EXPECT_EQ(gameStats.unlockedBuildings, "u9|r2|");
    EXPECT_EQ(gameStats.unlockedBuildingsCount, 2);
    // Level 20 costs 20 x 10,000 = 200,000 out of 1,000,000. The same sum goes into both the
    // general and the unlocking total, and no gold is touched.
    EXPECT_EQ(gameStats.getMoney(), 800'000);
    EXPECT_EQ(gameStats.totalMoneySpent, 200'000);
    EXPECT_EQ(gameStats.totalMoneySpentOnUnlocking, 200'000);
    EXPECT_EQ(gameStats.totalGoldSpent, 0);
    EXPECT_EQ(strip.refreshes, 1);
    // A second touch on the same option pays nothing more.
    engine::TouchEvent again;
    again.phase = Phase::Ended;
    // Sent to the object directly, since it is no longer on the stage for a tap to find.
    keep->dispatchTouch(again);
    EXPECT_EQ(gameStats.getMoney(), 800'000);
    EXPECT_EQ(gameStats.unlockedBuildingsCount, 2);

    const BuildingDetailsView v = buildingDetailsView();
    EXPECT_EQ(v.code, "r2");
    EXPECT_FALSE(v.locked);
    EXPECT_EQ(v.mainButton, "BUILD");
    EXPECT_EQ(v.panel->x(), panelX);
    EXPECT_FALSE(has("unlockMoney"));
    // The record was saved at once.
    const auto& saved = *gameStats.lastSavedRecord;
    // Fatal, because value() throws on anything that is not a JSON object.
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("unlockedBuildings", ""), "u9|r2|");
    // Other locked buildings stay locked however rich the player is.
    EXPECT_FALSE(countsAsUnlocked(building_Specs[static_cast<std::size_t>(indexOf("r3") - 1)]));
}

TEST_F(Details, TheGoldOptionPaysInGoldAndAShortOptionHandsOverWithoutCharging) {
    // Too little for the 990,000 in money, but exactly the 9 gold needed, so the two options
    // behave differently in the same dialog.
    gameStats.setMoney(std::int64_t{100});
    gameStats.setGold(std::int64_t{9});
    show("r3");  // level 99: $990,000 or 9 gold
    tapOn(named("mainButton"));
    engine::runtime().advance(150);
    tapOn(named("unlockMoney"));
    // A short option only hands over to the shop. The dialog stays up, as the gold option is
    // tapped next.
    EXPECT_EQ(gameStats.overlayEndedResult, "getMoney");
    EXPECT_EQ(gameStats.getMoney(), 100);
    EXPECT_EQ(gameStats.unlockedBuildings, "");
    // Gold spent elsewhere after the dialog opened: the option hands over instead of paying.
    gameStats.setGold(std::int64_t{8});
    tapOn(named("unlockGold"));
    EXPECT_EQ(gameStats.overlayEndedResult, "getGold");
    EXPECT_EQ(gameStats.getGold(), 8);
    EXPECT_EQ(gameStats.unlockedBuildings, "");
    gameStats.setGold(std::int64_t{9});
    tapOn(named("unlockGold"));
    // Affordability is judged at the touch and not when the dialog opened: 8 gold was refused, and
    // 9 now pays and leaves 0.
    EXPECT_EQ(gameStats.getGold(), 0);
    EXPECT_EQ(gameStats.totalGoldSpent, 9);
    EXPECT_EQ(gameStats.totalGoldSpentOnUnlocking, 9);
    EXPECT_EQ(gameStats.unlockedBuildings, "r3|");
    // Unlocking does not pay for the building itself: r3 costs 900,000 and the player has 100.
    EXPECT_EQ(buildingDetailsView().mainButton, "GET MONEY");
}

TEST_F(Details, ArrowsLeadToTheNeighbouringRecordsOfTheList) {
    struct Case {
        std::vector<const char*> list;
        const char* shown;
        bool previous, next;
    };
    // An arrow exists only where the list has a neighbour on that side, so a list of one has none.
    const std::vector<Case> cases = {
        {{"r1", "c1", "r2"}, "r1", false, true},
        {{"r1", "c1", "r2"}, "c1", true, true},
        {{"r1", "c1", "r2"}, "r2", true, false},
        {{"c1"}, "c1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        strip.list.clear();
        for (std::size_t i = 0; i < c.list.size(); ++i)
            strip.list.emplace_back(indexOf(c.list[i]), 60 + 200.0 * i);
        show(c.shown);
        EXPECT_EQ(buildingDetailsView().hasPrevious, c.previous);
        EXPECT_EQ(buildingDetailsView().hasNext, c.next);
    }
    // The next arrow shows the next record over its own tile, with the strip moved under it.
    strip.list = {{indexOf("r1"), 60}, {indexOf("c1"), 260}, {indexOf("r2"), 460}};
    show("r1");
    tapOn(named("nextArrow"));
    EXPECT_EQ(buildingDetailsView().code, "c1");
    // c1's tile is at 260, so this offset puts it 400 left of the centre: the strip moves and the
    // tile keeps its place in the list.
    EXPECT_EQ(strip.offset, centreX - 400 - 260);
    EXPECT_TRUE(buildingDetailsView().hasPrevious);
    // None during the first-run tutorial.
    gameStats.firstLoad = 1;
    // Uses c1, which has a neighbour on both sides, so that only the tutorial can be the reason
    // for the missing arrows.
    show("c1");
    EXPECT_FALSE(buildingDetailsView().hasPrevious || buildingDetailsView().hasNext);
}

TEST_F(Details, ThePanelAndItsControlsStayOnScreenWhereTheStripCannotScrollFurther) {
    for (const testsupport::VisibleArea& a : testsupport::windowShapes()) {
        // Changes the visible area, and W and originX with it, so all positions below are worked
        // out after this call.
        a.use();
        strip.view->setX(originX);
        // The strip's content ends 100 past the last slot: it scrolls no further than that.
        strip.minOffset = std::min(0.0, W - (strip.list.back().second + 100));
        strip.maxOffset = 0;
        // The first and last tiles are the hard ones, as the strip cannot scroll far enough to
        // bring them under a centred panel.
        for (const char* code : {"r1", "u1", "r3"}) {
            SCOPED_TRACE(std::string(code) + " in a visible area " + std::to_string(W) + " wide");
            show(code);
            for (const char* part : {"panelBack", "panelClose", "mainButton"}) {
                const engine::Bounds b = named(part).contentBounds();
                EXPECT_GE(b.xMin, originX) << part;
                EXPECT_LE(b.xMax, originX + W) << part;
            }
        }
    }
    // The checks in the loop are not fatal, so this line is reached after a failure too and later
    // tests get the usual area back.
    testsupport::useContentArea();
}

TEST_F(Details, ATouchOnTheScreenLockClosesThePanelAndFreesTheStripHalfASecondLater) {
    show("r1");
    // Opening hides the strip's own controls, locks its input and clears the building it was asked
    // to open.
    EXPECT_FALSE(strip.chromeVisible);
    EXPECT_TRUE(strip.inputLock);
    EXPECT_FALSE(strip.buildingToOpen);
    // A tap beside the panel lands on the lock.
    engine::runtime().input().tap(originX + 5, originY + 5);
    EXPECT_FALSE(isBuildingDetailsOpen());
    EXPECT_FALSE(has("nextArrow"));
    EXPECT_TRUE(strip.chromeVisible);
    EXPECT_FALSE(strip.worker);
    engine::runtime().advance(450);
    // The panel is gone at once, but the lock outlasts it: still on after 450 ms, off after 550.
    EXPECT_TRUE(strip.inputLock);
    engine::runtime().advance(100);
    EXPECT_FALSE(strip.inputLock);
    // A panel opened again before the half second is out keeps the lock.
    show("r1");
    engine::runtime().input().tap(originX + 5, originY + 5);
    engine::runtime().advance(300);
    show("c1");
    engine::runtime().advance(400);
    // By now 700 ms have passed since the close, so its release would have come due at 500. The
    // second panel must have cancelled it, or the strip would scroll beneath an open panel.
    EXPECT_TRUE(strip.inputLock);
}

TEST_F(Details, TheOwnershipLineTellsCopiesOnTheMapOrTheUnlockLevel) {
    struct Case {
        const char* code;
        int placed;
        const char* line;
    };
    // Copies on the map outrank the lock, so a placed r2 shows its number and not its level. An
    // open building with no copies has no line at all.
    const std::vector<Case> cases = {
        {"r2", 2, "you have 2 of these"},  // locked, yet placed
        {"r2", 0, "unlock - level 20"},
        {"r1", 0, ""},
        {"r1", 1, "you have 1 of these"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.placed));
        // The map keeps its entries between cases, and a count of zero is tested as a missing
        // entry.
        buildingsPlaced.clear();
        if (c.placed > 0) buildingsPlaced[c.code] = c.placed;
        show(c.code);
        EXPECT_EQ(buildingDetailsView().ownership, c.line);
    }
}

TEST_F(Details, TheLinksNeedStoredCopiesOrLevelFiveOnline) {
    _gameOnline = true;
    gameStats.level = 5;
    std::vector<std::string> opened;
    // The opener writes into a local list, so it must be taken off again before the test ends.
    engine::device::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    show("u1");
    EXPECT_TRUE(buildingDetailsView().hasWebLink);
    EXPECT_FALSE(buildingDetailsView().hasWarehouseLink);
    tapOn(named("webLink"));
    engine::device::setUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/u1"});
    // Following the link leaves the panel open, unlike the main button's way of ending with a
    // result.
    EXPECT_TRUE(isBuildingDetailsOpen());
    // Each condition is removed alone: first the level drops to 4 while online, then level 5 goes
    // offline. Both must hold for the web link.
    gameStats.level = 4;
    show("u1");
    EXPECT_FALSE(buildingDetailsView().hasWebLink);
    gameStats.level = 5;
    _gameOnline = false;
    show("u1");
    EXPECT_FALSE(buildingDetailsView().hasWebLink);

    // Still offline, so the stored copy alone is what brings the warehouse link.
    ASSERT_TRUE(warehouse.addBuildingToWarehouse("u1", 0));
    show("u1");
    EXPECT_TRUE(buildingDetailsView().hasWarehouseLink);
    gameStats.overlayEndedResult = "stale";
    // Only the beginning of a touch is sent, near the link's corner: this link acts on first
    // contact and does not wait for the release.
    engine::runtime().input().touch(Phase::Began, named("warehouseLink").contentBounds().xMin + 5,
                                    named("warehouseLink").contentBounds().yMin + 5);
    // Empty in place of the marker, so the link did end the overlay and handed back no result.
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_EQ(resultData(), "");
}

TEST_F(Details, TappingThePreviewTwiceReturnsToTheLookItOpenedWith) {
    gameStats.isNight = true;
    show("r1");
    // The preview opens with the look that fits the time of day in the city, here night, and each
    // tap switches it.
    EXPECT_TRUE(buildingDetailsView().nightShown);
    tapOn(named("preview"));
    EXPECT_FALSE(buildingDetailsView().nightShown);
    // A tap on the preview must not fall through to the lock behind it, which would close the
    // panel.
    EXPECT_TRUE(isBuildingDetailsOpen());
    tapOn(named("preview"));
    engine::runtime().advance(150);
    EXPECT_TRUE(buildingDetailsView().nightShown);
}

TEST_F(Details, FiguresNameWhatTheBuildingGivesAndNeeds) {
    const auto figures = [](const std::string& code) {
        // The stored index counts from 1 and the vector from 0.
        return detailFigures(building_Specs[static_cast<std::size_t>(indexOf(code) - 1)]);
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // The order of the rows counts as well. Happiness and the power it uses are in r1's record but
    // not among these rows.
    EXPECT_EQ(figures("r1"),
              (Rows{{"price", "$1,000"}, {"xp", "10"}, {"residents", "8"}, {"type", "residential"}}));
    // A price in gold is written with the word after the number, while money has the sign in front
    // and separators.
    EXPECT_EQ(figures("c1"),
              (Rows{{"price", "5 gold"}, {"xp", "50"}, {"employs", "20"}, {"type", "commercial"}}));
    // Two rows are labelled "type": the first is the category, the second the kind of power. The
    // pollution figure and the web address get no row.
    EXPECT_EQ(figures("u1"), (Rows{{"price", "$5,000"},
                                   {"xp", "40"},
                                   {"type", "utilities"},
                                   {"provides", "60 power"},
                                   {"type", "wind power"}}));
}

}  // namespace
