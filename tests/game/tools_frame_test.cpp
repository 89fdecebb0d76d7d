// The frame every editing tool stands in: hideOverlays, the land under buildings, the action bar
// with its texts, and the city scene's hand-back of an overlay's result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "drawing/buildingpicture.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/handback.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "tools/actionbar.hpp"
#include "tools/maptools.hpp"
#include "tools/toolstate.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/scenemanager.hpp"
#include "view/camera.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"
#include "view/renderer.hpp"

using namespace gridmere;

namespace {

// Records what the hand-back starts in the tools.
struct RecordingTools final : MapTools {
    // Each override below appends one entry here, so a test compares the whole sequence of tool
    // starts at once; an empty list proves that nothing was started.
    std::vector<std::string> calls;
    // Only the presence of x is recorded, not its value, and y is ignored. A charged "c3" dropped
    // at x 100 with upgrade 0 becomes "place charged c3 at finger u0"; the same call without x
    // loses the "at finger" part.
    void startPlacingBuilding(bool charged, const std::string& code, std::optional<double> x,
                              std::optional<double>, int upgrade) override {
        calls.push_back(std::string("place ") + (charged ? "charged " : "free ") + code +
                        (x ? " at finger" : "") + " u" + std::to_string(upgrade));
    }
    void deleteSelectedBuildings() override { calls.push_back("delete"); }
    void addRoadTrainRailwayOverlay() override { calls.push_back("lines"); }
    void showTunnelToolbar() override { calls.push_back("tunnel"); }
    void showRoadUpgradeToolbar(const std::string& kind) override { calls.push_back("style " + kind); }
    void showOverpassToolbar() override { calls.push_back("overpass"); }
    void addDeformLandOverlay(const std::string& mode) override { calls.push_back("terrain " + mode); }
    void showSubwayToolbar() override { calls.push_back("subway"); }
    void showBulldozeToolbar() override { calls.push_back("bulldoze"); }
    void applyEyeTool(bool on, const std::string&) override { calls.push_back(on ? "eye on" : "eye off"); }
};

// The empty overrides let the hand-back call the HUD port without a real HUD; the others keep just
// what a test wants to count or compare.
struct RecordingHud final : CityHud {
    // Kind and amount in the order of the calls, exactly as the caller passed them, so any scaling
    // seen here was done before the port was reached.
    std::vector<std::pair<std::string, double>> flights;
    int helpButtons = 0, eyeResets = 0;
    void createHud() override {}
    void fadeInBars(bool, bool, double) override {}
    void showTakenOverLevel() override {}
    void placeBars() override {}
    void refreshNewBuildingsBadge() override {}
    void resetEyeButton() override { ++eyeResets; }
    void requestNotifications() override {}
    void show_saveIcon(bool) override {}
    void show_NewVisits(int) override {}
    void ensureHelpButton() override { ++helpButtons; }
    void animateResourcesIcon(const std::string& kind, double count) override {
        flights.emplace_back(kind, count);
    }
};

// An overlay module that records the options it was shown with.
struct OverlayScene final : Scene {};

// A plain scene with the city scene's two overlay handlers, so that an overlay shown over it through
// the scene manager hands back as it does over the city.
struct CityStandIn final : Scene {
    // The namespace qualifier is needed: inside the class a plain overlayBegan() would find this
    // member, which wants a SceneEvent, and would not compile. The same holds for overlayEnded.
    void overlayBegan(const SceneEvent&) override { gridmere::overlayBegan(); }
    void overlayEnded(const SceneEvent&) override { gridmere::overlayEnded(); }
};

struct ToolsFrame : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    RecordingTools tools;
    RecordingHud hud;
    // Declared after the doubles they point to, so that even without the release in TearDown they
    // would be destroyed first.
    PortBinding toolsBinding, hudBinding;
    std::vector<std::pair<std::string, std::string>> overlaysShown;  // name, first parameter

    void SetUp() override {
        // The state under test is global, so whatever an earlier test left has to go before the
        // layers and tiles are built.
        testsupport::resetGame();
        createLayerStack(rt.stage());
        // Both button bars are children of uiDisplayGroup, so the layer stack has to exist by now.
        uiBottomButtons = engine::display::newGroup(uiDisplayGroup.get());
        uiTopButtons = engine::display::newGroup(uiDisplayGroup.get());
        // Only tiles 1 to 20 in each direction get a land graphic here; a test that dereferences
        // landGraphic has to stay within that range.
        for (int x = 1; x <= 20; ++x)
            for (int y = 1; y <= 20; ++y) {
                MapTile& t = buildings[x][y];
                // The assignment replaces the whole tile, so it must come before the land graphic
                // is attached; the rectangle also takes its position from the new tile's x and y.
                t = TileModule::init(x, y, std::string("1"));
                t.graphics().landGraphic = engine::display::newRect(landDisplayGroup.get(), t.x, t.y, 60, 30);
            }
        buildings.setBuilt(true);
        gameStats.loaded = true;
        toolsBinding = compositionRoot().mapTools.bind(tools);
        hudBinding = compositionRoot().cityHud.bind(hud);
        for (const char* name : {"cityexchange", "addbuilding"}) {
            // The factory runs long after this loop has ended, so name is captured by value; it
            // points to a string literal, which outlives it.
            sceneManager.registerModule(name, [this, name] {
                auto s = std::make_shared<OverlayScene>();
                s->addEventListener("createScene", [this, name](const SceneEvent& e) {
                    std::string first;
                    // An overlay shown with neither key is recorded with an empty parameter. If
                    // both were present, "fixit" would win because it is read last.
                    for (const char* key : {"buyWhat", "fixit"})
                        if (e.params.has(key)) first = e.params.text(key);
                    overlaysShown.emplace_back(name, first);
                });
                return s;
            });
        }
    }
    void TearDown() override {
        // The ports let go of tools and hud while both still exist; the global state is reset only
        // afterwards.
        toolsBinding.release();
        hudBinding.release();
        testsupport::resetGame();
    }

    // An overlay has ended with this word and data.
    void endOverlay(const std::string& word, const nlohmann::json& data = nullptr) {
        // Word and data are stored first because overlayEnded takes no arguments and reads them
        // from gameStats. This path skips the scene manager, so no overlay has to be on show;
        // leaving out the data hands back a null value.
        gameStats.overlayEndedResult = word;
        gameStats.overlayEndedResultData = data;
        overlayEnded();
    }
};

TEST_F(ToolsFrame, HideOverlaysOnAnEmptyScreenOnlyClearsTheAnchorAndTouchAndCulls) {
    // An anchor as an earlier tap would leave it; both halves have to be empty afterwards.
    lastGridX = 4;
    lastGridY = 5;
    testsupport::FakeCityView view;
    auto viewBinding = testsupport::bindPort(view);
    const std::size_t uiChildren = uiDisplayGroup->numChildren();
    // Compared as a difference, so passes counted earlier do not matter: hideOverlays must add
    // exactly one, even when there is nothing to remove.
    const auto passesBefore = cullingCounts().passes;
    hideOverlays();
    EXPECT_FALSE(lastGridX);
    EXPECT_FALSE(lastGridY);
    EXPECT_EQ(uiDisplayGroup->numChildren(), uiChildren);
    EXPECT_EQ(cullingCounts().passes, passesBefore + 1);
}

TEST_F(ToolsFrame, HideOverlaysRemovesEveryPieceOfToolInterface) {
    setUiMode("bulldoze");
    showActionBar();
    yesButton = engine::display::newRect(overlayUIDisplayGroup.get(), 0, 0, 10, 10);
    noButton = engine::display::newRect(overlayUIDisplayGroup.get(), 0, 0, 10, 10);
    // The group gets a child of its own, so that the removal is also tried on an overlay that is
    // not empty.
    uiOverlay = engine::display::newGroup(overlayUIDisplayGroup.get());
    engine::display::newRect(uiOverlay.get(), 0, 0, 5, 5);
    engine::display::newRect(landHighlightDisplayGroup.get(), 0, 0, 5, 5);
    engine::display::newRect(advancedModeDisplayGroup.get(), 0, 0, 5, 5);
    // Set to 1 so that the check for 0 below proves that the layer is made transparent again and
    // not only emptied.
    advancedModeDisplayGroup->setAlpha(1);
    hideOverlays();
    EXPECT_FALSE(levelState.actionBar);
    EXPECT_FALSE(yesButton);
    EXPECT_FALSE(noButton);
    EXPECT_FALSE(uiOverlay);
    EXPECT_EQ(landHighlightDisplayGroup->numChildren(), 0u);
    EXPECT_EQ(advancedModeDisplayGroup->numChildren(), 0u);
    EXPECT_EQ(advancedModeDisplayGroup->alpha(), 0);
    // Clearing the pointers alone would not do: a button still attached to its layer would go on
    // being drawn.
    EXPECT_EQ(overlayUIDisplayGroup->numChildren(), 0u);
    EXPECT_EQ(uiMode, "bulldoze");  // the caller sets the mode
}

TEST_F(ToolsFrame, LandUnderABuildingHidesUnlessItNeedsABaseAndFlatWaterIsLeftAlone) {
    // A building of size 2 reaches from its own tile towards smaller coordinates: at (5, 5) it
    // covers x 4 to 5 and y 4 to 5. Tile (3, 5) is therefore the nearest neighbour that must stay
    // visible.
    showHideLand(5, 5, 2, false);
    for (auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
        const auto& land = *buildings[x][y].graphics().landGraphic;
        EXPECT_FALSE(land.isVisible());
        EXPECT_TRUE(isLandHidden(land));
    }
    EXPECT_TRUE(buildings[3][5].graphics().landGraphic->isVisible());
    // The fourth argument now asks for the land to be shown. It has to undo both the invisibility
    // and the hidden mark, and with the two further flags set the land comes back in greyscale.
    showHideLand(5, 5, 2, true, true, true);
    EXPECT_TRUE(buildings[4][4].graphics().landGraphic->isVisible());
    EXPECT_FALSE(isLandHidden(*buildings[4][4].graphics().landGraphic));
    EXPECT_EQ(buildings[4][4].graphics().landGraphic->fillEffect(), "filter.custom.grayscale");

    // The same kind of call that hid the land above must leave it visible here, because the tile's
    // stats ask for a base.
    getTileStats(8, 8)->needsABase = true;
    showHideLand(8, 8, 1, false);
    EXPECT_TRUE(buildings[8][8].graphics().landGraphic->isVisible());

    buildings[10][10].isWater = true;
    buildings[10][10].isFlat = true;
    showHideLand(10, 10, 1, false);
    EXPECT_TRUE(buildings[10][10].graphics().landGraphic->isVisible());
    // There is no expectation to check: getting past the call is the test, since (0, 0) lies
    // outside the map, which starts at 1.
    showHideLand(0, 0, 1, false);  // off the map: nothing
}

TEST_F(ToolsFrame, ActionBarTextsFollowTheModeTable) {
    struct Case {
        const char* mode;
        const char* hint;
    };
    // Digits after the mode word do not change the text: "roadUpgrade27" and the bare
    // "roadUpgrade" share one hint. The longer words must not be taken for the shorter ones they
    // begin with, so "pathUpgrade3" must not get the hint of "path2", nor "railwayTunnel" one
    // about railways.
    const Case cases[] = {
        {"road2", "add or remove roads by tapping on the grid"},
        {"roadUpgrade27", "select the roads you want to upgrade"},
        {"pathUpgrade3", "select the paths you want to upgrade"},
        {"path2", "add or remove paths by tapping on the grid"},
        {"railwayTunnel", "add or remove a tunnel by tapping on the grid"},
        {"texture12", "add or remove ground textures by tapping on the grid"},
        {"landup", "raise the land by tapping on the grid"},
        {"move", ""},
        {"roadUpgrade", "select the roads you want to upgrade"},
    };
    for (const Case& c : cases) EXPECT_EQ(modeTexts(c.mode).hint, c.hint) << c.mode;
    // Raising and lowering share one help text although their hints are looked up by separate
    // modes; "move" has neither hint nor help.
    EXPECT_EQ(modeTexts("landup").help, modeTexts("landdown").help);
    EXPECT_TRUE(modeTexts("move").help.empty());
}

TEST_F(ToolsFrame, TwoActionBarsLeaveOneAndAnEmptyAnchor) {
    setUiMode("road");
    lastGridX = 3;
    lastGridY = 3;
    uiBottomButtons->setAlpha(1);
    showActionBar();
    // Dirties the anchor and the move cache between the two bars, so that the checks below see
    // what the second showActionBar resets by itself.
    lastGridX = 7;
    addMoveToCache(3, 3, true);
    showActionBar();
    // The cache has to exist and be empty, not be absent; the assertion also guards the
    // dereference that follows.
    ASSERT_TRUE(uiMoves);
    EXPECT_TRUE(uiMoves->empty());
    int bars = 0;
    for (const auto& c : uiDisplayGroup->children()) bars += c == levelState.actionBar;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(levelState.actionBar->parent(), uiDisplayGroup.get());
    EXPECT_FALSE(lastGridX);
    // The bottom buttons are gone at once, before any time has passed. The bar's fade in and the
    // top buttons' fade out are checked only after the clock has moved on.
    EXPECT_EQ(uiBottomButtons->alpha(), 0);
    rt.advance(200);
    EXPECT_NEAR(levelState.actionBar->alpha(), 1, 1e-9);
    EXPECT_NEAR(uiTopButtons->alpha(), 0, 1e-9);
    EXPECT_FALSE(levelState.centreOnButton);  // only while placing
}

TEST_F(ToolsFrame, PlacingShowsThePriceBoxOnlyForABuildingWithAPrice) {
    setUiMode("building");
    // With neither a money nor a gold price there is nothing to show, so the bar of the placing
    // mode must come without a cost text.
    gameStats.currentMoveCost = 0;
    gameStats.currentMoveGold = 0;
    showActionBar();
    EXPECT_TRUE(levelState.centreOnButton);
    EXPECT_FALSE(levelState.actionCostText);
    gameStats.currentMoveCost = 500;
    showActionBar();
    ASSERT_TRUE(levelState.actionCostText);
    // No time has passed since the bar was made, and the box still reads "0" although the cost is
    // already 500: showActionBar makes the text but does not put the amount in at once.
    EXPECT_EQ(static_cast<engine::Text&>(*levelState.actionCostText).text(), "0");
}

TEST_F(ToolsFrame, TheHelpBoxOpensClosesAndOpensAgain) {
    setUiMode("bulldoze");
    showActionBar();
    auto box = std::dynamic_pointer_cast<engine::Group>(levelState.actionHelpBox);
    ASSERT_TRUE(box);
    // showActionBar makes the box but leaves it empty; openActionHelp fills it. The number of
    // children thus tells open from closed throughout this test.
    EXPECT_EQ(box->numChildren(), 0u);
    openActionHelp();
    rt.advance(1200);
    EXPECT_GT(box->numChildren(), 0u);
    EXPECT_NEAR(box->alpha(), 1, 1e-9);
    engine::TouchEvent up;
    up.phase = engine::TouchEvent::Phase::Ended;
    box->child(0)->dispatchTouch(up);  // the screen lock: anywhere closes
    rt.advance(200);
    EXPECT_EQ(box->numChildren(), 0u);
    // The same box pointer is filled again, so closing has to empty the box and leave it in place
    // for the next opening.
    openActionHelp();
    EXPECT_GT(box->numChildren(), 0u);
}

TEST_F(ToolsFrame, OverlayBeganDropsTheChargeAndTheToolInterface) {
    // Both values start above zero, so the checks for 0 show that the charge was really dropped.
    gameStats.currentMoveCost = 300;
    gameStats.currentMoveXP = 5;
    setUiMode("road");
    showActionBar();
    overlayBegan();
    EXPECT_TRUE(sceneManager.isOverlay);
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    EXPECT_EQ(gameStats.currentMoveXP, 0);
    EXPECT_FALSE(levelState.actionBar);
    EXPECT_FALSE(levelState.mapTouchListening);
    // The word is blanked at the start, so an overlay that closes without a result is read as the
    // empty word and not as the result of an earlier one.
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    // The HUD layer with its banner stays out of the screen's way until the screen ends.
    addMessage("new achievement", "", "", {1, 1, 1, 1}, 6000);
    EXPECT_FALSE(uiDisplayGroup->isVisible());
    endOverlay("");
    EXPECT_TRUE(uiDisplayGroup->isVisible());
}

TEST_F(ToolsFrame, AnOverlayHandsItsResultBackToTheCitySceneThroughTheSceneManager) {
    // The city module has to be a scene that forwards the overlay events; the plain OverlayScene
    // would show and hide without ever reaching the hand-back.
    sceneManager.registerModule("city", [] { return std::make_shared<CityStandIn>(); });
    sceneManager.registerModule("screen", [] { return std::make_shared<OverlayScene>(); });
    ASSERT_TRUE(sceneManager.gotoScene("city"));
    rt.advance(100);
    struct Case {
        const char* word;
        nlohmann::json data;
        // delayed becomes the third argument of handBack and also decides what canOverlay is
        // expected to be straight after it; throughDialogsPort picks the other way in, which takes
        // the data as a string.
        bool delayed, throughDialogsPort;
        std::vector<std::string> calls;
        const char* mode;
    };
    const Case cases[] = {
        {"delete", {{"x", 4}, {"y", 6}}, false, false, {"delete"}, ""},
        {"buildingDrag",
         {{"building", "c3"}, {"x", 100}, {"y", 200}},
         true,
         false,
         {"place charged c3 at finger u0"},
         ""},
        // The online flows hand back through the dialogs port.
        {"addRoad", "road", false, true, {"lines"}, "road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        tools.calls.clear();
        // What an earlier screen left is gone as soon as the next one begins.
        gameStats.overlayEndedResult = "stale";
        gameStats.overlayEndedResultData = nlohmann::json("stale");
        ASSERT_TRUE(sceneManager.showOverlay("screen"));
        // Checked before the clock moves: the old word and data have to be replaced within
        // showOverlay itself, by an empty string and not by null.
        EXPECT_EQ(gameStats.overlayEndedResult, "");
        EXPECT_EQ(*gameStats.overlayEndedResultData, nlohmann::json(""));
        rt.advance(200);

        if (c.throughDialogsPort)
            dialogs().handBack(c.word, c.data.get<std::string>());
        else
            handBack(c.word, c.data, c.delayed);
        // The overlay is gone, the tool started and the mode set in the hand-back itself, with no
        // frame in between.
        EXPECT_FALSE(sceneManager.shownOverlay());
        EXPECT_EQ(tools.calls, c.calls);
        EXPECT_EQ(uiMode, c.mode);
        // The reader has taken the data; the word stays until the next overlay begins.
        EXPECT_EQ(gameStats.overlayEndedResult, c.word);
        EXPECT_TRUE(gameStats.overlayEndedResultData.isNull());
        // For "buildingDrag", the delayed case, no further overlay is allowed yet; after the
        // advance of 1100 it is. For the other cases canOverlay is true at once.
        EXPECT_EQ(sceneManager.canOverlay, !c.delayed);
        rt.advance(1100);
        EXPECT_TRUE(sceneManager.canOverlay);
        // Ends the tool this case started, so that a mode such as "road" is not carried into the
        // next one.
        leaveTool();
    }
}

TEST_F(ToolsFrame, ClosingAnOverlayPausesTheHudAndTheTileTouches) {
    for (const char* word : {"", "closeWarehouse", "buildingDrag", "addFromWarehouse"}) {
        // For these two words the finger is still dragging the new building when the overlay
        // closes. Blocking touches then would cut the drag off, so touchMode has to stay empty;
        // every other word listed sets it to "no".
        const bool fingerStillDown =
            std::string(word) == "buildingDrag" || std::string(word) == "addFromWarehouse";
        touchMode.clear();
        endOverlay(word);
        EXPECT_FALSE(levelState.hudReady) << word;
        EXPECT_TRUE(levelState.mapTouchListening) << word;
        EXPECT_EQ(touchMode, fingerStillDown ? "" : "no") << word;
        // The two pauses have different lengths: one frame lifts the block on tile touches, while
        // the HUD is still not ready then and becomes so only within the next 300.
        rt.advance(rt.frameInterval());
        EXPECT_EQ(touchMode, "") << word;
        EXPECT_FALSE(levelState.hudReady) << word;
        rt.advance(300);
        EXPECT_TRUE(levelState.hudReady) << word;
        leaveTool();
        EXPECT_TRUE(gameStats.overlayEndedResultData.isNull()) << word;
    }
}

TEST_F(ToolsFrame, ResultWordsStartWhatTheyName) {
    struct Case {
        const char* word;
        nlohmann::json data;
        std::vector<std::string> calls;
    };
    // For "addRoad" the data chooses the tool: an upgrade mode opens the style toolbar with the
    // bare kind ("pathUpgrade2" gives "path"), land modes go to the terrain overlay, and "path2"
    // to the lines. For buildings the word decides the charge: those from the warehouse or a
    // notification are free, and a warehouse building keeps its level, so upgrade 4 gives "u4".
    const Case cases[] = {
        {"addRoad", "pathUpgrade2", {"style path"}},
        {"addRoad", "roadUpgrade27", {"style road"}},
        {"addRoad", "path2", {"lines"}},
        {"addRoad", "landdown", {"terrain landdown"}},
        {"addRoad", "railwayTunnel", {"tunnel"}},
        {"addRoad", "overpass", {"overpass"}},
        {"building", "r1", {"place charged r1 u0"}},
        {"buildingDrag", {{"building", "c3"}, {"x", 100}, {"y", 200}}, {"place charged c3 at finger u0"}},
        {"addFromWarehouse", {{"building", "d7"}, {"upgrade", 4}, {"index", 2}}, {"place free d7 u4"}},
        {"buildingFromNotification", {{"building", "s2"}, {"notificationID", 55}}, {"place free s2 u0"}},
        {"building", nullptr, {}},  // no data: nothing to place
        {"delete", {{"x", 4}, {"y", 6}}, {"delete"}},
        {"delete", nullptr, {}},
    };
    for (const Case& c : cases) {
        tools.calls.clear();
        endOverlay(c.word, c.data);
        EXPECT_EQ(tools.calls, c.calls) << c.word << " " << c.data.dump();
        if (std::string(c.word) == "buildingFromNotification") {
            // The id has to outlive the hand-back, as the building is not placed yet. There must
            // be no warehouse record beside it, although both placements are free.
            EXPECT_EQ(levelState.pendingNotificationId, 55);
            EXPECT_FALSE(levelState.warehousePlacement);
        }
        if (std::string(c.word) == "addFromWarehouse") {
            ASSERT_TRUE(levelState.warehousePlacement);
            // The warehouse index from the data is kept with the placement under way.
            EXPECT_EQ(levelState.warehousePlacement->index, 2);
        }
        leaveTool();
    }
}

TEST_F(ToolsFrame, TheTransportPickerResultSetsTheModeAndItsBar) {
    // The recording tool only notes the call, so the mode and the bar with its hint must come from
    // the hand-back and not from the tool.
    endOverlay("addRoad", "road");
    EXPECT_EQ(uiMode, "road");
    ASSERT_TRUE(levelState.actionHintText);
    EXPECT_EQ(static_cast<engine::Text&>(*levelState.actionHintText).text(),
              "add or remove roads by tapping on the grid");
}

TEST_F(ToolsFrame, ExchangeAndShortagesOpenTheirScreens) {
    endOverlay("getMoney");
    // Each opened screen is hidden and given time to go before the next result opens its own.
    sceneManager.hideOverlay();
    rt.advance(200);
    endOverlay("getGold");
    sceneManager.hideOverlay();
    rt.advance(200);
    endOverlay("fixit", "power");
    ASSERT_EQ(overlaysShown.size(), 3u);
    // Money and gold share one module and differ only in the parameter; a shortage opens the
    // building list with the resource handed back.
    EXPECT_EQ(overlaysShown[0], (std::pair<std::string, std::string>{"cityexchange", "exchange"}));
    EXPECT_EQ(overlaysShown[1], (std::pair<std::string, std::string>{"cityexchange", "exchangeGold"}));
    EXPECT_EQ(overlaysShown[2], (std::pair<std::string, std::string>{"addbuilding", "power"}));

    // The data is a two-element list of kind and amount; json::array says so outright, since a
    // braced list of pairs would be read as an object.
    endOverlay("exchange", nlohmann::json::array({"money", 2500000}));
    endOverlay("exchange", nlohmann::json::array({"gold", 3}));
    ASSERT_EQ(hud.flights.size(), 2u);
    // Money is passed to the icon flight in thousands, 2500000 becoming 2500, while gold goes
    // through unscaled, 3 staying 3.
    EXPECT_EQ(hud.flights[0], (std::pair<std::string, double>{"money", 2500}));
    EXPECT_EQ(hud.flights[1], (std::pair<std::string, double>{"gold", 3}));
}

TEST_F(ToolsFrame, GetMoneyWithUpgradedTilesRecalculatesBeforeTheExchangeOpens) {
    // Without data no tile was changed, so the exchange opens with no recalculation; the list with
    // one tile below has to start one.
    endOverlay("getMoney");
    EXPECT_FALSE(recalcRunning);
    sceneManager.hideOverlay();
    rt.advance(200);
    endOverlay("getMoney", nlohmann::json::parse(R"([{"x": 4, "y": 6}])"));
    // Both checks come without advancing the clock: the recalculation is under way and the
    // exchange has been opened by the same hand-back.
    EXPECT_TRUE(recalcRunning);
    ASSERT_EQ(overlaysShown.size(), 2u);
    EXPECT_EQ(overlaysShown[1], (std::pair<std::string, std::string>{"cityexchange", "exchange"}));
}

TEST_F(ToolsFrame, AnEmptyResultWhilePlacingRemovesTheUnplacedBuilding) {
    MapTile& start = buildings[6][6];
    // While a building is being placed its code already stands on the start tile, so cancelling
    // has to clear the map as well as the picture. The test sets up this state by hand because the
    // recording tool would not.
    start.building = "r1";
    start.size = 1;
    setUiMode("building");
    uiMoveObject = engine::display::newGroup(buildingDisplayGroup.get());
    // The start tile and size tell the cancelling code which tiles to clear; here that is (6, 6)
    // alone.
    movingBuilding(*uiMoveObject).start = MovingBuilding::Tile{6, 6};
    movingBuilding(*uiMoveObject).size = 1;
    gameStats.currentMoveCost = 400;
    // Hidden as during a tool, so that the value near 1 at the end proves the bar was faded back
    // in.
    uiTopButtons->setAlpha(0);
    endOverlay("");
    EXPECT_EQ(uiMode, "");
    EXPECT_FALSE(uiMoveObject);
    EXPECT_NE(start.building, "r1");
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    rt.advance(200);
    EXPECT_NEAR(uiTopButtons->alpha(), 1, 1e-9);
}

TEST_F(ToolsFrame, AResetMakesAHelpButtonOnlyWhenHardOrBelowLevelTen) {
    struct Case {
        const char* mode;
        int level;
        int helpButtons;
    };
    // Level 12 alone gives no button, "hard" gives one in spite of level 12, and level 3 gives one
    // in spite of "easy".
    for (const Case& c : {Case{"easy", 12, 0}, Case{"hard", 12, 1}, Case{"easy", 3, 1}}) {
        hud.helpButtons = 0;
        gameStats.level = c.level;
        // Set for each case, so that every reset has to bring hidden buildings back.
        gameStats.buildingsHidden = true;
        endOverlay("reset", {{"mode", c.mode}, {"addRivers", false}, {"water", 1}, {"trees", 1}});
        EXPECT_EQ(hud.helpButtons, c.helpButtons) << c.mode << " " << c.level;
        EXPECT_FALSE(gameStats.buildingsHidden);
    }
}

TEST_F(ToolsFrame, AFailedVisitFromAVisitedCityLeavesThatCityLive) {
    levelState.visitingBar = engine::display::newGroup(uiDisplayGroup.get());
    // Starts transparent, so that the last check proves the bar returns after the failed visit.
    levelState.visitingBar->setAlpha(0);
    gameStats.myMap = false;
    gameStats.canOnFrame = false;  // the visit's loading stopped the map
    endOverlay("map", "loadFailed");
    EXPECT_TRUE(gameStats.canOnFrame);
    // The map runs again, but recalculation stays off because the city on show is not the player's
    // own.
    EXPECT_FALSE(gameStats.canRecalculate);
    EXPECT_TRUE(levelState.mapTouchListening);
    rt.advance(200);
    EXPECT_NEAR(levelState.visitingBar->alpha(), 1, 1e-9);
}

TEST_F(ToolsFrame, SuspendClosesTheTerrainToolThroughItsOwnCloseButton) {
    testsupport::FakeTraffic traffic;
    int boatsOn = 0;
    // Counts the calls that switch boats through the traffic port. Exactly one is expected, as a
    // sign that the tool was closed by its own close step and that this ran only once.
    traffic.boats = [&](std::optional<int>, std::optional<int>, bool) { ++boatsOn; };
    auto trafficBinding = testsupport::bindPort(traffic);
    MapToolsModule realTools;  // the real terrain bar
    // Takes the place of the recording tools for this test alone. realTools is a local object, so
    // its binding is released before the test ends.
    auto toolsBack = compositionRoot().mapTools.bind(realTools);
    setUiMode("landdown");
    showActionBar();
    mapTools().addDeformLandOverlay("landdown");
    endToolOnSuspend();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(boatsOn, 1);
    EXPECT_FALSE(levelState.actionBar);
    toolsBack.release();
}

}  // namespace
