// Laying roads, paths and railways by tap: bridges over water with their arch codes, the refusals,
// taking a whole bridge away, trees and street-prop styles under laid pieces, rail switches, and
// land lowered under a piece being part of the tool action.
#include <optional>
#include <string>
#include <vector>

#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "tools_fixture.hpp"
#include "view/editcache.hpp"

using namespace gridmere;

namespace {

constexpr int O = 20;

struct Laying : toolstest::ToolsTest {
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeFeedback feedback;
    std::vector<std::string> texts;
    PortBinding drawingBinding, feedbackBinding;

    void SetUp() override {
        ToolsTest::SetUp();
        texts.clear();
        drawing.deriveSlopes = true;
        feedback.text = [this](const std::string& t, double, double) { texts.push_back(t); };
        drawingBinding = testsupport::bindPort(drawing);
        feedbackBinding = testsupport::bindPort(feedback);
        setUiMode("road");
        startEditCache();
    }
    static MapTile& at(int x, int y) { return buildings[x][y]; }
    // A road along y at (x, y0 .. y0 + n - 1) laid by taps, top down.
    static void roadColumn(int x, int y0, int n) {
        for (int y = y0; y < y0 + n; ++y) at(x, y).addRoad();
    }
    static std::vector<int> bridgeCodes(int x, int y0, int n) {
        std::vector<int> out;
        for (int y = y0; y < y0 + n; ++y) out.push_back(at(x, y).indexBridge);
        return out;
    }
    static int roadTiles() {
        int n = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) n += buildings[x][y].isRoad ? 1 : 0;
        return n;
    }
};

// Water n tiles long below the shore tile (O, O), land below it. Water is two tiles wide: a lone
// water tile in land is a pit that the slope pass fills.
std::vector<std::string> waterColumn(int n) {
    std::vector<std::string> rows{".."};
    for (int i = 0; i < n; ++i) rows.push_back("~~");
    rows.push_back("..");
    return rows;
}

TEST_F(Laying, SpansTakeTheArchOfTheFirstPeriodThatDividesTheirLength) {
    struct Case {
        const char* mode;
        int n;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"road", 12, {15, 14, 13, 12, 11, 10, 15, 14, 13, 12, 11, 10}},
        {"road", 9, std::vector<int>(9, -1)},
        {"road", 8, {33, 32, 31, 30, 29, 28, 27, 26}},
        {"road2", 4, {4, 3, 2, 1}},
        {"path", 4, {5, 4, 5, 4}},
        {"path", 3, {3, 2, 1}},
        {"path", 5, std::vector<int>(5, -1)},
        {"railway", 4, std::vector<int>(4, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.n));
        SetUp();
        setUiMode(c.mode);
        drawMap(O, O, waterColumn(c.n));
        auto tap = [&](int y) {
            if (uiMode.starts_with("road"))
                at(O, y).addRoad();
            else if (uiMode == "path")
                at(O, y).addPath();
            else
                at(O, y).addRailway();
        };
        tap(O);
        tap(O + 1);
        EXPECT_EQ(bridgeCodes(O, O + 1, c.n), c.codes);
        const int far = O + c.n + 1;
        EXPECT_EQ(at(O, O + 1).indexRoad + at(O, O + 1).indexPath + at(O, O + 1).indexRailway, 23);
        EXPECT_EQ(at(O, far - 1).indexRoad + at(O, far - 1).indexPath + at(O, far - 1).indexRailway, 21);
        EXPECT_EQ(at(O, O + 2).indexRoad + at(O, O + 2).indexPath + at(O, O + 2).indexRailway, 22);
        EXPECT_EQ(at(O, O + 1).isDirtRoad, uiMode == "road2");
        // A single tap lands the far shore.
        EXPECT_TRUE(at(O, far).isRoad || at(O, far).isPath || at(O, far).isRailway);
        EXPECT_EQ(at(O, far).indexBridge, 0);
        EXPECT_TRUE(texts.empty());
        TearDown();
    }
}

TEST_F(Laying, ASpanBuiltFromTheFarSideEndsOnTheTappedTile) {
    drawMap(O, O, waterColumn(4));
    at(O, O + 5).addRoad();
    EXPECT_TRUE(at(O, O + 4).addRoad());
    EXPECT_EQ(at(O, O + 4).indexRoad, 21);
    EXPECT_EQ(at(O, O + 1).indexRoad, 23);
    EXPECT_EQ(bridgeCodes(O, O + 1, 4), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(at(O, O).isRoad);
}

TEST_F(Laying, WaterThatCannotBeBridgedIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int oy, tapY;  // the map at (O, oy); a road is laid on (O, oy) first unless it is water
        std::optional<int> floodY, lockY;  // a water tile laid on the column after the slopes, a lock
        const char* text;
    };
    const Case cases[] = {
        {"a one-tile gap", {"..", "..", ".."}, O, O + 1, O + 1, {}, "can't build a road here"},
        {"water running to row 200", {"..", "~~", "~~", "~~"}, 197, 198, {}, {}, "can't build a bridge here"},
        {"one tile before row 200", {"..", "~~", "~~"}, 198, 199, {}, {}, "can't build a road here"},
        {"a lock in the water",
         {"..", "~~", "~~", "~~", ".."},
         O,
         O + 1,
         {},
         O + 3,
         "can't build a bridge here"},
        {"a lock on the first water tile",
         {"..", "~~", "~~", ".."},
         O,
         O + 1,
         {},
         O + 1,
         "can't build a road here"},
        {"no joining neighbour", {"~~", "~~", ".."}, O, O + 1, {}, {}, "can't build a road here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        drawMap(O, c.oy, c.rows);
        if (c.floodY) {
            MapTile& w = at(O, *c.floodY);
            w.landHeight = 0;
            w.isWater = true;
        }
        if (c.lockY) cell(O, *c.lockY).isLocked = true;
        if (!at(O, c.oy).isWater) at(O, c.oy).addRoad();
        const int before = roadTiles();
        const std::size_t cached = uiMoves->size();
        texts.clear();
        EXPECT_FALSE(at(O, c.tapY).addRoad());
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
        EXPECT_EQ(roadTiles(), before);
        EXPECT_EQ(uiMoves->size(), cached);
        TearDown();
    }
}

TEST_F(Laying, AShoreOnRow200IsFine) {
    drawMap(O, 196, {"..", "~~", "~~", "~~", ".."});
    at(O, 196).addRoad();
    EXPECT_TRUE(at(O, 197).addRoad());
    EXPECT_TRUE(at(O, 200).isRoad);
    EXPECT_EQ(at(O, 200).indexBridge, 0);
}

TEST_F(Laying, WaterBetweenTwoRoadsIsRefused) {
    drawMap(O, O, {"..."});
    at(O + 1, O).landHeight = 0;
    at(O + 1, O).isWater = true;
    at(O, O).addRoad();
    at(O + 2, O).addRoad();
    texts.clear();
    EXPECT_FALSE(at(O + 1, O).addRoad());
    EXPECT_EQ(texts, std::vector<std::string>{"can't build a road here"});
}

TEST_F(Laying, ATapOnAnyBridgeTileTakesTheSpanAndTheLoneShoresAway) {
    // The near shore joins the road to its left and stays; the far shore joined only the bridge.
    drawMap(O - 1, O, {"...", ".~~", ".~~", ".~~", ".~~", ".~~", "..."});
    at(O - 1, O).addRoad();
    at(O, O).addRoad();
    at(O, O + 1).addRoad();
    ASSERT_TRUE(at(O, O + 6).isRoad);
    startEditCache();
    EXPECT_FALSE(at(O, O + 3).addRoad());
    for (int y = O + 1; y <= O + 6; ++y) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(at(O, y).isRoad);
        EXPECT_EQ(at(O, y).indexBridge, 0);
        EXPECT_EQ(at(O, y).indexRoad, 0);
    }
    EXPECT_TRUE(at(O, O).isRoad);
    EXPECT_TRUE(at(O - 1, O).isRoad);
    // Every tile the removal touched, the two shores too, is recorded as taken away.
    ASSERT_EQ(uiMoves->size(), 7u);
    for (const EditCacheEntry& e : *uiMoves) EXPECT_FALSE(e.added) << e.x << "," << e.y;
    // The cancel puts the bridge back.
    redrawFromCache();
    EXPECT_EQ(bridgeCodes(O, O + 1, 5), (std::vector<int>{9, 8, 7, 6, 5}));
    EXPECT_TRUE(at(O, O + 6).isRoad);
}

TEST_F(Laying, ARoadOverATreeTappedAgainGivesTheTreeBack) {
    drawMap(O, O, {"T"});
    ASSERT_EQ(at(O, O).building.str(), "t1");
    EXPECT_TRUE(at(O, O).addRoad());
    EXPECT_TRUE(at(O, O).building.empty());
    EXPECT_FALSE(at(O, O).addRoad());
    EXPECT_EQ(at(O, O).building.str(), "t1");
    EXPECT_FALSE(at(O, O).isRoad);
}

TEST_F(Laying, ARoadLaidAgainShowsItsFormerStyle) {
    drawMap(O, O, {"..."});
    at(O, O).roadLevel = 27;
    at(O, O).addRoad();
    EXPECT_EQ(at(O, O).roadLevel, 27);
    at(O, O).addRoad();
    EXPECT_FALSE(at(O, O).isRoad);
    EXPECT_EQ(at(O, O).roadLevel, 27);
    setUiMode("road2");
    at(O, O).addRoad();
    EXPECT_TRUE(at(O, O).isDirtRoad);
    EXPECT_EQ(at(O, O).roadLevel, 27);
}

TEST_F(Laying, ASwitchTapTakesOnlyTheSwitchAway) {
    setUiMode("railway");
    drawMap(O, O, {"....."});
    for (int x = O; x < O + 5; ++x) at(x, O).addRailway();
    at(O + 2, O).indexRailway = 31;
    at(O + 2, O).addRailway();
    EXPECT_FALSE(at(O + 2, O).isRailway);
    for (int x : {O, O + 1, O + 3, O + 4}) EXPECT_TRUE(at(x, O).isRailway) << x;
}

TEST_F(Laying, LandLoweredUnderAPieceIsPartOfTheAction) {
    // No road fits a tile with one corner up: the land is lowered first, and the cancel puts the
    // land back with the piece.
    drawMap(O, O, {"111", "111", "112"});
    MapTile& t = at(O + 1, O + 1);
    ASSERT_TRUE(t.isOneCornerUp);
    startEditCache();
    EXPECT_TRUE(t.addRoad());
    EXPECT_TRUE(t.isFlat);
    EXPECT_EQ(at(O + 2, O + 2).landHeight, 1);
    ASSERT_TRUE(uiMoves && !uiMoves->empty());
    const EditCacheEntry& first = uiMoves->front();
    EXPECT_EQ(std::pair(first.x, first.y), std::pair(t.gridX, t.gridY));
    EXPECT_TRUE(first.added);
    EXPECT_TRUE(first.restore->isOneCornerUp);
    redrawFromCache();
    EXPECT_EQ(at(O + 2, O + 2).landHeight, 2);
    EXPECT_FALSE(t.isRoad);
    EXPECT_TRUE(t.isOneCornerUp);
}

}  // namespace
