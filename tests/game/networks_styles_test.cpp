// Street-prop styles on roads and paths: a style set, the same style again taking it away, the
// no-entry style clearing, and the tiles that never take a style (bridges, tunnel mouths).
#include <string>
#include <vector>

#include "model/mapseams.hpp"
#include "networks/tools.hpp"
#include "tools_fixture.hpp"
#include "view/editcache.hpp"

using namespace gridmere;

namespace {

// Applies style numbers to tiles written straight into the shared map and checks the stored level
// and the move recorded for it. The fixture binds a fake drawing port and starts an edit cache;
// the table tests then put one tile into a known state, apply a style and read back both results.
// Later tests cover the tiles that refuse a style, the upgrade of the whole map and the reading of
// a style number from text.
constexpr int O = 20;

struct Styles : toolstest::ToolsTest {
    testsupport::FakeTileDrawing drawing;
    // Declared after the fake it refers to, so it is destroyed before it.
    PortBinding drawingBinding;
    void SetUp() override {
        ToolsTest::SetUp();
        drawingBinding = testsupport::bindPort(drawing);
        startEditCache();
    }
    // Reuses one tile for every case, so the level has to be written again each time; the returned
    // reference lets the test read the tile after the call.
    static MapTile& road(int level) {
        MapTile& t = buildings[O][O];
        t.isRoad = true;
        t.indexRoad = 14;
        t.roadLevel = level;
        return t;
    }
    static MapTile& path(int level) {
        MapTile& t = buildings[O][O];
        t.isPath = true;
        t.indexPath = 14;
        t.pathUpgrade = level;
        return t;
    }
    // False covers two outcomes: no move was recorded, or the last one was a removal.
    static bool lastAdded() { return uiMoves && !uiMoves->empty() && uiMoves->back().added; }
};

TEST_F(Styles, RoadStylesSetReplaceAndClear) {
    struct Case {
        int before, style, after;
        bool added;
    };
    // On a road both 0 and 1 clear: 27 + 1 ends at 0, and 0 + 1 stays at 0 with nothing added.
    const Case cases[] = {
        {0, 27, 27, true}, {27, 27, 0, false}, {27, 29, 29, true}, {27, 0, 0, false},
        {27, 1, 0, false}, {0, 0, 0, false},   {0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.style));
        startEditCache();
        MapTile& t = road(c.before);
        t.upgradeRoad(c.style);
        EXPECT_EQ(t.roadLevel, c.after);
        EXPECT_EQ(lastAdded(), c.added);
    }
}

TEST_F(Styles, PathStylesSetReplaceAndClear) {
    struct Case {
        int before, style, after;
        bool added;
    };
    // Paths differ from roads at the low numbers: 0 + 1 stores 1 as an added level, and 0 + 0 also
    // reports an added move though the level stays 0.
    const Case cases[] = {
        {0, 27, 27, true}, {27, 27, 0, false}, {27, 29, 29, true},
        {27, 0, 0, false}, {0, 1, 1, true},    {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.style));
        startEditCache();
        MapTile& t = path(c.before);
        t.upgradePath(c.style);
        EXPECT_EQ(t.pathUpgrade, c.after);
        EXPECT_EQ(lastAdded(), c.added);
    }
}

TEST_F(Styles, BridgesAndTunnelMouthsNeverTakeAStyle) {
    MapTile& bridge = road(0);
    // Negative and positive bridge indexes both refuse a style; the path below uses 4.
    bridge.indexBridge = -1;
    bridge.upgradeRoad(27);
    EXPECT_EQ(bridge.roadLevel, 0);
    MapTile& mouth = buildings[O + 1][O];
    mouth.isRoad = true;
    mouth.indexRoad = 28;
    mouth.isTunnel = true;
    mouth.indexTunnel = 1;
    mouth.upgradeRoad(27);
    EXPECT_EQ(mouth.roadLevel, 0);
    MapTile& pathBridge = buildings[O + 2][O];
    pathBridge.isPath = true;
    pathBridge.indexBridge = 4;
    pathBridge.upgradePath(27);
    EXPECT_EQ(pathBridge.pathUpgrade, 0);
    MapTile& bare = buildings[O + 3][O];
    bare.upgradeRoad(27);
    bare.upgradePath(27);
    EXPECT_EQ(bare.roadLevel + bare.pathUpgrade, 0);
    EXPECT_TRUE(uiMoves->empty());
}

TEST_F(Styles, UpgradeAllLeavesStyledRoadsAndPathsAlone) {
    auto tile = [](int i, bool road, int level, int bridge = 0) -> MapTile& {
        MapTile& t = buildings[O + i][O + 5];
        (road ? t.isRoad : t.isPath) = true;
        (road ? t.roadLevel : t.pathUpgrade) = level;
        t.indexBridge = bridge;
        return t;
    };
    MapTile &plain = tile(0, true, 0), &one = tile(1, true, 1), &styled = tile(2, true, 27),
            &bridged = tile(3, true, 0, -1);
    // Offset 0 is the tile plain already names, so that tile is road and path at once and both of
    // its levels must reach 29 independently.
    MapTile &path = tile(0, false, 0), &styledPath = tile(4, false, 3);
    upgradeAllRoads(29);
    upgradeAllPaths(29);
    EXPECT_EQ(plain.roadLevel, 29);
    EXPECT_EQ(one.roadLevel, 29);
    EXPECT_EQ(styled.roadLevel, 27);
    EXPECT_EQ(bridged.roadLevel, 0);
    EXPECT_EQ(path.pathUpgrade, 29);
    EXPECT_EQ(styledPath.pathUpgrade, 3);
}

TEST_F(Styles, StyleIdsComeFromTheToolName) {
    EXPECT_EQ(styleFromText("27"), 27);
    EXPECT_EQ(styleFromText(""), 0);
    // A trailing letter voids the whole text; the leading 2 is not kept.
    EXPECT_EQ(styleFromText("2x"), 0);
}

}  // namespace
