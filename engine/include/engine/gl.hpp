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

class GLRenderer final : public Renderer {
  public:
    // Needs a current GL context. `contextAlive` turns false when the context is destroyed.
    GLRenderer(std::shared_ptr<bool> contextAlive, bool gles);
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
    // Copies the last frame to the default framebuffer (the platform then swaps).
    void blitToWindow(int drawableW, int drawableH);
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
    Color clearColor{0, 0, 0, 1};

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The runtime's (or any) renderer as the GL one, or nullptr.
GLRenderer* asGL(Renderer* r);
// True while that renderer exists (the window platform checks before it uses one it made).
bool isLive(const GLRenderer* r);

}  // namespace engine
