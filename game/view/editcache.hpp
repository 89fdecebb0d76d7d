#pragma once
// The edit cache of a tool action and the list helpers beside it. While a tool is active every
// tile is recorded in `uiMoves` before the tool changes it: the tool's yes keeps the changes, its
// no puts the recorded tiles back (redrawFromCache). The delete and store tools keep their
// selection in the same list.
#include <optional>
#include <utility>
#include <vector>

#include "engine/random.hpp"
#include "model/building.hpp"

namespace gridmere {

struct EditCacheEntry {
    int x = 0, y = 0;
    // The action added something to the tile (a piece, a style, a texture, a selection), or took
    // something away.
    bool added = false;
    // The tile's plain fields when the action first touched it; absent on the single selection
    // the "delete" result hands over.
    std::optional<TileFields> restore;
};

// The entries in the order of first touch; absent between a store commit and the next tool.
extern std::optional<std::vector<EditCacheEntry>>& uiMoves;

// An empty cache: a tool or a placement starts.
void startEditCache();
// Records tile (gx, gy) once per action (tiles off the map never). Touching a recorded tile again
// keeps its first record; only a tree that the action had replaced comes back at once (not in the
// texture and subway modes).
void addMoveToCache(int gx, int gy, bool added);
// Records tile (gx, gy) when the cache does not hold it yet, and does nothing else: for changes
// made on the side of an action (land levelled under a piece), which must not count as the action
// touching the tile again.
void addToCacheOnce(int gx, int gy, bool added);
// Takes a selected tile back out: the first record of the tile with `added` set is put back on the
// tile (no redraw) and dropped.
void removeMoveFromCache(int gx, int gy);
// Rolls the whole action back: every record, newest first, goes back on its tile and is redrawn;
// then the networks around them are re-tiled by the active tool; the cache is left empty.
void redrawFromCache();
// Copies the plain values (numbers, texts and flags) of `from` onto `to`. The corner list and the
// picture extent and heat colour records are left alone, and so is every field `to` holds that
// `from` never had (a tile whose rarely used fields were never written leaves them on `to`).
void copyValues(const TileFields& from, TileFields& to);

// Removes the i-th element (1-based); the later ones move up. Returns the list.
template <typename T>
std::vector<T>& removeElement(std::vector<T>& list, int i) {
    if (i >= 1 && i <= static_cast<int>(list.size())) list.erase(list.begin() + (i - 1));
    return list;
}
// For n from the length down to 1, swaps element n with one drawn uniformly from the whole list.
template <typename T>
std::vector<T>& shuffleArray(std::vector<T>& list) {
    const auto n = static_cast<long long>(list.size());
    for (long long i = n; i >= 1; --i) {
        const long long j = engine::randomInt(1, n);
        std::swap(list[static_cast<std::size_t>(i - 1)], list[static_cast<std::size_t>(j - 1)]);
    }
    return list;
}

// The tests' reset: no cache.
void resetEditCache();

}  // namespace gridmere
