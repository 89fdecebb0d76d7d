#pragma once
// The cache of building pictures: per picture name, the picture in the run's day or night look,
// its touch mask and (on demand) its outline, loaded once and shared by every object that shows
// them. Emptied when a city is removed, reset or hidden; it fills again on demand.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "engine/texture.hpp"

namespace gridmere {

struct BuildingTextureEntry {
    std::string building;        // the name asked for (a code, or a code and "full")
    bool shared = false;         // the files are another building's (base building or borrowed mask)
    std::string pictureName;     // whose picture file
    std::string borderBuilding;  // whose mask and outline files
    engine::TexturePtr texture;  // null for a tree code or a picture that cannot be read
    engine::TexturePtr mask;
    engine::TexturePtr border;  // null until first asked for
};

class TextureBuffer {
  public:
    void addTextureToTextureBuffer(std::string_view name);
    engine::TexturePtr getTextureFromTextureBuffer(std::string_view name);
    // The day picture of the entry's building whatever the city's look (the catalogue's tab icons).
    engine::TexturePtr getDayTextureFromTextureBuffer(std::string_view name);
    engine::TexturePtr getMaskFromTextureBuffer(std::string_view name);
    engine::TexturePtr getBorderFromTextureBuffer(std::string_view name);
    // Empties the list (without releasing: start-up).
    void init();
    // Releases what the entries own, last first (an error in one entry is logged and the walk goes
    // on), and empties the list: a shared entry keeps the files it borrows, but an entry that
    // borrows only its mask and outline releases its own picture.
    bool destroy();
    // "buildings in texture buffer = <n>" and "using <mb>mb".
    std::string debug() const;
    const std::vector<BuildingTextureEntry>& entries() const { return entries_; }
    std::size_t memoryUsed() const { return memory_; }

  private:
    BuildingTextureEntry* find(std::string_view name);
    BuildingTextureEntry& make(std::string_view name);
    std::vector<BuildingTextureEntry> entries_;
    std::size_t memory_ = 0;
};

extern TextureBuffer& textureBuffer;

// A building's mask laid over an object that shows its picture: a mask sits centred on the object's
// anchor point, so an object anchored at its foot (0.5, 1) needs it raised by half its height.
// scale: the mask's size against the object's (1 where the mask file matches the picture).
engine::Mask maskOverPicture(engine::TexturePtr mask, const engine::DisplayObject& picture, double scale = 1);

// Prints "<what> = <count>" and "using <whole megabytes>mb" (the caches' debug lines); returns them.
std::string printCacheUse(std::string_view what, std::size_t count, std::size_t bytes);

}  // namespace gridmere
