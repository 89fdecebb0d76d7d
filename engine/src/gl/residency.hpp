#pragma once
// Which textures have a GL copy: uploads them (premultiplied) on first use and again when their
// pixels change, counts their bytes, and frees the copies nobody holds any more.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/texture.hpp"

namespace engine::gl {

class TextureResidency {
  public:
    // The GL texture for `t`, uploaded or updated as needed; 0 when it cannot be drawn.
    GLuint id(const TexturePtr& t);
    // Makes a GL texture for `t`, from its pixels or (without them) transparent.
    GLuint allocate(const TexturePtr& t, bool fromPixels);
    bool resident(const Texture& t) const { return t.backendHandle != 0 && tracked_.count(t.id) != 0; }
    void forget(std::uint64_t textureId);
    // Frees the GL copies of textures nobody holds any more (or that were released).
    void sweep();
    // Deletes every GL copy (the context is about to go).
    void destroy();
    std::size_t bytes() const { return bytes_; }

  private:
    struct Tracked {
        std::weak_ptr<Texture> tex;
        GLuint id;
        std::size_t bytes;
        int width, height;
    };
    std::unordered_map<std::uint64_t, Tracked> tracked_;  // by Texture::id
    std::size_t bytes_ = 0;
};

}  // namespace engine::gl
