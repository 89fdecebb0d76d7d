// The game's application icon for desktop menus: a raised isometric plot of grass by the water
// with a road and three buildings (a glass tower, a concrete block and a red-roofed house), in the
// art's own palette and face lighting. Each size is drawn from the shapes, not scaled down from the
// largest, so that the small ones stay sharp.
#include "families.hpp"

namespace ag {

namespace {

// The drawing is laid out on a 64 x 64 grid and scaled to the picture.
struct IconPen {
    Image& img;
    float s;
    Pt p(float x, float y) const { return {x * s, y * s}; }
    void poly(std::initializer_list<Pt> pts, Col c) const {
        std::vector<Pt> scaled;
        for (Pt q : pts) scaled.push_back(p(q.x, q.y));
        img.fillPolygon(scaled, c);
    }
    // An isometric box standing on ground point (cx, cy): half-width a across, height h.
    void box(float cx, float cy, float a, float h, Col wall, Col top) const {
        const float b = a / 2;
        poly({{cx - a, cy}, {cx, cy + b}, {cx, cy + b - h}, {cx - a, cy - h}}, scale(wall, kLightLeft));
        poly({{cx, cy + b}, {cx + a, cy}, {cx + a, cy - h}, {cx, cy + b - h}}, scale(wall, kLightRight));
        poly({{cx - a, cy - h}, {cx, cy + b - h}, {cx + a, cy - h}, {cx, cy - b - h}}, scale(top, kLightTop));
    }
};

void drawIcon(Image& img) {
    const IconPen pen{img, img.width() / 64.f};
    // The plot: a grass diamond on a band of soil.
    pen.poly({{2, 38}, {32, 53}, {32, 60}, {2, 45}}, scale(pal::soil, kLightLeft));
    pen.poly({{32, 53}, {62, 38}, {62, 45}, {32, 60}}, scale(pal::soil, kLightRight));
    pen.poly({{2, 38}, {32, 23}, {62, 38}, {32, 53}}, pal::grass);
    // Water along its right edge, and a road down to it.
    pen.poly({{44, 29}, {62, 38}, {50, 44}, {38, 35}}, pal::water);
    pen.poly({{47, 33}, {56, 37.5}, {50, 40.5}, {42, 36}}, pal::waterDeep);
    pen.poly({{15, 44.5}, {41, 31.5}, {45, 33.5}, {19, 46.5}}, pal::asphalt);
    pen.poly({{17, 45.2}, {43, 32.2}, {43, 32.8}, {17, 45.8}}, pal::white);
    // The buildings, back to front.
    pen.box(24, 34, 7, 27, pal::glass, scale(pal::glass, 1.25f));
    for (int floor = 0; floor < 6; ++floor) {
        const float y = 33.5f - 4.f * floor - 3.f;
        pen.poly({{25, y + 3.5f}, {30, y + 1}, {30, y}, {25, y + 2.5f}}, withAlpha(pal::lit, 0.85f));
    }
    pen.box(14, 40, 6, 13, pal::concrete, pal::roofGrey);
    pen.box(36, 45, 6, 6, pal::white, pal::white);
    pen.poly({{30, 39}, {36, 42}, {36, 33}}, scale(pal::roofRed, kLightLeft));
    pen.poly({{36, 42}, {42, 39}, {36, 33}}, scale(pal::roofRed, kLightRight));
    pen.poly({{30, 39}, {36, 33}, {42, 39}, {36, 36}}, pal::roofRed);
}

}  // namespace

void genIcons(const Context& c) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        Image img(size, size);
        drawIcon(img);
        img.writePng(c.out + "/icons/icon-" + std::to_string(size) + ".png");
    }
}

}  // namespace ag
