/*
 * Works out what a change of land height would do to the tiles around it and decides whether it
 * must be refused, without writing to the map. LandPreview first applies the brush to its own
 * cells, then derives slopes beside the new heights; reshapeRefused asks it which tiles change and
 * tests those against transport and the ReshapeRule. canLowerTerrain runs the whole path for one
 * tile.
 */
#include "model/landshape.hpp"

#include <algorithm>
#include <array>

#include "model/levelfunctions_tiles.hpp"

namespace gridmere {

namespace {

// Slope classes: flat, one, two, three (or four) vertices lifted; -1 for a tile with no class.
int slopeClass(const TileFields& t) {
    if (t.isFlat) return 0;
    if (t.isOneCornerUp) return 1;
    if (t.isTwoCornersUp) return 2;
    if (t.isThreeCornersUp) return 3;
    return -1;
}

bool carriesTransport(const TileFields& t) {
    return t.isRoad || t.isOverpass || t.isPath || t.isRailway || t.isTunnel;
}

}  // namespace

// The window reaches one tile beyond the brush, as neighbours of a changed tile can change slope,
// and is cut to the map: a 3 by 3 brush at gx 10 gives r_ 1 and columns 8 to 12.
LandPreview::LandPreview(int gx, int gy, const Grid& brush, Kind kind)
    : gx_(gx),
      gy_(gy),
      r_(static_cast<int>(brush.size() / 2)),
      x0_(std::max(1, gx - r_ - 1)),
      x1_(std::min(maxTilesX, gx + r_ + 1)),
      y0_(std::max(1, gy - r_ - 1)),
      y1_(std::min(maxTilesY, gy + r_ + 1)) {
    cells_.resize(static_cast<std::size_t>(std::max(0, x1_ - x0_ + 1) * std::max(0, y1_ - y0_ + 1)));
    forWindow([&](int x, int y) {
        if (!inBrush(x, y)) return;
        const int h = buildings[x][y].landHeight;
        const double b =
            brush[static_cast<std::size_t>(x - gx_ + r_)][static_cast<std::size_t>(y - gy_ + r_)];
        double t = kind == Kind::Raise ? std::max<double>(h, b) : std::min<double>(h, b);
        if (t == 0.5) t = 0;
        Cell& c = cell(x, y);
        c.height = static_cast<int>(t);
        c.tentative = true;
        if (c.height != h) markAround(x, y);
    });
    // Only tiles beside a new height can take a new shape; the others keep theirs.
    forWindow([&](int x, int y) {
        // Needs the first pass finished, since a slope depends on the new heights on every side.
        Cell& c = cell(x, y);
        if (c.nearChange)
            previewCorners(x, y);
        else
            c.slope = slopeClass(buildings[x][y]);
    });
}

bool LandPreview::changes(int x, int y) const {
    const Cell& c = cell(x, y);
    const MapTile& t = buildings[x][y];
    // An unmarked tile took its slope from the map, so even a class of -1 compares equal there.
    return (c.tentative && c.height != t.landHeight) || c.slope != slopeClass(t);
}

void LandPreview::markAround(int x, int y) {
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j)
            if (inWindow(i, j)) cell(i, j).nearChange = true;
}

int LandPreview::heightAt(int x, int y) const {
    if (inWindow(x, y) && cell(x, y).tentative) return cell(x, y).height;
    const MapTile* t = buildings.at(x, y);
    return t ? t->landHeight : 0;
}

// The vertex lifts and slope class the tentative heights give; a tile with all four vertices
// lifted rises one step first (a filled pit counts for the tiles visited after it).
void LandPreview::previewCorners(int x, int y) {
    Cell& c = cell(x, y);
    std::array<double, 4> lift{};
    auto derive = [&](int h) {
        int up = 0;
        for (int v = 0; v < 4; ++v) {
            int top = h;
            for (const auto& o : vertexNeighbours[v]) top = std::max(top, heightAt(x + o[0], y + o[1]));
            lift[v] = top > h ? (top - h) * tileZ : 0.0;
            if (lift[v] > 0) ++up;
        }
        return up;
    };
    int h = heightAt(x, y);
    int up = derive(h);
    // A tile at 1 ringed by 2s rises to 2 and ends flat; ringed by 3s it rises to 2, still has
    // four lifts and gets class 3.
    if (up == 4) {
        c.height = std::clamp(h + 1, 0, maxLandHeight);
        c.tentative = true;
        markAround(x, y);
        up = derive(c.height);
    }
    c.slope = std::min(up, 3);
    const MapTile& t = buildings[x][y];
    c.cornersChanged = false;
    for (int v = 0; v < 4; ++v) c.cornersChanged = c.cornersChanged || lift[v] != t.corners[v];
}

bool ReshapeRule::blocks(int x, int y) const {
    if (!isTileABuilding(x, y, true)) return false;
    if (own && own->contains(x, y)) return false;
    return !(waterExempt && buildings[x][y].landHeight == 0);
}

// Looks at the window x ascending, then y, and stops at the first tile refused.
bool reshapeRefused(const LandPreview& p, const ReshapeRule& rule) {
    bool refuse = false;
    p.forWindow([&](int x, int y) {
        // Roads or buildings whose own tile keeps its height and slope do not refuse the change.
        if (refuse || !p.changes(x, y)) return;
        refuse = carriesTransport(buildings[x][y]) || rule.blocks(x, y);
    });
    return refuse;
}

// A slope is levelled before it is dug: height 3 gives 2 when flat but 3 when sloped. At height 0
// a slope gives 0, and flat land gives none.
std::optional<int> lowerTarget(const MapTile& t) {
    if (t.landHeight <= 0 && t.isFlat) return std::nullopt;
    if (t.landHeight <= 0) return 0;
    return t.isFlat ? t.landHeight - 1 : t.landHeight;
}

bool canLowerTerrain(int gx, int gy, const Footprint& allowed) {
    if (!onMap(gx, gy)) return false;
    const std::optional<int> target = lowerTarget(buildings[gx][gy]);
    if (!target) return false;
    const LandPreview p(gx, gy, *landHeightDown(*target), LandPreview::Kind::Lower);
    return !reshapeRefused(p, ReshapeRule{false, &allowed});
}

}  // namespace gridmere
