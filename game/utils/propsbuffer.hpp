#pragma once
// The cache of street-prop canvases: one 120 x 80 canvas per combination of network piece, prop
// style, lamp sides, tree sides, stop mark and road kind, painted once with the lamps, their
// night light pools, the tree props and the stop marks, and shown at 60 x 40 over every tile with
// that combination. Emptied when a city is removed, reset or hidden.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

// Side sets: up (the y-1 neighbour) 1, down (y+1) 2, left (x-1) 4, right (x+1) 8.
inline constexpr int sideUp = 1, sideDown = 2, sideLeft = 4, sideRight = 8;

struct PropsRequest {
    int piece = 0;
    int style = 0;  // roadLevel of a road, pathUpgrade of a path
    bool isRoad = false;
    std::string building;  // the tile's building code, "" for none
    int lampSides = 0, treeSides = 0;
    std::string stopMark;  // "stopup", "stopdown", "stopleft", "stopright" or ""
    bool isDirt = false;
};

// The cache key of a combination.
std::string propsKey(const PropsRequest& r);

struct PropsEntry {
    std::string reference;
    engine::CanvasPtr texture;
};

class PropsBuffer {
  public:
    // The canvas of the combination, painted and appended first on a miss.
    engine::CanvasPtr getTextureFromTextureBuffer(const PropsRequest& r);
    // Paints the canvas and appends it (without looking for an existing one).
    engine::CanvasPtr addTextureToTextureBuffer(const PropsRequest& r);
    // Empties the list (start-up) and listens for the app coming back, to re-render the canvases.
    void init();
    // Releases every canvas (last first) and empties the list.
    void destroy();
    // Asks for every canvas to be rendered again from its recorded drawing.
    void rerenderAll();
    // How many times the canvases were handed to the renderer again.
    int rerenders() const { return rerenders_; }
    std::string debug() const;
    const std::vector<PropsEntry>& entries() const { return entries_; }
    std::size_t memoryUsed() const { return memory_; }

  private:
    std::vector<PropsEntry> entries_;
    std::size_t memory_ = 0;
    int rerenders_ = 0;
    std::uint64_t canvasSerial_ = 0;   // names the canvases in the texture store
    engine::ListenerId listener_ = 0;  // the resume listener that paints them again
};

extern PropsBuffer& propsBuffer;

// Start-up's step: both texture caches made empty.
void initTextureCaches();
// Both caches emptied and their textures released (a city removed, reset or hidden).
void destroyTextureCaches();

}  // namespace gridmere
