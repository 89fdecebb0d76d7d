// Runway strips, carrier decks and aircraft stands found on text-drawn rows of runway pieces.
#include <sstream>

#include "tiles_fixture.hpp"

using namespace gridmere;

namespace tilestest {
namespace {

// Runway pieces by character: lower case mirror 1, upper case mirror 0.
//   a/A m24 (civil start)   c/C m23 (cap towards high x / high y)   k/K m83 (cap towards low)
//   e/E m25 (end)           x   m26 (crossing, any mirror)          n   m95 (stops civil strips)
//   v/V m67 (military)      h/H m66 (military cap, high)            l/L m69 (military cap, low)
//   d/D m85 (carrier deck)  1   m81, 2 m82 (stands)
const Legend& runwayLegend() {
    static const Legend legend = [] {
        Legend l;
        auto piece = [&l](char ch, const char* code, int mirror) {
            l[ch] = [code, mirror](MapTile& t) {
                t.building = code;
                t.mirrorBuilding = mirror;
            };
        };
        piece('a', "m24", 1), piece('A', "m24", 0), piece('c', "m23", 1), piece('C', "m23", 0);
        piece('k', "m83", 1), piece('K', "m83", 0), piece('e', "m25", 1), piece('E', "m25", 0);
        piece('x', "m26", 0), piece('n', "m95", 1), piece('v', "m67", 1), piece('V', "m67", 0);
        piece('h', "m66", 1), piece('H', "m66", 0), piece('l', "m69", 1), piece('L', "m69", 0);
        piece('d', "m85", 1), piece('D', "m85", 0), piece('1', "m81", 0), piece('2', "m82", 0);
        return l;
    }();
    return legend;
}

// One line per entry, in list order.
std::string describe(const std::vector<RunwayEntry>& entries) {
    std::ostringstream out;
    for (const RunwayEntry& e : entries) {
        out << e.whichOne << " " << e.x << "," << e.y;
        if (!e.orientation.empty()) out << " " << e.orientation;
        if (e.length) out << " L" << *e.length;
        if (e.sX) out << " x" << *e.sX << "-" << *e.eX;
        if (e.sY) out << " y" << *e.sY << "-" << *e.eY;
        if (e.offsetX) out << " off" << *e.offsetX << "," << *e.offsetY;
        if (!e.building.empty()) out << " " << e.building;
        out << ";";
    }
    return out.str();
}

struct RunwaysTest : TilesTest {
    void drawRunways(int ox, int oy, const std::vector<std::string>& rows) {
        std::vector<std::string> cleaned = rows;
        for (auto& r : cleaned)
            for (char& ch : r)
                if (ch == ' ') ch = '.';
        draw(ox, oy, cleaned, runwayLegend());
    }
};

TEST_F(RunwaysTest, StripsAlongX) {
    struct Case {
        const char* name;
        std::string row;  // drawn on row 5 from x = 10
        std::string entries, tiles;
    };
    const std::vector<Case> cases = {
        {"four starts and a cap", "aaaac", "civil 12,5 -x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"four pieces are too short", "aaac", "", "|"},
        {"caps at both ends", "Kaaac", "civil 12,5 -x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"cap at the low end", "Kaaaa", "civil 12,5 +x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"no caps, longer", "aaaaaaa", "civil 13,5 x L4 x10-16;", "|10,5|11,5|12,5|13,5|14,5|15,5|16,5|"},
        {"end piece towards low x belongs", "eaaaa", "civil 12,5 x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"end piece of the other mirror stops", "Eaaaa", "", "|"},
        {"m95 stops a civil strip", "aaaaanaa", "civil 12,5 x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"a military piece stops a civil strip", "aaaaavvvv", "civil 12,5 x L3 x10-14;",
         "|10,5|11,5|12,5|13,5|14,5|"},
        {"a start of the other mirror stops", "aaaaaAaa", "civil 12,5 x L3 x10-14;",
         "|10,5|11,5|12,5|13,5|14,5|"},
        {"military strip with caps", "Lvvvh", "military 12,5 -x L3 x10-14;", "|10,5|11,5|12,5|13,5|14,5|"},
        {"a civil piece stops a military strip", "vvvvvaaaa", "military 12,5 x L3 x10-14;",
         "|10,5|11,5|12,5|13,5|14,5|"},
        {"decks and stands", "d D 1 2",
         "aircraftCarrier 10,5 +x L2 off-2,-1;aircraftCarrier 12,5 +y L2 off-1,-2;"
         "aircraft 14,5 m81;aircraft 16,5 m82;",
         "|"},
    };
    for (const Case& c : cases) {
        for (int x = 1; x <= 30; ++x) buildings[x][5] = landTile(x, 5);
        drawRunways(10, 5, {c.row});
        gameStats.runwayTiles = "stale";
        rebuildTransportation();
        EXPECT_EQ(describe(validRunways), c.entries) << c.name;
        EXPECT_EQ(gameStats.runwayTiles, c.tiles) << c.name;
    }
}

TEST_F(RunwaysTest, AStartOfMirrorZeroRunsAlongY) {
    drawRunways(20, 10, {"k", "A", "A", "A", "A", "C"});  // y 10 .. 15: a cap at each end
    rebuildRunways();
    EXPECT_EQ(describe(validRunways), "civil 20,12 -y L3 y10-15;");
    EXPECT_EQ(gameStats.runwayTiles, "|20,10|20,11|20,12|20,13|20,14|20,15|");
    // The same caps facing the wrong ends stop the strip before them: four starts are too short.
    drawRunways(20, 10, {"C", "A", "A", "A", "A", "k"});
    rebuildRunways();
    EXPECT_EQ(describe(validRunways), "");
}

TEST_F(RunwaysTest, CivilLandingTileAvoidsStripsAcrossIt) {
    // A strip along y on column 30, y 10 .. 14 (middle 12), crossed through m26 pieces by strips
    // along x that start further left and so are recorded first.
    struct Case {
        const char* name;
        std::vector<int> crossedRows;
        std::string yEntry;
    };
    const std::vector<Case> cases = {
        {"middle free", {}, "civil 30,12 y L3 y10-14;"},
        {"middle taken", {12}, "civil 30,13 y L3 y10-14;"},
        {"middle and middle + 1 taken", {12, 13}, "civil 30,11 y L3 y10-14;"},
        {"all three taken", {11, 12, 13}, ""},
    };
    for (const Case& c : cases) {
        for (int x = 20; x <= 40; ++x)
            for (int y = 5; y <= 20; ++y) buildings[x][y] = landTile(x, y);
        drawRunways(30, 10, {"A", "A", "A", "A", "A"});
        for (int row : c.crossedRows) drawRunways(28, row, {"aaxaa"});
        rebuildRunways();
        std::string yEntries;
        int xStrips = 0;
        for (const RunwayEntry& e : validRunways) {
            if (e.sY) yEntries += describe({e});
            if (e.sX) ++xStrips;
        }
        EXPECT_EQ(yEntries, c.yEntry) << c.name;
        EXPECT_EQ(xStrips, static_cast<int>(c.crossedRows.size())) << c.name;
        // The crossing tiles are listed once for each axis: x strips first, then the y strip.
        if (c.crossedRows.size() == 1) {
            EXPECT_EQ(gameStats.runwayTiles, "|28,12|29,12|30,12|31,12|32,12|30,10|30,11|30,12|30,13|30,14|");
        }
    }
}

TEST_F(RunwaysTest, AStripRunningToTheMapEdgeEndsAtTheEdgeTile) {
    drawRunways(1, 5, {"aaaaaa"});                         // x 1 .. 6, continuing on the edge tile
    drawRunways(195, 8, {"aaaaaa"});                       // x 195 .. 200
    drawRunways(40, 195, {"A", "A", "A", "A", "A", "A"});  // y 195 .. 200
    rebuildRunways();
    EXPECT_EQ(describe(validRunways),
              "civil 3,5 x L3 x1-6;civil 40,197 y L3 y195-200;civil 197,8 x L3 x195-200;");
}

TEST_F(RunwaysTest, TheTransportPassRerunsTheRunways) {
    drawRunways(10, 5, {"aaaac"});
    rebuildRunways();
    ASSERT_EQ(validRunways.size(), 1u);
    buildings[50][50].isRoad = true;
    drawRunways(10, 5, {"....."});
    rebuildTransportation();
    EXPECT_TRUE(validRunways.empty());
    EXPECT_EQ(gameStats.runwayTiles, "|");
}

}  // namespace
}  // namespace tilestest
