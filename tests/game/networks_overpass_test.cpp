// The overpass tool's taps: the starts refused, the ends offered from a start (lengths, borders,
// the tile next to the start), the run previewed with its deck codes where it meets other decks,
// and a run or a branch selected for removal.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/mapseams.hpp"
#include "model/tileref.hpp"
#include "state/levelconfig.hpp"
#include "tools_fixture.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr int O = 20;

struct Overpass : toolstest::ToolsTest {
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeFeedback feedback;
    std::vector<std::string> texts;
    PortBinding drawingBinding, feedbackBinding;

    void SetUp() override {
        ToolsTest::SetUp();
        texts.clear();
        feedback.text = [this](const std::string& t, double, double) { texts.push_back(t); };
        drawingBinding = testsupport::bindPort(drawing);
        feedbackBinding = testsupport::bindPort(feedback);
        landHighlightDisplayGroup = std::make_shared<engine::Group>();
        setUiMode("overpass");
        startEditCache();
    }
    void TearDown() override {
        landHighlightDisplayGroup.reset();
        ToolsTest::TearDown();
    }
    static MapTile& at(int x, int y) { return buildings[x][y]; }
    static bool recorded() { return !gameStats.overpass.isNull(); }
    static const nlohmann::json& rec() { return *gameStats.overpass; }
    // An overpass run already built, along y at column x from y0 to y1.
    static void runAlongY(int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            at(x, y).isOverpass = true;
            at(x, y).indexOverpass = y == y0 ? 4 : y == y1 ? 6 : 5;
        }
    }
    static std::vector<int> codesAlongX(int x0, int x1, int y) {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x) out.push_back(at(x, y).isOverpass ? at(x, y).indexOverpass : 0);
        return out;
    }
    // The length shown on the highlight of tile (x, y); 0 when none is shown.
    static int lengthShown(int x, int y) {
        for (const auto& h : landHighlightDisplayGroup->children()) {
            if (!refersToTile(*h, x, y) || !h->isGroup()) continue;
            for (const auto& c : static_cast<const engine::Group&>(*h).children())
                if (const auto* text = dynamic_cast<const engine::Text*>(c.get()))
                    return std::stoi(text->text());
        }
        return 0;
    }
};

TEST_F(Overpass, StartsThatCannotCarryAnOverpassAreRefused) {
    drawMap(O, O, {"~~...", "~~.12", ".....", "#h..."});
    at(O + 2, O).isRailway = true;
    at(O + 3, O).isPath = true;
    cell(O + 4, O).isLocked = true;
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {{"water", O, O},    {"road", O, O + 3},      {"railway", O + 2, O},
                          {"path", O + 3, O}, {"slope", O + 3, O + 1}, {"building", O + 1, O + 3},
                          {"lock", O + 4, O}};
    ASSERT_FALSE(at(O + 3, O + 1).isFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts.clear();
        at(c.x, c.y).addOverpass();
        EXPECT_EQ(texts, std::vector<std::string>{"can't build an overpass here"});
        EXPECT_FALSE(recorded());
        EXPECT_FALSE(at(c.x, c.y).isOverpass);
    }
}

TEST_F(Overpass, AStartOffersEndsThreeTilesAwayAndMoreWithinTheBorderRows) {
    drawMap(O, O, {"....."});
    at(O, O).addOverpass();
    ASSERT_TRUE(recorded());
    EXPECT_TRUE(rec().value("addOverpass", false));
    EXPECT_EQ(rec().value("startHeight", -1), 1);
    EXPECT_TRUE(at(O, O).isOverpass);  // previewed as a lone ramp
    EXPECT_FALSE(isTileHighlighted(O + 1, O));
    EXPECT_FALSE(isTileHighlighted(O, O + 1));
    EXPECT_EQ(lengthShown(O + 2, O), 3);
    EXPECT_EQ(lengthShown(O + 7, O), 8);
    EXPECT_EQ(lengthShown(O - 5, O), 6);
    EXPECT_EQ(lengthShown(O, O + 2), 3);
    EXPECT_TRUE(isTileHighlighted(199, O));
    EXPECT_FALSE(isTileHighlighted(200, O));
    EXPECT_TRUE(isTileHighlighted(O, 2));
    EXPECT_FALSE(isTileHighlighted(O, 1));
    EXPECT_TRUE(texts.empty());

    // On row 1 no ends are offered along y.
    gameStats.overpass = JsonValue();
    redrawFromCache();
    landHighlightDisplayGroup->removeAll();
    at(O, 1).addOverpass();
    EXPECT_FALSE(isTileHighlighted(O, 3));
    EXPECT_TRUE(isTileHighlighted(O + 3, 1));
}

TEST_F(Overpass, TheTileNextToTheStartIsTestedLikeEveryCarriedTile) {
    drawMap(O, O, {"..h....", ".......", "......."});
    cell(O + 3, O + 1).isLocked = true;
    at(O + 2, O).addOverpass();
    EXPECT_FALSE(isTileHighlighted(O + 4, O));  // a building beside the start ends the walk
    at(O + 2, O).addOverpass();                 // cancelled
    EXPECT_FALSE(recorded());
    at(O + 2, O + 1).addOverpass();
    EXPECT_FALSE(isTileHighlighted(O + 5, O + 1));  // so does a lock
    EXPECT_TRUE(isTileHighlighted(O, O + 1));
}

TEST_F(Overpass, ASecondTapSnapsToTheStartsRowOrColumn) {
    drawMap(O, O, {"......", "......", "......", "......"});
    at(O, O).addOverpass();
    at(O + 4, O + 1).addOverpass();
    EXPECT_EQ(rec().value("endX", 0), O + 4);
    EXPECT_EQ(rec().value("endY", 0), O);
    EXPECT_EQ(codesAlongX(O, O + 4, O), (std::vector<int>{1, 2, 2, 2, 3}));
    EXPECT_TRUE(texts.empty());
    // Equal distances keep the start's column.
    at(O + 3, O + 3).addOverpass();
    EXPECT_EQ(rec().value("endX", 0), O);
    EXPECT_EQ(rec().value("endY", 0), O + 3);
    EXPECT_FALSE(at(O + 1, O).isOverpass);  // the former preview is taken back
    EXPECT_EQ(at(O, O + 1).indexOverpass, 5);
}

TEST_F(Overpass, ATooShortEndIsRefusedAndKeepsTheFormerEnd) {
    drawMap(O, O, {"......"});
    at(O, O).addOverpass();
    at(O + 3, O).addOverpass();
    texts.clear();
    at(O + 1, O).addOverpass();
    EXPECT_EQ(texts, std::vector<std::string>{"can't build an overpass here"});
    EXPECT_EQ(rec().value("endX", 0), O + 3);
}

TEST_F(Overpass, RunsMeetingADeckAlongYBranchOrCross) {
    struct Case {
        const char* name;
        int startX, endX;
        std::vector<int> codes;  // from O .. O + 8 on row O + 4
    };
    // A deck along y at column O + 4 from row O to O + 8.
    const Case cases[] = {
        {"ending on it from the low side", O, O + 4, {1, 2, 2, 2, 9, 0, 0, 0, 0}},
        {"ending on it from the high side", O + 8, O + 4, {0, 0, 0, 0, 7, 2, 2, 2, 3}},
        {"crossing it", O + 1, O + 7, {0, 1, 2, 2, 11, 2, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        drawMap(O, O, std::vector<std::string>(9, "........."));
        runAlongY(O + 4, O, O + 8);
        at(c.startX, O + 4).addOverpass();
        at(c.endX, O + 4).addOverpass();
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(codesAlongX(O, O + 8, O + 4), c.codes);
        TearDown();
    }
}

TEST_F(Overpass, RemovalSelectsTheRunOrOnlyTheBranch) {
    drawMap(O, O, std::vector<std::string>(9, "........."));
    runAlongY(O + 4, O, O + 8);
    at(O + 4, O + 4).indexOverpass = 7;  // a branch toward increasing x
    for (int x = O + 5; x <= O + 7; ++x) {
        at(x, O + 4).isOverpass = true;
        at(x, O + 4).indexOverpass = x == O + 7 ? 3 : 2;
    }
    struct Case {
        int x, y;
        int sx, sy, ex, ey;
    };
    const Case cases[] = {
        {O + 4, O + 2, O + 4, O, O + 4, O + 8},      // a deck: the whole run along y
        {O + 4, O + 4, O + 4, O + 4, O + 7, O + 4},  // the branch piece: only the branch
        {O + 6, O + 4, O + 4, O + 4, O + 7, O + 4},  // a deck of the branch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        at(c.x, c.y).addOverpass();
        ASSERT_TRUE(recorded());
        EXPECT_FALSE(rec().value("addOverpass", true));
        EXPECT_EQ(rec().value("startX", 0), c.sx);
        EXPECT_EQ(rec().value("startY", 0), c.sy);
        EXPECT_EQ(rec().value("endX", 0), c.ex);
        EXPECT_EQ(rec().value("endY", 0), c.ey);
        EXPECT_TRUE(texts.empty());
    }
    // A crossing selects nothing.
    at(O + 4, O + 4).indexOverpass = 11;
    at(O + 4, O + 4).addOverpass();
    EXPECT_FALSE(recorded());
    EXPECT_EQ(texts, std::vector<std::string>{"can't build an overpass here"});
}

}  // namespace
