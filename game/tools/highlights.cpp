/*
 * Works out how far the line tool in uiMode could run from a tile, and draws it. highlightRuns
 * walks each direction until tilePasses, or spanPasses over water, refuses a tile, and returns
 * plain marks; highlightGround turns these into diamonds, labels and arrows. The mode is read at
 * every test, so it must be set before either is called. The subway is the exception throughout:
 * only locked tiles and the map edge stop it, and its marks lie flat at height 0.
 */
#include "tools/highlights.hpp"

#include <algorithm>

#include "drawing/levelfunctions_marks.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/landshape.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tileref.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// The order is also the index into kDx, kDy and the arrow names, and the order in which
// highlightRuns walks, so all of them must change together.
enum class Dir { right, left, down, up };
constexpr int kDx[] = {1, -1, 0, 0};
constexpr int kDy[] = {0, 0, 1, -1};

bool subwayTool() {
    return uiMode == "subway";
}

bool carriesOwnNetwork(const MapTile& t) {
    if (uiMode == "road" || uiMode == "road2") return t.isRoad;
    if (uiMode.starts_with("path")) return t.isPath;
    if (uiMode == "railway") return t.isRailway;
    return false;
}

// The order of the tests matters. Locks, buildings, exits and bridges stop a run even on the
// tool's own network, while a tile of that network passes before its slope is looked at.
bool tilePasses(int tx, int ty, Dir d) {
    if (subwayTool()) return !isTileLocked(tx, ty);
    const MapTile& t = buildings[tx][ty];
    if (isTileLocked(tx, ty)) return false;
    if (isTileABuilding(tx, ty, true)) return false;
    if (isTunnelExit(tx, ty) || isOverpassExit(tx, ty)) return false;
    if (t.isOverpass && t.isWater) return false;
    if (t.indexBridge != 0) return false;
    if (carriesOwnNetwork(t)) return true;
    // Water passes here; whether it can be bridged is left to spanPasses.
    if (t.isWater) return true;
    if (!t.isFlat) {
        const bool alongX = d == Dir::right || d == Dir::left;
        if (t.isOneCornerUp && canLowerTerrain(tx, ty)) return true;
        // A slope with two raised corners can be followed along one axis only: left or right up
        // suits runs along x, up or down suits runs along y. Other uneven shapes stop the run.
        if (t.isTwoCornersUp && (t.leftIsUp || t.rightIsUp) && alongX) return true;
        if (t.isTwoCornersUp && (t.upIsUp || t.downIsUp) && !alongX) return true;
        return false;
    }
    return true;
}

// Whether the water from (tx, ty) on in direction d reaches a free bank with nothing in between.
bool spanPasses(int tx, int ty, Dir d) {
    if (subwayTool()) return true;
    const int dx = kDx[static_cast<int>(d)], dy = kDy[static_cast<int>(d)];
    // The first tile that is not water decides: with water at x 5 and 6 and land at 7, the span
    // passes if 7 holds no building. Leaving the map means there is no far bank, so the span
    // fails.
    for (int x = tx, y = ty; onMap(x, y); x += dx, y += dy) {
        const MapTile& t = buildings[x][y];
        if (!t.isWater) return !isTileABuilding(x, y, true);
        if (isTileLocked(x, y) || t.indexBridge != 0 || isTunnelExit(x, y) || t.isOverpass || t.isRoad ||
            t.isPath || t.isRailway || isTileABuilding(x, y, true))
            return false;
    }
    return false;
}

// The ground point of a tile's vertex (0 left, 1 top, 2 right, 3 front) and of its centre.
engine::Point vertex(const MapTile& t, int v, bool followSlope) {
    // Screen y grows downwards, so height and corner lift are subtracted. The height counts in
    // steps of tileZ, while the corner lifts are used as they are.
    const double h = followSlope ? t.landHeight * tileZ : 0;
    const double lift = followSlope ? t.corners[static_cast<std::size_t>(v)] : 0;
    static constexpr double ox[] = {-30, 0, 30, 0}, oy[] = {-15, -30, -15, 0};
    return {t.x + ox[v], t.y - h + oy[v] - lift};
}

void addDiamond(engine::Group* layer, const MapTile& t, bool water, bool followSlope) {
    auto diamond = newTileDiamond(layer, t, followSlope);
    if (water)
        diamond->setFillColor(1, 0, 0, 0.35f);
    else
        diamond->setFillColor(1, 1, 1, 0.35f);
    if (!water) {
        setTileRef(*diamond, t.gridX, t.gridY);
    }
}

void mark(engine::Group* layer, const RunMark& m, Dir d) {
    const MapTile& t = buildings[m.x][m.y];
    const bool subway = subwayTool();
    addDiamond(layer, t, m.water && !subway, !subway);
    const double h = subway ? 0 : t.landHeight * tileZ;
    double cy = t.y - h - 15;
    const double slopeLift = t.isFlat ? 0 : tileZ / 2;
    auto label = engine::display::newText(layer, m.label, t.x, cy - (subway ? 0 : slopeLift), textFont, 8, 50,
                                          engine::TextAlign::Center);
    label->setFillColor(0.35f, 0.35f, 0.35f);
    static const char* const arrows[] = {"arrowbottomright", "arrowtopleft", "arrowbottomleft",
                                         "arrowtopright"};
    if (auto arrow = assetsManager.getImage(layer, arrows[static_cast<int>(d)], 20, 10).image) {
        arrow->setPosition(t.x, cy - slopeLift);
        arrow->setAlpha(0.4);
        // Sends the arrow behind everything in the layer, including the label and diamond just
        // added.
        arrow->toBack();
    }
}

}  // namespace

std::shared_ptr<engine::Polygon> newTileDiamond(engine::Group* layer, const MapTile& t, bool followSlope) {
    std::vector<engine::Point> pts;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int v = 0; v < 4; ++v) {
        pts.push_back(vertex(t, v, followSlope));
        minX = std::min(minX, pts.back().x);
        maxX = std::max(maxX, pts.back().x);
        minY = std::min(minY, pts.back().y);
        maxY = std::max(maxY, pts.back().y);
    }
    // The polygon is placed by the middle of its bounding box, which moves when corners are
    // lifted. For a flat tile at (0, 0) and height 0 the points span y -30 to 0, so the middle is
    // (0, -15).
    return engine::display::newPolygon(layer, (minX + maxX) / 2, (minY + maxY) / 2, pts);
}

// s counts every step from the start, w only the current stretch of water. Land, water, water,
// land is labelled 1, 1, 2, 4: the last tile shows its full distance again.
std::vector<RunMark> highlightRuns(int x, int y) {
    std::vector<RunMark> marks;
    if (!onMap(x, y)) return marks;
    for (int d = 0; d < 4; ++d) {
        const Dir dir = static_cast<Dir>(d);
        int s = 0, w = 0;
        for (int tx = x + kDx[d], ty = y + kDy[d]; onMap(tx, ty); tx += kDx[d], ty += kDy[d]) {
            ++s;
            const MapTile& t = buildings[tx][ty];
            if (t.isWater && !subwayTool()) {
                ++w;
                // Ends this direction only. The span is tested from the first water tile, so water
                // that cannot be crossed gets no marks, while the land before it keeps its own.
                if (!tilePasses(tx, ty, dir) || !spanPasses(tx, ty, dir)) break;
                marks.push_back({tx, ty, std::to_string(w), true});
            } else {
                w = 0;
                if (!tilePasses(tx, ty, dir)) break;
                marks.push_back({tx, ty, std::to_string(s), t.isWater});
            }
        }
    }
    return marks;
}

void highlightGround(std::optional<int> x, std::optional<int> y, bool show) {
    if (!landHighlightDisplayGroup) return;
    if (!show) {
        cleanGroup(landHighlightDisplayGroup.get());
        return;
    }
    // Without both coordinates nothing is drawn, and marks already in the layer stay.
    if (!x || !y) return;
    const std::vector<RunMark> marks = highlightRuns(*x, *y);
    for (const RunMark& m : marks) {
        // The runs are straight and never include the start tile, so exactly one coordinate
        // differs and gives the direction back.
        const Dir d = m.x > *x ? Dir::right : m.x < *x ? Dir::left : m.y > *y ? Dir::down : Dir::up;
        callProtected("highlightGround", [&] { mark(landHighlightDisplayGroup.get(), m, d); });
    }
}

}  // namespace gridmere
