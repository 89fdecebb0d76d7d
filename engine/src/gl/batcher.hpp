#pragma once
// Collects the frame's triangles in one vertex buffer and turns runs that share texture, program,
// mask, blend mode and clip rectangle into single draw calls.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/renderer.hpp"
#include "geometry.hpp"
#include "programs.hpp"

namespace engine::gl {

struct BatchKey {
    GLuint tex = 0;
    GLuint mask = 0;
    int program = 0;
    BlendMode blend = BlendMode::Normal;
    bool operator==(const BatchKey&) const = default;
};

// The mask in effect: its texture and the map from target pixels to the mask's texture coordinates.
struct MaskRef {
    GLuint tex = 0;
    Affine toUV;
};

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Batcher {
  public:
    void init();
    void destroy();
    bool batching = true;

    // Adds `g` drawn with `m` (own space to target pixels).
    void emit(const BatchKey& key, const Geometry& g, const Affine& m, float alpha, const MaskRef* mask,
              const float params[4], bool countObject, DrawStats& stats);
    // Draws what was collected into the bound framebuffer of `w` x `h` pixels and starts afresh.
    void flush(GLuint fbo, int w, int h, const ProgramCache& programs, float timeSeconds, DrawStats& stats);

    // Clipping: the rectangle in effect for what is emitted next (-1: none).
    int scissor() const { return scissor_; }
    void setScissor(int s) { scissor_ = s; }
    const IRect& scissorRect(int s) const { return scissors_[static_cast<std::size_t>(s)]; }
    int pushScissor(const IRect& r) {
        scissors_.push_back(r);
        return scissor_ = static_cast<int>(scissors_.size() - 1);
    }

  private:
    struct Vertex {
        float x, y;
        float u, v, q;
        std::uint8_t r, g, b, a;
        float mu, mv;
        float p[4];
    };
    struct Command {
        BatchKey key;
        std::uint32_t first = 0, count = 0;
        int scissor = -1;
    };
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> verts_;
    std::vector<std::uint32_t> idx_;
    std::vector<Command> cmds_;
    std::vector<IRect> scissors_;
    int scissor_ = -1;
};

}  // namespace engine::gl
