#pragma once
// Render targets: the screen framebuffer the size of the window, the framebuffer that draws into
// textures (canvases, captures), and reading pixels back.
#include <epoxy/gl.h>

#include "engine/capture.hpp"
#include "engine/display.hpp"

namespace engine::gl {

struct Target {
    GLuint fbo = 0;
    int w = 0, h = 0;
};

class RenderTargets {
  public:
    // The screen target, (re)made at `w` x `h`.
    const Target& screen(int w, int h);
    const Target& lastScreen() const { return screen_; }
    // A target drawing into the GL texture `tex` of `w` x `h`; `detach` when done.
    Target attach(GLuint tex, int w, int h);
    void detach();
    // Binds and clears `t` (premultiplying the colour for textures).
    static void begin(const Target& t, const Color& clear, bool premultiply);
    // Reads `t`, top row first, with straight (not premultiplied) colours unless `opaque`.
    static bool read(const Target& t, Pixmap& out, bool opaque);
    void destroy();

  private:
    Target screen_;
    GLuint screenTex_ = 0;
    GLuint scratchFbo_ = 0;
};

}  // namespace engine::gl
