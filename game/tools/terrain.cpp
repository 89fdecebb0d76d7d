#include "tools/terrain.hpp"

#include <algorithm>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "view/editcache.hpp"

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

// The tentative land of one call: the brush square and its ring, clipped to the map.
class Preview {
  public:
    enum class Kind { Raise, Lower };

    Preview(int gx, int gy, const Grid& brush, Kind kind)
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
            Cell& c = cell(x, y);
            if (c.nearChange)
                previewCorners(x, y);
            else
                c.slope = slopeClass(buildings[x][y]);
        });
    }

    template <typename Fn>
    void forWindow(Fn&& fn) const {
        for (int x = x0_; x <= x1_; ++x)
            for (int y = y0_; y <= y1_; ++y) fn(x, y);
    }
    bool inBrush(int x, int y) const { return std::abs(x - gx_) <= r_ && std::abs(y - gy_) <= r_; }
    // The tile's tentative height or slope class differs from its real one.
    bool changes(int x, int y) const {
        const Cell& c = cell(x, y);
        const MapTile& t = buildings[x][y];
        return (c.tentative && c.height != t.landHeight) || c.slope != slopeClass(t);
    }
    bool cornersChanged(int x, int y) const { return cell(x, y).cornersChanged; }
    bool hasTentative(int x, int y) const { return cell(x, y).tentative; }
    int tentativeHeight(int x, int y) const { return cell(x, y).height; }

  private:
    struct Cell {
        int height = 0;
        bool tentative = false;
        int slope = 0;
        bool cornersChanged = false;
        bool nearChange = false;  // a tile within one step has a new height
    };
    bool inWindow(int x, int y) const { return x >= x0_ && x <= x1_ && y >= y0_ && y <= y1_; }
    void markAround(int x, int y) {
        for (int i = x - 1; i <= x + 1; ++i)
            for (int j = y - 1; j <= y + 1; ++j)
                if (inWindow(i, j)) cell(i, j).nearChange = true;
    }
    Cell& cell(int x, int y) {
        return cells_[static_cast<std::size_t>((x - x0_) * (y1_ - y0_ + 1) + (y - y0_))];
    }
    const Cell& cell(int x, int y) const { return const_cast<Preview*>(this)->cell(x, y); }
    int heightAt(int x, int y) const {
        if (inWindow(x, y) && cell(x, y).tentative) return cell(x, y).height;
        const MapTile* t = buildings.at(x, y);
        return t ? t->landHeight : 0;
    }

    // The vertex lifts and slope class the tentative heights give; a tile with all four vertices
    // lifted rises one step first (a filled pit counts for the tiles visited after it).
    void previewCorners(int x, int y) {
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

    int gx_, gy_, r_, x0_, x1_, y0_, y1_;
    std::vector<Cell> cells_;
};

// A building other than a tree covers the tile and may not have its land reshaped: always on
// land; on water only for the dry run (a building standing on water takes a plain lowering); the
// own tiles of a forced lowering or of the dry run's allowed footprint are free.
struct BuildingRule {
    bool waterExempt = false;
    const Footprint* own = nullptr;
    bool blocks(int x, int y) const {
        if (!isTileABuilding(x, y, true)) return false;
        if (own && own->contains(x, y)) return false;
        return !(waterExempt && buildings[x][y].landHeight == 0);
    }
};

// The first tile of the window (x ascending, then y) whose reshaping the rule forbids: a tile of
// the square or of the ring whose height or slope changes and that carries transport or a
// building the rule does not let through. The ring counts too: its slopes follow the new heights.
bool refused(const Preview& p, const BuildingRule& rule) {
    bool refuse = false;
    p.forWindow([&](int x, int y) {
        if (refuse || !p.changes(x, y)) return;
        refuse = carriesTransport(buildings[x][y]) || rule.blocks(x, y);
    });
    return refuse;
}

void refuse(int gx, int gy, const char* key) {
    feedback().floatText(language.translate(key), gx, gy);
}

// Records the tile in the edit cache of the running action before its land changes, so that a
// cancelled network, tunnel or placement action puts the land back. A tile the action holds
// already keeps its first record. The terrain tool's own taps are final and not recorded, and
// with no tool active there is no action to record in.
void recordBeforeChange(int x, int y) {
    if (uiMode.empty() || uiMode == "landup" || uiMode == "landdown") return;
    addToCacheOnce(x, y, false);
}

void redrawTree(MapTile& t) {
    t.drawGraphic();
    if (TileGraphics* g = t.graphicsIfAny(); g && g->buildingGraphic)
        g->buildingGraphic->setAlpha(gameStats.buildingAlpha);
}

// Which tiles of the window are redrawn: the ring unless a building other than a tree stands on
// it, the square where the land changes or a vertex lift moves.
std::vector<std::pair<int, int>> tilesToRedraw(const Preview& p) {
    std::vector<std::pair<int, int>> marked;
    p.forWindow([&](int x, int y) {
        const bool mark =
            p.inBrush(x, y) ? p.changes(x, y) || p.cornersChanged(x, y) : !isTileABuilding(x, y, true);
        if (mark) marked.emplace_back(x, y);
    });
    return marked;
}

// Records the tiles that change in the running action's edit cache, then gives the tiles that
// `takes` their tentative heights. Returns the tiles to redraw.
template <typename Takes>
std::vector<std::pair<int, int>> applyHeights(const Preview& p, Takes&& takes) {
    const auto marked = tilesToRedraw(p);
    p.forWindow([&](int x, int y) {
        if (takes(x, y) && p.tentativeHeight(x, y) != buildings[x][y].landHeight) recordBeforeChange(x, y);
    });
    for (const auto& [x, y] : marked) recordBeforeChange(x, y);
    p.forWindow([&](int x, int y) {
        if (!takes(x, y)) return;
        MapTile& t = buildings[x][y];
        t.landHeight = p.tentativeHeight(x, y);
        t.isWater = t.landHeight == 0;
    });
    return marked;
}

// The target of a lowering: 0 for sloped water, the own height of a sloped tile, one step down
// for a flat one; absent for flat water.
std::optional<int> lowerTarget(const MapTile& t) {
    if (t.landHeight <= 0 && t.isFlat) return std::nullopt;
    if (t.landHeight <= 0) return 0;
    return t.isFlat ? t.landHeight - 1 : t.landHeight;
}

}  // namespace

bool raiseTerrain(int gx, int gy) {
    if (!onMap(gx, gy)) return false;
    const MapTile& tapped = buildings[gx][gy];
    if (tapped.landHeight >= maxLandHeight) {
        refuse(gx, gy, cantRaiseHigherText);
        return false;
    }
    const Preview p(gx, gy, *landHeightUp(tapped.landHeight + 1), Preview::Kind::Raise);
    if (refused(p, BuildingRule{})) {
        refuse(gx, gy, cantRaiseText);
        return false;
    }
    const auto marked = applyHeights(p, [&](int x, int y) { return p.hasTentative(x, y); });
    for (const auto& [x, y] : marked) {
        MapTile& t = buildings[x][y];
        t.drawBackground();
        if (isBuildingATree(t.building)) redrawTree(t);
    }
    cityView().preRender();
    return true;
}

bool lowerTerrain(int gx, int gy, bool force, const Footprint& own) {
    if (!onMap(gx, gy)) return false;
    const std::optional<int> target = lowerTarget(buildings[gx][gy]);
    if (!target) {
        refuse(gx, gy, cantLowerLowerText);
        return false;
    }
    const Preview p(gx, gy, *landHeightDown(*target), Preview::Kind::Lower);
    // A forced lowering lets the building being committed stand in the way, and only that one.
    const Footprint none;
    if (refused(p, BuildingRule{true, force ? &own : &none})) {
        refuse(gx, gy, cantLowerText);
        return false;
    }
    // The ring keeps its heights; only its slopes follow.
    const auto marked = applyHeights(p, [&](int x, int y) { return p.inBrush(x, y); });
    bool treeRemoved = false;
    for (const auto& [x, y] : marked) {
        MapTile& t = buildings[x][y];
        t.drawBackground();
        if (!isBuildingATree(t.building)) continue;
        if (t.landHeight == 0 && t.isFlat) {
            t.removeBuilding();
            treeRemoved = true;
        } else {
            redrawTree(t);
        }
    }
    if (treeRemoved) rebuildBuildings();
    cityView().preRender();
    return true;
}

bool canLowerTerrain(int gx, int gy, const Footprint& allowed) {
    if (!onMap(gx, gy)) return false;
    const std::optional<int> target = lowerTarget(buildings[gx][gy]);
    if (!target) return false;
    const Preview p(gx, gy, *landHeightDown(*target), Preview::Kind::Lower);
    return !refused(p, BuildingRule{false, &allowed});
}

}  // namespace gridmere
