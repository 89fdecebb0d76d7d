// UI sheets (named frames), the numbered icon sheet, flags, the mini-game sprites, the slider,
// the loading screen, the logo and the other single UI pictures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "isodraw.hpp"
#include "sheet.hpp"

namespace ag {

namespace {

// Shared palette. A change here reaches several outputs at once: kGold, for one, colours the
// padlock, the filled rating stars, the logo's star and the rim of the daily bonus wheel.
const Col kAccent = rgb(0x2aa3c9), kGreen = rgb(0x4cb050), kRed = rgb(0xd9463b), kGold = rgb(0xf2b81f),
          kDark = rgb(0x2b3440), kWhite = rgb(0xffffff);

// Builds one polygon from four quarter arcs of nine points, taken clockwise from the top right
// corner; the straight sides are simply the joins between the end of one arc and the start of the
// next.
void roundRect(Image& img, float x, float y, float w, float h, float r, Col c) {
    // Caps the radius at half the shorter side, or the arc centres would pass each other and the
    // outline would cross itself. A 76 x 40 shape asked for 20 gets exactly 20 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    std::vector<Pt> pts;
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r}, cy[4] = {y + r, y + h - r, y + h - r, y + r};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            const float a = (-90 + k * 90 + i * 90.f / 8) * 3.14159265f / 180;
            pts.push_back({cx[k] + std::cos(a) * r, cy[k] + std::sin(a) * r});
        }
    img.fillPolygon(pts, c);
}

void star(Image& img, float cx, float cy, float r, Col c, int points = 5, float inner = 0.45f) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees so that a tip points straight up, then alternates outer and inner
        // radius. Five points give 10 vertices 36 degrees apart; with r = 20 and the default inner
        // share the even ones lie 20 from the centre and the odd ones 9.
        const float a = -1.5708f + i * 3.14159265f / points, rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    img.fillPolygon(pts, c);
}

// A round badge with a glyph drawn by `glyph` in a 0..1 box.
Image badge(int size, Col bg, const std::function<void(Image&, float, float, float)>& glyph) {
    Image img(size, size);
    const float s = size;
    // The shadow sits 3% low and still ends inside the picture: at size 60 its centre is 31.8 and
    // its radius 28.2, so it touches the bottom edge at 60. A larger offset or radius would be cut
    // off.
    img.fillCircle(s / 2, s / 2 + s * 0.03f, s * 0.47f, withAlpha(rgb(0x000000), 0.25f));
    img.fillCircle(s / 2, s / 2, s * 0.46f, scale(bg, 0.8f));
    img.fillCircle(s / 2, s / 2 - s * 0.02f, s * 0.43f, bg);
    img.fillEllipse(s / 2, s * 0.3f, s * 0.3f, s * 0.14f, withAlpha(kWhite, 0.18f));
    // Glyphs work in pixels: they receive the badge's centre and half its size, 30 for a 60 px
    // badge, and express their shapes as fractions of it, so one glyph serves badges of different
    // sizes. It runs last and so lies over the highlight.
    glyph(img, s / 2, s / 2, s * 0.5f);
    return img;
}

using Glyph = std::function<void(Image&, float, float, float)>;

// The text and colour are copied into the closure but the font is held by reference, so the Font
// must outlive the Glyph. Here it belongs to the context, which lives through the whole run of
// genMain.
Glyph textGlyph(const Font& f, const std::string& t, float rel = 0.9f, Col c = kWhite) {
    return [&f, t, rel, c](Image& img, float cx, float cy, float r) {
        // For a 60 px badge r is 30, so the default rel of 0.9 gives a size of 37.8, and the y
        // passed on is 13.6 below the centre. Longer strings need a smaller rel, such as 0.5 for
        // "FREE", to fit the disc.
        const float px = r * rel * 1.4f;
        f.drawCentred(img, t, cx, cy + px * 0.36f, px, c);
    };
}

Glyph tick() {
    return [](Image& img, float cx, float cy, float r) {
        img.line({cx - r * 0.45f, cy}, {cx - r * 0.1f, cy + r * 0.35f}, r * 0.2f, kWhite);
        img.line({cx - r * 0.1f, cy + r * 0.35f}, {cx + r * 0.5f, cy - r * 0.4f}, r * 0.2f, kWhite);
    };
}
Glyph cross() {
    return [](Image& img, float cx, float cy, float r) {
        img.line({cx - r * 0.38f, cy - r * 0.38f}, {cx + r * 0.38f, cy + r * 0.38f}, r * 0.2f, kWhite);
        img.line({cx + r * 0.38f, cy - r * 0.38f}, {cx - r * 0.38f, cy + r * 0.38f}, r * 0.2f, kWhite);
    };
}
Glyph plus() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillRect(cx - r * 0.1f, cy - r * 0.45f, r * 0.2f, r * 0.9f, kWhite);
        img.fillRect(cx - r * 0.45f, cy - r * 0.1f, r * 0.9f, r * 0.2f, kWhite);
    };
}
// The angle is in radians. At 0 the arrow points right, and as y grows downwards positive angles
// turn it clockwise: 1.5708 is down, -1.5708 up, 3.14159 left and -0.785 up and to the right.
Glyph arrow(float angle) {
    return [angle](Image& img, float cx, float cy, float r) {
        const float ca = std::cos(angle), sa = std::sin(angle);
        auto p = [&](float x, float y) { return Pt{cx + x * ca - y * sa, cy + x * sa + y * ca}; };
        img.fillPolygon(
            {p(r * 0.5f, 0), p(-r * 0.1f, -r * 0.45f), p(-r * 0.1f, -r * 0.18f), p(-r * 0.5f, -r * 0.18f),
             p(-r * 0.5f, r * 0.18f), p(-r * 0.1f, r * 0.18f), p(-r * 0.1f, r * 0.45f)},
            kWhite);
    };
}
Glyph starGlyph(Col c = kWhite) {
    return [c](Image& img, float cx, float cy, float r) { star(img, cx, cy, r * 0.6f, c); };
}
Glyph coin(Col c) {
    return [c](Image& img, float cx, float cy, float r) {
        img.fillCircle(cx, cy, r * 0.55f, scale(c, 0.8f));
        img.fillCircle(cx - r * 0.05f, cy - r * 0.05f, r * 0.48f, c);
    };
}
Glyph house() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillPolygon({{cx - r * 0.55f, cy}, {cx, cy - r * 0.5f}, {cx + r * 0.55f, cy}}, kWhite);
        img.fillRect(cx - r * 0.38f, cy - r * 0.02f, r * 0.76f, r * 0.48f, kWhite);
    };
}
Glyph gear() {
    return [](Image& img, float cx, float cy, float r) {
        star(img, cx, cy, r * 0.6f, kWhite, 8, 0.78f);
        // The hub is painted in kAccent rather than cut out, so it keeps that colour on a badge of
        // another background, as on icon 11.
        img.fillCircle(cx, cy, r * 0.2f, kAccent);
    };
}
Glyph bars() {
    return [](Image& img, float cx, float cy, float r) {
        for (int k = 0; k < 3; ++k)
            img.fillRect(cx - r * 0.45f + k * r * 0.33f, cy + r * 0.4f - r * (0.3f + k * 0.25f), r * 0.22f,
                         r * (0.3f + k * 0.25f), kWhite);
    };
}
Glyph eye() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillEllipse(cx, cy, r * 0.55f, r * 0.32f, kWhite);
        img.fillCircle(cx, cy, r * 0.2f, kDark);
    };
}
Glyph bulldozer() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillRect(cx - r * 0.4f, cy - r * 0.2f, r * 0.6f, r * 0.35f, kWhite);
        img.fillRect(cx - r * 0.2f, cy - r * 0.45f, r * 0.3f, r * 0.3f, kWhite);
        img.fillRect(cx + r * 0.25f, cy - r * 0.3f, r * 0.12f, r * 0.6f, kWhite);
        img.fillRect(cx - r * 0.45f, cy + r * 0.2f, r * 0.7f, r * 0.16f, kWhite);
    };
}
Glyph bin() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillRect(cx - r * 0.32f, cy - r * 0.25f, r * 0.64f, r * 0.7f, kWhite);
        img.fillRect(cx - r * 0.42f, cy - r * 0.42f, r * 0.84f, r * 0.12f, kWhite);
    };
}
Glyph camera() {
    return [](Image& img, float cx, float cy, float r) {
        img.fillRect(cx - r * 0.5f, cy - r * 0.28f, r, r * 0.6f, kWhite);
        img.fillCircle(cx, cy, r * 0.2f, kDark);
    };
}

// A badge on the left end of a long plate. The plates start under the badge, at 0.4 h and 0.45 h,
// and are drawn first so that it hides their left ends; for 440 x 70 the outer one runs from 28 to
// 436.5 and the inner one from 31.5 to 433.
Image bar(int w, int h, Col c, const Glyph& icon) {
    Image img(w, h);
    roundRect(img, h * 0.4f, h * 0.15f, w - h * 0.45f, h * 0.7f, h * 0.35f, withAlpha(kDark, 0.85f));
    roundRect(img, h * 0.45f, h * 0.2f, w - h * 0.55f, h * 0.6f, h * 0.3f, withAlpha(rgb(0x3d4856), 0.9f));
    Image b = badge(h, c, icon);
    img.draw(b, 0, 0);
    return img;
}

// Draws the flag for a language code at the requested size, with positions as shares of w and h so
// that proportions hold. A code without a branch of its own, such as the "city" that genMain
// passes, falls through to the last branch.
Image flagImage(const std::string& code, int w, int h) {
    Image img(w, h);
    // Equal bands from the top, the height divided by the number of colours. The extra 0.5 px
    // makes neighbouring bands overlap, so fractional edges leave no see-through line, and the
    // next band paints over it.
    auto hStripes = [&](std::initializer_list<int> cols) {
        int i = 0;
        const float sh = float(h) / cols.size();
        for (int c : cols) img.fillRect(0, i++ * sh, w, sh + 0.5f, rgb(c));
    };
    auto vStripes = [&](std::initializer_list<int> cols) {
        int i = 0;
        const float sw = float(w) / cols.size();
        for (int c : cols) img.fillRect(i++ * sw, 0, sw + 0.5f, h, rgb(c));
    };
    if (code == "de")
        hStripes({0x000000, 0xdd0000, 0xffce00});
    else if (code == "es") {
        // The yellow is listed twice to make a band of double height: at 60 px the four entries
        // are 15 each and read as 15, 30 and 15.
        hStripes({0xaa151b, 0xf1bf00, 0xf1bf00, 0xaa151b});
    } else if (code == "fr")
        vStripes({0x0055a4, 0xffffff, 0xef4135});
    else if (code == "it")
        vStripes({0x009246, 0xffffff, 0xce2b37});
    else if (code == "id")
        hStripes({0xce1126, 0xffffff});
    else if (code == "nl")
        hStripes({0xae1c28, 0xffffff, 0x21468b});
    else if (code == "ru")
        hStripes({0xffffff, 0x0039a6, 0xd52b1e});
    else if (code == "ja") {
        img.fillRect(0, 0, w, h, rgb(0xffffff));
        img.fillCircle(w / 2.f, h / 2.f, h * 0.3f, rgb(0xbc002d));
    } else if (code == "ko") {
        img.fillRect(0, 0, w, h, rgb(0xffffff));
        // The order builds the emblem: a full red disc, a white block over its lower half, then a
        // blue ellipse across the cut. At h = 60 the disc spans 15 to 45, the block 30 to 48 and
        // the ellipse 23.4 to 37.8.
        img.fillCircle(w / 2.f, h / 2.f, h * 0.25f, rgb(0xcd2e3a));
        img.fillPolygon({{w / 2.f - h * 0.25f, h / 2.f},
                         {w / 2.f + h * 0.25f, h / 2.f},
                         {w / 2.f + h * 0.25f, h * 0.8f},
                         {w / 2.f - h * 0.25f, h * 0.8f}},
                        rgb(0xffffff));
        img.fillEllipse(w / 2.f, h / 2.f + h * 0.01f, h * 0.25f, h * 0.12f, rgb(0x0047a0));
    } else if (code == "pt") {
        vStripes({0x006600, 0xff0000, 0xff0000});
        img.fillCircle(w * 0.36f, h / 2.f, h * 0.2f, rgb(0xffcc00));
    } else if (code == "en") {
        img.fillRect(0, 0, w, h, rgb(0x012169));
        // Painted from the back: white diagonals, thinner red ones, then the upright white cross
        // that hides their meeting point, and its red core last. Reversing a pair would bury the
        // narrower red beneath the white.
        img.line({0, 0}, {float(w), float(h)}, h * 0.2f, rgb(0xffffff));
        img.line({float(w), 0}, {0, float(h)}, h * 0.2f, rgb(0xffffff));
        img.line({0, 0}, {float(w), float(h)}, h * 0.07f, rgb(0xc8102e));
        img.line({float(w), 0}, {0, float(h)}, h * 0.07f, rgb(0xc8102e));
        img.fillRect(w * 0.42f, 0, w * 0.16f, h, rgb(0xffffff));
        img.fillRect(0, h * 0.36f, w, h * 0.28f, rgb(0xffffff));
        img.fillRect(w * 0.455f, 0, w * 0.09f, h, rgb(0xc8102e));
        img.fillRect(0, h * 0.42f, w, h * 0.16f, rgb(0xc8102e));
    } else {  // our own city flag
        hStripes({0x2aa3c9, 0xffffff, 0x2aa3c9});
        star(img, w / 2.f, h / 2.f, h * 0.25f, kGold);
    }
    return img;
}

// Variant 2 reaches its arm to the right and other values to the left. At night the lamp head
// takes a lighter colour and gains a translucent halo, which is drawn first so that the head stays
// on top.
Image streetLight(bool night, int variant) {
    Image img(40, 80);
    const Col pole = rgb(0x55595e);
    img.line({20, 78}, {20, 14}, 2.5f, pole);
    img.line({20, 14}, {variant == 2 ? 30.f : 10.f, 10}, 2, pole);
    const float lx = variant == 2 ? 30.f : 10.f;
    if (night) img.fillCircle(lx, 13, 9, withAlpha(rgb(0xffe9a0), 0.35f));
    img.fillEllipse(lx, 11, 4, 2, night ? rgb(0xfff3c0) : rgb(0xdedad0));
    return img;
}

// The id alone decides the look: id % 3 the leaf colour, id % 4 == 0 the pointed shape instead of
// a round crown, and 30 or more a planter. Id 32 is therefore pointed, in the third colour, with a
// planter; id 7 is round, in the second.
Image treeProp(int id) {
    Image img(40, 60);
    IsoPen p{img, Iso{40, 60, 1}, Look{}, uint32_t(id)};
    p.img.fillEllipse(20, 56, 8, 3, withAlpha(rgb(0x000000), 0.25f));
    const Col leaf = id % 3 == 0 ? rgb(0x3f7d3a) : (id % 3 == 1 ? rgb(0x5c9a3c) : rgb(0x7aa83c));
    img.line({20, 56}, {20, 38}, 2, rgb(0x6b4a2e));
    if (id % 4 == 0) {
        img.fillPolygon({{10, 44}, {30, 44}, {20, 12}}, leaf);
        img.fillPolygon({{10, 44}, {20, 44}, {20, 12}}, scale(leaf, 1.15f));
    } else {
        img.fillCircle(20, 32, 11 + id % 3, scale(leaf, 0.8f));
        img.fillCircle(18, 30, 9 + id % 3, leaf);
        img.fillCircle(15, 26, 4, scale(leaf, 1.2f));
    }
    if (id >= 30) img.fillRect(14, 52, 12, 5, rgb(0x9a8a70));  // planters on the later styles
    return img;
}

// Draws and writes the sheets one after another. They are separate except for the last, the
// settings toggle, which takes two finished pictures back out of the first sheet's list by
// position, so that list must stay alive and keep its order.
void genMain(const Context& c) {
    const Font& F = c.heavy;
    std::vector<Frame> ui;
    // Takes the picture by value and moves it into the list. The order of these calls becomes the
    // 1-based frame position in the descriptor, so a frame inserted in the middle shifts the
    // numbers of those after it; names are not affected.
    auto add = [&](const std::string& n, Image img) { ui.push_back({n, std::move(img)}); };
    Image tmp(32, 32);
    tmp.fillRect(0, 0, 32, 32, rgb(0xff00ff, 0.6f));
    add("tmp", tmp);
    for (const auto& [name, w, h] :
         std::vector<std::tuple<std::string, int, int>>{{"button", 240, 80}, {"buttonsmall", 180, 60}}) {
        Image b(w, h);
        roundRect(b, 0, 4, w, h - 4, h * 0.3f, scale(kGreen, 0.7f));
        roundRect(b, 0, 0, w, h - 6, h * 0.3f, kGreen);
        roundRect(b, 6, 4, w - 12, (h - 6) * 0.42f, h * 0.2f, withAlpha(kWhite, 0.2f));
        add(name, b);
    }
    add("close", badge(60, kRed, cross()));
    for (int k = 0; k < 2; ++k) {
        Image t(80, 60);
        roundRect(t, 2, 10, 76, 40, 20, k == 0 ? kGreen : rgb(0x9aa3ad));
        // The knob sits at the centre of the track's rounded end, 20 px in from 78 or from 2: x =
        // 58 for on, 22 for off. Its radius of 17 leaves 3 px of track around it.
        t.fillCircle(k == 0 ? 58.f : 22.f, 30, 17, kWhite);
        add(k == 0 ? "on" : "off", t);
    }
    add("yes1", badge(60, kGreen, tick()));
    add("yes0", badge(60, rgb(0x9aa3ad), tick()));
    add("warning", badge(60, rgb(0xf0a020), textGlyph(F, "!")));
    add("info", badge(60, kAccent, textGlyph(F, "i")));
    add("stats", badge(60, kAccent, bars()));
    add("viewurl", badge(60, kAccent, arrow(-0.785f)));
    add("filter", badge(60, kAccent, [](Image& img, float cx, float cy, float r) {
            img.fillPolygon({{cx - r * 0.5f, cy - r * 0.4f},
                             {cx + r * 0.5f, cy - r * 0.4f},
                             {cx + r * 0.1f, cy + r * 0.05f},
                             {cx + r * 0.1f, cy + r * 0.45f},
                             {cx - r * 0.1f, cy + r * 0.35f},
                             {cx - r * 0.1f, cy + r * 0.05f}},
                            kWhite);
        }));
    auto magnifier = [](Image& img, float cx, float cy, float r) {
        img.ring(cx - r * 0.1f, cy - r * 0.1f, r * 0.32f, r * 0.32f, r * 0.12f, kWhite);
        img.line({cx + r * 0.12f, cy + r * 0.12f}, {cx + r * 0.45f, cy + r * 0.45f}, r * 0.16f, kWhite);
    };
    add("search", badge(60, kAccent, magnifier));
    add("searchsmall", badge(40, kAccent, magnifier));
    add("scroll", badge(60, kDark, arrow(0)));
    add("previous", badge(40, kAccent, arrow(3.14159f)));
    add("next", badge(40, kAccent, arrow(0)));
    add("greenenergy", badge(75, kGreen, [](Image& img, float cx, float cy, float r) {
            img.fillEllipse(cx, cy, r * 0.3f, r * 0.5f, kWhite);
            img.line({cx, cy + r * 0.5f}, {cx, cy - r * 0.3f}, r * 0.06f, kGreen);
        }));
    {
        Image pl(60, 60);
        roundRect(pl, 14, 26, 32, 26, 4, kGold);
        pl.ring(30, 26, 11, 13, 4, rgb(0xb8bcc2));
        pl.fillRect(16, 26, 28, 2, kGold);
        pl.fillCircle(30, 37, 3, rgb(0x5a4010));
        add("padlock", pl);
    }
    // An empty function body gives a plain disc. A callable is still needed, since calling an
    // empty std::function throws std::bad_function_call.
    add("roundall", badge(22, kRed, [](Image&, float, float, float) {}));
    add("uparrow", badge(30, kGreen, arrow(-1.5708f)));
    const Col infoCols[6] = {rgb(0xf2b81f), rgb(0xf0d020), rgb(0x3a9ad9),
                             rgb(0x8a7a6a), rgb(0x7a9a4a), rgb(0xe07a2a)};
    const char* infoText[6] = {":)", "", "", "", "", ""};
    for (int k = 0; k < 6; ++k) {
        // Starts without a target, so a path through the switch has to assign it or badge would
        // throw on the call. The default branch serves k = 5.
        Glyph g;
        switch (k) {
            case 0:
                g = textGlyph(F, infoText[0], 0.7f);
                break;
            case 1:
                g = [](Image& img, float cx, float cy, float r) {
                    img.fillPolygon({{cx + r * 0.1f, cy - r * 0.55f},
                                     {cx - r * 0.35f, cy + r * 0.08f},
                                     {cx, cy + r * 0.08f},
                                     {cx - r * 0.1f, cy + r * 0.55f},
                                     {cx + r * 0.35f, cy - r * 0.08f},
                                     {cx, cy - r * 0.08f}},
                                    kWhite);
                };
                break;
            case 2:
                g = [](Image& img, float cx, float cy, float r) {
                    img.fillCircle(cx, cy + r * 0.12f, r * 0.32f, kWhite);
                    img.fillPolygon({{cx - r * 0.3f, cy + r * 0.05f},
                                     {cx, cy - r * 0.55f},
                                     {cx + r * 0.3f, cy + r * 0.05f}},
                                    kWhite);
                };
                break;
            case 3:
                g = [](Image& img, float cx, float cy, float r) {
                    for (int i = 0; i < 3; ++i)
                        img.fillCircle(cx - r * 0.25f + i * r * 0.25f, cy - i * r * 0.12f, r * 0.22f, kWhite);
                };
                break;
            case 4:
                g = bin();
                break;
            default:
                g = [](Image& img, float cx, float cy, float r) {
                    img.fillEllipse(cx, cy, r * 0.38f, r * 0.45f, kWhite);
                    img.line({cx, cy - r * 0.45f}, {cx + r * 0.15f, cy - r * 0.6f}, r * 0.08f, kWhite);
                };
        }
        add("buildinginfo" + std::to_string(k + 1), badge(40, infoCols[k], g));
    }
    add("money", badge(80, kGreen, textGlyph(F, "$")));
    add("gold", badge(80, kGold, [](Image& img, float cx, float cy, float r) {
            img.fillEllipse(cx, cy, r * 0.5f, r * 0.5f, rgb(0xffe27a));
            star(img, cx, cy, r * 0.3f, rgb(0xd99a10));
        }));
    // The HUD places each frame by its centre and its figure by a fixed left edge: the money bar
    // is long enough that its $ icon ends before the figure begins, and the happiness bar short
    // enough to end inside the screen's right edge.
    add("moneybar", bar(440, 70, kGreen, textGlyph(F, "$")));
    add("goldbar", bar(330, 70, kGold, starGlyph()));
    add("rcibar", bar(330, 70, kAccent, bars()));
    add("peoplebar", bar(330, 70, rgb(0x8e4fb8), house()));
    add("happinessbar", bar(250, 70, rgb(0xf2b81f), textGlyph(F, ":)", 0.7f)));
    {
        Image s(45, 45);
        star(s, 22.5f, 23, 21, kWhite);
        add("whitestar", s);
    }
    add("save", badge(30, kAccent, arrow(1.5708f)));
    add("saveinternet", badge(30, kGreen, arrow(-1.5708f)));
    {
        Image sb(90, 90);
        for (int k = 0; k < 16; ++k) {
            // Sixteen rays 22.5 degrees apart, each about 10 wide, so the gaps are a little wider
            // than the rays. Their length of 64 reaches past the corners, which are 63.6 from the
            // centre of the 90 px square.
            const float a = k * 0.3927f, b2 = a + 0.18f;
            sb.fillPolygon({{45, 45},
                            {45 + std::cos(a) * 64, 45 + std::sin(a) * 64},
                            {45 + std::cos(b2) * 64, 45 + std::sin(b2) * 64}},
                           withAlpha(rgb(0xfff1b0), 0.5f));
        }
        add("sunburst", sb);
    }
    add("freegold", badge(120, kGold, textGlyph(F, "FREE", 0.5f)));
    {
        Image pr(60, 30);
        pr.fillRect(18, 8, 24, 20, kRed);
        pr.fillRect(27, 8, 6, 20, kGold);
        pr.fillRect(16, 5, 28, 6, scale(kRed, 1.1f));
        add("present", pr);
    }
    {
        Image xr(108, 108);
        xr.ring(54, 54, 50, 50, 12, withAlpha(kDark, 0.8f));
        // The picture xpringmask.png repeats this ring's centre, radius and width; change them
        // together or the mask no longer matches.
        xr.ring(54, 54, 47, 47, 6, rgb(0x6fd0f0));
        add("xpring", xr);
    }
    {
        Image lt(60, 960);
        Pt a{30, 0};
        for (int k = 0; k < 12; ++k) {
            // Segments are 80 px high, so twelve fill the 960 px exactly, and starting the next
            // one where the last ended keeps the bolt unbroken.
            Pt b{30 + (hashf(k, 77) - 0.5f) * 50, (k + 1) * 80.f};
            lt.line(a, b, 6, withAlpha(rgb(0xc8e0ff), 0.5f));
            lt.line(a, b, 2.5f, kWhite);
            a = b;
        }
        add("lightning", lt);
    }
    {
        Image ta(100, 70);
        ta.fillPolygon({{0, 35}, {45, 0}, {45, 20}, {100, 20}, {100, 50}, {45, 50}, {45, 70}}, rgb(0xf2b81f));
        ta.fillPolygon({{6, 35}, {42, 8}, {42, 24}, {95, 24}, {95, 35}}, rgb(0xffd04a));
        add("tutorialarrow", ta);
    }
    add("happiness", badge(60, rgb(0xf2b81f), textGlyph(F, ":)", 0.7f)));
    const std::pair<const char*, int> popups[] = {{"popupnoroad", 0x5a5d63},  {"popupnorail", 0x8d6a4a},
                                                  {"popupnopower", 0xf0c020}, {"popupnofreshwater", 0x3a9ad9},
                                                  {"popupnowater", 0x2a6ab0}, {"popupnofood", 0xe07a2a},
                                                  {"popupnotrash", 0x7a9a4a}};
    for (const auto& [name, colour] : popups) {
        // Copied before the capture: clang 14 cannot capture a structured binding.
        const int col = colour;
        Image b = badge(60, kWhite, [col](Image& img, float cx, float cy, float r) {
            img.fillCircle(cx, cy, r * 0.62f, rgb(col));
            img.line({cx - r * 0.5f, cy + r * 0.5f}, {cx + r * 0.5f, cy - r * 0.5f}, r * 0.16f, kRed);
        });
        add(name, b);
    }
    // The eye tool's footprint grids: k x k cells on a flat white sheet, which the game bends into
    // the footprint's diamond and tints with the building type's colour.
    for (int k = 1; k <= 3; ++k) {
        const float w = 60.f * k, h = 30.f * k;
        Image g{int(w), int(h)};
        g.fillRect(0, 0, w, h, withAlpha(kWhite, 0.55f));
        for (int i = 0; i <= k; ++i) {
            // The lines are 2 px wide, so the outer ones are moved in by 1 px to keep their full
            // width on the sheet. For k = 2 the sheet is 120 x 60 and the lines fall at x = 1, 60
            // and 119 and y = 1, 30 and 59.
            const float x = std::clamp(w * float(i) / float(k), 1.f, w - 1.f);
            const float y = std::clamp(h * float(i) / float(k), 1.f, h - 1.f);
            g.line({x, 0}, {x, h}, 2.f, withAlpha(kWhite, 0.95f));
            g.line({0, y}, {w, y}, 2.f, withAlpha(kWhite, 0.95f));
        }
        add("eyetoolgrid" + std::to_string(k), g);
    }
    for (int d = 1; d <= 10; ++d) {
        Image g(120, 120);
        g.fillCircle(60, 60, 54, withAlpha(kDark, 0.75f));
        F.drawCentred(g, std::to_string(d), 60, 88, 80, kWhite);
        // These names are numerals but not positions: the frame named "1" lies far down the list,
        // while position 1 is "tmp".
        add(std::to_string(d), g);
    }
    {
        Image g(60, 30);
        IsoPen p{g, Iso{60, 30, 1}, Look{}, 0};
        p.diamond(0.03f, 0.97f, 0.03f, 0.97f, 0, withAlpha(kWhite, 0.25f));
        g.line(p.iso.p(0, 0), p.iso.p(1, 0), 1, kWhite);
        g.line(p.iso.p(1, 0), p.iso.p(1, 1), 1, kWhite);
        g.line(p.iso.p(1, 1), p.iso.p(0, 1), 1, kWhite);
        g.line(p.iso.p(0, 1), p.iso.p(0, 0), 1, kWhite);
        add("grid", g);
    }
    const std::pair<const char*, float> arrows[] = {{"arrowtopleft", -2.68f},
                                                    {"arrowtopright", -0.46f},
                                                    {"arrowbottomleft", 2.68f},
                                                    {"arrowbottomright", 0.46f}};
    for (const auto& [name, a] : arrows) {
        Image g(16, 8);
        const float ca = std::cos(a), sa = std::sin(a);
        // The tip is reached with 8 px per unit in x but 4 in y, which fits the direction to the
        // 16 x 8 picture. For 0.46 it lands at about (15.2, 5.8), right and down; the other two
        // points lie behind it on either side.
        g.fillPolygon({{8 + ca * 8, 4 + sa * 4},
                       {8 - sa * 3 - ca * 4, 4 + ca * 2 - sa * 2},
                       {8 + sa * 3 - ca * 4, 4 - ca * 2 - sa * 2}},
                      kGold);
        add(name, g);
    }
    for (int k = 0; k < 4; ++k) {
        const bool up = k % 2 == 0, night = k >= 2;
        Image g(120, 80);
        IsoPen p{g, Iso{120, 80, 2}, Look{night}, 0};
        p.box(0.2f, 1.8f, 0.2f, 1.8f, 0, up ? 20.f : 8.f, rgb(0x8c6c47), pal::grass);
        // Screen position of the 2 x 2 tile block's centre, raised clear of the box: 40 over a box
        // of height 20, or 20 over one of 8. The badge is 36 px, so subtracting 18 centres it
        // there.
        const Pt c0 = p.iso.p(1, 1, up ? 40.f : 20.f);
        Image a = badge(36, up ? kGreen : kRed, arrow(up ? -1.5708f : 1.5708f));
        g.draw(a, int(c0.x - 18), int(c0.y - 18));
        add(std::string(up ? "landup" : "landdown") + (night ? "night" : ""), g);
    }
    for (int k = 1; k <= 4; ++k) {
        Image g(120, 100);
        const bool flip = k % 2 == 0;
        g.fillPolygon({{10, 100}, {10, 30}, {110, 10}, {110, 80}}, rgb(0x8a7a66));
        g.fillEllipse(60, 62, 30, 34, rgb(0x6b5e50));
        g.fillEllipse(60, 66, 22, 28, rgb(0x141414));
        add("tunnel" + std::to_string(k), flip ? g.flippedX() : g);
    }
    for (int v = 1; v <= 3; ++v)
        for (int n = 0; n < 2; ++n)
            add("streetlightoverpass" + std::to_string(v) + (n ? "night" : ""), streetLight(n == 1, v));
    const char* dirs[4] = {"left", "up", "right", "down"};
    // The lamp goes with the name's position in dirs: left and right (0 and 2) get the arm to the
    // left, up and down (1 and 3) the arm to the right.
    for (int d = 0; d < 4; ++d) add(std::string("streetlight") + dirs[d], streetLight(false, d % 2 ? 2 : 1));
    {
        Image g(60, 30);
        g.fillEllipse(30, 15, 28, 13, withAlpha(rgb(0xffe9a0), 0.8f));
        add("lightonroad", g);
    }
    for (int d = 0; d < 4; ++d) {
        Image g(30, 50);
        g.line({15, 50}, {15, 14}, 2, rgb(0x666666));
        g.fillCircle(15, 12, 9, kAccent);
        g.fillRect(11, 10, 8, 4, kWhite);
        add(std::string("stop") + dirs[d], d % 2 ? g.flippedX() : g);
    }
    for (int id = 3; id <= 10; ++id) add("treeprop" + std::to_string(id), treeProp(id));
    // The two ranges leave ids 11 to 18 without a frame.
    for (int id = 19; id <= 38; ++id) add("treeprop" + std::to_string(id), treeProp(id));
    add("nosign", badge(30, kRed, [](Image& img, float cx, float cy, float r) {
            img.ring(cx, cy, r * 0.6f, r * 0.6f, r * 0.15f, kWhite);
            img.line({cx - r * 0.4f, cy + r * 0.4f}, {cx + r * 0.4f, cy - r * 0.4f}, r * 0.15f, kWhite);
        }));
    {
        Image ps(100, 100);
        ps.fillPolygon({{0, 100}, {0, 0}, {100, 0}}, kWhite);
        add("pieslice", ps);
        Image pd(4, 100);
        pd.fillRect(0, 0, 4, 100, kDark);
        add("pieslicedivider", pd);
    }
    for (int k = 0; k < 2; ++k) {
        Image s(300, 60);
        // Each star has a slot of 60 px, with centres at 30, 90 and so on to 270, so a rating of r
        // corresponds to 60 r px from the left. The mask in genPictures is sized for this 300 px
        // strip, so a new spacing has to be carried over there.
        for (int i = 0; i < 5; ++i) star(s, 30 + i * 60.f, 31, 27, k ? kGold : rgb(0x5a6470));
        add(k ? "5star-5" : "5star-0", s);
    }
    {
        Image s(80, 80);
        star(s, 40, 41, 38, kDark);
        add("blackstar", s);
    }
    add("camera", badge(40, kAccent, camera()));
    add("eyetool", badge(40, kAccent, eye()));
    add("chevrondown", badge(40, kDark, arrow(1.5708f)));
    {
        Image l(64, 64);
        for (int k = 0; k < 12; ++k) {
            // Twelve spokes 30 degrees apart, with the opacity rising from 0.25 at k = 0 to about
            // 0.94 at k = 11, which gives the wheel a fading tail.
            const float a = k * 0.5236f;
            l.line({32 + std::cos(a) * 16, 32 + std::sin(a) * 16},
                   {32 + std::cos(a) * 28, 32 + std::sin(a) * 28}, 5, withAlpha(kWhite, 0.25f + k / 16.f));
        }
        add("loading", l);
    }
    add("video", badge(128, kRed, [](Image& img, float cx, float cy, float r) {
            img.fillPolygon(
                {{cx - r * 0.25f, cy - r * 0.4f}, {cx + r * 0.45f, cy}, {cx - r * 0.25f, cy + r * 0.4f}},
                kWhite);
        }));
    const std::pair<const char*, int> ranks[] = {
        {"rankkz", 0x9aa3ad}, {"rankkz250", 0xcd7f32}, {"rankkz500", 0xc0c0c0}, {"rankkz750", 0xf2b81f}};
    for (const auto& [name, col] : ranks) add(name, badge(80, rgb(col), starGlyph()));
    add("rating", badge(60, kGold, starGlyph()));
    add("random", badge(60, kAccent, textGlyph(F, "?")));
    add("newribbon", [&] {
        Image r(80, 30);
        r.fillPolygon({{0, 0}, {80, 0}, {72, 15}, {80, 30}, {0, 30}}, kRed);
        F.draw(r, "NEW", 10, 23, 22, kWhite);
        return r;
    }());
    add("warehouse", badge(60, rgb(0x8d6a4a), house()));
    add("link", badge(60, kAccent, arrow(-0.785f)));
    add("goback", badge(60, kAccent, arrow(3.14159f)));
    writePackedSheet(c.out + "/images/ui", ui, 1024);

    // sheet 1: sign-in and link buttons, daily bonus parts
    std::vector<Frame> ui2;
    const std::tuple<const char*, int, const char*> buttons[] = {
        {"buttongoogle", 0xffffff, "G"},          {"buttonapple", 0x111111, "A"},
        {"buttonfacebook", 0x1877f2, "f"},        {"buttonviewquestion", 0x2aa3c9, "?"},
        {"buttonviewinformation", 0x2aa3c9, "i"}, {"buttonviewlog", 0x5a6470, "L"},
        {"buttonviewfacebook", 0x1877f2, "f"},    {"buttonviewtwitter", 0x1da1f2, "t"},
        {"buttonviewinstagram", 0xc13584, "o"},   {"buttonviewfeedback", 0x4cb050, "!"},
        {"buttonviewdiscord", 0x5865f2, "d"},     {"buttoncontactsupport", 0xf0a020, "@"}};
    // White is the usual glyph colour; the one white button gets a blue glyph, as a white one
    // would vanish into its background.
    for (const auto& [name, col, glyph] : buttons)
        ui2.push_back(
            {name, badge(90, rgb(col), textGlyph(F, glyph, 0.9f, col == 0xffffff ? rgb(0x4285f4) : kWhite))});
    {
        Image t(60, 40);
        t.fillPolygon({{30, 40}, {8, 0}, {52, 0}}, kRed);
        ui2.push_back({"dailybonusticker", t});
        ui2.push_back({"dailybonuscentre", badge(120, kGold, starGlyph())});
    }
    writePackedSheet(c.out + "/images/ui2", ui2, 1024);

    // sheet 4: language flags and the country-flag buildings
    std::vector<Frame> flags;
    for (const char* code : {"en", "de", "es", "fr", "it", "id", "ja", "ko", "nl", "pt", "ru"})
        flags.push_back({std::string("flag_") + code, flagImage(code, 90, 60)});
    // Value() returns the empty string when the key is absent, so records without a displayName
    // are passed over. Matching buildings share the same picture and differ just in the frame's
    // name, which ties the frame to the record.
    for (const auto& rec : c.catalogue)
        if (rec.value("displayName", "") == "country flag")
            flags.push_back({rec.value("name", ""), flagImage("city", 120, 80)});
    writePackedSheet(c.out + "/images/assets/flags", flags, 512);

    // sheet 2: mini-game sprites
    std::vector<Frame> mg;
    {
        Image ball(64, 64);
        ball.fillCircle(32, 32, 30, rgb(0xf04a3a));
        ball.fillCircle(24, 22, 10, withAlpha(kWhite, 0.45f));
        mg.push_back({"ball", ball});
        Image spike(64, 64);
        spike.fillPolygon({{0, 64}, {32, 0}, {64, 64}}, rgb(0x9aa3ad));
        spike.fillPolygon({{0, 64}, {32, 0}, {32, 64}}, rgb(0xc9d0d6));
        mg.push_back({"spike", spike});
        Image sb(64, 64);
        star(sb, 32, 32, 31, rgb(0x6a737c), 10, 0.6f);
        sb.fillCircle(32, 32, 18, rgb(0x3a3f45));
        mg.push_back({"spikedball", sb});
        Image st(64, 64);
        star(st, 32, 33, 30, kGold);
        mg.push_back({"star", st});
        Image burst(128, 128);
        for (int k = 0; k < 12; ++k) {
            const float a = k * 0.5236f;
            burst.line({64, 64}, {64 + std::cos(a) * 60, 64 + std::sin(a) * 60}, 6,
                       withAlpha(rgb(0xfff1b0), 0.7f));
        }
        mg.push_back({"starburst", burst});
        Image tr(32, 32);
        tr.fillCircle(16, 16, 14, withAlpha(kWhite, 0.6f));
        mg.push_back({"trail", tr});
    }
    writePackedSheet(c.out + "/minigame/minigame", mg, 512);

    // numbered icons: 42 frames of 120 x 120, six across
    struct IconDef {
        Col bg;
        Glyph g;
    };
    // Keyed by icon number, with gaps: 14, 16, 27, 28 and 40 to 42 have no entry and get a plain
    // grey badge from the loop below. An entry can be changed or added here without moving another
    // icon.
    std::map<int, IconDef> icons = {{1, {kGreen, tick()}},
                                    {2, {kRed, cross()}},
                                    {3, {kGreen, plus()}},
                                    {4, {kAccent, house()}},
                                    {5, {kRed, bin()}},
                                    {6, {kAccent, camera()}},
                                    {7, {rgb(0xe07a2a), bars()}},
                                    {8, {kAccent, arrow(3.14159f)}},
                                    {9, {kAccent, textGlyph(F, "?")}},
                                    {10, {kAccent, eye()}},
                                    {11, {rgb(0x5a6470), gear()}},
                                    {12, {kAccent, textGlyph(F, "i")}},
                                    {13, {kGreen, arrow(-1.5708f)}},
                                    {15, {kAccent, textGlyph(F, "...", 0.7f)}},
                                    {17, {rgb(0x9aa3ad), textGlyph(F, "#")}},
                                    {18, {rgb(0xf0a020), bulldozer()}},
                                    {19, {kGold, starGlyph()}},
                                    {20, {kAccent, bars()}},
                                    {21, {rgb(0x8e4fb8), starGlyph()}},
                                    {22, {kGreen, house()}},
                                    {23, {kAccent, plus()}},
                                    {24, {kGreen, tick()}},
                                    {25, {rgb(0x5a6470), starGlyph()}},
                                    {26, {kRed, textGlyph(F, "!")}},
                                    {29, {rgb(0x8d6a4a), house()}},
                                    {30, {rgb(0x8e4fb8), coin(kGold)}},
                                    {31, {kAccent, coin(kWhite)}},
                                    {32, {rgb(0x5a6470), eye()}},
                                    {33, {kGreen, textGlyph(F, "M", 0.8f)}},
                                    {34, {rgb(0x8e4fb8), eye()}},
                                    {35, {kGold, starGlyph()}},
                                    {36, {kGreen, textGlyph(F, "#")}},
                                    {37, {rgb(0x5a5d63), arrow(0)}},
                                    {38, {rgb(0x7a9a4a), textGlyph(F, "T", 0.8f)}},
                                    {39, {rgb(0x8c6c47), arrow(-1.5708f)}}};
    std::vector<Frame> iconFrames;
    for (int k = 1; k <= 42; ++k) {
        auto it = icons.find(k);
        // A frame is added for every number, so icon k is always at position k. The 116 px badge
        // centred in a 120 px cell leaves 2 px on each side, and 42 icons at six across make seven
        // rows, a sheet of 720 x 840.
        iconFrames.push_back({"icon" + std::to_string(k),
                              it != icons.end()
                                  ? badge(116, it->second.bg, it->second.g)
                                  : badge(116, rgb(0x9aa3ad), [](Image&, float, float, float) {})});
    }
    writeGridSheet(c.out + "/images/icons", iconFrames, 120, 120, 6);
    // Elements 4 and 5 of ui, counted from 0, are the "on" and "off" toggles, after tmp, button,
    // buttonsmall and close. A frame added ahead of them would put another picture here. They are
    // 80 x 60, as large as the cells, so centring does not move them.
    writeGridSheet(c.out + "/images/settings", {{"settingson", ui[4].img}, {"settingsoff", ui[5].img}}, 80,
                   60, 2);
}

// Draws the pictures that get a file of their own. They do not depend on one another, but numbers
// in some of them must agree with things drawn or written elsewhere: the slider with its
// descriptor, two of the masks with the star strip and ring from genMain.
void genPictures(const Context& c) {
    const Font& F = c.heavy;
    // slider: five frames side by side, each drawn squeezed to the widget's size (the ends and the
    // fill 16 x 32, the handle 64 x 64): the track's left end, its middle, its right end, the fill
    // (white, tinted by the widget) and the handle. The bar takes the middle rows of each frame.
    Image sl(464, 128);
    const Col track = rgb(0x3d4856);
    // The bar runs on through the gaps between the frames, so that a frame's edge, sampled with
    // its neighbour, keeps the bar's colour and no seam shows where two pieces meet.
    sl.fillCircle(40, 64, 24, track);           // left end: x 0..64
    // Runs from the centre of the left cap at 40 to that of the right at 184, and its 48 px height
    // is twice the caps' radius, so the three shapes join into one smooth bar.
    sl.fillRect(40, 40, 144, 48, track);        // middle: x 80..144
    sl.fillCircle(184, 64, 24, track);          // right end: x 160..224
    // Reaches 8 px beyond its frame on both sides. In a widget 32 px high the 36 px fill becomes 9
    // px and the 48 px track 12, so a border of track stays visible.
    sl.fillRect(240, 46, 80, 36, kWhite);       // fill: x 248..312
    sl.fillCircle(400, 64, 46, rgb(0x8a96a3));  // handle: x 336..464
    sl.fillCircle(400, 64, 40, kWhite);
    // The frames are windows onto one drawing that crosses their borders, so this text has to be
    // kept in step by hand with the coordinates above. The last frame ends at 336 + 128 = 464, the
    // sheet's width.
    writeText(c.out + "/widget/slider.json",
              "{\"sheetContentWidth\":464,\"sheetContentHeight\":128,\"frames\":["
              "{\"name\":\"left\",\"x\":0,\"y\":0,\"width\":64,\"height\":128},"
              "{\"name\":\"middle\",\"x\":80,\"y\":0,\"width\":64,\"height\":128},"
              "{\"name\":\"right\",\"x\":160,\"y\":0,\"width\":64,\"height\":128},"
              "{\"name\":\"fill\",\"x\":248,\"y\":0,\"width\":64,\"height\":128},"
              "{\"name\":\"handle\",\"x\":336,\"y\":0,\"width\":128,\"height\":128}],"
              "\"frameIndex\":{\"left\":1,\"middle\":2,\"right\":3,\"fill\":4,\"handle\":5}}\n");
    sl.writePng(c.out + "/widget/slider.png");

    // loading screen: a sunset sky over a little isometric skyline, laid out for the landscape
    // content area (960 x 540). The screen draws the title over it, so the picture holds none.
    Image ld(960, 540);
    ld.gradient(rgb(0x1f6fa8), rgb(0xf6c27a));
    for (int i = 0; i < 110; ++i)
        ld.fillCircle(hashf(i, 5) * 960, hashf(i, 6) * 200, 0.8f + hashf(i, 7), withAlpha(kWhite, 0.5f));
    Image city(960, 300);
    // Pointers into the catalogue, which must stay put while they are used. They start as null; a
    // wanted name that is not found stays null and its building is left out, and if a name occurs
    // twice the later record wins.
    const nlohmann::json* picks[6] = {};
    const char* wanted[6] = {"r46", "c153", "r12", "c55", "r7", "u8"};
    for (const auto& rec : c.catalogue)
        for (int k = 0; k < 6; ++k)
            if (rec.value("name", "") == wanted[k]) picks[k] = &rec;
    // Two rows of the six buildings along the bottom, the back row smaller and to the sides of the
    // title, the front row spread across the whole width.
    const float backXs[6] = {70, 880, 190, 760, 120, 830};
    const float frontXs[6] = {260, 480, 90, 700, 380, 880};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 6; ++k) {
            if (!picks[k]) continue;
            Image b = buildingPicture(*picks[k], false, true);
            // Short enough to leave the title's band of sky clear.
            const float scale = std::min(row == 0 ? 0.7f : 1.f, (row == 0 ? 140.f : 200.f) / b.height());
            // The scale shrinks tall buildings but does not enlarge short ones: a back building
            // 280 px high gets 140 / 280 = 0.5, a front one 150 high stays at 1. Inside this loop
            // the local scale hides the colour function of that name.
            const float w = b.width() * scale, h = b.height() * scale;
            const float x = (row == 0 ? backXs[k] : frontXs[k]) - w / 2;
            // Ground lines in the strip, which is pasted at y = 240. The back row's 230 becomes
            // 470, the top of the grass; the front row's 300 and 286 become 540 and 526, stepping
            // alternate buildings.
            const float base = row == 0 ? 230.f : 300.f - (k % 2) * 14;
            city.drawScaled(b, x, base - h, w, h);
        }
    ld.fillRect(0, 470, 960, 70, pal::grass);
    ld.draw(city, 0, 240);
    ld.writeJpg(c.out + "/images/loading.jpg", 90);

    Image logo(400, 160);
    roundRect(logo, 10, 20, 380, 120, 30, kAccent);
    F.drawCentred(logo, "GRIDMERE 2", 200, 100, 58, kWhite);
    star(logo, 360, 36, 22, kGold);
    logo.writePng(c.out + "/images/logo.png");

    // tutorial presenter: a friendly planner with a hard hat
    Image tu(220, 300);
    tu.fillEllipse(110, 250, 80, 70, rgb(0x2f6fc1));
    tu.fillRect(60, 230, 100, 70, rgb(0x2f6fc1));
    tu.fillRect(98, 180, 24, 40, rgb(0xe8b890));
    tu.fillCircle(110, 140, 55, rgb(0xf0c8a0));
    tu.fillEllipse(110, 100, 62, 32, rgb(0xf2b81f));
    tu.fillRect(46, 100, 128, 10, rgb(0xd99a10));
    tu.fillCircle(90, 140, 6, kDark);
    tu.fillCircle(130, 140, 6, kDark);
    tu.ring(110, 160, 20, 14, 4, rgb(0x9a4a3a));
    // Skin colour over the ring down to its centre line at y = 160 leaves the lower arc as a
    // smile. The patch starts at 146, where the eyes (centre 140, radius 6) end.
    tu.fillRect(88, 146, 44, 14, rgb(0xf0c8a0));
    tu.writePng(c.out + "/images/tutorial.png");

    Image db(600, 600);
    for (int k = 0; k < 12; ++k) {
        // Twelve segments of 30 degrees, the first from due right and the rest clockwise. The even
        // count lets two colours alternate all the way round without two alike meeting.
        const float a0 = k * 0.5236f, a1 = a0 + 0.5236f;
        std::vector<Pt> seg{{300, 300}};
        for (int i = 0; i <= 10; ++i) {
            const float a = a0 + (a1 - a0) * i / 10;
            seg.push_back({300 + std::cos(a) * 290, 300 + std::sin(a) * 290});
        }
        // Two deep colours, so that the white prize labels read on every segment.
        db.fillPolygon(seg, k % 2 ? kAccent : rgb(0x6a3d9a));
    }
    db.ring(300, 300, 296, 296, 14, kGold);
    db.writePng(c.out + "/images/dailybonus.png");

    Image aoe(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            // Dividing by the half sizes turns the ellipse into a unit circle, with d the squared
            // distance from its centre. The opacity grows from 0.15 in the middle to nearly 0.6 at
            // the rim: halfway out, at x = 192 and y = 64, d is 0.25 and it is about 0.18.
            const float dx = (x - 128) / 128.f, dy = (y - 64) / 64.f, d = dx * dx + dy * dy;
            if (d < 1) aoe.blend(x, y, rgb(0x40c0ff), 0.15f + 0.45f * d * d);
        }
    aoe.writePng(c.out + "/images/aoe.png");

    // The star strip's mask slides along the 300-wide strip (its centre at r / 5 * 300 - 150 for a
    // rating r): white on its left half, so the strip shows from its left end up to the rating.
    Image sm(600, 60);
    // Twice the strip's width, so that it covers the strip at both ends of the scale. For a rating
    // of 4 the mask's centre is 4 / 5 * 300 - 150 = 90 from the strip's middle, that is 240 px
    // from its left end: four stars of 60 px.
    sm.fillRect(0, 0, 600, 60, rgb(0x000000));
    sm.fillRect(0, 0, 300, 60, kWhite);
    sm.writePng(c.out + "/images/assets/5starmask.png");
    Image xm(108, 108);
    xm.ring(54, 54, 47, 47, 6, kWhite);
    xm.writePng(c.out + "/images/assets/xpringmask.png");
    Image tm(8, 380);
    // Full opacity in the middle, fading over 30 rows at both ends: rows 0 and 379 get 0, row 15
    // gets 0.5 and rows 30 to 349 get 1.
    for (int y = 0; y < 380; ++y)
        for (int x = 0; x < 8; ++x) tm.blend(x, y, kWhite, std::clamp(std::min(y, 379 - y) / 30.f, 0.f, 1.f));
    tm.writePng(c.out + "/images/assets/tutorialmask.png");

    Image rw(240, 160);
    IsoPen p{rw, Iso{240, 160, 4}, Look{}, 0};
    p.diamond(0, 4, 1.5f, 2.5f, 0, pal::asphalt);
    // The dashes follow the strip's middle line at 2 and take up the first three of its four
    // tiles; the red bar crosses at the start of the fourth.
    for (int k = 0; k < 3; ++k) rw.line(p.iso.p(0.3f + k, 2), p.iso.p(0.8f + k, 2), 2, kWhite);
    rw.line(p.iso.p(2.8f, 1.3f), p.iso.p(3.2f, 2.7f), 6, kRed);
    rw.writePng(c.out + "/images/assets/runway.png");
}

}  // namespace

// The two halves write different files and share nothing but the context, so neither depends on
// the other having run.
void genUi(const Context& c) {
    genMain(c);
    genPictures(c);
}

}  // namespace ag
