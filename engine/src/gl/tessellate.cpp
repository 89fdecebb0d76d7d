/*
 * Turns a display object into triangles in its own space, with the anchor at the origin.
 * tessellate() picks a shape by kind, fills `out.fill` with coloured and textured vertices, and
 * for closed shapes strokes the collected outline into `out.outline`. countTriangles() answers
 * from arithmetic where it can and otherwise runs tessellate() into a scratch buffer. Its
 * shortcuts repeat tessellate's conditions, so a change to one has to be made in the other.
 */
#include "tessellate.hpp"

#include <algorithm>

namespace engine::gl {

namespace {

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The fill colour, or the gradient across (x0, y0) - (x1, y1), at every vertex.
void fillColours(Geometry& g, const DisplayObject& o, double x0, double y0, double x1, double y1) {
    const auto& grad = o.gradient();
    const Color fill = o.fillColor();
    const double w = x1 - x0, h = y1 - y0;
    // GL blends colours between vertices, so the gradient needs computing only at these points.
    // For a box from y -50 to 50, a vertex at y -25 gets t 0.25 going Down and 0.75 going Up. A
    // box without extent in the gradient's direction uses t 0, the `from` colour.
    for (auto& v : g.vertices) {
        if (!grad) {
            v.color = fill;
            continue;
        }
        float t = 0;
        using D = Gradient::Direction;
        switch (grad->direction) {
            case D::Down:
                t = h > 0 ? static_cast<float>((v.y - y0) / h) : 0;
                break;
            case D::Up:
                t = h > 0 ? static_cast<float>(1 - (v.y - y0) / h) : 0;
                break;
            case D::Right:
                t = w > 0 ? static_cast<float>((v.x - x0) / w) : 0;
                break;
            case D::Left:
                t = w > 0 ? static_cast<float>(1 - (v.x - x0) / w) : 0;
                break;
        }
        // Clamping covers vertices outside the box, which moved corners can produce.
        Color c = lerp(grad->from, grad->to, std::clamp(t, 0.0f, 1.0f));
        // Under a gradient the fill colour contributes just its alpha, so fading the fill still
        // fades the shape.
        c.a *= fill.a;
        v.color = c;
    }
}

// An image fill stretched over (x0, y0) - (x1, y1).
void textureUVs(Geometry& g, double x0, double y0, double x1, double y1) {
    const double w = x1 - x0, h = y1 - y0;
    for (auto& v : g.vertices) {
        // A box with no extent would divide by zero, so it samples the middle of the image
        // instead.
        v.u = w > 0 ? static_cast<float>((v.x - x0) / w) : 0.5f;
        v.v = h > 0 ? static_cast<float>((v.y - y0) / h) : 0.5f;
        v.q = 1;
    }
}

// Half the radius, held between 12 and 64: radius 10 gives 12 segments, 50 gives 25 and 200 gives
// 64. Both tessellate() and countTriangles() use it, which keeps their counts equal.
int circleSegments(const Circle& c) {
    return static_cast<int>(std::clamp(c.radius() / 2, 12.0, 64.0));
}

}  // namespace

// The pointer refers to the object's own member and is good only while the object lives. A
// non-null result can still point at an empty TexturePtr, so callers have to test both.
const TexturePtr* fillTextureOf(const DisplayObject& o) {
    using K = DisplayObject::Kind;
    switch (o.kind()) {
        case K::Image:
        case K::Sprite:
            return &static_cast<const Image&>(o).texture();
        case K::Mesh:
            return &static_cast<const Mesh&>(o).texture;
        case K::Rect:
        case K::RoundedRect:
        case K::Circle:
        case K::Polygon:
            return &static_cast<const Shape&>(o).fillTexture;
        default:
            return nullptr;
    }
}

bool tessellate(const DisplayObject& o, const std::array<float, 4>& textUV, Tessellation& out) {
    using K = DisplayObject::Kind;
    Geometry& geo = out.fill;
    // Clearing before any early return means a false result leaves no triangles from the previous
    // object.
    geo.clear();
    out.outline.clear();
    const double w = o.width(), h = o.height();
    // The anchor is a fraction of the size: width 100 with anchorX 0.5 spans -50 to 50, and with
    // anchorX 0 spans 0 to 100.
    const double x0 = -o.anchorX() * w, y0 = -o.anchorY() * h, x1 = x0 + w, y1 = y0 + h;
    const bool bend = o.hasCornerOffsets();
    auto quad = [&](double qx0, double qy0, double qx1, double qy1, const std::array<float, 4>& uv) {
        // The corners go top left, bottom left, bottom right, top right, and the offsets are x, y
        // pairs in the same order, so corner 2 uses entries 4 and 5.
        Point c[4] = {{qx0, qy0}, {qx0, qy1}, {qx1, qy1}, {qx1, qy0}};
        if (bend) {
            const auto& off = o.cornerOffsets();
            for (int i = 0; i < 4; ++i) c[i] = {c[i].x + off[2 * i], c[i].y + off[2 * i + 1]};
        }
        const Color fill = o.fillColor();
        const Color cols[4] = {fill, fill, fill, fill};
        const float uvs[4] = {uv[0], uv[1], uv[2], uv[3]};
        addQuad(geo, c, uvs, cols);
    };
    std::vector<Point>& outline = out.scratch;
    outline.clear();
    switch (o.kind()) {
        case K::Image:
        case K::Sprite: {
            const auto& img = static_cast<const Image&>(o);
            if (!img.texture() || img.texture()->released) return false;
            double qx0 = x0, qy0 = y0, qx1 = x1, qy1 = y1;
            if (img.sheet() && img.frame() >= 0 && !bend) {
                // A trimmed frame covers only part of its untrimmed picture.
                const SheetFrame& f = img.sheet()->frames[static_cast<std::size_t>(img.frame())];
                if (f.sourceWidth > 0 && f.sourceHeight > 0) {
                    // Scales from the untrimmed picture to the object's size. With sourceWidth
                    // 100, an object 200 wide doubles everything: a frame 40 wide at sourceX 30
                    // covers x0 + 60 to x0 + 140.
                    const double sx = w / f.sourceWidth, sy = h / f.sourceHeight;
                    qx0 = x0 + f.sourceX * sx, qy0 = y0 + f.sourceY * sy;
                    qx1 = qx0 + f.width * sx, qy1 = qy0 + f.height * sy;
                }
            }
            quad(qx0, qy0, qx1, qy1, img.uv());
            return true;  // pictures have no outline
        }
        case K::Text:
            if (static_cast<const Text&>(o).text().empty()) return false;
            quad(x0, y0, x1, y1, textUV);
            return true;
        case K::Rect: {
            quad(x0, y0, x1, y1, {0, 0, 1, 1});
            if (o.gradient()) fillColours(geo, o, x0, y0, x1, y1);
            // With an image fill, the rectangle keeps the coordinates that quad() gave it.
            if (!static_cast<const Shape&>(o).fillTexture) textureUVs(geo, x0, y0, x1, y1);
            outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            break;
        }
        case K::RoundedRect: {
            const auto& rr = static_cast<const RoundedRect&>(o);
            outline = roundedRectOutline(x0, y0, x1, y1, rr.radius());
            // The fan starts from the centre, which lies inside the rounded rectangle, so its
            // triangles cover the shape without overlapping.
            addFan(geo, outline, {(x0 + x1) / 2, (y0 + y1) / 2});
            fillColours(geo, o, x0, y0, x1, y1);
            textureUVs(geo, x0, y0, x1, y1);
            break;
        }
        case K::Circle: {
            const auto& c = static_cast<const Circle&>(o);
            const Bounds b = c.ownBounds();
            const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
            outline = circleOutline(cx, cy, c.radius(), circleSegments(c));
            addFan(geo, outline, {cx, cy});
            fillColours(geo, o, b.xMin, b.yMin, b.xMax, b.yMax);
            textureUVs(geo, b.xMin, b.yMin, b.xMax, b.yMax);
            break;
        }
        case K::Polygon: {
            const auto& p = static_cast<const Polygon&>(o);
            // The vertices are stored around the centre of the box, so they shift by the anchor's
            // distance from the middle: nothing at 0.5, and +50 at anchor 0 with width 100.
            const double ox = (0.5 - o.anchorX()) * w, oy = (0.5 - o.anchorY()) * h;
            for (const auto& v : p.vertices()) outline.push_back({v.x + ox, v.y + oy});
            addPolygon(geo, outline);
            const Bounds b = p.ownBounds();
            fillColours(geo, o, b.xMin, b.yMin, b.xMax, b.yMax);
            textureUVs(geo, b.xMin, b.yMin, b.xMax, b.yMax);
            break;
        }
        case K::Line: {
            const auto& l = static_cast<const Line&>(o);
            addPolyline(geo, l.points(), o.strokeWidth(), false, o.strokeColor());
            // One fixed coordinate makes the whole stroke sample a single point of whatever
            // texture is bound.
            for (auto& v : geo.vertices) v.u = v.v = 0.5f;
            return true;  // the line is its own stroke
        }
        case K::Mesh: {
            const auto& me = static_cast<const Mesh&>(o);
            // The fill colour multiplies the vertex colours, so white leaves a mesh as it was
            // made.
            const Color tint = o.fillColor();
            for (const auto& v : me.vertices)
                geo.add(v.x, v.y, v.u, v.v,
                        {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a});
            for (auto i : me.indices)
                if (i < me.vertices.size()) geo.indices.push_back(i);
            // Cuts a trailing partial triangle: 8 indices leave 6.
            geo.indices.resize(geo.indices.size() / 3 * 3);
            return true;
        }
        default:
            return false;
    }
    // Outlines of shapes.
    if (o.strokeWidth() > 0 && o.strokeColor().a > 0) {
        addPolyline(out.outline, outline, o.strokeWidth(), true, o.strokeColor());
        for (auto& v : out.outline.vertices) v.u = v.v = 0.5f;
    }
    return true;
}

bool countTriangles(const DisplayObject& o, TriangleCounts& out, Tessellation& scratch) {
    using K = DisplayObject::Kind;
    out = {};
    // The same test that decides on an outline at the end of tessellate().
    const bool stroked = o.strokeWidth() > 0 && o.strokeColor().a > 0;
    switch (o.kind()) {
        case K::Image:
        case K::Sprite: {
            const auto& img = static_cast<const Image&>(o);
            if (!img.texture() || img.texture()->released) return false;
            out.fill = 2;  // one quad
            return true;
        }
        case K::Text:
            if (static_cast<const Text&>(o).text().empty()) return false;
            out.fill = 2;
            return true;
        case K::Rect: {
            out.fill = 2;
            if (stroked) {
                // Four sides of two triangles each; a side of no length adds none.
                const double w = o.width(), h = o.height();
                const double x0 = -o.anchorX() * w, y0 = -o.anchorY() * h, x1 = x0 + w, y1 = y0 + h;
                // Compares the computed corners rather than the sizes, since a tiny width can
                // vanish when added to x0. A rectangle with width 0 and height 50 has two sides
                // left, so 4 triangles.
                out.outline = (x1 != x0 ? 4u : 0u) + (y1 != y0 ? 4u : 0u);
            }
            return true;
        }
        case K::Circle:
            if (!stroked) {
                // A closed fan has one triangle per outline point. A circle with a stroke leaves
                // the switch and is tessellated instead.
                out.fill = static_cast<std::size_t>(circleSegments(static_cast<const Circle&>(o)));  // a fan
                return true;
            }
            break;
        default:
            break;
    }
    if (!tessellate(o, {0, 0, 1, 1}, scratch)) return false;
    // A line's stroke is built as its fill, so its triangles are counted here and its outline
    // count stays 0.
    out.fill = scratch.fill.indices.size() / 3;
    out.outline = scratch.outline.indices.size() / 3;
    return true;
}

}  // namespace engine::gl
