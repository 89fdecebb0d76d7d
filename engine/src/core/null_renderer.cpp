#include "engine/renderer.hpp"
#include "gl/tessellate.hpp"

namespace engine {

namespace {
// The texture a batch of this object would bind, as the GL backend picks it.
std::uint64_t textureOf(const DisplayObject& o) {
    if (o.kind() == DisplayObject::Kind::Text) return 1ull << 62;  // texts share the glyph atlas
    const TexturePtr* t = gl::fillTextureOf(o);
    return t && *t ? (*t)->id : 0;  // 0: untextured
}
}  // namespace

void NullRenderer::emit(State& s, std::uint64_t texture, const std::string& effect, BlendMode blend,
                        std::uint64_t triangles, std::uint64_t mask, bool countObject) {
    if (triangles == 0) return;
    const bool same = s.open && s.texture == texture && s.blend == blend && s.mask == mask && s.effect &&
                      *s.effect == effect;
    if (!same) {
        ++stats_.drawCalls;
        if (s.texture != texture) ++stats_.textureBinds;  // a break alone binds nothing new
        s.open = true;
        s.texture = texture;
        s.blend = blend;
        s.effect = &effect;
        s.mask = mask;
    }
    stats_.triangles += triangles;
    if (countObject) ++stats_.objects;
}

void NullRenderer::walk(const DisplayObject& o, State& s) {
    if (!o.isVisible() || o.alpha() <= 0) return;
    if (o.isGroup()) {
        const auto& g = static_cast<const Group&>(o);
        const bool breaks = g.clips() || g.mask().has_value();
        if (breaks) s.open = false;  // a clip or mask change ends the batch
        const std::uint64_t outer = s.groupMask;
        if (g.mask() && g.mask()->texture) s.groupMask = g.mask()->texture->id;
        for (const auto& c : g.children()) walk(*c, s);
        s.groupMask = outer;
        if (breaks) s.open = false;
        return;
    }
    // The triangles the GL backend would build, counted without building them.
    gl::TriangleCounts n;
    if (!gl::countTriangles(o, n, *tess_)) return;
    const std::uint64_t mask = o.mask() && o.mask()->texture ? o.mask()->texture->id : s.groupMask;
    emit(s, textureOf(o), o.fillEffect(), o.blendMode(), n.fill, mask);
    // An outline is untextured: it joins the fill's batch unless the fill has a texture.
    emit(s, 0, o.fillEffect(), o.blendMode(), n.outline, mask, false);
}

NullRenderer::NullRenderer() : tess_(std::make_unique<gl::Tessellation>()) {}
NullRenderer::~NullRenderer() = default;

void NullRenderer::render(Group& root) {
    stats_ = {};
    // Canvases waiting to be drawn count as drawn (there are no pixels to fill).
    auto& pending = pendingCanvases();
    for (auto& w : pending)
        if (auto c = w.lock(); c && c->needsRender()) {
            State cs;
            walk(*c->canvas(), cs);
            c->markRendered();
        }
    std::erase_if(pending, [](const auto& w) { return w.expired(); });
    State s;
    walk(root, s);
}

}  // namespace engine
