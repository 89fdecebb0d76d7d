// The tunnel and overpass tools as the player uses them: the tool opened from the transport
// picker's result, a tap previewing a tunnel or overpass, yes finishing it with the tool left open,
// close ending the tool without undoing what yes kept, the removal of a selected tunnel or
// overpass run, and a yes that fails part way leaving nothing of the selection on the map.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "networks_fixture.hpp"
#include "state/levelconfig.hpp"
#include "toolbar_fixture.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolswitch.hpp"
#include "view/editcache.hpp"

using namespace gridmere;

namespace {

constexpr int O = 20, Row = O + 2;

// Five rows of a ridge of height 2 along x: the tunnel from the slope at O + 1 comes out at O + 4,
// and the tile beyond that, O + 5, slopes up again toward a second hill at O + 6.
const std::vector<std::string> ridge = {"1122112", "1122112", "1122112", "1122112", "1122112"};

struct TileState {
    int height;
    bool flat, road, tunnel, overpass;
    int indexRoad, indexTunnel, indexOverpass;
    bool operator==(const TileState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TileState& s) {
    return os << "h" << s.height << (s.flat ? "" : "~") << (s.road ? " r=" + std::to_string(s.indexRoad) : "")
              << (s.tunnel ? " T" + std::to_string(s.indexTunnel) : "")
              << (s.overpass ? " O" + std::to_string(s.indexOverpass) : "");
}

// The tiles around (x0, y0) by position.
using Area = std::map<std::pair<int, int>, TileState>;

Area stateAround(int x0, int y0) {
    Area out;
    for (int x = x0 - 3; x <= x0 + 9; ++x)
        for (int y = y0 - 3; y <= y0 + 3; ++y) {
            const MapTile& t = buildings[x][y];
            out[{x, y}] = {t.landHeight, t.isFlat,    t.isRoad,      t.isTunnel,
                           t.isOverpass, t.indexRoad, t.indexTunnel, t.indexOverpass};
        }
    return out;
}

// The tiles of `now` that differ from `was`, as "x,y: now (was)".
std::vector<std::string> changes(const Area& now, const Area& was) {
    std::vector<std::string> out;
    for (const auto& [at, s] : now)
        if (!(s == was.at(at))) {
            std::ostringstream line;
            line << at.first << "," << at.second << ": " << s << " (" << was.at(at) << ")";
            out.push_back(line.str());
        }
    return out;
}

struct SpanTools : toolstest::ToolBarTest {
    static MapTile& at(int x, int y) { return buildings[x][y]; }
};

TEST_F(SpanTools, YesFinishesTheTunnelAndKeepsTheToolOpenAndCloseSavesWithoutUndoingIt) {
    drawMap(O, O, ridge);
    startTransportTool("roadTunnel");
    ASSERT_EQ(uiMode, "roadTunnel");
    ASSERT_FALSE(at(O + 5, Row).isFlat);
    tap(O + 1, Row);
    ASSERT_TRUE(yesLive());
    press(yesButton);

    // The far mouth's outer tile was a slope: it is lowered and takes a road joined to the mouth.
    EXPECT_TRUE(at(O + 5, Row).isFlat);
    EXPECT_TRUE(at(O + 5, Row).isRoad);
    EXPECT_EQ(at(O + 5, Row).indexRoad, getJoiningTiles(O + 5, Row, Network::road));
    EXPECT_NE(at(O + 5, Row).indexRoad, 16);
    EXPECT_TRUE(at(O + 1, Row).isTunnel && at(O + 4, Row).isTunnel);
    EXPECT_TRUE(gameStats.tunnel.isNull());
    EXPECT_TRUE(uiMoves && uiMoves->empty());
    EXPECT_EQ(uiMode, "roadTunnel");
    EXPECT_FALSE(yesLive());

    const auto saves = gameStats.saveSerial;
    trafficFake.switches.clear();
    close();
    EXPECT_EQ(uiMode, "");
    EXPECT_TRUE(at(O + 1, Row).isTunnel && at(O + 4, Row).isTunnel);
    EXPECT_TRUE(at(O + 5, Row).isRoad);
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
    EXPECT_EQ(trafficFake.switches, std::vector<std::string>{"enableCars"});
}

TEST_F(SpanTools, RemovingATunnelClearsBothMouthsAndTheApproachesLeftAlone) {
    struct Case {
        const char* name;
        nettest::Rows map;
        int tapI, tapJ;                             // the mouth tapped, relative to the map
        std::vector<std::pair<int, int>> cleared;   // tiles left without road or tunnel
        std::vector<std::pair<int, int>> keptRoad;  // tiles that keep a road
    };
    const Case cases[] = {
        {"along x", {"1r=2 1r=28T1 2 2 1r=30T3 1r=4"}, 4, 0, {{0, 0}, {1, 0}, {4, 0}, {5, 0}}, {}},
        {"along y",
         {"1r=3", "1r=29T4", "2", "2", "1r=27T6", "1r=1"},
         0,
         1,
         {{0, 0}, {0, 1}, {0, 4}, {0, 5}},
         {}},
        // A mouth whose twin is missing: the tiles beyond it lie along its own axis, x.
        {"a lone mouth along x",
         {"1 1 1", "1r=2 1r=28T1 1", "1 1r=3 1", "1 1r=1 1"},
         1,
         1,
         {{0, 1}, {1, 1}},
         {{1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        nettest::layMap(c.map, O, O);
        rebuildAll();
        startTransportTool("railwayTunnel");  // either tool takes either tunnel away
        tap(O + c.tapI, O + c.tapJ);
        ASSERT_FALSE(gameStats.tunnel.isNull());
        EXPECT_FALSE(gameStats.tunnel->value("addTunnel", true));
        press(yesButton);
        for (auto [i, j] : c.cleared) {
            const MapTile& t = at(O + i, O + j);
            EXPECT_FALSE(t.isRoad || t.isTunnel || t.indexTunnel) << i << "," << j;
        }
        for (auto [i, j] : c.keptRoad) EXPECT_TRUE(at(O + i, O + j).isRoad) << i << "," << j;
        EXPECT_EQ(uiMode, "railwayTunnel");
        TearDown();
    }
}

TEST_F(SpanTools, RemovingAnOverpassRunKeepsItsCrossingAsADeckOfTheOtherRun) {
    // A run along y at x = O + 2 crossing a run along x at y = O + 2.
    nettest::layMap({"1 1 1O4 1 1", "1 1 1O5 1 1", "1O1 1O2 1O11 1O2 1O3", "1 1 1O5 1 1", "1 1 1O6 1 1"}, O,
                    O);
    rebuildAll();
    startTransportTool("overpass");
    tap(O + 2, O + 3);
    ASSERT_FALSE(gameStats.overpass.isNull());
    press(yesButton);
    std::vector<int> yRun, xRun;
    for (int j = 0; j < 5; ++j)
        yRun.push_back(at(O + 2, O + j).isOverpass ? at(O + 2, O + j).indexOverpass : 0);
    for (int i = 0; i < 5; ++i)
        xRun.push_back(at(O + i, O + 2).isOverpass ? at(O + i, O + 2).indexOverpass : 0);
    EXPECT_EQ(yRun, (std::vector<int>{0, 0, 2, 0, 0}));
    EXPECT_EQ(xRun, (std::vector<int>{1, 2, 2, 2, 3}));
}

TEST_F(SpanTools, AYesThatFailsPartWayLeavesNothingOfTheSelectionAndSavesNothing) {
    struct Case {
        const char* mode;
        std::vector<std::pair<int, int>> taps;
        std::pair<int, int> failsAt;  // the tile whose redraw fails during the commit
    };
    const Case cases[] = {
        {"roadTunnel", {{O + 1, Row}}, {O + 5, Row}},
        {"overpass", {{O - 6, O + 8}, {O - 2, O + 8}}, {O - 1, O + 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        drawMap(O, O, ridge);
        // A slope beyond the overpass's end, for its yes to lower.
        drawMap(O - 8, O + 8, {"111111112"});
        const auto before = stateAround(O, Row);
        const auto beforeOverpass = stateAround(O - 6, O + 8);
        startTransportTool(c.mode);
        for (auto [x, y] : c.taps) tap(x, y);
        ASSERT_TRUE(yesLive());
        bool armed = true;
        drawing.background = [&](MapTile& t) {
            if (armed && t.gridX == c.failsAt.first && t.gridY == c.failsAt.second) {
                armed = false;
                throw std::runtime_error("no picture");
            }
        };
        const auto saves = gameStats.saveSerial;
        press(yesButton);
        EXPECT_FALSE(armed) << "the commit never reached the failing tile";
        EXPECT_EQ(changes(stateAround(O, Row), before), std::vector<std::string>{});
        EXPECT_EQ(changes(stateAround(O - 6, O + 8), beforeOverpass), std::vector<std::string>{});
        EXPECT_TRUE(gameStats.tunnel.isNull() && gameStats.overpass.isNull());
        EXPECT_EQ(uiMode, c.mode);
        rt.advance(3000);
        EXPECT_EQ(gameStats.saveSerial, saves);
        drawing.background = nullptr;
        TearDown();
    }
}

TEST_F(SpanTools, TheSaveAfterAYesWaitsWhileTheNextPreviewStandsInTheMap) {
    drawMap(O, O, ridge);
    drawMap(O, O + 10, ridge);
    startTransportTool("roadTunnel");
    tap(O + 1, Row);
    press(yesButton);
    const auto saves = gameStats.saveSerial;
    tap(O + 1, Row + 10);  // the next tunnel, previewed in the map
    ASSERT_TRUE(at(O + 1, Row + 10).isTunnel);
    rt.advance(3000);
    EXPECT_EQ(gameStats.saveSerial, saves);
    press(noButton);
    rt.advance(1000);
    EXPECT_EQ(gameStats.saveSerial, saves + 1);
    EXPECT_FALSE(at(O + 1, Row + 10).isTunnel);
}

}  // namespace
