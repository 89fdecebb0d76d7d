#pragma once
// Culling: whether a rectangle reaches the view, and for large groups that stay unchanged an index
// of their children's bounds, so a frame looks only at the children near the view instead of at
// every one of them. Indexes are kept by group id and checked against the group's revision.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/display.hpp"

namespace engine::gl {

// The object's transform in its parent, without trigonometry for the common unrotated case.
inline Affine localOf(const DisplayObject& o) {
    if (o.rotation() == 0) return {o.xScale(), 0, 0, o.yScale(), o.x(), o.y()};
    return o.localTransform();
}

// Does the rectangle (own space) under `m` touch the view? Exact for unrotated transforms, by the
// bounding box otherwise.
inline bool rectVisible(const Affine& m, double x0, double y0, double x1, double y1, const Bounds& view) {
    double lx, hx, ly, hy;
    if (m.b == 0 && m.c == 0) {
        lx = m.a * x0 + m.tx, hx = m.a * x1 + m.tx;
        ly = m.d * y0 + m.ty, hy = m.d * y1 + m.ty;
        if (lx > hx) std::swap(lx, hx);
        if (ly > hy) std::swap(ly, hy);
    } else {
        const double xs[4] = {m.a * x0 + m.c * y0, m.a * x1 + m.c * y0, m.a * x0 + m.c * y1,
                              m.a * x1 + m.c * y1};
        const double ys[4] = {m.b * x0 + m.d * y0, m.b * x1 + m.d * y0, m.b * x0 + m.d * y1,
                              m.b * x1 + m.d * y1};
        lx = hx = xs[0], ly = hy = ys[0];
        for (int i = 1; i < 4; ++i) {
            lx = std::min(lx, xs[i]), hx = std::max(hx, xs[i]);
            ly = std::min(ly, ys[i]), hy = std::max(hy, ys[i]);
        }
        lx += m.tx, hx += m.tx, ly += m.ty, hy += m.ty;
    }
    return lx <= view.xMax && hx >= view.xMin && ly <= view.yMax && hy >= view.yMin;
}

class CullIndex {
  public:
    static constexpr std::size_t kIndexMin = 512;
    // The children of `g` (drawn with `m`) that may touch `view`, in child order; nullptr when the
    // group has no usable index this frame (it changed since the last one, or is small).
    const std::vector<std::uint32_t>* visibleChildren(const Group& g, const Affine& m, const Bounds& view);

  private:
    struct Entry {
        std::weak_ptr<const DisplayObject> group;
        std::uint64_t revision = 0;
        bool built = false;
        std::vector<float> xMin, xMax, yMin, yMax;  // per child, in the group's space
        std::vector<std::uint32_t> byTop;           // children by yMin
        std::vector<float> tops;                    // yMin in that order
        float tallest = 0;
    };
    static void build(Entry& e, const Group& g);
    std::unordered_map<std::uint64_t, Entry> entries_;  // by group id
    std::vector<std::uint32_t> visible_;
};

}  // namespace engine::gl
