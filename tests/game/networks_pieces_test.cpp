// Choosing pieces: each case is a small text map (see networks_fixture.hpp) and the pieces that
// getJoiningTiles gives on it, drawn as a map ("." not looked at).
#include "networks_fixture.hpp"

using namespace gridmere;
using nettest::NetworkTest;
using nettest::Rows;

namespace {

// One row of the table below. In a text map x runs along a row and y goes down the rows, so the
// second entry of the first row is the tile at (ox + 1, oy).
struct PieceCase {
    const char* name;
    // Handed to getJoiningTiles as it stands. A name it does not know must give 0, as "tram" does
    // on a road tile.
    const char* kind;
    Rows map;
    // Serves as the mask as well as the answer: a tile marked "." is not asked for, so a neighbour
    // can be laid just for its effect on the tile under test.
    Rows expected;
};

// The codes tell which sides a tile joins: 1 is y - 1, 2 is x + 1, 3 is y + 1, 7 is right and
// down, 10 is left, right and down, and 13 and 14 are the straights along y and x. In the road
// case with two rows of three, the upper middle tile has roads left, right and below, yet gives
// 14, so that parallel lanes are not tied together. The same layout of paths gives the plain T,
// 10.
const PieceCase pieceCases[] = {
    {"lone flat tile", "road", {"1r"}, {"16"}},
    {"lone two-corner slopes", "road", {"1^r . 1>r . 1_r . 1<r"}, {"17 . 18 . 19 . 20"}},
    {"lone one-, three- and diagonal two-corner slopes", "road", {"1'r . 1*r . 1/r"}, {"0 . 0 . 0"}},
    {"high left with only a right neighbour", "road", {"1<r 1r"}, {"20 ."}},
    {"a slope along the other axis is not looked at", "road", {"1r 1^r 1r"}, {". 14 ."}},
    // The tile under test has a flat road to its right: 6 when its "up" neighbour joins, 2 if not.
    {"high up slopes along y at equal height", "road", {"2^r .", "2^r 2r"}, {". .", "2 ."}},
    {"high up slopes along y one step higher", "road", {"3^r .", "2^r 2r"}, {". .", "6 ."}},
    {"high up slopes along y one step lower", "road", {"1^r .", "2^r 2r"}, {". .", "6 ."}},
    {"high up slopes along y two steps apart", "road", {"4^r .", "2^r 2r"}, {". .", "2 ."}},
    {"two steps apart across an overpass deck", "road", {"4^rO5 .", "2^r 2r"}, {". .", "6 ."}},
    {"slopes meeting high edge to high edge", "road", {"2_r .", "2^r 2r"}, {". .", "6 ."}},
    {"flat tiles two steps apart", "road", {"1r 3r"}, {"16 16"}},
    {"a one-corner slope never joins", "road", {"1r 1'r"}, {"16 ."}},
    {"beside a bridge span", "road", {"1r 0rB1=25"}, {"16 ."}},
    {"in front of the bridge end open toward it", "road", {"1r 3rB1=26"}, {"2 ."}},
    {"beside the wrong bridge end", "road", {"1r 3rB1=24"}, {"16 ."}},
    {"a tunnel mouth from the side", "road", {"2rT1=28", "1r"}, {".", "16"}},
    {"in front of the tunnel mouth open toward it", "road", {"1r 2rT1=28"}, {"2 ."}},
    {"an overpass ramp opening toward the tile", "road", {"1r", "2O4"}, {"3", "."}},
    {"an overpass ramp from the side", "road", {"1r 2O4"}, {"16 ."}},
    {"a deck over a road is a road", "road", {"1r 1rO2=14 1r"}, {". 14 ."}},
    {"two rows of three become straights between corners",
     "road",
     {"1r 1r 1r", "1r 1r 1r"},
     {"7 14 8", "6 14 5"}},
    {"two columns of three along y", "road", {"1r 1r", "1r 1r", "1r 1r"}, {"7 8", "13 13", "6 5"}},
    {"paths keep their T pieces", "path", {"1p 1p 1p", "1p 1p 1p"}, {"7 10 8", "6 12 5"}},
    {"a crossing between parallel lanes",
     "road",
     {". 1r=14 .", "1r 1r 1r=13", ". 1r ."},
     {". . .", ". 8 .", ". . ."}},
    {"a crossing with a lane to its left becomes a T",
     "road",
     {". 1r .", "1r=13 1r 1r", ". 1r ."},
     {". . .", ". 9 .", ". . ."}},
    {"a railway T beside a parallel track becomes a switch",
     "railway",
     {"1t .", "1t 1t", "1t 1t"},
     {". .", "32 .", ". ."}},
    {"the other diagonal gives the other switch",
     "railway",
     {"1t 1t", "1t 1t", "1t ."},
     {". .", "31 .", ". ."}},
    {"a railway straight met end-on becomes a T",
     "railway",
     {"1t .", "1t 3t=14", "1t ."},
     {". .", "9 .", ". ."}},
    {"railways run straight between two tracks", "railway", {"1t 1t 1t", "1t 1t 1t"}, {"7 14 8", "6 14 5"}},
    {"a lone subway on a slope", "subway", {"1'S . 1's"}, {". . 16"}},
    {"a subway beside a station building", "subway", {"1s 1S"}, {"2 ."}},
    {"an unknown network", "tram", {"1r"}, {"0"}},
};

}  // namespace

// Results are compared and not written back, so the stored pieces are those a map gives with "=".
// Cases about crossings depend on them: with 14 above and 13 to the right, a road tile joined on
// four sides becomes 8, the corner of left and down.
TEST_F(NetworkTest, PiecesChosenFromTheNeighbours) {
    for (const PieceCase& c : pieceCases) {
        SCOPED_TRACE(c.name);
        // Without a fresh grid, tiles of the former case could still join. The ramp laid at (0, 1)
        // for "opening toward the tile" would give 3 again in the next case, which expects 16.
        flatGrid(1);
        lay(c.map);
        const std::string kind = c.kind;
        EXPECT_EQ(pieces(c.expected, [&](int x, int y) { return getJoiningTiles(x, y, kind); }),
                  normalised(c.expected));
    }
}

TEST_F(NetworkTest, OffTheMapNoPieceAndTheWaterRingNeverJoins) {
    // (-3, 7) is not even on the ring at 0 and 201, so the range has to be tested before the tile
    // is looked at.
    for (auto [x, y] : {std::pair{0, 5}, {201, 5}, {5, 0}, {5, 201}, {-3, 7}})
        EXPECT_EQ(getJoiningTiles(x, y, "road"), 0) << x << "," << y;
    // At (1, 1) the left and upper neighbours are on the ring. Were they to join, the answer would
    // be a crossing or a corner instead of 2, the lone right neighbour.
    lay({"1r 1r"}, 1, 1);
    EXPECT_EQ(getJoiningTiles(1, 1, "road"), 2);
    // The opposite corner: right and down are on the ring, which leaves the neighbour at y - 1,
    // piece 1.
    lay({"1r", "1r"}, 200, 199);
    EXPECT_EQ(getJoiningTiles(200, 200, "road"), 1);
}

TEST_F(NetworkTest, AvenueLanes) {
    lay({"1r 1r 1r", "1r 1r 1r"});
    // getJoiningTiles returns a piece without its being stored here, so the test writes the pieces
    // to the tiles before it asks about avenues.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) at(i, j).indexRoad = getJoiningTiles(ox + i, oy + j, "road");
    // Mask and answer in one: with no "." in it, all six tiles are asked. The four corners of the
    // block are no avenue, the two middles are.
    const Rows avenues = {"0 1 0", "0 1 0"};
    EXPECT_EQ(pieces(avenues, [](int x, int y) { return isAvenueRoad(x, y) ? 1 : 0; }), avenues);
    flatGrid(1);
    // The corner 5 joins left and up. The other lane passes outside it, as 14 below and 13 to the
    // right.
    lay({". . .", "1r=14 1r=5 1r=13", ". 1r=14 ."});
    EXPECT_TRUE(isAvenueRoad(ox + 1, oy + 1)) << "the inner corner of a lane beside the other lane";
    flatGrid(1);
    lay({"1r=14 1r=14 1r=14", ". . .", "1r=14 1r=14 1r=14"});
    EXPECT_FALSE(isAvenueRoad(ox + 1, oy)) << "a straight two rows away runs beside nothing";
}

TEST_F(NetworkTest, SpriteFrames) {
    // Piece 27 is drawn with frame 13, the straight along y. Dirt roads use frames 40 above their
    // piece: 5 gives 45 and 14 gives 54.
    lay({"1r=27 1r=28 1d=5 . 1d=14"});
    EXPECT_EQ(roadFrame(ox, oy), (SheetFrame{NetworkSheet::roads, 13}));
    EXPECT_EQ(roadFrame(ox + 1, oy), std::nullopt) << "the mouth opening toward x - 1 shows no road";
    EXPECT_EQ(roadFrame(ox + 2, oy), (SheetFrame{NetworkSheet::roads, 45}));
    EXPECT_EQ(roadFrame(ox + 3, oy), std::nullopt);
    EXPECT_EQ(roadFrame(ox + 4, oy), (SheetFrame{NetworkSheet::roads, 54}));
    // Dirt straights running into paved road in line.
    lay({"1r=14 1d=14 1d=14 1r=14"}, 30, 30);
    // Next to paved road a dirt straight leaves its usual frame for one that depends on the paved
    // side: 68 for x - 1, 70 for x + 1, 69 for y - 1 and 67 for y + 1.
    EXPECT_EQ(roadFrame(31, 30), (SheetFrame{NetworkSheet::roads, 68}));
    EXPECT_EQ(roadFrame(32, 30), (SheetFrame{NetworkSheet::roads, 70}));
    lay({"1r=13", "1d=13", "1d=13", "1r=13"}, 40, 30);
    EXPECT_EQ(roadFrame(40, 31), (SheetFrame{NetworkSheet::roads, 69}));
    EXPECT_EQ(roadFrame(40, 32), (SheetFrame{NetworkSheet::roads, 67}));

    // The functions from here on take the tile itself, so a loose MapTile is enough; roadFrame
    // needs a position because its frame can depend on the neighbours.
    MapTile t;
    t.isOverpass = true;
    t.indexOverpass = 11;
    EXPECT_EQ(overpassFrame(t), (SheetFrame{NetworkSheet::roads, 37}));
    t = MapTile{};
    t.isPath = true;
    t.indexPath = 14;
    t.pathLevel = 1;
    EXPECT_EQ(pathFrame(t), (SheetFrame{NetworkSheet::paths, 40}));
    t.indexBridge = 4;
    t.indexPath = 24;
    EXPECT_EQ(bridgeArchFrame(t), (SheetFrame{NetworkSheet::pathBridge, 4, true}));
    t = MapTile{};
    t.isRailway = true;
    t.indexRailway = 30;
    EXPECT_EQ(railwayFrame(t), (SheetFrame{NetworkSheet::railway, 14}));
    t.indexBridge = -1;
    EXPECT_EQ(bridgeArchFrame(t), std::nullopt) << "railway bridges are plain spans";
    t = MapTile{};
    // isSubway stays false: the flag alone is enough to show the crossing, 15.
    t.hasSubway = true;
    EXPECT_EQ(subwayFrame(t), (SheetFrame{NetworkSheet::subway, 15}));

    struct Arch {
        int code, piece;
        bool dirt;
        std::optional<SheetFrame> frame;
    };
    // High codes continue on the second sheet, 17 lower: 18 gives frame 1 and 33 gives 16. The
    // last member of the frame is true for pieces 24 and 25 and false for 22. A dirt road shows no
    // arch even with a code of 0 or more, and -1 means no arch.
    for (const Arch& a : {Arch{15, 22, false, SheetFrame{NetworkSheet::bridges, 15}},
                          Arch{18, 25, false, SheetFrame{NetworkSheet::bridges2, 1, true}},
                          Arch{33, 24, false, SheetFrame{NetworkSheet::bridges2, 16, true}},
                          Arch{5, 22, true, std::nullopt}, Arch{-1, 22, false, std::nullopt}}) {
        t = MapTile{};
        t.isRoad = true;
        t.isDirtRoad = a.dirt;
        t.indexRoad = a.piece;
        t.indexBridge = a.code;
        EXPECT_EQ(bridgeArchFrame(t), a.frame) << a.code;
    }
}
