// Sheets that go with the building pictures: the tree sheet, the lock marker, the night glow
// of the glassworks and the animation sheets of the moving parts.
#include <cmath>
#include <functional>

#include "isodraw.hpp"
#include "sheet.hpp"

namespace ag {

// Declared directly in ag, since inside the unnamed namespace the name would get internal linkage
// and denote a different function.
Image buildingMask(const Image& pic);

namespace {

Image padlock(bool night) {
    Image img(60, 30);
    Look look{night};
    img.fillRect(21, 13, 18, 13, look.c(rgb(0xe0b23a)));
    img.fillRect(21, 13, 6, 13, look.c(rgb(0xf2c94c)));
    img.ring(30, 13, 6.5f, 7.5f, 2.2f, look.c(rgb(0xb8bcc2)));
    img.fillRect(22, 13, 16, 1, rgb(0, 0));
    img.fillCircle(30, 18.5f, 1.8f, look.c(rgb(0x5a4010)));
    img.fillRect(29.3f, 19, 1.4f, 4, look.c(rgb(0x5a4010)));
    return img;
}

// One frame of a moving part, t in 0..1 over the sheet's frames.
using PartFn = std::function<void(Image&, float t, const Look&)>;

// Draws the same count frames twice, first for day and then for night, with names numbered from 1.
// Both sheets get the same frame size, order and column count, so a frame sits in the same cell in
// each.
void animSheet(const Context& c, const std::string& name, int fw, int fh, int count, int cols,
               const PartFn& draw) {
    for (int k = 0; k < 2; ++k) {
        Look look{k == 1};
        std::vector<Frame> frames;
        for (int f = 0; f < count; ++f) {
            Image img(fw, fh);
            // The cast avoids integer division, which would give 0 for every frame. t stops short
            // of 1: with 20 frames the last is 0.95, so a looping motion does not show its start
            // position twice.
            draw(img, float(f) / count, look);
            frames.push_back({name + "_" + std::to_string(f + 1), img});
        }
        writeGridSheet(c.out + "/images/assets/animations/" + (k ? "night/" : "day/") + name, frames, fw, fh,
                       cols);
    }
}

// Over the sheet the rotor turns by one blade spacing, not a full circle. The blades are alike, so
// that already closes the loop: 3 blades turn 120 degrees in total. The -1.5708 points the first
// blade straight up at t = 0.
void rotor(Image& img, float cx, float cy, float r, float t, int blades, const Look& look) {
    for (int k = 0; k < blades; ++k) {
        const float a = t * 6.2831853f / blades + k * 6.2831853f / blades - 1.5708f;
        const Pt tip{cx + std::cos(a) * r, cy + std::sin(a) * r};
        const Pt side{cx + std::cos(a + 0.3f) * r * 0.18f, cy + std::sin(a + 0.3f) * r * 0.18f};
        img.fillPolygon({{cx, cy}, side, tip}, look.c(rgb(0xf6f6f3), 0.95f));
    }
    img.fillCircle(cx, cy, 2.5f, look.c(rgb(0xd0d0cc)));
}

void jib(Image& img, float cx, float cy, float len, float t, Col col, const Look& look, bool swing) {
    // A swinging jib goes 0.9 rad (about 52 degrees) to either side and returns; otherwise it
    // makes one full turn. Both end where they began.
    const float a = swing ? std::sin(t * 6.2831853f) * 0.9f : t * 6.2831853f;
    const Pt end{cx + std::cos(a) * len, cy + std::sin(a) * len * 0.5f};
    // The counterweight arm is 0.3 of the length, and its 0.15 is that 0.3 times the 0.5
    // flattening used for end. Change them together, or the arm no longer runs straight through
    // the pivot.
    const Pt back{cx - std::cos(a) * len * 0.3f, cy - std::sin(a) * len * 0.15f};
    img.line(back, end, 2.2f, look.c(col));
    img.fillRect(back.x - 3, back.y - 2, 6, 4, look.c(rgb(0x777777)));
    img.line(end, {end.x, end.y + 14}, 0.7f, look.c(rgb(0x333333)));
    img.fillRect(end.x - 2, end.y + 14, 4, 3, look.c(rgb(0x3a6fb0)));
}

}  // namespace

void genBuildingSheets(const Context& c) {
    const std::string dir = c.out + "/images/assets/";
    // trees: one frame per tree code at its catalogue size
    std::vector<Frame> trees;
    for (const auto& rec : c.catalogue) {
        const std::string code = rec.value("name", "");
        // The empty test must come first, as it guards the look at the first character.
        if (code.empty() || code[0] != 't') continue;
        trees.push_back({code, treePicture(code, rec.value("width", 60), rec.value("height", 60), false)});
    }
    writePackedSheet(dir + "day/trees", trees, 512);
    for (int k = 0; k < 2; ++k) padlock(k == 1).writePng(dir + (k ? "night/" : "day/") + "padlock.png");
    buildingMask(padlock(false)).writePng(dir + "masks/padlock.png");

    // the glassworks' furnace glow at night (screen blend)
    Image glow(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const float dx = (x - 100) / 100.f, dy = (y - 60) / 50.f;
            // Clamp before squaring: in the top left corner the raw value is 1 - (1 + 1.44) =
            // -1.44, whose square would light up the corner. The glow fades to nothing at y = 10
            // but is cut off by the bottom edge.
            const float v = std::max(0.f, 1 - (dx * dx + dy * dy));
            glow.blend(x, y, rgb(0xff9a3a), v * v * 0.8f);
        }
    glow.writePng(c.out + "/images/i2.png");

    animSheet(c, "u1u4u21", 130, 170, 21, 7,
              [](Image& img, float t, const Look& l) { rotor(img, 65, 60, 52, t, 3, l); });
    animSheet(c, "m7m8m10", 68, 64, 20, 5,
              [](Image& img, float t, const Look& l) { jib(img, 34, 20, 30, t, rgb(0xe0a030), l, true); });
    animSheet(c, "m5m6m9", 86, 76, 20, 5,
              [](Image& img, float t, const Look& l) { jib(img, 43, 22, 38, t, rgb(0xd05a30), l, true); });
    animSheet(c, "m35", 66, 52, 21, 7, [](Image& img, float t, const Look& l) {
        const float a = t * 6.2831853f;
        // The absolute cosine narrows the half width from 24 to 2 and back, twice per sheet; the
        // added 2 keeps a sliver visible when edge-on.
        img.fillEllipse(33, 26, 22 * std::fabs(std::cos(a)) + 2, 6, l.c(rgb(0xf0f0ea)));
        img.line({33, 26}, {33, 40}, 2, l.c(rgb(0x888888)));
    });
    animSheet(c, "m161", 75, 50, 12, 4, [](Image& img, float t, const Look& l) {
        // The 12 must match the frame count, so lit equals the frame index. The light runs along
        // the six lamps twice: index 7 lights lamp 1.
        const int lit = int(t * 12);
        for (int k = 0; k < 6; ++k) {
            const bool on = k == lit % 6;
            img.fillCircle(8 + k * 12, 40 - k * 6, on ? 4 : 1.5f, on ? rgb(0xfff4c0) : l.c(rgb(0x887755)));
        }
    });
    animSheet(c, "c43", 125, 124, 6, 3, [](Image& img, float t, const Look& l) {
        const float a = std::sin(t * 6.2831853f) * 1.1f;
        const Pt pivot{62, 30};
        const Pt boat{pivot.x + std::sin(a) * 50, pivot.y + std::cos(a) * 50};
        img.line(pivot, boat, 2, l.c(rgb(0xaaaaaa)));
        img.fillEllipse(boat.x, boat.y, 14, 6, l.c(rgb(0xd23a2a)));
    });
    animSheet(c, "c221", 186, 205, 10, 5, [](Image& img, float t, const Look& l) {
        for (int k = 0; k < 8; ++k) {
            // The factors reduce to one eighth of a turn, the spacing of the eight seats, so the
            // last frame leads back into the first.
            const float a = t * 6.2831853f / 8 * 8 / 8 + k * 0.785f;
            const Pt e{93 + std::cos(a) * 70, 130 + std::sin(a) * 30};
            img.line({e.x, e.y - 40}, e, 1, l.c(rgb(0xdddddd)));
            img.fillEllipse(e.x, e.y, 7, 5, l.night ? rgb(0xffe080) : l.c(rgb(0xf0a830)));
        }
    });
    animSheet(c, "c222", 145, 162, 10, 5, [](Image& img, float t, const Look& l) {
        const float r = 64;
        const Pt hub{72, 76};
        img.ring(hub.x, hub.y, r, r, 2.5f, l.c(rgb(0xe04a6a)));
        for (int k = 0; k < 12; ++k) {
            // 0.5236 rad is 30 degrees, both the spacing of the 12 cabins and the whole turn over
            // the sheet.
            const float a = k * 0.5236f + t * 0.5236f;
            const Pt e{hub.x + std::cos(a) * r, hub.y + std::sin(a) * r};
            img.line(hub, e, 0.9f, l.c(rgb(0xe8e8e8)));
            img.fillRect(e.x - 4, e.y, 8, 6, l.night ? rgb(0xffe080) : l.c(rgb(0x2f7fc1)));
        }
        img.fillCircle(hub.x, hub.y, 4, l.c(rgb(0xcccccc)));
    });
    animSheet(c, "d210", 54, 174, 9, 9, [](Image& img, float t, const Look& l) {
        const float wave = std::sin(t * 6.2831853f);
        std::vector<Pt> top, bottom;
        for (int k = 0; k <= 10; ++k) {
            // The factor k / 10 holds the cloth still at the pole and lets the ripple grow to 2.5
            // pixels at the free edge.
            const float x = 27 + k * 2.5f, y = 20 + std::sin(k * 0.6f + t * 6.2831853f) * 2.5f * (k / 10.f);
            top.push_back({x, y});
            bottom.push_back({x, y + 14});
        }
        std::vector<Pt> poly = top;
        // The lower edge is added backwards so the outline runs round the flag instead of crossing
        // itself.
        for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) poly.push_back(*it);
        img.fillPolygon(poly, l.c(rgb(0xd23a2a)));
        img.line({27, 18}, {27, 174}, 1.5f, l.c(rgb(0xc0c0c0)));
        (void)wave;
    });
    animSheet(c, "i87i88", 140, 158, 21, 7, [](Image& img, float t, const Look& l) {
        const float a = std::sin(t * 6.2831853f) * 0.35f;
        const Pt pivot{70, 70};
        const Pt head{pivot.x - std::cos(a) * 40, pivot.y - std::sin(a) * 40};
        const Pt tail{pivot.x + std::cos(a) * 25, pivot.y + std::sin(a) * 25};
        img.line(head, tail, 5, l.c(rgb(0xe0a030)));
        img.fillEllipse(head.x, head.y + 4, 5, 9, l.c(rgb(0xc08a20)));
        // The lower end stays at y = 140 while the head moves about 14 pixels up and down, so the
        // line changes length.
        img.line(head, {head.x, 140}, 1, l.c(rgb(0x333333)));
    });
    animSheet(c, "crane1", 61, 93, 64, 16,
              [](Image& img, float t, const Look& l) { jib(img, 30, 12, 26, t, rgb(0xf0b030), l, true); });
    // The only jib here that turns full circle: 60 frames at 6 degrees each.
    animSheet(c, "crane2", 95, 105, 60, 10,
              [](Image& img, float t, const Look& l) { jib(img, 47, 14, 42, t, rgb(0xf0b030), l, false); });
    animSheet(c, "crane3", 91, 85, 66, 11,
              [](Image& img, float t, const Look& l) { jib(img, 45, 12, 40, t, rgb(0xe06030), l, true); });
}

}  // namespace ag
