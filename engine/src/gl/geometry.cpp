/*
 * Turns shapes into indexed triangles by appending to a Geometry the caller owns. Each builder
 * reads g.next() before it adds vertices and offsets its indices by that base, so several shapes
 * can share one Geometry. The outline functions only return points, in a form that addFan can fill
 * or addPolyline can stroke with closed set. Coordinates are worked out in double and narrowed to
 * float only when a vertex is stored.
 */
#include "geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::gl {

void addQuad(Geometry& g, const Point c[4], const float uv[4], const Color colors[4]) {
    // Texture coordinates per corner: TL (u0,v0), BL (u0,v1), BR (u1,v1), TR (u1,v0).
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    // The weights stay at 1 when the diagonals are parallel or do not cross inside the quad, as in
    // a concave one; each triangle then maps its texture affinely.
    float q[4] = {1, 1, 1, 1};
    // Diagonals TL-BR and BL-TR meet at p0 + s (p2 - p0) = p1 + t (p3 - p1).
    const double ax = c[2].x - c[0].x, ay = c[2].y - c[0].y;
    const double bx = c[3].x - c[1].x, by = c[3].y - c[1].y;
    const double den = ax * by - ay * bx;
    if (std::abs(den) > 1e-12) {
        const double cx = c[1].x - c[0].x, cy = c[1].y - c[0].y;
        const double s = (cx * by - cy * bx) / den;
        const double t = (cx * ay - cy * ax) / den;
        if (s > 0 && s < 1 && t > 0 && t < 1) {
            const double d[4] = {s, t, 1 - s, 1 - t};  // distances to the crossing, in diagonal lengths
            // Equal lengths along a diagonal (a parallelogram) keep q = 1; otherwise weight the ends.
            const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
            const double dist[4] = {d[0] * la, d[1] * lb, d[2] * la, d[3] * lb};
            // This reduces to 1 / (1 - s) for TL and 1 / s for BR, and the same with t for BL and
            // TR. Corners (0,0), (0,2), (4,2), (2,0) give s = 1/3 and t = 2/3, so the weights are
            // 1.5, 3, 3, 1.5. A weight shared by all four corners cancels in the shader's
            // division.
            for (int i = 0; i < 4; ++i)
                q[i] = static_cast<float>((dist[i] + dist[(i + 2) % 4]) / dist[(i + 2) % 4]);
        }
    }
    const std::uint32_t base = g.next();
    // u and v go in multiplied by q because the fragment shader divides the interpolated pair by
    // the interpolated q.
    for (int i = 0; i < 4; ++i)
        g.add(static_cast<float>(c[i].x), static_cast<float>(c[i].y), us[i] * q[i], vs[i] * q[i], colors[i],
              q[i]);
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + k);
}

void addFan(Geometry& g, const std::vector<Point>& outline, Point centre) {
    if (outline.size() < 3) return;
    const std::uint32_t base = g.next();
    g.add(static_cast<float>(centre.x), static_cast<float>(centre.y), 0, 0, {});
    for (const Point& p : outline) g.add(static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, {});
    const auto n = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        g.indices.push_back(base);
        g.indices.push_back(base + 1 + i);
        // The modulo closes the fan: with four outline points the last triangle is base, base + 4,
        // base + 1.
        g.indices.push_back(base + 1 + (i + 1) % n);
    }
}

namespace {
double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The three cross products share a sign when p is inside, whichever way the triangle winds. Zero
// counts as inside, so a point on an edge also stops an ear from being cut.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
}  // namespace

void addPolygon(Geometry& g, const std::vector<Point>& pts) {
    const std::size_t n = pts.size();
    if (n < 3) return;
    const std::uint32_t base = g.next();
    for (const Point& p : pts) g.add(static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, {});
    double area = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    // The loop sums twice the signed area; its sign lets the corner test below work for either
    // winding.
    const double sign = area >= 0 ? 1 : -1;
    std::vector<std::uint32_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
    std::size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                                c = idx[(i + 1) % idx.size()];
            // Collinear corners give zero and are skipped too, since their ear would have no area.
            if (cross(pts[a], pts[b], pts[c]) * sign <= 0) continue;  // reflex corner
            bool empty = true;
            for (std::uint32_t k : idx)
                if (k != a && k != b && k != c && inTriangle(pts[k], pts[a], pts[b], pts[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            g.indices.insert(g.indices.end(), {base + a, base + b, base + c});
            // Only the index list shrinks; the vertices stay, so the values left in idx remain
            // valid offsets from base. The scan restarts because removing b changes its
            // neighbours' corners.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate: fan the rest
    }
    // This also emits the last triangle in the ordinary case, when three indices remain. Together
    // with the ears that makes n - 2 triangles.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i)
        g.indices.insert(g.indices.end(), {base + idx[0], base + idx[i], base + idx[i + 1]});
}

void addPolyline(Geometry& g, const std::vector<Point>& pts, double width, bool closed, const Color& c) {
    const std::size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    const std::size_t segs = closed ? n : n - 1;
    const double h = width / 2;
    for (std::size_t i = 0; i < segs; ++i) {
        Point a = pts[i], b = pts[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Repeated points have no direction, and dividing by their length would give NaN.
        if (len <= 0) continue;
        // (nx, ny) is the normal scaled to half the width. For (0,0) to (10,0) with width 4 it is
        // (0,2), and a closed line stretches the quad to x from -2 to 12.
        const double ux = dx / len, uy = dy / len, nx = -uy * h, ny = ux * h;
        // Segments overlap by half the width at the joins so corners are filled.
        if (closed || i > 0) a = {a.x - ux * h, a.y - uy * h};
        if (closed || i + 1 < segs) b = {b.x + ux * h, b.y + uy * h};
        const std::uint32_t base = g.next();
        g.add(static_cast<float>(a.x + nx), static_cast<float>(a.y + ny), 0, 0, c);
        g.add(static_cast<float>(a.x - nx), static_cast<float>(a.y - ny), 0, 0, c);
        g.add(static_cast<float>(b.x - nx), static_cast<float>(b.y - ny), 0, 0, c);
        g.add(static_cast<float>(b.x + nx), static_cast<float>(b.y + ny), 0, 0, c);
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + k);
    }
}

std::vector<Point> roundedRectOutline(double x0, double y0, double x1, double y1, double r) {
    // Limits the radius to half the shorter side so that arcs cannot overlap. Needs x1 >= x0 and
    // y1 >= y0, because std::clamp requires its lower bound not to exceed the upper.
    r = std::clamp(r, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    std::vector<Point> out;
    const int steps = 8;
    const Point centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int k = 0; k < 4; ++k) {
        // Arcs follow the order of centres, a quarter turn each: k = 1 runs from (x1, y1 - r) to
        // (x1 - r, y1). Straight sides come from joining one arc's end to the next arc's start.
        // There are always 36 points, so a zero radius repeats each corner nine times.
        const double start = -std::numbers::pi / 2 + k * std::numbers::pi / 2;
        for (int i = 0; i <= steps; ++i) {
            const double a = start + (std::numbers::pi / 2) * i / steps;
            out.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    }
    return out;
}

std::vector<Point> circleOutline(double cx, double cy, double r, int segments) {
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(segments));
    // Stops before the full turn, so the first point is not repeated; the consumer closes the
    // loop. segments must not be negative, as it is also the reserve size.
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

}  // namespace engine::gl
