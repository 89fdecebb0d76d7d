/*
 * Looks up building pictures, masks and outlines by name and loads them on a miss. The getters go
 * through `make`, which finds the entry or works out whose files it uses and loads the picture and
 * mask; the outline waits for its first request. `memory_` adds up how far the engine's texture
 * memory grew during those loads. `init` and `destroy` both empty the list, but only `destroy`
 * releases textures.
 */
#include "utils/texturebuffer.hpp"

#include "engine/log.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

// With anchor (0.5, 1) and a height of 80 the offset is x = 0, y = -40, the middle of the picture.
engine::Mask maskOverPicture(engine::TexturePtr mask, const engine::DisplayObject& picture, double scale) {
    const double x = (0.5 - picture.anchorX()) * picture.width();
    const double y = (0.5 - picture.anchorY()) * picture.height();
    return engine::Mask{std::move(mask), x, y, scale, scale};
}

namespace {
std::size_t memoryNow() {
    return engine::textures().memoryInUse();
}
// The sizes are unsigned, so a drop in use counts as 0 instead of wrapping to a huge number.
std::size_t grown(std::size_t before) {
    const std::size_t after = memoryNow();
    return after > before ? after - before : 0;
}
}  // namespace

BuildingTextureEntry* TextureBuffer::find(std::string_view name) {
    for (BuildingTextureEntry& e : entries_)
        if (e.building == name) return &e;
    return nullptr;
}

// The reference holds only until another entry is added or the list is emptied, as `entries_` may
// move its contents.
BuildingTextureEntry& TextureBuffer::make(std::string_view name) {
    if (BuildingTextureEntry* e = find(name)) return *e;
    const std::size_t before = memoryNow();
    BuildingTextureEntry e;
    e.building = std::string(name);
    std::string picture = e.building, mask = e.building;
    if (const BuildingSpec* spec = getBuilding(name)) {
        // A base building lends picture, mask and outline and takes precedence; `useMask` lends
        // only the mask and outline.
        if (!spec->baseBuilding.empty()) {
            picture = mask = spec->baseBuilding;
            e.shared = true;
        } else if (!spec->useMask.empty()) {
            mask = spec->useMask;
            e.shared = true;
        }
    }
    e.pictureName = picture;
    e.borderBuilding = mask;
    // The look is fixed when the entry is made: a later change of `dayOrNight` does not reload it
    // until the cache is emptied.
    const std::string look = gameStats.dayOrNight == "night" ? "night" : "day";
    if (!isBuildingATree(picture))
        e.texture = engine::textures().load("images/assets/" + look + "/" + picture + ".png");
    e.mask = engine::textures().load("images/assets/masks/" + mask + ".png");
    entries_.push_back(std::move(e));
    memory_ += grown(before);
    return entries_.back();
}

void TextureBuffer::addTextureToTextureBuffer(std::string_view name) {
    make(name);
}

engine::TexturePtr TextureBuffer::getTextureFromTextureBuffer(std::string_view name) {
    return make(name).texture;
}

engine::TexturePtr TextureBuffer::getDayTextureFromTextureBuffer(std::string_view name) {
    BuildingTextureEntry& e = make(name);
    if (gameStats.dayOrNight != "night" || isBuildingATree(e.pictureName)) return e.texture;
    // The day picture is neither stored in the entry nor counted in `memory_`.
    return engine::textures().load("images/assets/day/" + e.pictureName + ".png");
}

engine::TexturePtr TextureBuffer::getMaskFromTextureBuffer(std::string_view name) {
    return make(name).mask;
}

engine::TexturePtr TextureBuffer::getBorderFromTextureBuffer(std::string_view name) {
    BuildingTextureEntry& e = make(name);
    // An outline that came back null is tried again at the next request.
    if (!e.border) {
        const std::size_t before = memoryNow();
        e.border = engine::textures().load("images/assets/borders/" + e.borderBuilding + ".png");
        memory_ += grown(before);
    }
    return e.border;
}

void TextureBuffer::init() {
    entries_.clear();
    memory_ = 0;
}

bool TextureBuffer::destroy() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        BuildingTextureEntry& e = *it;
        // Each entry has its own protected call, so that an error in one does not keep the others
        // from being released.
        callProtected(
            "textureBuffer.destroy",
            [&] {
                // A shared entry borrows its files; an entry that borrows only the mask and the
                // outline still owns its picture.
                if (!e.shared || e.pictureName == e.building) engine::textures().release(e.texture);
                if (!e.shared) engine::textures().release(e.border);
                e.texture.reset();
                e.border.reset();
                e.mask.reset();
            },
            Protect::always);
    }
    entries_.clear();
    memory_ = 0;
    return true;
}

std::string printCacheUse(std::string_view what, std::size_t count, std::size_t bytes) {
    const std::string a = std::string(what) + " = " + std::to_string(count);
    // Whole megabytes, rounded down: 3000000 bytes print as 2mb.
    const std::string b = "using " + std::to_string(bytes / 1048576) + "mb";
    engine::console::print(a);
    engine::console::print(b);
    return a + "\n" + b;
}

std::string TextureBuffer::debug() const {
    return printCacheUse("buildings in texture buffer", entries_.size(), memory_);
}

}  // namespace gridmere
