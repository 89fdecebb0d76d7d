#pragma once
// The land rule of raising and lowering: the tentative heights and slopes a brush gives a window of
// tiles, whether a tile that would change may do so, and the dry run of a lowering that the
// placement rules, the line tools and the placement commit ask before they flatten a tile.
// Raising and lowering themselves (the tiles recorded, changed and redrawn) are in view/terrain.hpp.
//
// A preview works on a window of tiles around (gx, gy): the brush square B (|dx|, |dy| <= r) and
// the ring around it (max(|dx|, |dy|) = r + 1), whose slopes follow the new heights. The tentative
// heights and slopes of a call live in the preview alone; no tile holds them. The brushes are the
// tables landHeightNup and landHeightNdown (constants.hpp).
#include <cstdlib>
#include <optional>
#include <vector>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"

namespace gridmere {

// The tentative land of one call: the brush square and its ring, clipped to the map.
class LandPreview {
  public:
    enum class Kind { Raise, Lower };

    // The brush centred on (gx, gy): a raise keeps the higher of each tile's height and the
    // brush's, a lowering the lower.
    LandPreview(int gx, int gy, const Grid& brush, Kind kind);

    template <typename Fn>
    void forWindow(Fn&& fn) const {
        for (int x = x0_; x <= x1_; ++x)
            for (int y = y0_; y <= y1_; ++y) fn(x, y);
    }
    bool inBrush(int x, int y) const { return std::abs(x - gx_) <= r_ && std::abs(y - gy_) <= r_; }
    // The tile's tentative height or slope class differs from its real one.
    bool changes(int x, int y) const;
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
    void markAround(int x, int y);
    Cell& cell(int x, int y) {
        return cells_[static_cast<std::size_t>((x - x0_) * (y1_ - y0_ + 1) + (y - y0_))];
    }
    const Cell& cell(int x, int y) const { return const_cast<LandPreview*>(this)->cell(x, y); }
    int heightAt(int x, int y) const;
    void previewCorners(int x, int y);

    int gx_, gy_, r_, x0_, x1_, y0_, y1_;
    std::vector<Cell> cells_;
};

// A building other than a tree covers the tile and may not have its land reshaped: always on
// land; on water only when waterExempt is false (a building standing on water takes a plain
// lowering, not the dry run); the tiles of `own` are free.
struct ReshapeRule {
    bool waterExempt = false;
    const Footprint* own = nullptr;
    bool blocks(int x, int y) const;
};

// Whether the rule forbids the preview: a tile of the square or of the ring whose height or slope
// changes carries transport or a building the rule does not let through. The ring counts too: its
// slopes follow the new heights.
bool reshapeRefused(const LandPreview& p, const ReshapeRule& rule);

// The target of a lowering: 0 for sloped water, the own height of a sloped tile, one step down for
// a flat one; absent for flat water.
std::optional<int> lowerTarget(const MapTile& t);

// Whether lowerTerrain(gx, gy) would change the height or slope of no tile that carries transport
// or a building other than a tree, the tiles of `allowed` excepted (a building on water counts
// too). False for flat water and off the map. Changes nothing.
bool canLowerTerrain(int gx, int gy, const Footprint& allowed = {});

}  // namespace gridmere
