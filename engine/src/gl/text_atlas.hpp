#pragma once
// Rasterised texts, kept by the renderer (never in the display objects), keyed by the text's object
// id and checked against its revision; a changed revision compares what the picture was made from,
// so a text that only moved keeps its picture. Small texts share 1024 x 1024 pages cut into
// shelves; when every page is full and the cap is reached, the page used least recently (and not
// in this frame) is emptied for the new text. A screen that needs more pages than the cap keeps
// them while it needs them, and they are freed, least recently used first, once it does not.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.hpp"
#include "residency.hpp"

namespace engine::gl {

class TextAtlas {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxEntry = 512;  // larger texts get a texture of their own
    static constexpr std::size_t kPageCap = 4;

    explicit TextAtlas(TextureResidency& textures) : textures_(textures) {}

    // Starts a frame: frees pages past the cap that the last frame did not use, and forgets the
    // texts that are gone.
    void beginFrame();
    // The picture of `t` rasterised at `scale`; false when the text draws nothing.
    bool lookup(const Text& t, double scale, TexturePtr& tex, std::array<float, 4>& uv);
    // Texts rasterised since the atlas was made.
    std::uint64_t rasterised() const { return rasterised_; }
    std::size_t pages() const;
    void clear();

  private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        TexturePtr tex;  // null: a free slot
        std::vector<Shelf> shelves;
        int nextY = 0;
        std::uint64_t lastUsed = 0;
        std::uint32_t epoch = 0;  // bumped whenever the page is emptied: entries on it go stale
    };
    struct Entry {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t revision = 0;
        std::string text, font;
        double size = 0, wrap = 0, scale = 0;
        TextAlign align = TextAlign::Left;
        int page = -1;  // -1: `own` holds the picture
        std::uint32_t epoch = 0;
        TexturePtr own;
        std::array<float, 4> uv{0, 0, 1, 1};
        bool empty = false;  // rasterised to nothing
    };
    bool valid(const Entry& e) const;
    bool sameSource(const Entry& e, const Text& t, double scale) const;
    void rasterise(Entry& e, const Text& t, double scale);
    bool place(int w, int h, int& page, int& x, int& y);
    bool placeOn(Page& p, int w, int h, int& x, int& y);
    void empty(Page& p);
    int newPage();

    TextureResidency& textures_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // by display object id
    std::uint64_t frame_ = 1;
    std::uint64_t rasterised_ = 0;
};

}  // namespace engine::gl
