#pragma once
// Geometry of the drawable objects in their own space, before the renderer transforms it.
#include <cstdint>
#include <vector>

#include "engine/display.hpp"

namespace engine::gl {

struct LocalVertex {
    float x, y;
    float u, v, q;  // q: projective weight (1 except for bent quads)
    Color color;
};

struct Geometry {
    std::vector<LocalVertex> vertices;
    std::vector<std::uint32_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
    void add(float x, float y, float u, float v, const Color& c, float q = 1) {
        vertices.push_back({x, y, u, v, q, c});
    }
    std::uint32_t next() const { return static_cast<std::uint32_t>(vertices.size()); }
};

// A four-cornered picture: corners TL, BL, BR, TR with texture coordinates; bent quads get
// projective weights so the texture follows the quad instead of folding along a diagonal.
void addQuad(Geometry& g, const Point corners[4], const float uv[4], const Color colors[4]);

// A convex outline filled as a fan from its centre (rounded rectangles, circles).
void addFan(Geometry& g, const std::vector<Point>& outline, Point centre);

// Ear-clipping triangulation of a simple polygon (either winding).
void addPolygon(Geometry& g, const std::vector<Point>& pts);

// A polyline of the given width; closed joins the last point to the first.
void addPolyline(Geometry& g, const std::vector<Point>& pts, double width, bool closed, const Color& c);

std::vector<Point> roundedRectOutline(double x0, double y0, double x1, double y1, double radius);
std::vector<Point> circleOutline(double cx, double cy, double r, int segments);

}  // namespace engine::gl
