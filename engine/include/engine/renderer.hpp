#pragma once
// What draws the scene graph. Two backends: the GL one (a window, or offscreen) and the null one
// used headless, which walks the same tree and counts the same statistics without pixels.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace engine {

struct DrawStats {
    std::uint64_t triangles = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t objects = 0;          // display objects drawn
    std::uint64_t culled = 0;           // objects skipped by the bounds test
    std::uint64_t textsRasterised = 0;  // texts whose picture had to be made this frame
};

// Milliseconds spent per phase of the last frame (the developer overlays read them).
struct FrameTimings {
    double events = 0;   // input and frame tasks
    double update = 0;   // timers, enterFrame, tweens, sprites
    double render = 0;   // building and submitting the draw
    double present = 0;  // swap
    double late = 0;     // lateUpdate listeners
    double total = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the tree under `root` for one frame. The view is the content rectangle in content space.
    virtual void render(Group& root) = 0;
    virtual const DrawStats& stats() const = 0;
    // Captures the last frame (or only `subtree`, drawn alone) to a PNG file; false when this backend
    // has no pixels or the file cannot be written.
    virtual bool capture(const std::string& pngPath, const DisplayObject* subtree = nullptr) = 0;
    virtual bool hasPixels() const = 0;
    virtual const char* name() const = 0;
    // Frees the backend's copy of a texture.
    virtual void releaseTexture(Texture&) {}
    // Registers a per-pixel fill effect (a fragment shader body) under a name; false when it does not
    // compile.
    virtual bool registerEffect(const std::string& name, const std::string& fragmentSource) {
        (void)name, (void)fragmentSource;
        return true;
    }
    // Content size being drawn.
    void setContentSize(int w, int h) {
        contentWidth_ = w;
        contentHeight_ = h;
    }
    int contentWidth() const { return contentWidth_; }
    int contentHeight() const { return contentHeight_; }

  protected:
    int contentWidth_ = 540, contentHeight_ = 960;
};

// Walks the visible tree in drawing order, counting what a batching backend would submit:
// consecutive objects that share texture, effect, mask and blend mode make one draw call; a clipping
// container or a masked group starts a new one. Culls nothing. Triangles are counted as the GL
// backend builds them (shapes with outlines included).
namespace gl {
struct Tessellation;
}

class NullRenderer final : public Renderer {
  public:
    NullRenderer();
    ~NullRenderer() override;
    void render(Group& root) override;
    const DrawStats& stats() const override { return stats_; }
    bool capture(const std::string&, const DisplayObject*) override { return false; }
    bool hasPixels() const override { return false; }
    const char* name() const override { return "null"; }

  private:
    struct State {
        std::uint64_t texture = ~0ull;
        const std::string* effect = nullptr;
        BlendMode blend = BlendMode::Normal;
        bool open = false;
        std::uint64_t mask = 0;       // mask texture of the open batch (0: none)
        std::uint64_t groupMask = 0;  // mask texture of the innermost masked group being walked
    };
    void walk(const DisplayObject& o, State& s);
    void emit(State& s, std::uint64_t texture, const std::string& effect, BlendMode blend,
              std::uint64_t triangles, std::uint64_t mask = 0, bool countObject = true);
    DrawStats stats_;
    std::unique_ptr<gl::Tessellation> tess_;  // scratch: the geometry of the object being counted
};

}  // namespace engine
