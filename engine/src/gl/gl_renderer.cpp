// The GL backend: walks the scene graph and hands each object's triangles to the batcher, which
// submits the frame in as few draw calls as texture, effect, mask, blend mode and clipping allow.
// Its parts: programs (shaders and effects), residency (textures on the GPU), the text atlas, the
// batcher, the culling index and the render targets. It keeps its caches itself, keyed by object
// id and revision, and writes nothing into the display objects.
//
// Conventions: every render target (the screen framebuffer, canvas textures, captures) stores its
// top row first, so positions map to NDC without a flip and the platform flips when it shows the
// frame. Textures are uploaded premultiplied; shaders hand effects straight colours and write
// premultiplied output, which makes normal, add, screen and multiply plain blend functions.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "batcher.hpp"
#include "cull_index.hpp"
#include "engine/effects.hpp"
#include "engine/fonts.hpp"
#include "engine/gl.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "programs.hpp"
#include "residency.hpp"
#include "targets.hpp"
#include "tessellate.hpp"
#include "text_atlas.hpp"

namespace engine {

using gl::MaskRef;

struct GLRenderer::Impl {
    std::shared_ptr<bool> alive;
    std::shared_ptr<WindowLink> window;
    DrawStats stats;
    bool culling = true;
    Bounds view;

    gl::ProgramCache programs;
    gl::TextureResidency textures;
    gl::TextAtlas atlas{textures};
    gl::Batcher batcher;
    gl::CullIndex cullIndex;
    gl::RenderTargets targets;
    TexturePtr white;
    GLuint whiteId = 0;  // the white texture is the renderer's own and never changes
    gl::Tessellation tess;

    bool contextAlive() const { return alive && *alive; }

    void begin(const gl::Target& t, const Color& clear, bool premultiply) {
        gl::RenderTargets::begin(t, clear, premultiply);
        view = {0, 0, static_cast<double>(t.w), static_cast<double>(t.h)};
        batcher.setScissor(-1);
    }

    void flush(const gl::Target& t) {
        batcher.flush(t.fbo, t.w, t.h, programs, static_cast<float>(runtime().now() / 1000.0), stats);
    }

    bool makeMask(const Mask& m, const Affine& objToTarget, MaskRef& out) {
        if (!m.texture || m.texture->released) return false;
        const double mw = m.texture->width * m.xScale, mh = m.texture->height * m.yScale;
        if (mw == 0 || mh == 0) return false;
        out.tex = textures.id(m.texture);
        const Affine localToUV{1 / mw, 0, 0, 1 / mh, -(m.x - mw / 2) / mw, -(m.y - mh / 2) / mh};
        out.toUV = localToUV * objToTarget.inverse();
        return true;
    }

    void walk(const DisplayObject& o, const Affine& parentM, float parentAlpha, const MaskRef* mask) {
        if (!o.isVisible() || o.alpha() <= 0) return;
        const Affine m = parentM * gl::localOf(o);
        const float alpha = parentAlpha * static_cast<float>(o.alpha());
        if (!o.isGroup()) {
            drawLeaf(o, m, alpha, mask);
            return;
        }
        MaskRef own;
        if (o.hasMask() && makeMask(*o.mask(), m, own)) mask = &own;
        const auto& g = static_cast<const Group&>(o);
        const Bounds sb = g.subtreeBounds();
        if (culling && (sb.empty() || !gl::rectVisible(m, sb.xMin, sb.yMin, sb.xMax, sb.yMax, view))) {
            ++stats.culled;
            return;
        }
        const int saved = batcher.scissor();
        if (g.clips()) {
            const Bounds cb = transformBounds(m, static_cast<const Container&>(g).clipBounds());
            int x0 = static_cast<int>(std::floor(cb.xMin + 0.5)),
                y0 = static_cast<int>(std::floor(cb.yMin + 0.5));
            int x1 = static_cast<int>(std::floor(cb.xMax + 0.5)),
                y1 = static_cast<int>(std::floor(cb.yMax + 0.5));
            if (saved >= 0) {
                const gl::IRect& p = batcher.scissorRect(saved);
                x0 = std::max(x0, p.x), y0 = std::max(y0, p.y);
                x1 = std::min(x1, p.x + p.w), y1 = std::min(y1, p.y + p.h);
            }
            if (x1 <= x0 || y1 <= y0) return;
            batcher.pushScissor({x0, y0, x1 - x0, y1 - y0});
        }
        const auto& kids = g.children();
        const std::size_t n = kids.size();
        if (const std::vector<std::uint32_t>* near =
                culling ? cullIndex.visibleChildren(g, m, view) : nullptr) {
            // Copy: walking a child may index a group of its own.
            const std::vector<std::uint32_t> list = *near;
            stats.culled += n - list.size();
            for (std::uint32_t i : list) walk(*kids[i], m, alpha, mask);
            batcher.setScissor(saved);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 8 < n) {
                // Large layers are memory-bound: fetch what the culling test reads a few objects ahead.
                const DisplayObject* ahead = kids[i + 8].get();
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 128);
            }
            walk(*kids[i], m, alpha, mask);
        }
        batcher.setScissor(saved);
    }

    bool onScreen(const gl::Geometry& g, const Affine& m) const {
        Bounds b;
        for (const auto& v : g.vertices) {
            const Point p = m.apply(v.x, v.y);
            b.add(p.x, p.y);
        }
        return b.intersects(view);
    }

    void drawLeaf(const DisplayObject& o, const Affine& m, float alpha, const MaskRef* mask) {
        using K = DisplayObject::Kind;
        const K kind = o.kind();
        if (culling && (kind == K::Image || kind == K::Sprite || kind == K::Rect || kind == K::Text)) {
            // Most of a map is off screen: reject before building anything.
            const double w = o.width(), h = o.height();
            const double x0 = -o.anchorX() * w, y0 = -o.anchorY() * h;
            const Bounds local = o.hasCornerOffsets() ? o.ownBounds() : Bounds{x0, y0, x0 + w, y0 + h};
            if (!gl::rectVisible(m, local.xMin, local.yMin, local.xMax, local.yMax, view)) {
                ++stats.culled;
                return;
            }
        }
        // The object's own mask, looked at only once it is known to be on screen.
        MaskRef own;
        if (o.hasMask() && makeMask(*o.mask(), m, own)) mask = &own;
        TexturePtr textTex;
        std::array<float, 4> textUV{0, 0, 1, 1};
        if (kind == K::Text) {
            const auto& t = static_cast<const Text&>(o);
            if (t.text().empty()) return;
            // Rasterise at the size the text is shown (in steps of a quarter, so zooming does not
            // re-rasterise every frame), at least its own size.
            const double shown = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
            const double scale = std::clamp(std::ceil(shown * 4 - 0.01) / 4, 1.0, 4.0);
            const std::uint64_t before = atlas.rasterised();
            const bool drawn = atlas.lookup(t, scale, textTex, textUV);
            stats.textsRasterised += atlas.rasterised() - before;
            if (!drawn) return;
        }
        if (!gl::tessellate(o, textUV, tess)) return;
        const TexturePtr* fillTex = gl::fillTextureOf(o);
        const TexturePtr& tex = kind == K::Text ? textTex : (fillTex ? *fillTex : white);
        submit(o, tess.fill, tex ? tex : white, m, alpha, mask, true);
        if (!tess.outline.indices.empty()) submit(o, tess.outline, white, m, alpha, mask, false);
    }

    void submit(const DisplayObject& o, const gl::Geometry& g, const TexturePtr& tex, const Affine& m,
                float alpha, const MaskRef* mask, bool countObject) {
        if (g.indices.empty()) return;
        if (culling && !onScreen(g, m)) {
            ++stats.culled;
            return;
        }
        gl::BatchKey key;
        key.tex = textures.id(tex);
        if (!key.tex) return;
        key.mask = mask ? mask->tex : whiteId;
        key.blend = o.blendMode();
        key.program =
            o.hasFillEffect() ? programs.programFor(o.fillEffect(), mask != nullptr) : (mask ? 1 : 0);
        float params[4] = {0, 0, 0, 0};
        if (!gl::ProgramCache::isPlain(key.program)) {
            const auto& names = programs[key.program].params;
            for (std::size_t i = 0; i < names.size() && i < 4; ++i)
                params[i] = static_cast<float>(o.effectParam(names[i], 0));
        }
        batcher.emit(key, g, m, alpha, mask, params, countObject, stats);
    }

    // Draws `root` (with `toTarget` applied above it) into the texture `tex`.
    void renderToTexture(const TexturePtr& tex, const DisplayObject& root, const Affine& toTarget,
                         const Color& bg) {
        const GLuint id = textures.id(tex);
        if (!id) return;
        const gl::Target t = targets.attach(id, tex->width, tex->height);
        begin(t, bg, true);
        walk(root, toTarget, 1, nullptr);
        flush(t);
        targets.detach();
        tex->dirty = false;
    }

    void renderCanvases() {
        auto& pending = pendingCanvases();
        // Copy: rendering may make new canvases.
        auto list = pending;
        for (auto& w : list) {
            auto c = w.lock();
            if (!c || !c->needsRender() || c->texture()->released) continue;
            const auto& tex = c->texture();
            if (!textures.resident(*tex)) textures.allocate(tex, false);
            renderToTexture(tex, *c->canvas(), Affine{1, 0, 0, 1, c->width() / 2.0, c->height() / 2.0},
                            c->background);
            c->markRendered();
        }
        std::erase_if(pending, [](const auto& w) { return w.expired(); });
    }

    Affine screenTransform() const {
        const Viewport& v = window->viewport;
        return {v.scale, 0, 0, v.scale, v.originX, v.originY};
    }
};

GLRenderer::GLRenderer(std::shared_ptr<bool> contextAlive, bool gles, std::shared_ptr<WindowLink> window)
    : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.alive = std::move(contextAlive);
    d.window = window ? std::move(window) : std::make_shared<WindowLink>();
    d.window->rendererAlive = true;
    std::string log;
    if (!d.programs.init(gles, log)) console::print("GL: the base shaders do not compile: " + log);
    d.batcher.init();
    d.white = makeTexture(1, 1, {255, 255, 255, 255}, "white");
    d.white->linearFilter = false;
    d.whiteId = d.textures.id(d.white);
    textures().setReleaseHook([this](Texture& t) { releaseTexture(t); });
    fonts::install();
}

GLRenderer::~GLRenderer() {
    // The texture store tells the renderer about releases; the hook goes with it.
    textures().setReleaseHook(nullptr);
    Impl& d = *impl_;
    d.window->rendererAlive = false;
    d.window->frameFbo = 0;
    if (!d.contextAlive()) return;  // the context is gone and took every GL object with it
    d.atlas.clear();
    d.textures.destroy();
    d.programs.destroy();
    d.targets.destroy();
    d.batcher.destroy();
}

void GLRenderer::render(Group& root) {
    Impl& d = *impl_;
    d.stats = {};
    d.textures.sweep();
    d.atlas.beginFrame();
    d.renderCanvases();
    const gl::Target& screen =
        d.targets.screen(std::max(1, d.window->pixelsW), std::max(1, d.window->pixelsH));
    d.begin(screen, clearColor, false);
    d.walk(root, d.screenTransform(), 1, nullptr);
    d.flush(screen);
    d.window->frameFbo = screen.fbo;
    d.window->frameW = screen.w;
    d.window->frameH = screen.h;
}

const DrawStats& GLRenderer::stats() const {
    return impl_->stats;
}

bool GLRenderer::readPixels(Pixmap& out, const DisplayObject* subtree) {
    Impl& d = *impl_;
    if (!subtree) {
        if (!d.targets.lastScreen().fbo) return false;
        return gl::RenderTargets::read(d.targets.lastScreen(), out, true);
    }
    const Bounds b = subtree->contentBounds();
    if (b.empty()) return false;
    const int w = std::max(1, static_cast<int>(std::ceil(b.xMax - std::floor(b.xMin))));
    const int h = std::max(1, static_cast<int>(std::ceil(b.yMax - std::floor(b.yMin))));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        console::print("Capture: " + std::to_string(w) + " x " + std::to_string(h) +
                       " is larger than this GL can draw (" + std::to_string(maxSize) +
                       "); scale the object down first");
        return false;
    }
    auto tex = makeTexture(w, h, {}, "capture");
    tex->pixels.clear();
    const Affine shift{1, 0, 0, 1, -std::floor(b.xMin), -std::floor(b.yMin)};
    const Affine above = subtree->parent() ? subtree->parent()->contentTransform() : Affine{};
    const DrawStats keep = d.stats;
    d.textures.allocate(tex, false);
    d.renderToTexture(tex, *subtree, shift * above, {0, 0, 0, 0});
    d.stats = keep;
    const gl::Target t = d.targets.attach(static_cast<GLuint>(tex->backendHandle), w, h);
    const bool ok = gl::RenderTargets::read(t, out, false);
    d.targets.detach();
    d.textures.forget(tex->id);
    return ok;
}

bool GLRenderer::capture(const std::string& pngPath, const DisplayObject* subtree) {
    Pixmap p;
    if (!readPixels(p, subtree)) return false;
    return writePng(pngPath, p);
}

void GLRenderer::releaseTexture(Texture& t) {
    if (!impl_->contextAlive()) return;
    impl_->textures.forget(t.id);
    t.backendHandle = 0;
}

bool GLRenderer::registerEffect(const std::string& name, const std::string& fragmentSource) {
    // Only a check: programs are built when the effect is first drawn.
    const FillEffectSpec* spec = findFillEffect(name);
    std::string log;
    if (!impl_->programs.check(fragmentSource, spec ? spec->params : std::vector<std::string>{}, log)) {
        console::print("Fill effect \"" + name + "\" does not compile: " + log);
        return false;
    }
    return true;
}

void GLRenderer::setTarget(int windowPixelsW, int windowPixelsH, const Viewport& viewport) {
    WindowLink& w = *impl_->window;
    w.pixelsW = std::max(1, windowPixelsW);
    w.pixelsH = std::max(1, windowPixelsH);
    w.viewport = viewport;
}

bool GLRenderer::drawsFor(const WindowLink* window) const {
    return window && impl_->window.get() == window;
}

void presentFrame(const WindowLink& link, int drawableW, int drawableH) {
    if (!link.rendererAlive || !link.frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, link.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW, drawableH);
    // Our rows are stored top first; the window's are bottom first.
    glBlitFramebuffer(0, 0, link.frameW, link.frameH, 0, drawableH, drawableW, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::finish() {
    glFinish();
}

void GLRenderer::setBatching(bool on) {
    impl_->batcher.batching = on;
}
void GLRenderer::setCulling(bool on) {
    impl_->culling = on;
}

std::size_t GLRenderer::gpuBytes() const {
    const gl::Target& s = impl_->targets.lastScreen();
    return impl_->textures.bytes() + static_cast<std::size_t>(s.w) * s.h * 4;
}

std::size_t GLRenderer::textAtlasPages() const {
    return impl_->atlas.pages();
}

GLRenderer* asGL(Renderer* r) {
    return dynamic_cast<GLRenderer*>(r);
}

}  // namespace engine
