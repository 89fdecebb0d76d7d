// The edit cache of a tool action (recording, trees brought back, selections taken back, the
// roll-back), the plain-value copy it is made of, the list helpers, the animation switches and the
// screenshot's cloud layer.
#include <algorithm>
#include <stdexcept>

#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "scene_fixture.hpp"
#include "scenes/cloudlayer.hpp"
#include "support/game/portdoubles.hpp"
#include "tiles_fixture.hpp"
#include "view/animations.hpp"
#include "view/editcache.hpp"

using namespace gridmere;

namespace {

// Fixture for the edit cache tests. drawing is declared before drawingBinding, so the binding is
// destroyed first, while the fake it refers to still exists. SetUp may be called again inside a
// test to begin afresh with an empty cache.
struct EditCache : tilestest::TilesTest {
    testsupport::FakeTileDrawing drawing;
    PortBinding drawingBinding;
    void SetUp() override {
        TilesTest::SetUp();
        drawingBinding = testsupport::bindPort(drawing);
        startEditCache();
    }
};

TEST_F(EditCache, OnlyMapTilesAreRecordedAndTheFirstRecordStays) {
    // Each pair breaks just one edge of the 1 to 200 map: x too low, x too high, y too low, y too
    // high.
    for (auto [x, y] : {std::pair{0, 5}, {201, 5}, {5, 0}, {5, 201}}) addMoveToCache(x, y, true);
    EXPECT_TRUE(uiMoves->empty());

    setUiMode("road");
    addMoveToCache(5, 5, true);
    // The tile is changed between the two calls, so a second record that replaced the first would
    // hold height 3 and the road instead of the state before the edit.
    buildings[5][5].landHeight = 3;
    buildings[5][5].isRoad = true;
    addMoveToCache(5, 5, false);
    // The size is asserted because front() on an empty cache is undefined. The surviving record
    // keeps both added = true and height 1 from the first call.
    ASSERT_EQ(uiMoves->size(), 1u);
    EXPECT_TRUE(uiMoves->front().added);
    EXPECT_EQ(uiMoves->front().restore->landHeight, 1);
    redrawFromCache();
    EXPECT_EQ(buildings[5][5].landHeight, 1);
    EXPECT_FALSE(buildings[5][5].isRoad);
}

TEST_F(EditCache, TouchingAReplacedTreeAgainBringsItBackOutsideTextureAndSubwayModes) {
    // back says whether the second touch restores the tree. The setup is the same for each mode,
    // so the mode alone decides the outcome.
    for (const auto& [mode, back] : {std::pair{"road", true}, {"texture3", false}, {"subway", false}}) {
        SCOPED_TRACE(mode);
        // The previous pass leaves a changed tile and a record at 5,5, and a kept record would
        // stop this pass from recording its own tree.
        SetUp();
        setUiMode(mode);
        place(5, 5, "t1").noise = 0.25;
        addMoveToCache(5, 5, true);
        MapTile& t = buildings[5][5];
        // Stands for what the tool does after recording: the tree goes, a road takes its place and
        // the noise of 0.25 drops to 0.
        t.building = BuildingCode();
        t.isRoad = true;
        t.noise = 0;
        addMoveToCache(5, 5, false);
        // In road mode the second touch restores building, road flag and noise together; in the
        // other two the edited tile stays as it is. The record is kept in both outcomes, so the
        // size is 1 throughout.
        EXPECT_EQ(t.building == BuildingCode("t1"), back);
        EXPECT_EQ(t.isRoad, !back);
        EXPECT_EQ(t.noise, back ? 0.25 : 0);
        EXPECT_EQ(uiMoves->size(), 1u);
    }
}

TEST_F(EditCache, ARollBackRestoresNewestFirstRetilesTheRoadsAndEmptiesTheCache) {
    setUiMode("road");
    // A two-tile road at x 10 and 11 gives tile 11 the piece for a road's end, remembered here for
    // comparison after the roll-back.
    for (int x : {10, 11}) buildings[x][10].isRoad = true;
    redrawRoads(11, 10);
    const int endPiece = buildings[11][10].indexRoad;
    for (int x : {12, 13, 14}) {
        // The record has to come before isRoad is set, since it holds the state that the roll-back
        // returns to.
        addMoveToCache(x, 10, true);
        buildings[x][10].isRoad = true;
        redrawRoads(x, 10);
    }
    // Guards the later check: if extending the road had not changed the piece at 11, finding
    // endPiece there afterwards would prove nothing about retiling.
    ASSERT_NE(buildings[11][10].indexRoad, endPiece);
    // Drops the drawing done while building, so the list starts with the first tile the roll-back
    // draws.
    drawing.backgrounds.clear();
    redrawFromCache();
    for (int x : {12, 13, 14}) EXPECT_FALSE(buildings[x][10].isRoad);
    // Tile 11 was never recorded, so its end piece can come back only through retiling next to the
    // restored tiles.
    EXPECT_EQ(buildings[11][10].indexRoad, endPiece);
    ASSERT_GE(drawing.backgrounds.size(), 3u);
    // Only the first three entries are compared, which leaves room for further drawing by the
    // retiling.
    EXPECT_EQ(std::vector(drawing.backgrounds.begin(), drawing.backgrounds.begin() + 3),
              (std::vector<std::pair<int, int>>{{14, 10}, {13, 10}, {12, 10}}));
    EXPECT_TRUE(uiMoves->empty());
}

TEST_F(EditCache, ASelectionTappedAgainIsTakenBackOut) {
    setUiMode("delete");
    addMoveToCache(5, 5, true);
    // The second argument is stored as added. It is false here, and that is what keeps this record
    // when removal is asked for.
    addMoveToCache(6, 6, false);
    // Both tiles are grayed, so the flag shows which removal took effect: 5,5 loses it along with
    // its record, 6,6 keeps both.
    buildings[5][5].isGrayed = buildings[6][6].isGrayed = true;
    removeMoveFromCache(5, 5);
    removeMoveFromCache(6, 6);  // nothing was added there: it stays
    EXPECT_FALSE(buildings[5][5].isGrayed);
    EXPECT_TRUE(buildings[6][6].isGrayed);
    ASSERT_EQ(uiMoves->size(), 1u);
    EXPECT_EQ(uiMoves->front().x, 6);
}

TEST_F(EditCache, CopyValuesCopiesPlainValuesAndKeepsRecordsAndFieldsTheSourceNeverHad) {
    TileFields from;
    from.building = BuildingCode("r1");
    from.landHeight = 4;
    from.isRoad = true;
    // corners is a record, not a plain value, so the target's four nines must survive although the
    // source has its own.
    from.corners = {1, 2, 3, 4};
    MapTile to;
    to.corners = {9, 9, 9, 9};
    to.details().displayName = InternedText("kept");
    to.details().contentBounds = ContentBounds{1, 2, 3, 4};
    copyValues(from, to);
    EXPECT_EQ(to.building, BuildingCode("r1"));
    EXPECT_EQ(to.landHeight, 4);
    EXPECT_TRUE(to.isRoad);
    EXPECT_EQ(to.corners, (std::array<double, 4>{9, 9, 9, 9}));
    // from has not touched its details yet, so the first copy has no name to pass on and the
    // target's stays.
    EXPECT_EQ(to.details().displayName, InternedText("kept"));

    from.details().displayName = InternedText("copied");
    // Set alongside the name to tell the two apart: the text is copied, while the colour, being a
    // record, does not reach the target.
    from.details().gridView_Colour = HeatColour{1, 0, 0};
    copyValues(from, to);
    EXPECT_EQ(to.details().displayName, InternedText("copied"));
    EXPECT_FALSE(to.details().gridView_Colour);
    EXPECT_EQ(to.details().contentBounds, (ContentBounds{1, 2, 3, 4}));
}

TEST(EditLists, RemoveElementAndShuffle) {
    std::vector<int> list = {1, 2, 3, 4};
    EXPECT_EQ(removeElement(list, 4), (std::vector<int>{1, 2, 3}));
    // removeElement changes the list it is given: this call starts from {1, 2, 3}, so taking out 1
    // leaves {2, 3}.
    EXPECT_EQ(removeElement(list, 1), (std::vector<int>{2, 3}));
    std::vector<int> none;
    EXPECT_TRUE(shuffleArray(none).empty());
    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i) many[static_cast<std::size_t>(i)] = i;
    std::vector<int> shuffled = many;
    shuffleArray(shuffled);
    // Only the contents are compared, because any order, even the original one, is a valid
    // shuffle.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
}

// Writes emitter calls to a log it does not own. log must be set before either emitter method
// runs, as they use the pointer unchecked.
struct RecordingShowing final : CityShowing {
    std::vector<std::string>* log = nullptr;
    void showCity() override {}
    void startFiresInCityBeingVisited() override {}
    void turnEyeToolOff() override {}
    void refreshEmitters() override { log->push_back("refreshEmitters"); }
    void startStopEmitters(bool start) override { log->push_back(start ? "startEmitters" : "stopEmitters"); }
};

TEST(EditAnimations, SwitchesRunInOrderAndAFailingStepStopsNoOther) {
    testsupport::resetGame();
    testsupport::FakeTraffic vehicles;
    RecordingShowing showing;
    // Both doubles write to this one list, so the order of calls across the two ports can be
    // compared as a whole.
    std::vector<std::string>& log = vehicles.switches;
    showing.log = &log;
    vehicles.boats = [&](std::optional<int>, std::optional<int>, bool) { log.push_back("enableBoats"); };
    vehicles.trainsOn = [&] { log.push_back("enableTrains"); };
    // Throws without logging. The expected list for switching off therefore has no train entry,
    // and the aeroplanes, drones, clouds and emitters after it show that the sequence went on.
    vehicles.trainsOff = [] { throw std::runtime_error("no trains"); };
    auto b1 = testsupport::bindPort(vehicles);
    auto b2 = compositionRoot().cityShowing.bind(showing);
    enableAllAnimations();
    EXPECT_EQ(log, (std::vector<std::string>{"enableCars", "enableBoats", "enableHelicopters", "enableTrains",
                                             "enableAeroplanes", "enableDrones", "setCloudAlpha",
                                             "refreshEmitters", "startEmitters"}));
    log.clear();
    disableAllAnimations();
    EXPECT_EQ(log, (std::vector<std::string>{"disableCars", "disableBoats", "disableHelicopters",
                                             "disableAeroplanes", "disableDrones", "setCloudAlpha",
                                             "stopEmitters"}));
    testsupport::resetGame();
}

struct EditClouds : scenetest::CityMapTest {};

TEST_F(EditClouds, AddingAndRemovingTheLayerLeavesNothingBehind) {
    const std::size_t before = display_buildingDisplayGroup->numChildren();
    addCloudLayer(true);
    int clouds = 0;
    // graphicsIfAny gives null for a tile without graphics, so such tiles are skipped here and not
    // counted.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (const TileGraphics* g = buildings[x][y].graphicsIfAny(); g && g->cloud) ++clouds;
    EXPECT_GT(clouds, 0);
    EXPECT_LT(clouds, 200 * 200);  // only the blocks near the screen
    addCloudLayer(false);
    EXPECT_EQ(display_buildingDisplayGroup->numChildren(), before);
    // The child count alone would miss a tile that still refers to a removed cloud, so the tiles
    // are searched as well.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (const TileGraphics* g = buildings[x][y].graphicsIfAny()) {
                EXPECT_FALSE(g->cloud);
            }
}

}  // namespace
