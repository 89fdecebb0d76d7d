/*
 * Keeps the GL copies of textures in step with their CPU side. A draw asks id() for a handle, and
 * the tracking record, the dirty flag and the size decide whether it allocates, uploads again or
 * just returns the handle. Uploads take their bytes from pixelsForUpload, which may empty the
 * texture's own pixels, so ensurePixels has to run before it. The map entry, the byte total and
 * backendHandle are changed together, and the GL calls need a current context.
 */
#include "residency.hpp"

#include <vector>

namespace engine::gl {

namespace {
// Scales the colours by alpha in place. The added 127 rounds to the nearest value: 200 at alpha
// 128 gives (25600 + 127) / 255 = 100. Opaque pixels would come out unchanged, so they are
// skipped.
void premultiply(std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 255) continue;
        out[i] = static_cast<std::uint8_t>((out[i] * a + 127) / 255);
        out[i + 1] = static_cast<std::uint8_t>((out[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<std::uint8_t>((out[i + 2] * a + 127) / 255);
    }
}

// The pixels GL takes, premultiplied. A picture read from a file gives up its own pixels (they
// decode from the file again when needed), so only one copy exists while it uploads.
std::vector<std::uint8_t> pixelsForUpload(Texture& t) {
    std::vector<std::uint8_t> out;
    if (t.source.empty()) {
        out = t.pixels;
    } else {
        out = std::move(t.pixels);
        t.pixels = {};
    }
    premultiply(out);
    return out;
}

void setFilter(const Texture& t) {
    const GLint f = t.linearFilter ? GL_LINEAR : GL_NEAREST;
    // Neither filter uses mipmaps, because only level 0 is uploaded; GL's default minifying filter
    // would leave such a texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

GLuint TextureResidency::allocate(const TexturePtr& t, bool fromPixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    setFilter(*t);
    const bool have = fromPixels && ensurePixels(*t);
    std::vector<std::uint8_t> px = have ? pixelsForUpload(*t) : std::vector<std::uint8_t>{};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 have ? px.data() : nullptr);
    if (!have) {
        // Start transparent rather than undefined.
        std::vector<std::uint8_t> zero(t->bytes(), 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
    }
    t->backendHandle = id;
    t->dirty = false;
    tracked_[t->id] = {t, id, t->bytes(), t->width, t->height};
    bytes_ += t->bytes();
    return id;
}

GLuint TextureResidency::id(const TexturePtr& t) {
    if (!t || t->released || t->width <= 0 || t->height <= 0) return 0;
    auto it = tracked_.find(t->id);
    if (t->backendHandle == 0 || it == tracked_.end()) return allocate(t, true);
    // glTexSubImage2D cannot resize storage, so a new size takes this path, and forget() comes
    // first so that the old size leaves bytes_ before the new one is added.
    if (t->dirty && (it->second.width != t->width || it->second.height != t->height)) {
        // New pixels of another size: a new GL texture.
        forget(t->id);
        return allocate(t, true);
    }
    if (t->dirty) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->backendHandle));
        setFilter(*t);
        if (ensurePixels(*t)) {
            const auto px = pixelsForUpload(*t);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            px.data());
        }
        t->dirty = false;
    }
    return static_cast<GLuint>(t->backendHandle);
}

void TextureResidency::forget(std::uint64_t textureId) {
    auto it = tracked_.find(textureId);
    if (it == tracked_.end()) return;
    glDeleteTextures(1, &it->second.id);
    // Subtracts the size recorded at allocation, since the texture may have been resized or
    // destroyed since then.
    bytes_ -= it->second.bytes;
    if (auto t = it->second.tex.lock()) t->backendHandle = 0;
    tracked_.erase(it);
}

void TextureResidency::sweep() {
    // forget() erases from tracked_, which would break the loop over it, so the ids are gathered
    // first.
    std::vector<std::uint64_t> gone;
    for (auto& [id, tr] : tracked_) {
        auto t = tr.tex.lock();
        if (!t || t->released) gone.push_back(id);
    }
    for (auto id : gone) forget(id);
}

void TextureResidency::destroy() {
    for (auto& [id, tr] : tracked_) {
        glDeleteTextures(1, &tr.id);
        // With the handle at zero, the next id() call for a surviving texture allocates afresh.
        if (auto t = tr.tex.lock()) t->backendHandle = 0;
    }
    tracked_.clear();
    bytes_ = 0;
}

}  // namespace engine::gl
