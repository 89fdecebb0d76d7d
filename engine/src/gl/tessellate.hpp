#pragma once
// What a display object draws, in its own space: the triangles of its fill and of its outline. The
// GL renderer draws them; the null renderer counts them, so both report the same triangles.
#include <array>
#include <vector>

#include "geometry.hpp"

namespace engine::gl {

struct Tessellation {
    Geometry fill, outline;
    std::vector<Point> scratch;
};

// Fills `out` for a leaf object (groups draw nothing of their own). `textUV` is where a text's
// picture sits in its texture. False when the object draws nothing.
bool tessellate(const DisplayObject& o, const std::array<float, 4>& textUV, Tessellation& out);

// The texture an object's fill samples (images, sprites, meshes, shapes with an image fill), or
// null: plain colour, or a text (whose picture the renderer keeps).
const TexturePtr* fillTextureOf(const DisplayObject& o);

}  // namespace engine::gl
