// Isometric drawing kit shared by the building, network and vehicle families: lit boxes,
// roofs, windows, cylinders and trees in one light direction, with a day and a night look.
#pragma once
#include <functional>

#include "canvas.hpp"
#include "families.hpp"

namespace ag {

struct Look {
    bool night = false;
    // Colour of a surface under the given light factor; at night everything turns dusk blue.
    Col c(Col x, float light = 1.f) const {
        Col o = scale(x, light);
        if (night) o = {o.r * pal::night.r, o.g * pal::night.g, o.b * pal::night.b, o.a};
        return o;
    }
    Col glow(Col x) const { return x; }  // lit windows and lamps keep their colour at night
};

struct IsoPen {
    Image& img;
    Iso iso;
    Look look;
    uint32_t seed = 0;

    void quad(Pt a, Pt b, Pt c, Pt d, Col col) { img.fillPolygon({a, b, c, d}, col); }
    void ground(Col col, float inset = 0.f);
    void diamond(float u0, float u1, float v0, float v1, float z, Col col);
    void box(float u0, float u1, float v0, float v1, float z0, float z1, Col wall, Col roof);
    // Windows on the +x face (right) and the +y face (left) of a box.
    void windowsRight(float u1, float v0, float v1, float z0, float z1, float floorH, float spacing,
                      float fill = 0.55f);
    void windowsLeft(float v1, float u0, float u1, float z0, float z1, float floorH, float spacing,
                     float fill = 0.55f);
    void windowRows(float s0, float s1, float z0, float z1, float floorH, float spacing, float fill, int face,
                    float glassShade, Col shine, const std::function<Pt(float s, float z)>& at);
    void door(float u0, float u1, float v1, float z0, float h, Col col);
    void gableU(float u0, float u1, float v0, float v1, float z, float rise, Col roof);  // ridge along u
    void gableV(float u0, float u1, float v0, float v1, float z, float rise, Col roof);  // ridge along v
    void pyramid(float u0, float u1, float v0, float v1, float z, float rise, Col roof);
    void cylinder(float cu, float cv, float r, float z0, float z1, Col col, Col top);
    void cone(float cu, float cv, float r, float z0, float z1, Col col);
    void dome(float cu, float cv, float r, float z0, Col col);
    void tree(float u, float v, float size, int kind);
    void pole(float u, float v, float z0, float z1, float w, Col col);
    void stripesU(float u0, float u1, float v0, float v1, int count, Col col, float z = 0.f);
};

}  // namespace ag
