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

// The triangles `tessellate` would make for the object's fill and outline, without making them:
// counted directly for the objects a scene holds by the thousand (pictures, texts, rectangles,
// circles without an outline), through `scratch` for the rest. False when the object draws nothing.
struct TriangleCounts {
    std::size_t fill = 0, outline = 0;
};
bool countTriangles(const DisplayObject& o, TriangleCounts& out, Tessellation& scratch);

// The texture an object's fill samples (images, sprites, meshes, shapes with an image fill), or
// null: plain colour, or a text (whose picture the renderer keeps).
const TexturePtr* fillTextureOf(const DisplayObject& o);

}  // namespace engine::gl
