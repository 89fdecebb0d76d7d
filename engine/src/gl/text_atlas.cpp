/*
 * Packs small rasterised texts into shared texture pages and remembers where each one went.
 * lookup() is called per text while drawing: it reuses a picture that is still valid, or has
 * rasterise() make one and place() find room for it. Entries refer to a page by index and epoch,
 * so emptying a page makes its entries stale without visiting them. The frame number set by
 * beginFrame() and stamped on pages by lookup() protects pages already drawn from, so beginFrame()
 * has to run once before a frame's lookups.
 */
#include "text_atlas.hpp"

#include <algorithm>

#include "engine/fonts.hpp"

namespace engine::gl {

std::size_t TextAtlas::pages() const {
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.tex; }));
}

// The epoch is what invalidates old entries. The pixels stay, so a caller that reuses the texture
// has to clear them.
void TextAtlas::empty(Page& p) {
    p.shelves.clear();
    p.nextY = 0;
    ++p.epoch;
}

void TextAtlas::beginFrame() {
    ++frame_;
    // Pages past the cap that the last frame did not draw from go, least recently used first.
    std::size_t live = pages();
    while (live > kPageCap) {
        Page* oldest = nullptr;
        // The counter has already advanced: in frame 10, a page last used in frame 9 stays and one
        // from frame 8 can go. If no page qualifies, the atlas stays above the cap.
        for (auto& p : pages_)
            if (p.tex && p.lastUsed + 1 < frame_ && (!oldest || p.lastUsed < oldest->lastUsed)) oldest = &p;
        if (!oldest) break;
        textures_.forget(oldest->tex->id);
        oldest->tex->released = true;
        // The slot remains in pages_ without a texture, because entries hold page indices that
        // erasing would shift.
        oldest->tex.reset();
        empty(*oldest);
        --live;
    }
    if (frame_ % 64 == 0) std::erase_if(entries_, [](const auto& kv) { return kv.second.owner.expired(); });
}

void TextAtlas::clear() {
    for (auto& p : pages_)
        if (p.tex) textures_.forget(p.tex->id);
    pages_.clear();
    entries_.clear();
}

bool TextAtlas::valid(const Entry& e) const {
    if (e.empty) return true;
    if (e.page < 0) return e.own && !e.own->released;
    const Page& p = pages_[static_cast<std::size_t>(e.page)];
    return p.tex && !p.tex->released && p.epoch == e.epoch;
}

bool TextAtlas::sameSource(const Entry& e, const Text& t, double scale) const {
    return e.scale == scale && e.size == t.fontSize() && e.wrap == t.wrapWidth() && e.align == t.align() &&
           e.text == t.text() && e.font == t.font();
}

bool TextAtlas::placeOn(Page& p, int w, int h, int& x, int& y) {
    const int pw = w + 1, ph = h + 1;  // one pixel apart: no bleeding under linear filtering
    for (auto& s : p.shelves)
        if (ph <= s.h && ph * 3 >= s.h * 2 && s.x + pw <= kPageSize) {
            x = s.x, y = s.y;
            s.x += pw;
            return true;
        }
    if (p.nextY + ph > kPageSize) return false;
    // A new shelf is as tall as its first text and starts with that width used up. The width is
    // not tested here; it fits because rasterise() sends nothing wider than kMaxEntry.
    p.shelves.push_back({p.nextY, ph, pw});
    x = 0, y = p.nextY;
    p.nextY += ph;
    return true;
}

int TextAtlas::newPage() {
    auto tex = makeTexture(kPageSize, kPageSize, {}, "text atlas");
    // Page contents live only in GL, which saves a 4 MB copy in memory per page.
    tex->pixels.clear();
    tex->pixels.shrink_to_fit();
    textures_.allocate(tex, false);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i].tex) {
            pages_[i].tex = std::move(tex);
            return static_cast<int>(i);
        }
    pages_.push_back({});
    pages_.back().tex = std::move(tex);
    return static_cast<int>(pages_.size() - 1);
}

bool TextAtlas::place(int w, int h, int& page, int& x, int& y) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].tex && placeOn(pages_[i], w, h, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    if (pages() >= kPageCap) {
        // Full: empty the page used least recently, unless this frame has drawn from every page.
        Page* oldest = nullptr;
        // Pages stamped with this frame are passed over, since draws from them may still rely on
        // their contents. If all are in use, a page beyond the cap is made below.
        for (auto& p : pages_)
            if (p.tex && p.lastUsed < frame_ && (!oldest || p.lastUsed < oldest->lastUsed)) oldest = &p;
        if (oldest) {
            empty(*oldest);
            // Clear it, so the gaps between the new texts hold no old pixels.
            const std::vector<std::uint8_t> zero(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
            glBindTexture(GL_TEXTURE_2D, textures_.id(oldest->tex));
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPageSize, kPageSize, GL_RGBA, GL_UNSIGNED_BYTE,
                            zero.data());
            page = static_cast<int>(oldest - pages_.data());
            return placeOn(*oldest, w, h, x, y);
        }
    }
    page = newPage();
    return placeOn(pages_[static_cast<std::size_t>(page)], w, h, x, y);
}

void TextAtlas::rasterise(Entry& e, const Text& t, double scale) {
    ++rasterised_;
    // The source is recorded before any early return, so sameSource() also works for texts that
    // came out empty.
    e.text = t.text(), e.font = t.font();
    e.size = t.fontSize(), e.wrap = t.wrapWidth(), e.align = t.align(), e.scale = scale;
    e.own.reset();
    e.page = -1;
    e.empty = false;
    fonts::RasterText r = fonts::rasterise(t.text(), t.font(), t.fontSize(), t.wrapWidth(), t.align(), scale);
    if (r.width <= 0 || r.height <= 0) {
        e.empty = true;
        return;
    }
    if (r.width > kMaxEntry || r.height > kMaxEntry) {
        e.own = makeTexture(r.width, r.height, std::move(r.pixels), "text");
        e.uv = {0, 0, 1, 1};
        return;
    }
    int page = -1, x = 0, y = 0;
    if (!place(r.width, r.height, page, x, y)) {
        e.empty = true;
        return;
    }
    for (std::size_t i = 0; i < r.pixels.size(); i += 4) {
        const std::uint8_t a = r.pixels[i + 3];
        // Colour equals alpha, so alpha 128 is stored as 128 in all four channels. This upload
        // goes straight to GL and bypasses the premultiplying in TextureResidency.
        r.pixels[i] = r.pixels[i + 1] = r.pixels[i + 2] = a;  // white, premultiplied
    }
    // Taken after place(), which can grow pages_ and would leave an earlier reference dangling.
    Page& p = pages_[static_cast<std::size_t>(page)];
    glBindTexture(GL_TEXTURE_2D, textures_.id(p.tex));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, r.pixels.data());
    e.page = page;
    e.epoch = p.epoch;
    const float s = static_cast<float>(kPageSize);
    // Covers the text without its gap pixel: x 101 and width 100 give 101/1024 to 201/1024.
    e.uv = {x / s, y / s, (x + r.width) / s, (y + r.height) / s};
}

bool TextAtlas::lookup(const Text& t, double scale, TexturePtr& tex, std::array<float, 4>& uv) {
    auto [it, added] = entries_.try_emplace(t.id());
    Entry& e = it->second;
    if (added) e.owner = t.weak_from_this();
    // With an unchanged revision, comparing the scale is enough. Otherwise the source fields are
    // compared, and storing the new revision below lets the next lookup take the short way again.
    const bool fresh =
        !added && valid(e) && (e.revision == t.revision() ? e.scale == scale : sameSource(e, t, scale));
    if (!fresh) rasterise(e, t, scale);
    e.revision = t.revision();
    if (e.empty) return false;
    if (e.page >= 0) {
        Page& p = pages_[static_cast<std::size_t>(e.page)];
        // Marks the page as drawn from, so place() will not empty it later in this frame.
        p.lastUsed = frame_;
        tex = p.tex;
    } else {
        tex = e.own;
    }
    uv = e.uv;
    return true;
}

}  // namespace engine::gl
