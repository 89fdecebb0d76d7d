// Small text maps for the network tests. A map is a list of rows (y ascending downwards), each a
// list of cells (x ascending) separated by blanks; cell (0, 0) lands on tile `origin`. A cell is
//
//   height [slope] {feature}       "." is flat land of height 1 without a network
//
//   height   0 .. 5 (0 is water)
//   slope    none: flat; ^ _ < >: two corners up on the side toward y - 1, y + 1, x - 1, x + 1;
//            / two corners up on a diagonal; ' one corner up; * three corners up
//   feature  r road, d dirt road, p path, t railway, s subway, S a building with a subway station,
//            =N the stored piece of the tile's networks, BN bridge code, TN tunnel code (a mouth
//            for 1, 3, 4, 6), ON overpass code
//
// e.g. "2^r=17" is a road of piece 17 on land of height 2 rising toward y - 1. Tiles outside the
// map keep the fixture's flat land of height 1. The tile drawing records what the redraws draw and
// changes no tile, so the slopes stay as written.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "map_fixture.hpp"
#include "model/networks.hpp"
#include "support/game/portdoubles.hpp"

namespace nettest {

using Rows = std::vector<std::string>;

inline std::vector<std::string> cellsOf(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string c; in >> c;) cells.push_back(c);
    return cells;
}

inline void setSlope(gridmere::MapTile& t, char slope) {
    t.isFlat = t.isOneCornerUp = t.isTwoCornersUp = t.isThreeCornersUp = false;
    t.upIsUp = t.downIsUp = t.leftIsUp = t.rightIsUp = false;
    switch (slope) {
        case '^':
            t.isTwoCornersUp = true;
            t.upIsUp = true;
            break;
        case '_':
            t.isTwoCornersUp = true;
            t.downIsUp = true;
            break;
        case '<':
            t.isTwoCornersUp = true;
            t.leftIsUp = true;
            break;
        case '>':
            t.isTwoCornersUp = true;
            t.rightIsUp = true;
            break;
        case '/':
            t.isTwoCornersUp = true;
            break;
        case '\'':
            t.isOneCornerUp = true;
            break;
        case '*':
            t.isThreeCornersUp = true;
            break;
        default:
            t.isFlat = true;
    }
}

// Lays one cell on tile (x, y).
inline void layCell(int x, int y, const std::string& cell) {
    gridmere::MapTile& t = gridmere::buildings[x][y];
    if (cell == ".") return;
    std::size_t i = 0;
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(cell[0]))) << cell;
    t.landHeight = cell[i++] - '0';
    t.isWater = t.landHeight == 0;
    char slope = 0;
    if (i < cell.size() && std::string("^_<>/'*").find(cell[i]) != std::string::npos) slope = cell[i++];
    setSlope(t, slope);
    auto number = [&]() {
        const std::size_t start = i;
        if (i < cell.size() && cell[i] == '-') ++i;
        while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) ++i;
        return std::atoi(cell.substr(start, i - start).c_str());
    };
    int piece = 0;
    while (i < cell.size()) {
        const char f = cell[i++];
        switch (f) {
            case 'r':
                t.isRoad = true;
                break;
            case 'd':
                t.isRoad = true;
                t.isDirtRoad = true;
                break;
            case 'p':
                t.isPath = true;
                break;
            case 't':
                t.isRailway = true;
                break;
            case 's':
                t.isSubway = true;
                break;
            case 'S':
                t.hasSubway = true;
                break;
            case '=':
                piece = number();
                break;
            case 'B':
                t.indexBridge = number();
                break;
            case 'T':
                t.indexTunnel = number();
                t.isTunnel =
                    t.indexTunnel == 1 || t.indexTunnel == 3 || t.indexTunnel == 4 || t.indexTunnel == 6;
                break;
            case 'O':
                t.indexOverpass = number();
                t.isOverpass = true;
                break;
            default:
                ADD_FAILURE() << "unknown feature '" << f << "' in " << cell;
        }
    }
    if (t.isRoad) t.indexRoad = piece;
    if (t.isPath) t.indexPath = piece;
    if (t.isRailway) t.indexRailway = piece;
    if (t.isSubway) t.indexSubway = piece;
}

inline void layMap(const Rows& rows, int ox, int oy) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const auto cells = cellsOf(rows[j]);
        for (std::size_t i = 0; i < cells.size(); ++i)
            layCell(ox + static_cast<int>(i), oy + static_cast<int>(j), cells[i]);
    }
}

// The map tests' grid with the recording tile drawing and city view bound.
struct NetworkTest : maptest::MapTest {
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeCityView view;
    gridmere::PortBinding drawingBinding, viewBinding;
    static constexpr int ox = 10, oy = 10;

    void SetUp() override {
        maptest::MapTest::SetUp();
        drawingBinding = testsupport::bindPort(drawing);
        viewBinding = testsupport::bindPort(view);
    }
    void TearDown() override {
        drawingBinding.release();
        viewBinding.release();
        maptest::MapTest::TearDown();
    }
    static void lay(const Rows& rows, int x0 = ox, int y0 = oy) { layMap(rows, x0, y0); }
    static gridmere::MapTile& at(int i, int j) { return gridmere::buildings[ox + i][oy + j]; }

    // The pieces of `field` over the map's cells, drawn as a text map ("." where `expected` has one).
    template <typename Piece>
    static Rows pieces(const Rows& expected, Piece piece) {
        Rows out;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            std::string row;
            const auto cells = cellsOf(expected[j]);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i) row += ' ';
                row += cells[i] == "."
                           ? "."
                           : std::to_string(piece(ox + static_cast<int>(i), oy + static_cast<int>(j)));
            }
            out.push_back(row);
        }
        return out;
    }
    // The expected map with the cells normalised to single blanks.
    static Rows normalised(const Rows& rows) {
        Rows out;
        for (const auto& r : rows) {
            std::string row;
            for (const auto& c : cellsOf(r)) row += (row.empty() ? "" : " ") + c;
            out.push_back(row);
        }
        return out;
    }
};

}  // namespace nettest
