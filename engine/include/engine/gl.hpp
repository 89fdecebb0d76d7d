#pragma once
// The GL renderer (OpenGL 3.3 core or OpenGL ES 3.0, through SDL2 and epoxy). The window platform
// makes it; tests and benchmarks reach its extras through `asGL`.
//
// It draws the scene graph into an offscreen framebuffer the size of the window (shown by the
// platform), batching consecutive objects that share texture, effect, mask and blend mode into one
// draw call. Objects and groups whose bounds miss the screen are skipped (`DrawStats::culled`).
//
// Limits worth knowing: a rotated container clips to its bounding box on screen (clipping uses the
// scissor rectangle); only the innermost mask applies (a masked object inside a masked group shows
// its own mask); texts are rasterised at the scale they are shown, in quarter steps up to 4x.
#include <memory>

#include "engine/capture.hpp"
#include "engine/platform.hpp"
#include "engine/renderer.hpp"

namespace engine {

// What a window shares with the renderers it makes, so that neither holds a pointer to the other:
// the window writes its size and where the content lies in it, the renderer its last frame.
struct WindowLink {
    int pixelsW = 540, pixelsH = 960;
    Viewport viewport;
    unsigned frameFbo = 0;  // the framebuffer holding the last frame (0: none yet)
    int frameW = 0, frameH = 0;
    bool rendererAlive = false;
};
// Copies the last frame a renderer drew for the window to the default framebuffer.
void presentFrame(const WindowLink& link, int drawableW, int drawableH);

class GLRenderer final : public Renderer {
  public:
    // Needs a current GL context. `contextAlive` turns false when the context is destroyed. The
    // renderer draws at the window's size from `window` (one of its own when none is given).
    GLRenderer(std::shared_ptr<bool> contextAlive, bool gles, std::shared_ptr<WindowLink> window = nullptr);
    ~GLRenderer() override;

    void render(Group& root) override;
    const DrawStats& stats() const override;
    bool capture(const std::string& pngPath, const DisplayObject* subtree = nullptr) override;
    bool hasPixels() const override { return true; }
    const char* name() const override { return "gl"; }
    void releaseTexture(Texture& t) override;
    bool registerEffect(const std::string& name, const std::string& fragmentSource) override;

    // Window pixels and where the content lies in them.
    void setTarget(int windowPixelsW, int windowPixelsH, const Viewport& viewport);
    // True when this renderer draws for that window.
    bool drawsFor(const WindowLink* window) const;
    // The last frame, or `subtree` drawn alone; false when nothing could be read.
    bool readPixels(Pixmap& out, const DisplayObject* subtree = nullptr);
    // Off: one draw call per object (the benchmark's comparison).
    void setBatching(bool on);
    // Off: every object is submitted, on screen or not (the benchmark's naive comparison).
    void setCulling(bool on);
    // Waits until the GPU has finished the frame (benchmarks).
    void finish();
    // Bytes of textures and render targets held on the GPU.
    std::size_t gpuBytes() const;
    // Pages the text atlas holds now.
    std::size_t textAtlasPages() const;
    Color clearColor{0, 0, 0, 1};

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The runtime's (or any) renderer as the GL one, or nullptr.
GLRenderer* asGL(Renderer* r);

}  // namespace engine
