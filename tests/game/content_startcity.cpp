// Decodes the shipped starter city (data/startcity.json) and checks it against the totals the map
// generator records for it, the stored road pieces and the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/networks.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Decodes a square block of comma-separated tile strings into an array and tests that array as a
// small working city. The fixture loads block and catalogue anew for each test, and the tests
// address tiles by map coordinates through at, inBlock and isRoad. They compare building and road
// totals with fixed numbers, each road's stored piece with its neighbours, and each building's
// footprint, road access and resources with the catalogue.
constexpr int kBlock = 20;
constexpr int kOrigin = 90;  // element [i][j] (1-based) is tile (90 + i, 90 + j)

// One decoded tile. The defaults equal what a missing field decodes to, so an empty string gives a
// tile with no land height, building or road. Bit 0 of flags marks a road.
struct StartTile {
    int landHeight = 0;
    std::string building;
    int flags = 0;
    int mirror = 0;
    int indexRoad = 0;
};

// Keeps empty fields in the middle, as in "3,,1", which gives three fields with an empty second
// one. An empty string gives no fields at all.
std::vector<std::string> splitFields(const std::string& s) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, ',')) out.push_back(field);
    // getline yields nothing after a final comma, so the empty last field is added by hand: "3,"
    // gives "3" and "".
    if (!s.empty() && s.back() == ',') out.push_back("");
    return out;
}

// Fields may be left out at the end or left empty, and both read as 0: for "3", field 2 is 0. Text
// that does not start with a number makes stoi throw.
int intField(const std::vector<std::string>& f, size_t i) {
    return i < f.size() && !f[i].empty() ? std::stoi(f[i]) : 0;
}

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

class StartCity : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a full block
    // of tiles. The outer index is x and the inner one y: raw[0][0] is tile (91, 91).
    void SetUp() override {
        const json raw = readJson(fs::path(GRIDMERE_SOURCE_DIR) / "content/data/startcity.json");
        ASSERT_TRUE(raw.is_array());
        ASSERT_EQ(raw.size(), size_t(kBlock));
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(raw[i].is_array());
            ASSERT_EQ(raw[i].size(), size_t(kBlock));
            for (int j = 0; j < kBlock; ++j) {
                const std::string s = raw[i][j].get<std::string>();
                EXPECT_TRUE(s.empty() || s.back() != ',') << "trailing commas are trimmed: " << s;
                const auto f = splitFields(s);
                EXPECT_LE(f.size(), 18u);
                StartTile t;
                t.landHeight = intField(f, 0);
                t.building = f.size() > 1 ? f[1] : "";
                t.flags = intField(f, 2);
                t.mirror = intField(f, 3);
                t.indexRoad = intField(f, 4);
                tiles[i][j] = t;
            }
        }
        for (const auto& r : readJson(fs::path(GRIDMERE_SOURCE_DIR) / "content/data/buildings.json"))
            catalogue[r["name"].get<std::string>()] = r;
    }
    // x and y are map coordinates 91..110
    const StartTile& at(int x, int y) const { return tiles[x - kOrigin - 1][y - kOrigin - 1]; }
    // True for 91 to 110 on both axes, the range at() can index.
    bool inBlock(int x, int y) const {
        return x > kOrigin && x <= kOrigin + kBlock && y > kOrigin && y <= kOrigin + kBlock;
    }
    // inBlock is tested first, so at() is never reached with a tile outside the array. Beyond the
    // edge there is no road, which lets the tests ask for neighbours of border tiles freely.
    bool isRoad(int x, int y) const { return inBlock(x, y) && (at(x, y).flags & 1); }

    StartTile tiles[kBlock][kBlock];
    std::map<std::string, json> catalogue;
};

TEST_F(StartCity, TotalsMatchWhatTheGeneratorRecords) {
    std::map<std::string, int> byType;
    int roads = 0;
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) {
            const auto& t = at(x, y);
            EXPECT_GE(t.landHeight, 1) << "the block is dry land";
            if (t.flags & 1) ++roads;
            if (t.building.empty()) continue;
            // Must come before the look-up below, because operator[] on this map would insert an
            // empty record for an unknown code.
            ASSERT_TRUE(catalogue.count(t.building)) << t.building;
            ++byType[catalogue[t.building]["type"].get<std::string>()];
        }
    EXPECT_EQ(byType["residential"], 4);
    EXPECT_EQ(byType["commercial"], 3);
    // A type that never occurred is created as 0 by operator[], so this works without an entry.
    EXPECT_EQ(byType["industrial"], 0);
    EXPECT_EQ(byType["utilities"], 3);
    EXPECT_EQ(byType["farming"], 4);
    EXPECT_EQ(byType["decorations"], 0) << "decorations would change the start happiness";
    EXPECT_EQ(roads, 39);
}

TEST_F(StartCity, StoredRoadPiecesMatchTheirNeighbours) {
    // The starter block is flat: a road's piece is the one its neighbour mask names.
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) {
            if (!isRoad(x, y)) continue;
            // One bit for each side: y - 1 gives 1, y + 1 gives 2, x - 1 gives 4 and x + 1 gives
            // 8. A road with roads on both y sides has mask 3, and a crossing has 15, so the mask
            // runs from 0 to 15 as index into the table.
            const int mask = (isRoad(x, y - 1) ? 1 : 0) | (isRoad(x, y + 1) ? 2 : 0) |
                             (isRoad(x - 1, y) ? 4 : 0) | (isRoad(x + 1, y) ? 8 : 0);
            EXPECT_EQ(at(x, y).indexRoad, gridmere::pieceForNeighbourMask[mask]) << x << "," << y;
            EXPECT_TRUE(at(x, y).building.empty());
        }
}

TEST_F(StartCity, BuildingsFitTouchRoadsAndAreSupplied) {
    // Indexed by coordinate minus origin, which runs from 1 to 20, hence the extra row and column.
    bool covered[kBlock + 1][kBlock + 1] = {};
    double supply[4] = {}, demand[4] = {};
    const char* resources[4] = {"power", "water", "food", "trash"};
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) {
            const auto& t = at(x, y);
            if (t.building.empty()) continue;
            SCOPED_TRACE(t.building + " at " + std::to_string(x) + "," + std::to_string(y));
            const json& r = catalogue[t.building];
            // Footprints are square, with one tile for each 60 pixels of width. Width 120 anchored
            // at (100, 95) gives size 2 and covers x 99 to 100 and y 94 to 95.
            const int size = r["width"].get<int>() / 60;
            bool touchesRoad = false;
            // The anchor is the footprint's highest x and y.
            for (int fx = x - size + 1; fx <= x; ++fx)
                for (int fy = y - size + 1; fy <= y; ++fy) {
                    // Fatal, since the tile is used as an index into covered just below.
                    ASSERT_TRUE(inBlock(fx, fy));
                    EXPECT_FALSE(isRoad(fx, fy));
                    EXPECT_FALSE(covered[fx - kOrigin][fy - kOrigin]) << "footprints overlap";
                    covered[fx - kOrigin][fy - kOrigin] = true;
                }
            // Scans the footprint with a border of one tile: for size 2 at (100, 95) that is x 98
            // to 101 and y 93 to 96. Corners are included, so a road that touches diagonally
            // counts.
            for (int rx = x - size; rx <= x + 1; ++rx)
                for (int ry = y - size; ry <= y + 1; ++ry) touchesRoad = touchesRoad || isRoad(rx, ry);
            if (r.value("needsRoad", false)) {
                EXPECT_TRUE(touchesRoad);
            }
            for (int k = 0; k < 4; ++k) {
                const double v = r.value(resources[k], 0.0);
                // A producer counts towards its first positive resource only.
                bool earlierPositive = false;
                for (int e = 0; e < k; ++e)
                    earlierPositive = earlierPositive || r.value(resources[e], 0.0) > 0;
                // With power 50 and water 20, just the 50 of power is supplied. Use is counted for
                // each resource without this limit, and subtracting the negative value makes
                // demand positive.
                if (v > 0 && !earlierPositive) supply[k] += v;
                if (v < 0) demand[k] -= v;
            }
        }
    for (int k = 0; k < 4; ++k) {
        // Each resource has to balance alone; a surplus of power does not make up for missing
        // water. Exact balance is enough.
        EXPECT_GE(supply[k], demand[k]) << resources[k];
    }
}

}  // namespace
