/*
 * Paints solids as flat polygons: corners in tile units plus a height pass through iso.p to become
 * pixels, colours pass through look.c for the light factor and the night tint, and the result is
 * filled into img. Nothing is sorted by depth, so a shape covers whatever was painted before it.
 * Callers therefore have to draw back to front, and the methods follow the same rule for their own
 * faces.
 */
#include "isodraw.hpp"

#include <algorithm>
#include <cmath>

namespace ag {

void IsoPen::ground(Col col, float inset) {
    const float n = iso.n;
    diamond(inset, n - inset, inset, n - inset, 0, col);
    // a thin darker rim along the two front edges gives the plot some thickness
    const Col rim = look.c(col, 0.7f);
    // Has to follow the diamond, which would otherwise paint over it. These two edges meet at the
    // corner nearest the viewer.
    img.line(iso.p(inset, n - inset), iso.p(n - inset, n - inset), 1.0f, rim);
    img.line(iso.p(n - inset, inset), iso.p(n - inset, n - inset), 1.0f, rim);
}

void IsoPen::diamond(float u0, float u1, float v0, float v1, float z, Col col) {
    quad(iso.p(u0, v0, z), iso.p(u1, v0, z), iso.p(u1, v1, z), iso.p(u0, v1, z), look.c(col));
}

void IsoPen::box(float u0, float u1, float v0, float v1, float z0, float z1, Col wall, Col roof) {
    // The sides at u0 and v0 face away from the viewer, so three faces are enough.
    quad(iso.p(u1, v0, z0), iso.p(u1, v1, z0), iso.p(u1, v1, z1), iso.p(u1, v0, z1),
         look.c(wall, kLightRight));
    quad(iso.p(u0, v1, z0), iso.p(u1, v1, z0), iso.p(u1, v1, z1), iso.p(u0, v1, z1),
         look.c(wall, kLightLeft));
    quad(iso.p(u0, v0, z1), iso.p(u1, v0, z1), iso.p(u1, v1, z1), iso.p(u0, v1, z1), look.c(roof, kLightTop));
}

namespace {
bool windowLit(uint32_t seed, int a, int b, int face) {
    // The factor 131 keeps row and column apart for up to 131 columns; column 131 of row 0 would
    // share its key with column 0 of row 1. The face number separates the two walls.
    return hashf(seed, uint32_t(a * 131 + b), uint32_t(face)) < 0.62f;
}
}  // namespace

// Rows of windows across one face: s runs along the face from s0 to s1, `at` places (s, z) on it.
void IsoPen::windowRows(float s0, float s1, float z0, float z1, float floorH, float spacing, float fill,
                        int face, float glassShade, Col shine,
                        const std::function<Pt(float s, float z)>& at) {
    const float len = (s1 - s0) * 33.5f;  // face width in pixels (30 px per tile, a little more on the slant)
    // Even a tiny face gets one column and one row; spacing and floorH must be above zero. A face
    // one tile long with spacing 8 gives 33.5 / 8 = 4.19, so 4 columns of 0.25 tile.
    const int cols = std::max(1, int(len / spacing));
    const int rows = std::max(1, int((z1 - z0) / floorH));
    const float ds = (s1 - s0) / cols;
    const float wz = floorH * fill;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const float sa = s0 + ds * (k + 0.22f), sb = s0 + ds * (k + 0.78f);
            // 55% of the bare wall in a floor goes below the pane. With floorH 10 and fill 0.55
            // the pane is 5.5 high and runs from 2.475 to 7.975 above the floor line.
            const float za = z0 + r * floorH + (floorH - wz) * 0.55f, zb = za + wz;
            const bool litNow = look.night && windowLit(seed, r, k, face);
            const Col col = litNow ? look.glow(pal::lit) : look.c(pal::glass, glassShade);
            quad(at(sa, za), at(sb, za), at(sb, zb), at(sa, zb), col);
            // Reflection along the top 1.2 height units, painted over the pane; at night even the
            // dark panes go without it.
            if (!look.night) quad(at(sa, zb - 1.2f), at(sb, zb - 1.2f), at(sb, zb), at(sa, zb), shine);
        }
}

void IsoPen::windowsRight(float u1, float v0, float v1, float z0, float z1, float floorH, float spacing,
                          float fill) {
    windowRows(v0, v1, z0, z1, floorH, spacing, fill, 1, 0.85f, withAlpha(rgb(0xcfe3f2), 0.5f),
               [&](float v, float z) { return iso.p(u1, v, z); });
}

void IsoPen::windowsLeft(float v1, float u0, float u1, float z0, float z1, float floorH, float spacing,
                         float fill) {
    windowRows(u0, u1, z0, z1, floorH, spacing, fill, 2, 1.0f, withAlpha(rgb(0xdceaf5), 0.55f),
               [&](float u, float z) { return iso.p(u, v1, z); });
}

void IsoPen::door(float u0, float u1, float v1, float z0, float h, Col col) {
    // At night the door glows like a lit window and col is ignored.
    quad(iso.p(u0, v1, z0), iso.p(u1, v1, z0), iso.p(u1, v1, z0 + h), iso.p(u0, v1, z0 + h),
         look.night ? look.glow(scale(pal::lit, 0.8f)) : look.c(col, kLightLeft));
}

void IsoPen::gableU(float u0, float u1, float v0, float v1, float z, float rise, Col roof) {
    const float vm = (v0 + v1) / 2;
    // The slope towards v0 lies behind, so it goes first and the end wall and front slope cover
    // what they hide of it. The end at u0 faces away and is left out.
    quad(iso.p(u0, v0, z), iso.p(u1, v0, z), iso.p(u1, vm, z + rise), iso.p(u0, vm, z + rise),
         look.c(roof, 1.0f));
    img.fillPolygon({iso.p(u1, v0, z), iso.p(u1, v1, z), iso.p(u1, vm, z + rise)},
                    look.c(rgb(0xe8dcc8), kLightRight));
    quad(iso.p(u0, v1, z), iso.p(u1, v1, z), iso.p(u1, vm, z + rise), iso.p(u0, vm, z + rise),
         look.c(roof, 0.82f));
    img.line(iso.p(u0, vm, z + rise), iso.p(u1, vm, z + rise), 1.0f, look.c(roof, 0.6f));
}

void IsoPen::gableV(float u0, float u1, float v0, float v1, float z, float rise, Col roof) {
    const float um = (u0 + u1) / 2;
    // Same order as gableU with the axes swapped: back slope, end wall at v1, then the darker
    // slope towards u1.
    quad(iso.p(u0, v0, z), iso.p(u0, v1, z), iso.p(um, v1, z + rise), iso.p(um, v0, z + rise),
         look.c(roof, 1.0f));
    img.fillPolygon({iso.p(u0, v1, z), iso.p(u1, v1, z), iso.p(um, v1, z + rise)},
                    look.c(rgb(0xe8dcc8), kLightLeft));
    quad(iso.p(u1, v0, z), iso.p(u1, v1, z), iso.p(um, v1, z + rise), iso.p(um, v0, z + rise),
         look.c(roof, 0.7f));
    img.line(iso.p(um, v0, z + rise), iso.p(um, v1, z + rise), 1.0f, look.c(roof, 0.55f));
}

void IsoPen::pyramid(float u0, float u1, float v0, float v1, float z, float rise, Col roof) {
    const Pt apex = iso.p((u0 + u1) / 2, (v0 + v1) / 2, z + rise);
    // Back slopes first: a low roof shows all four, while on a steep one the front pair covers
    // them.
    img.fillPolygon({iso.p(u0, v0, z), iso.p(u1, v0, z), apex}, look.c(roof, 1.0f));
    img.fillPolygon({iso.p(u0, v0, z), iso.p(u0, v1, z), apex}, look.c(roof, 0.95f));
    img.fillPolygon({iso.p(u1, v0, z), iso.p(u1, v1, z), apex}, look.c(roof, kLightRight));
    img.fillPolygon({iso.p(u0, v1, z), iso.p(u1, v1, z), apex}, look.c(roof, kLightLeft));
}

void IsoPen::cylinder(float cu, float cv, float r, float z0, float z1, Col col, Col top) {
    const Pt b = iso.p(cu, cv, z0), t = iso.p(cu, cv, z1);
    // A circle on the ground is widest on screen along the tile diagonal: r * sqrt(2) * 30 px,
    // about 42.4 r. The isometric view halves its height.
    const float rx = r * 42.4f, ry = rx / 2;
    // bottom cap so the body's lower edge is round
    img.fillEllipse(b.x, b.y, rx, ry, look.c(col, 0.7f));
    constexpr int kStrips = 16;
    for (int i = 0; i < kStrips; ++i) {
        const float a0 = float(i) / kStrips, a1 = float(i + 1) / kStrips;
        const float x0 = b.x - rx + 2 * rx * a0, x1 = b.x - rx + 2 * rx * a1;
        // lit from the left: brightest a quarter in, darkest on the right edge
        const float m = (a0 + a1) / 2;
        // Peaks at 0.95 for m = 0.3 and falls by 0.56 per unit of m, to about 0.80 in the first
        // strip and 0.58 in the last.
        const float light = 0.95f - 0.4f * std::fabs(m - 0.3f) * 1.4f;
        // Lower half of the base ellipse at the strip's two edges: no drop at the rim, the full ry
        // in the middle.
        const float yb0 = b.y + ry * std::sqrt(std::max(0.f, 1 - (2 * a0 - 1) * (2 * a0 - 1)));
        const float yb1 = b.y + ry * std::sqrt(std::max(0.f, 1 - (2 * a1 - 1) * (2 * a1 - 1)));
        // The extra 0.3 px on the right closes the seam to the next strip, which then paints over
        // it.
        img.fillPolygon({{x0, t.y}, {x1 + 0.3f, t.y}, {x1 + 0.3f, yb1}, {x0, yb0}}, look.c(col, light));
    }
    img.fillEllipse(t.x, t.y, rx, ry, look.c(top, kLightTop));
    img.ring(t.x, t.y, rx, ry, 1.0f, look.c(top, 0.75f));
}

void IsoPen::cone(float cu, float cv, float r, float z0, float z1, Col col) {
    const Pt b = iso.p(cu, cv, z0), t = iso.p(cu, cv, z1);
    const float rx = r * 42.4f;
    // Two triangles split at the front point of the base, so the lower edge is a V and not a
    // curve.
    img.fillPolygon({{b.x - rx, b.y}, {b.x, b.y + rx / 2}, t}, look.c(col, 0.9f));
    img.fillPolygon({{b.x, b.y + rx / 2}, {b.x + rx, b.y}, t}, look.c(col, kLightRight));
}

void IsoPen::dome(float cu, float cv, float r, float z0, Col col) {
    const Pt b = iso.p(cu, cv, z0);
    const float rx = r * 42.4f;
    auto half = [&](float cx, float cy, float ax, float ay) {
        std::vector<Pt> pts;
        // Runs from the left rim over the top to the right rim; the polygon closes along the flat
        // base, which sits on the ellipse filled beforehand.
        for (int i = 0; i <= 24; ++i) {
            const float t = 3.14159265f * i / 24;
            pts.push_back({cx - std::cos(t) * ax, cy - std::sin(t) * ay});
        }
        img.fillPolygon(pts, look.c(col, 1.f));
    };
    img.fillEllipse(b.x, b.y, rx, rx / 2, look.c(col, 0.7f));
    half(b.x, b.y, rx, rx * 0.95f);
    const Col sh = look.c(col, 0.72f);
    std::vector<Pt> shade;
    // Shaded side: the arc from the top down to the right rim, closed through a point a quarter
    // radius right of the centre, so the shadow's edge leans.
    for (int i = 0; i <= 12; ++i) {
        const float t = 3.14159265f * 0.5f * i / 12;
        shade.push_back({b.x + std::sin(t) * rx, b.y - std::cos(t) * rx * 0.95f});
    }
    shade.push_back({b.x + rx * 0.25f, b.y});
    img.fillPolygon(shade, sh);
    img.fillEllipse(b.x - rx * 0.4f, b.y - rx * 0.55f, rx * 0.22f, rx * 0.16f,
                    withAlpha(look.c(rgb(0xffffff)), 0.35f));
}

void IsoPen::tree(float u, float v, float size, int kind) {
    const Pt b = iso.p(u, v, 0);
    const float s = size;
    // Offsets from here on are in pixels, so size is a pixel measure and not tiles. The shadow
    // skips look.c and is just fainter at night.
    img.fillEllipse(b.x + s * 0.35f, b.y, s * 0.55f, s * 0.22f,
                    withAlpha(rgb(0x1f3a18), look.night ? 0.25f : 0.3f));
    img.line({b.x, b.y}, {b.x, b.y - s * 0.7f}, std::max(1.2f, s * 0.12f), look.c(rgb(0x6b4a2e)));
    const Col leaf = kind == 1 ? rgb(0x3f7d3a) : (kind == 2 ? rgb(0xc98a2e) : rgb(0x5c9a3c));
    if (kind == 1) {  // conifer
        for (int k = 0; k < 3; ++k) {
            // Tiers go bottom up, each narrower and overlapping the one below; the tip ends 1.81 *
            // size above the ground, about 18 px for size 10.
            const float y = b.y - s * (0.35f + k * 0.42f), w = s * (0.55f - k * 0.13f);
            img.fillPolygon({{b.x - w, y}, {b.x + w, y}, {b.x, y - s * 0.62f}}, look.c(leaf, 0.8f));
            img.fillPolygon({{b.x - w, y}, {b.x, y}, {b.x, y - s * 0.62f}}, look.c(leaf, 1.0f));
        }
        return;
    }
    const float cy = b.y - s * 1.0f;
    // Crown from dark to light, each blob smaller and further up and left. It reaches down to 0.42
    // * size above the ground and so hides the trunk's top at 0.7.
    img.fillEllipse(b.x + s * 0.08f, cy + s * 0.08f, s * 0.55f, s * 0.5f, look.c(leaf, 0.62f));
    img.fillEllipse(b.x - s * 0.06f, cy - s * 0.02f, s * 0.5f, s * 0.46f, look.c(leaf, 0.85f));
    img.fillEllipse(b.x - s * 0.2f, cy - s * 0.18f, s * 0.26f, s * 0.22f, look.c(leaf, 1.08f));
}

void IsoPen::pole(float u, float v, float z0, float z1, float w, Col col) {
    const Pt a = iso.p(u, v, z0), b = iso.p(u, v, z1);
    img.line(a, b, w, look.c(col, 0.8f));
    // The highlight stays inside the pole: for w = 4 it covers 1.8 to 0.2 px left of the middle.
    img.line({a.x - w * 0.25f, a.y}, {b.x - w * 0.25f, b.y}, w * 0.4f, look.c(col, 1.0f));
}

void IsoPen::stripesU(float u0, float u1, float v0, float v1, int count, Col col, float z) {
    // Each stripe fills half its step, from 0.2 to 0.7. For v 0 to 1 and count 4 the first runs
    // from 0.05 to 0.175.
    const float dv = (v1 - v0) / count;
    for (int k = 0; k < count; ++k) {
        const float a = v0 + dv * (k + 0.2f), b = v0 + dv * (k + 0.7f);
        quad(iso.p(u0, a, z), iso.p(u1, a, z), iso.p(u1, b, z), iso.p(u0, b, z), look.c(col));
    }
}

}  // namespace ag
