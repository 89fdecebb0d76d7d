#include <cmath>

#include "engine/renderer.hpp"

namespace engine {

namespace {
std::uint64_t trianglesOf(const DisplayObject& o) {
    using K = DisplayObject::Kind;
    switch (o.kind()) {
        case K::Text:
            return static_cast<const Text&>(o).text().empty() ? 0 : 2;
        case K::Image:
        case K::Sprite:
        case K::Rect:
            return 2;
        case K::RoundedRect:
            return 4 * 9;  // a fan over the four corner arcs
        case K::Circle: {
            const auto& c = static_cast<const Circle&>(o);
            return static_cast<std::uint64_t>(std::clamp(c.radius() / 2, 12.0, 64.0));
        }
        case K::Line: {
            const auto& l = static_cast<const Line&>(o);
            return l.points().size() > 1 ? 2 * (l.points().size() - 1) : 0;
        }
        case K::Polygon: {
            const auto& p = static_cast<const Polygon&>(o);
            return p.vertices().size() > 2 ? p.vertices().size() - 2 : 0;
        }
        case K::Mesh:
            return static_cast<const Mesh&>(o).indices.size() / 3;
        default:
            return 0;
    }
}

// Triangles of a shape's outline (two per edge), when it has one.
std::uint64_t outlineTrianglesOf(const DisplayObject& o) {
    using K = DisplayObject::Kind;
    if (o.strokeWidth() <= 0 || o.strokeColor().a <= 0) return 0;
    switch (o.kind()) {
        case K::Rect:
            return 2 * 4;
        case K::RoundedRect:
            return 2 * 4 * 9;
        case K::Circle:
            return 2 * static_cast<std::uint64_t>(
                           std::clamp(static_cast<const Circle&>(o).radius() / 2, 12.0, 64.0));
        case K::Polygon: {
            const auto n = static_cast<const Polygon&>(o).vertices().size();
            return n > 2 ? 2 * n : 0;
        }
        default:
            return 0;
    }
}

std::uint64_t textureOf(const DisplayObject& o) {
    using K = DisplayObject::Kind;
    switch (o.kind()) {
        case K::Image:
        case K::Sprite: {
            const auto& t = static_cast<const Image&>(o).texture();
            return t ? t->id : 0;
        }
        case K::Text:
            return 1ull << 62;  // texts share the glyph atlas
        case K::Mesh: {
            const auto& t = static_cast<const Mesh&>(o).texture;
            return t ? t->id : 0;
        }
        default: {
            if (auto* s = dynamic_cast<const Shape*>(&o); s && s->fillTexture) return s->fillTexture->id;
            return 0;  // untextured shapes
        }
    }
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
    // Pictures whose texture is missing or released draw nothing.
    if (o.kind() == DisplayObject::Kind::Image || o.kind() == DisplayObject::Kind::Sprite) {
        const auto& t = static_cast<const Image&>(o).texture();
        if (!t || t->released) return;
    }
    const std::uint64_t mask = o.mask() && o.mask()->texture ? o.mask()->texture->id : s.groupMask;
    emit(s, textureOf(o), o.fillEffect(), o.blendMode(), trianglesOf(o), mask);
    // An outline is untextured: it joins the fill's batch unless the fill has a texture.
    emit(s, 0, o.fillEffect(), o.blendMode(), outlineTrianglesOf(o), mask, false);
}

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
