#include <cmath>

#include "engine/renderer.hpp"

namespace engine {

namespace {
std::uint64_t trianglesOf(const DisplayObject& o) {
    using K = DisplayObject::Kind;
    switch (o.kind()) {
        case K::Image:
        case K::Sprite:
        case K::Text:
        case K::Rect: return 2;
        case K::RoundedRect: return 2 + 4 * 8;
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
        case K::Mesh: return static_cast<const Mesh&>(o).indices.size() / 3;
        default: return 0;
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
        case K::Text: return 1ull << 62;  // texts share the glyph atlas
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
                        std::uint64_t triangles) {
    if (triangles == 0) return;
    const bool same = s.open && s.texture == texture && s.blend == blend && s.effect && *s.effect == effect;
    if (!same) {
        ++stats_.drawCalls;
        if (!s.open || s.texture != texture) ++stats_.textureBinds;
        s.open = true;
        s.texture = texture;
        s.blend = blend;
        s.effect = &effect;
    }
    stats_.triangles += triangles;
    ++stats_.objects;
}

void NullRenderer::walk(const DisplayObject& o, State& s) {
    if (!o.isVisible() || o.alpha() <= 0) return;
    if (o.isGroup()) {
        const auto& g = static_cast<const Group&>(o);
        const bool breaks = g.clips() || g.mask().has_value();
        if (breaks) s.open = false;  // a clip or mask change ends the batch
        for (const auto& c : g.children()) walk(*c, s);
        if (breaks) s.open = false;
        return;
    }
    if (o.mask()) s.open = false;
    emit(s, textureOf(o), o.fillEffect(), o.blendMode(), trianglesOf(o));
    if (o.mask()) s.open = false;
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
