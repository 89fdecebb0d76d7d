/*
 * Finds the children of a large, unchanged group that may touch the view. The first call for a
 * revision only records it, the second builds the index, and later ones search it: by top edge
 * first, then by checking each candidate's box. The result is one shared vector that the next
 * successful lookup overwrites, so a caller that visits nested groups must copy it first.
 */
#include "cull_index.hpp"

#include <algorithm>

namespace engine::gl {

void CullIndex::build(Entry& e, const Group& g) {
    const auto& kids = g.children();
    const std::size_t n = kids.size();
    // These arrays are indexed by child number. An empty child keeps its place here but is left
    // out of byTop, so its values are not read.
    e.xMin.resize(n), e.xMax.resize(n), e.yMin.resize(n), e.yMax.resize(n);
    e.byTop.clear();
    e.tallest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Bounds b = transformBounds(localOf(*kids[i]), kids[i]->subtreeBounds());
        if (b.empty()) continue;  // draws nothing
        e.xMin[i] = static_cast<float>(b.xMin), e.xMax[i] = static_cast<float>(b.xMax);
        e.yMin[i] = static_cast<float>(b.yMin), e.yMax[i] = static_cast<float>(b.yMax);
        e.tallest = std::max(e.tallest, e.yMax[i] - e.yMin[i]);
        e.byTop.push_back(static_cast<std::uint32_t>(i));
    }
    std::sort(e.byTop.begin(), e.byTop.end(),
              [&](std::uint32_t a, std::uint32_t b) { return e.yMin[a] < e.yMin[b]; });
    e.tops.resize(e.byTop.size());
    for (std::size_t k = 0; k < e.byTop.size(); ++k) e.tops[k] = e.yMin[e.byTop[k]];
    e.built = true;
}

const std::vector<std::uint32_t>* CullIndex::visibleChildren(const Group& g, const Affine& m,
                                                             const Bounds& view) {
    if (g.numChildren() < kIndexMin) return nullptr;
    if (entries_.size() > 256)
        std::erase_if(entries_, [](const auto& kv) { return kv.second.group.expired(); });
    Entry& e = entries_[g.id()];
    // A newly made entry has an expired group too, so it takes the same path as a changed one.
    if (e.group.expired() || e.revision != g.revision()) {
        // New, or changed since last frame: scan it this time, index it once it holds still.
        e = Entry{};
        e.group = g.weak_from_this();
        e.revision = g.revision();
        return nullptr;
    }
    if (!e.built) build(e, g);
    // Moving the view into the group's space lets the stored bounds be compared as they are.
    const Bounds q = transformBounds(m.inverse(), view);
    const float qx0 = static_cast<float>(q.xMin), qx1 = static_cast<float>(q.xMax);
    const float qy0 = static_cast<float>(q.yMin), qy1 = static_cast<float>(q.yMax);
    // A child that begins above the view can reach down into it by at most the tallest height:
    // with the view from 1000 and tallest 80, the search starts at 919. The extra 1 leaves room
    // for rounding to float.
    auto from = std::lower_bound(e.tops.begin(), e.tops.end(), qy0 - e.tallest - 1);
    auto to = std::upper_bound(e.tops.begin(), e.tops.end(), qy1 + 1);
    visible_.clear();
    for (auto it = from; it < to; ++it) {
        const std::uint32_t i = e.byTop[static_cast<std::size_t>(it - e.tops.begin())];
        if (e.yMax[i] >= qy0 - 1 && e.xMin[i] <= qx1 + 1 && e.xMax[i] >= qx0 - 1) visible_.push_back(i);
    }
    std::sort(visible_.begin(), visible_.end());
    return &visible_;
}

}  // namespace engine::gl
