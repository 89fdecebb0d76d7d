// The pieces stored on real maps are the pieces the redraws choose: redrawing around every network
// tile of the starter city changes no piece; on generated maps with networks laid tile by tile as
// the tools lay them, only road crossings may change, and a second full redraw changes nothing.
#include <sstream>
#include <string>
#include <vector>

#include "engine/random.hpp"
#include "model/mapgen.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "persist_fixture.hpp"
#include "support/game/portdoubles.hpp"

using namespace gridmere;
using persisttest::PersistTest;

namespace {

struct Codes {
    bool road, path, railway, subway;
    int indexRoad, indexPath, indexRailway, indexSubway;
    bool operator==(const Codes&) const = default;
};

std::vector<Codes> networkCodes() {
    std::vector<Codes> out;
    out.reserve(40000);
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            out.push_back({t.isRoad, t.isPath, t.isRailway, t.isSubway, t.indexRoad, t.indexPath,
                           t.indexRailway, t.indexSubway});
        }
    return out;
}

// Redraws around every tile of each network in turn, x then y ascending.
void redrawEveryNetworkTile() {
    struct Pass {
        bool (*carries)(const MapTile&);
        void (*redraw)(int, int);
    };
    const Pass passes[] = {
        {[](const MapTile& t) { return static_cast<bool>(t.isRoad); }, redrawRoads},
        {[](const MapTile& t) { return static_cast<bool>(t.isPath); }, redrawPaths},
        {[](const MapTile& t) { return static_cast<bool>(t.isRailway); }, redrawRailway},
        {[](const MapTile& t) { return static_cast<bool>(t.isSubway); }, redrawSubway},
    };
    for (const Pass& p : passes)
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                if (p.carries(buildings[x][y])) p.redraw(x, y);
}

// The differences, one line per tile (at most 20).
std::string differences(const std::vector<Codes>& before, const std::vector<Codes>& after) {
    std::ostringstream out;
    int shown = 0;
    for (std::size_t i = 0; i < before.size() && shown < 20; ++i) {
        if (before[i] == after[i]) continue;
        const Codes& a = before[i];
        const Codes& b = after[i];
        auto code = [](bool on, int piece) { return on ? std::to_string(piece) : std::string("-"); };
        out << "(" << 1 + i / 200 << ", " << 1 + i % 200 << ")";
        if (a.road != b.road || a.indexRoad != b.indexRoad)
            out << " road " << code(a.road, a.indexRoad) << " -> " << code(b.road, b.indexRoad);
        if (a.path != b.path || a.indexPath != b.indexPath)
            out << " path " << code(a.path, a.indexPath) << " -> " << code(b.path, b.indexPath);
        if (a.railway != b.railway || a.indexRailway != b.indexRailway)
            out << " railway " << code(a.railway, a.indexRailway) << " -> "
                << code(b.railway, b.indexRailway);
        if (a.subway != b.subway || a.indexSubway != b.indexSubway)
            out << " subway " << code(a.subway, a.indexSubway) << " -> " << code(b.subway, b.indexSubway);
        out << "\n";
        ++shown;
    }
    return out.str();
}

enum class Kind { road, dirtRoad, path, railway, subway };

// Lays network `kind` on tile (x, y) as a tool does (trees make way; water and buildings refuse it)
// and redraws around it.
void layTile(int x, int y, Kind kind) {
    MapTile& t = buildings[x][y];
    if (kind == Kind::subway) {
        t.isSubway = true;
        t.indexSubway = getJoiningTiles(x, y, "subway");
        redrawSubway(x, y);
        return;
    }
    if (t.isWater) return;
    if (!t.building.empty()) {
        if (!isBuildingATree(t.building)) return;
        t.building = "";
    }
    switch (kind) {
        case Kind::road:
        case Kind::dirtRoad:
            if (t.isRoad) return;
            t.isRoad = true;
            t.isDirtRoad = kind == Kind::dirtRoad;
            redrawRoads(x, y);
            break;
        case Kind::path:
            if (t.isPath || t.isRoad) return;
            t.isPath = true;
            redrawPaths(x, y);
            break;
        case Kind::railway:
            if (t.isRailway || t.isRoad) return;
            t.isRailway = true;
            redrawRailway(x, y);
            break;
        case Kind::subway:
            break;
    }
}

// Straight strokes of every network across the map, and a few blocks of parallel roads and tracks
// (avenues, crossings side by side, switches).
void layNetworks() {
    for (int stroke = 0; stroke < 160; ++stroke) {
        const Kind kind = static_cast<Kind>(engine::randomInt(0, 4));
        const bool alongX = engine::randomInt(0, 1) == 1;
        const int x0 = engine::randomInt(5, 180), y0 = engine::randomInt(5, 180);
        const int length = engine::randomInt(3, 18);
        for (int i = 0; i < length; ++i) layTile(alongX ? x0 + i : x0, alongX ? y0 : y0 + i, kind);
    }
    for (int block = 0; block < 30; ++block) {
        const Kind kind = engine::randomInt(0, 1) ? Kind::road : Kind::railway;
        const int x0 = engine::randomInt(5, 185), y0 = engine::randomInt(5, 185);
        const int w = engine::randomInt(2, 6), h = engine::randomInt(2, 6);
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) layTile(x0 + i, y0 + j, kind);
    }
}

int networkTiles() {
    int n = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            n += t.isRoad || t.isPath || t.isRailway || t.isSubway;
        }
    return n;
}

}  // namespace

TEST_F(PersistTest, StarterCityPiecesAreThoseTheRedrawsChoose) {
    gameStats.firstLoad = 1;
    engine::seedRandom(5);
    generateNewMap({});
    const auto stored = networkCodes();
    ASSERT_GE(networkTiles(), 39);
    redrawEveryNetworkTile();
    EXPECT_EQ(differences(stored, networkCodes()), "");
}

TEST_F(PersistTest, GeneratedMapsWithNetworksSettleInOneFullRedraw) {
    gameStats.firstLoad = 0;
    testsupport::FakeTileDrawing drawing;  // keeps the generator's slopes as they are
    const PortBinding bound = testsupport::bindPort(drawing);
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::seedRandom(seed);
        generateNewMap({});
        layNetworks();
        ASSERT_GT(networkTiles(), 1000);
        const auto laid = networkCodes();
        redrawEveryNetworkTile();
        const auto once = networkCodes();
        // Laid tile by tile, a road crossing may keep the piece it was given before a neighbour's
        // piece changed on the edge of a later redraw's window; the full redraw puts it right.
        for (std::size_t i = 0; i < laid.size(); ++i) {
            if (laid[i] == once[i]) continue;
            const int x = 1 + static_cast<int>(i / 200), y = 1 + static_cast<int>(i % 200);
            EXPECT_TRUE(buildings[x - 1][y].isRoad && buildings[x + 1][y].isRoad &&
                        buildings[x][y - 1].isRoad && buildings[x][y + 1].isRoad)
                << differences({laid[i]}, {once[i]}) << " at " << x << "," << y;
            EXPECT_TRUE(laid[i].indexRoad == 15 || once[i].indexRoad == 15) << x << "," << y;
        }
        redrawEveryNetworkTile();
        EXPECT_EQ(differences(once, networkCodes()), "");
    }
}
