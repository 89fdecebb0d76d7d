/*
 * Owns the framebuffers that drawing goes to, and reads their pixels back. The screen target has a
 * texture of its own, while attach() points one shared scratch framebuffer at a texture the caller
 * supplies, so a second attach() redirects targets returned earlier. begin() binds and clears a
 * target before drawing.
 */
#include "targets.hpp"

#include <algorithm>

namespace engine::gl {

const Target& RenderTargets::screen(int w, int h) {
    // The early return binds nothing, so callers cannot count on the screen framebuffer being
    // current.
    if (screen_.fbo && screen_.w == w && screen_.h == h) return screen_;
    if (!screen_.fbo) glGenFramebuffers(1, &screen_.fbo);
    if (screenTex_) glDeleteTextures(1, &screenTex_);
    glGenTextures(1, &screenTex_);
    glBindTexture(GL_TEXTURE_2D, screenTex_);
    // The new storage has undefined contents until it is cleared or drawn over.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTex_, 0);
    screen_.w = w;
    screen_.h = h;
    return screen_;
}

Target RenderTargets::attach(GLuint tex, int w, int h) {
    if (!scratchFbo_) glGenFramebuffers(1, &scratchFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return {scratchFbo_, w, h};
}

void RenderTargets::detach() {
    glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

void RenderTargets::begin(const Target& t, const Color& clear, bool premultiply) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    // glClear respects the scissor box, so a leftover one would clear just part of the target.
    glDisable(GL_SCISSOR_TEST);
    const float a = clear.a;
    if (premultiply)
        glClearColor(clear.r * a, clear.g * a, clear.b * a, a);
    else
        glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool RenderTargets::read(const Target& t, Pixmap& out, bool opaque) {
    out.width = t.w;
    out.height = t.h;
    // The buffer is sized first because glReadPixels writes straight into it.
    out.pixels.assign(static_cast<std::size_t>(t.w) * t.h * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
        std::uint8_t* p = &out.pixels[i];
        if (opaque) {
            // Opaque output keeps the colours as stored and only overrides alpha.
            p[3] = 255;
        } else if (p[3] > 0 && p[3] < 255) {
            // Undoes premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199. The cap handles a colour above its alpha, as 130 at 128 would give 259. Alpha 0
            // never gets here, which avoids dividing by zero.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
        }
    }
    return glGetError() == GL_NO_ERROR;
}

void RenderTargets::destroy() {
    if (screenTex_) glDeleteTextures(1, &screenTex_);
    if (screen_.fbo) glDeleteFramebuffers(1, &screen_.fbo);
    if (scratchFbo_) glDeleteFramebuffers(1, &scratchFbo_);
    // Zeroed names and sizes let screen() and attach() create everything again later.
    screenTex_ = scratchFbo_ = 0;
    screen_ = {};
}

}  // namespace engine::gl
