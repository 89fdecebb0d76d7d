// The bulldoze tool as the player uses it: a selection tapped on the map, and what its yes clears:
// whole bridges with the lone stubs beside them, both mouths of a tunnel, whole overpass runs with
// the junctions of other runs kept as their decks, never buildings or gold trees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/building.hpp"
#include "networks_fixture.hpp"
#include "state/levelconfig.hpp"
#include "toolbar_fixture.hpp"
#include "tools/actionbar.hpp"
#include "tools/bulldoze.hpp"
#include "tools/maptools.hpp"
#include "tools/toolaction.hpp"

using namespace gridmere;

namespace {

// Plays the bulldoze tool from the player's side: SetUp opens its bar over the layers the base
// fixture builds, select() taps one or two corners, and the yes, no or close button decides what
// becomes of the selection. The taps fill gameStats.bulldoze and put marks into
// landHighlightDisplayGroup. After a button the tests read back the global buildings grid, the
// marks, the ui mode and the save counter. A map must be laid, rebuilt and unlocked before the
// first tap, and a test that looks for a save after yes first advances the clock by 3000 ms.
struct Bulldoze : toolstest::ToolBarTest {
    void SetUp() override {
        ToolBarTest::SetUp();
        setUiMode("bulldoze");
        showActionBar();
        mapTools().showBulldozeToolbar();
    }
    // Equal corners give one tap, not two on the same tile; the run tests use this to pick a whole
    // bridge, tunnel or overpass from one of its tiles.
    void select(int x1, int y1, int x2, int y2) {
        tap(x1, y1);
        if (x2 != x1 || y2 != y1) tap(x2, y2);
    }
    // The texts floated over the map since the test began, each once (its shadow beside it not
    // counted).
    std::vector<std::string> floated() const {
        std::vector<std::string> out;
        // A std::function, so that the lambda can call itself for nested groups. `last` starts
        // empty in each group, so a text is dropped only when it repeats the one before it in the
        // same group: a text and its shadow give one entry, the same message in two groups gives
        // two.
        std::function<void(const engine::Group&)> walk = [&](const engine::Group& g) {
            std::string last;
            for (const auto& c : g.children()) {
                if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && t->text() != last)
                    out.push_back(last = t->text());
                if (auto* child = dynamic_cast<const engine::Group*>(c.get())) walk(*child);
            }
        };
        walk(*messages);
        return out;
    }
    static std::size_t markCount() { return landHighlightDisplayGroup->numChildren(); }
};

// What each tile of a text map carries, in the map's own notation.
std::string networksAt(int x, int y) {
    const MapTile& t = buildings[x][y];
    // The parts come in a fixed order, so a mouth with road piece 28 and tunnel index 1 reads
    // "r=28T1". A bridge adds a plain "B" without its index.
    std::string s;
    if (t.isRoad) s += "r=" + std::to_string(t.indexRoad);
    if (t.isRailway) s += "t=" + std::to_string(t.indexRailway);
    // Either the flag or the index is enough, so a tile cleared only by half still shows a "T" and
    // fails the comparison with ".".
    if (t.isTunnel || t.indexTunnel) s += "T" + std::to_string(t.indexTunnel);
    if (t.isOverpass) s += "O" + std::to_string(t.indexOverpass);
    if (t.indexBridge) s += "B";
    return s.empty() ? "." : s;
}

TEST_F(Bulldoze, ASelectionReachesTheWholeBridgeTunnelAndOverpassRun) {
    struct Case {
        const char* name;
        nettest::Rows map;
        int x1, y1, x2, y2;              // the selection, relative to the map
        std::vector<std::string> after;  // the map's first row afterwards
    };
    // In the first case the selection covers tiles 1 and 2, yet the bridge goes up to tile 4, and
    // the roads at 0 and 5, left without a neighbour, go with it. In the second the road at 5
    // still has the one at 6, so both stay and their pieces change from 14 to 2 and 4.
    const Case cases[] = {
        {"a bridge from one end, the lone stubs beside it going too",
         {"1r=14 1r=14 0r=26B-1 0r=25B-1 0r=24B-1 1r=14 1"},
         1,
         0,
         2,
         0,
         {".", ".", ".", ".", ".", ".", "."}},
        {"a bridge from one end, a landing that still joins a road staying",
         {"1 1r=14 0r=26B-1 0r=25B-1 0r=24B-1 1r=14 1r=14"},
         2,
         0,
         2,
         0,
         {".", ".", ".", ".", ".", "r=2", "r=4"}},
        {"a tunnel from one mouth",
         {"1r=4 1r=28T1 2 2 1r=30T3 1r=4"},
         1,
         0,
         1,
         0,
         {".", ".", ".", ".", ".", "."}},
        {"an overpass run from its middle",
         {"1r=2 1O1 1O2 1O2 1O3 1r=4"},
         3,
         0,
         3,
         0,
         {".", ".", ".", ".", ".", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is laid at the same tiles, so the fixture is set up anew to keep one row's
        // leftovers out of the next.
        SetUp();
        constexpr int ox = 20, oy = 20;
        nettest::layMap(c.map, ox, oy);
        rebuildAll();
        // Needed before the taps, because the tool leaves locked tiles alone.
        openAllLand();
        select(ox + c.x1, oy + c.y1, ox + c.x2, oy + c.y2);
        press(yesButton);
        std::vector<std::string> row;
        for (std::size_t i = 0; i < c.after.size(); ++i)
            row.push_back(networksAt(ox + static_cast<int>(i), oy));
        EXPECT_EQ(row, c.after);
        // Yes ends the selection but not the tool: the marks are gone while the mode stays, ready
        // for the next tap.
        EXPECT_FALSE(gameStats.bulldoze);
        EXPECT_EQ(markCount(), 0u);
        EXPECT_EQ(uiMode, "bulldoze");
        TearDown();
    }
}

TEST_F(Bulldoze, AJunctionOutsideTheSelectionBecomesADeckOfTheRunThatCrossesIt) {
    // A run along y through (40, 40) .. (40, 44) crossing a run along x at (40, 42).
    nettest::layMap({"1 1 1O4 1 1", "1 1 1O5 1 1", "1O1 1O2 1O11 1O2 1O3", "1 1 1O5 1 1", "1 1 1O6 1 1"}, 38,
                    40);
    rebuildAll();
    openAllLand();
    select(40, 44, 40, 44);
    // One tap on the end of the run at (40, 44) marks all five of its tiles, y 40 to 44, the
    // junction included.
    EXPECT_EQ(markCount(), 5u);
    press(yesButton);
    std::vector<std::string> yRun, xRun;
    for (int y = 40; y <= 44; ++y) yRun.push_back(networksAt(40, y));
    for (int x = 38; x <= 42; ++x) xRun.push_back(networksAt(x, 42));
    // The junction is marked too but not emptied: its index goes from 11 to 2, the same deck piece
    // as its neighbours at x 39 and 41, so the run along x stays unbroken.
    EXPECT_EQ(yRun, (std::vector<std::string>{".", ".", "O2", ".", "."}));
    EXPECT_EQ(xRun, (std::vector<std::string>{"O1", "O2", "O2", "O2", "O3"}));
}

TEST_F(Bulldoze, ASelectionOfBuildingsAndGoldTreesOnlyTellsNothingSelected) {
    drawMap(30, 30, {"hT.", "...", ".hT"});
    buildings[32][32].gold = 5;  // bought for gold: a building to the bulldozer
    buildings[31][30].gold = 5;
    select(30, 30, 32, 32);
    // Counted after the taps, so that only what yes itself draws could change the number.
    const std::size_t graphicsBefore = drawing.backgrounds.size();
    press(yesButton);
    EXPECT_EQ(floated(), std::vector<std::string>{"nothing selected"});
    EXPECT_FALSE(gameStats.bulldoze);
    EXPECT_EQ(markCount(), 0u);
    EXPECT_EQ(buildings[30][30].building, "r1");
    EXPECT_EQ(buildings[31][30].building, "t1");
    EXPECT_EQ(drawing.backgrounds.size(), graphicsBefore);
    // Nothing changed, so nothing is saved.
    const auto saves = gameStats.saveSerial;
    // Long enough for a delayed save to show; the next test sees one within the same 3000 ms.
    rt.advance(3000);
    EXPECT_EQ(gameStats.saveSerial, saves);
}

TEST_F(Bulldoze, PlainTreesAndNetworksGoButBuildingsAndLockedTilesStay) {
    drawMap(50, 50, {"T-h", "-.-"});
    place(51, 51, "t1");
    rebuildAll();
    // Locked last, since drawMap() ends by opening all land and would undo an earlier lock.
    cell(51, 51).isLocked = true;
    select(50, 50, 52, 51);
    press(yesButton);
    EXPECT_TRUE(buildings[50][50].building.empty());
    EXPECT_FALSE(buildings[51][50].isRoad);
    EXPECT_FALSE(buildings[50][51].isRoad);
    EXPECT_EQ(buildings[52][50].building, "r1");
    // The tree on the locked tile is neither marked nor cleared.
    EXPECT_EQ(buildings[51][51].building, "t1");
    EXPECT_FALSE(buildings[52][51].isRoad);
    rt.advance(3000);
    EXPECT_GT(gameStats.saveSerial, 0u);
}

TEST_F(Bulldoze, TheRectangleIsLimitedByTheProductOfItsCornerDifferences) {
    struct Case {
        int x2, y2;
        bool accepted;
    };
    // The differences from (10, 10) are multiplied: 45 * 45 = 2025 is refused and 44 * 44 = 1936
    // accepted. A strip with 0 * 190 = 0 passes however long it is.
    for (const Case c : {Case{55, 55, false}, Case{54, 54, true}, Case{10, 200, true}}) {
        SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2));
        // Drops the previous case's selection, so that the tap on (10, 10) starts a new rectangle
        // instead of continuing the old one.
        cancelAction(true);
        rt.advance(frame);
        tap(10, 10);
        const bool consumed = tap(c.x2, c.y2);
        EXPECT_EQ(consumed, c.accepted);
        ASSERT_TRUE(gameStats.bulldoze);
        // A refused second tap leaves the selection in place without its far corner, and yes keeps
        // its fill effect.
        EXPECT_EQ(gameStats.bulldoze->eX.has_value(), c.accepted);
        EXPECT_EQ(yesButton->hasFillEffect(), !c.accepted);
    }
}

TEST_F(Bulldoze, NoDropsTheSelectionAndCloseEndsTheToolAndSaves) {
    drawMap(60, 60, {"---"});
    select(60, 60, 62, 60);
    ASSERT_GT(markCount(), 0u);
    press(noButton);
    EXPECT_FALSE(gameStats.bulldoze);
    EXPECT_EQ(markCount(), 0u);
    EXPECT_TRUE(buildings[61][60].isRoad);
    EXPECT_EQ(uiMode, "bulldoze");

    // Read after the no, so the single step up belongs to the close alone. It has to come within
    // the one 50 ms frame that close() advances.
    const auto saves = gameStats.saveSerial;
    close();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
}

}  // namespace
