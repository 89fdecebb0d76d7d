// Building pictures for every catalogue code: day and night looks, touch masks and outlines.
// Each picture is drawn from the record's type, size, height and name, anchored at the front
// vertex of its footprint (bottom centre of the picture).
#include <algorithm>
#include <cmath>
#include <set>

#include "isodraw.hpp"
#include "sheet.hpp"

namespace ag {

namespace {

using nlohmann::json;

// Matches a plain, case-sensitive substring, so the lower-case words passed here work because
// buildingPicture lowers the display name first. It also matches inside longer words: "port" is
// found in "airport" and "field" in "airfield", which is why the order of tests in the callers
// matters.
bool has(const std::string& s, const char* w) {
    return s.find(w) != std::string::npos;
}

// Codes drawn in two forms: a base picture with the moving part left out, and a second one, saved
// under the code plus "full", with it painted in. A code added here also needs a test of s.full in
// its drawing function, or the two forms come out the same.
const std::set<std::string> kAnimated = {"u1",   "u4",  "u21", "m5",  "m6",  "m7",  "m8",   "m9",   "m10",
                                         "m18",  "m35", "m36", "m37", "m38", "c43", "c173", "c221", "c222",
                                         "d210", "m96", "m97", "i87", "i88", "b2",  "b3",   "b4",   "b5"};

// The three tables are indexed with literal moduli (% 8 for walls, % 6 for roofs and accents) all
// over the drawing functions. Dropping an entry without changing those moduli would read past the
// end of the array, and reordering entries recolours existing buildings.
const Col kWalls[] = {rgb(0xe9dfcc), rgb(0xd9c4a0), rgb(0xc98f6a), rgb(0xf1ece2),
                      rgb(0xbfc8cf), rgb(0xd8b58a), rgb(0xa9bcc9), rgb(0xe6cfa8)};
const Col kRoofs[] = {rgb(0xb5533c), rgb(0x8b4a3a), rgb(0x5f6b78),
                      rgb(0x4f7a5a), rgb(0x9b6a3c), rgb(0x6d5a7a)};
const Col kAccents[] = {rgb(0xd9463b), rgb(0x2f7fc1), rgb(0x2aa36b),
                        rgb(0xf0a830), rgb(0x8e4fb8), rgb(0xe2632b)};

// What the drawing functions read from a catalogue record, filled once by buildingPicture. Keeping
// it small and derived from the record makes a picture repeatable: the same record with the same
// night and full flags gives the same drawing.
struct Spec {
    std::string code, name, type;
    // n is the side of the square footprint in tiles, and W and H are the picture size in pixels.
    // A tile is 60 px wide and 30 px high on screen, so the footprint takes up the lowest 30 * n
    // px of the picture.
    int n = 1, W = 60, H = 60;
    // tile says the record has a "tile" entry and water that the entry is "water". full asks for
    // the moving parts as well; for codes outside kAnimated it is set in any case.
    bool tile = false, water = false, full = false;
    uint32_t seed = 0;
};

// Highest z a box on the inset footprint can reach with `extra` px left above it.
float roomFor(const Spec& s, float inset, float extra) {
    // The back corner of a box inset by `inset` tiles lies 30 * (n - inset) px above the front
    // vertex, and the rest of the picture's height is free for z. With H = 60, n = 1, inset 0.16
    // and extra 2 this gives 60 - 25.2 - 2 = 32.8. A low, wide picture can give a negative result,
    // so many callers clamp it from below.
    return s.H - 30.f * (s.n - inset) - extra;
}

// Splits the free height between walls and roof, then paints ground, walls, openings, roof and
// tree in that order, since later shapes cover earlier ones. The seed picks the colours, the roof
// direction and the kind of tree, so neighbouring codes look different but a given code keeps its
// look.
void drawHouse(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.16f * n;
    p.ground(pal::grass);
    const float top = std::max(12.f, roomFor(s, in, 2));
    // Walls take at most 58% of the height, which leaves a positive rest for the roof. For H = 60
    // and n = 1, top is 32.8, so wallH is min(19.0, 24) = 19.0 and the rise is min(13.8, 16) =
    // 13.8: the ridge ends exactly at top.
    const float wallH = std::min(top * 0.58f, 16.f * n + 8);
    // Dividing the seed by 8 before the second modulus makes the roof choice independent of the
    // wall choice. Seed 3676 gives wall 3676 % 8 = 4 and roof 459 % 6 = 3; being even, it also
    // gets the gableV roof.
    const Col wall = kWalls[s.seed % 8], roof = kRoofs[(s.seed / 8) % 6];
    p.box(in, n - in, in, n - in, 0, wallH, wall, roof);
    p.windowsRight(n - in, in, n - in, 3, wallH - 2, std::max(9.f, wallH / 2), 11, 0.5f);
    p.windowsLeft(n - in, in + 0.3f * n, n - in, 3, wallH - 2, std::max(9.f, wallH / 2), 11, 0.5f);
    p.door(in + 0.1f * n, in + 0.22f * n, n - in, 0, std::min(9.f, wallH * 0.6f), rgb(0x6b4a2e));
    const float rise = std::min(top - wallH, 10.f * n + 6);
    if (s.seed % 2)
        p.gableU(in - 0.05f, n - in + 0.05f, in - 0.05f, n - in + 0.05f, wallH, rise, roof);
    else
        p.gableV(in - 0.05f, n - in + 0.05f, in - 0.05f, n - in + 0.05f, wallH, rise, roof);
    p.tree(n - 0.08f * n, in * 0.6f, 7 + 2 * n, int(s.seed % 3));
}

// Shared by tall residential buildings and, with glassy set, by tall shops. top is not clamped
// here, so callers must come with enough height: the residential test H > 30 * n + 70 leaves more
// than 64 px, and drawShop asks for more than 110 by its own measure.
void drawTower(IsoPen& p, const Spec& s, bool glassy) {
    const float n = s.n, in = 0.12f * n;
    p.ground(glassy ? pal::paving : pal::grass);
    // The 6 px kept free are used by the mast, which ends at top + 6, or by the 4 px roof block of
    // a tower without a crown.
    const float top = roomFor(s, in, 6);
    const Col wall = glassy ? rgb(0x9fb6c8) : kWalls[s.seed % 8];
    const Col roof = rgb(0x8e9499);
    // a podium, the shaft and, on tall ones, a set-back crown
    const float podium = std::min(14.f, top * 0.12f);
    p.box(in * 0.6f, n - in * 0.6f, in * 0.6f, n - in * 0.6f, 0, podium, rgb(0xcfc8bb), roof);
    p.windowsLeft(n - in * 0.6f, in, n - in, 2, podium - 1, podium, 12, 0.7f);
    // With n = 1 and H = 200, top is 200 - 26.4 - 6 = 167.6, so the shaft stops at 78% of that,
    // about 130.7, and the narrower crown fills the rest. With H = 180, top is 147.6 and the shaft
    // runs all the way up.
    const bool setback = top > 160;
    const float shaftTop = setback ? top * 0.78f : top;
    p.box(in, n - in, in, n - in, podium, shaftTop, wall, roof);
    const float floorH = glassy ? 7.f : 9.f;
    p.windowsRight(n - in, in, n - in, podium + 2, shaftTop - 3, floorH, glassy ? 6.f : 9.f,
                   glassy ? 0.75f : 0.55f);
    p.windowsLeft(n - in, in, n - in, podium + 2, shaftTop - 3, floorH, glassy ? 6.f : 9.f,
                  glassy ? 0.75f : 0.55f);
    if (setback) {
        // The crown is a further 0.18 * n in from each side. It must be painted after the shaft,
        // because it stands on the shaft's roof and would otherwise be covered by it.
        const float in2 = in + 0.18f * n;
        p.box(in2, n - in2, in2, n - in2, shaftTop, top, wall, roof);
        p.windowsRight(n - in2, in2, n - in2, shaftTop + 2, top - 2, floorH, 7, 0.6f);
        p.windowsLeft(n - in2, in2, n - in2, shaftTop + 2, top - 2, floorH, 7, 0.6f);
        p.pole(n / 2, n / 2, top, top + 6, 1.2f, rgb(0x777777));
    } else {
        p.box(in + 0.15f * n, in + 0.4f * n, in + 0.15f * n, in + 0.4f * n, top, top + 4, rgb(0xb0b0aa),
              rgb(0x9a9a94));
    }
}

// Draws a shop as one block with a glazed ground floor, an awning and a sign, and hands tall
// narrow ones over to drawTower. Named hotels, casinos, centres and exchanges also get an upper
// block when there is room for it.
void drawShop(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.12f * n;
    p.ground(pal::paving);
    const float top = std::max(14.f, roomFor(s, in, 4));
    // The paving painted just before does no harm here, as drawTower starts with its own ground.
    // Footprints wider than 3 tiles stay shops however tall the picture is.
    if (top > 110 && n <= 3) return drawTower(p, s, true);
    const Col wall = kWalls[(s.seed + 3) % 8], accent = kAccents[s.seed % 6];
    const float h = std::min(top, 22.f + 14.f * n);
    p.box(in, n - in, in, n - in, 0, h, wall, rgb(0xa7a49c));
    // shop windows and an awning on the street faces
    const float gl = std::min(10.f, h * 0.45f);
    p.windowsLeft(n - in, in, n - in, 1, gl + 1, gl, 10, 0.9f);
    p.windowsRight(n - in, in, n - in, 1, gl + 1, gl, 12, 0.9f);
    // The awning runs from the wall at gl + 1 out to 0.12 of a tile in front of it and 3 px lower,
    // which makes it slope. The quad on the other street face gets a darker shade, 0.75 against
    // 0.95, so that the two faces stay distinct at the corner.
    p.quad(p.iso.p(in, n - in, gl + 1), p.iso.p(n - in, n - in, gl + 1),
           p.iso.p(n - in, n - in + 0.12f, gl - 2), p.iso.p(in, n - in + 0.12f, gl - 2),
           p.look.c(accent, 0.95f));
    p.quad(p.iso.p(n - in, in, gl + 1), p.iso.p(n - in, n - in, gl + 1),
           p.iso.p(n - in + 0.12f, n - in, gl - 2), p.iso.p(n - in + 0.12f, in, gl - 2),
           p.look.c(accent, 0.75f));
    if (h > gl + 10) {
        p.windowsRight(n - in, in, n - in, gl + 4, h - 2, 10, 10, 0.5f);
        p.windowsLeft(n - in, in, n - in, gl + 4, h - 2, 10, 10, 0.5f);
    }
    // sign band
    const Col sign = p.look.night ? p.look.glow(mix(accent, rgb(0xffffff), 0.3f)) : p.look.c(accent);
    p.quad(p.iso.p(in + 0.2f * n, n - in, h - 1), p.iso.p(n - in - 0.2f * n, n - in, h - 1),
           p.iso.p(n - in - 0.2f * n, n - in, h + 5), p.iso.p(in + 0.2f * n, n - in, h + 5), sign);
    p.box(in + 0.2f * n, in + 0.35f * n, in + 0.25f * n, in + 0.4f * n, h, h + 4, rgb(0xc0c0bb),
          rgb(0xdedcd6));
    if (has(s.name, "hotel") || has(s.name, "casino") || has(s.name, "center") || has(s.name, "exchange")) {
        const float in2 = in + 0.2f * n;
        const float t2 = std::min(top, h + 60.f * n);
        // The extra block needs more than 10 px above the shop roof to hold a row of windows. With
        // n = 1 and top = 100, h is 36 and t2 is 96, so it is drawn; when h already equals top, t2
        // equals h and it is left out.
        if (t2 > h + 10) {
            p.box(in2, n - in2, in2, n - in2, h, t2, wall, rgb(0x9a9a94));
            p.windowsRight(n - in2, in2, n - in2, h + 2, t2 - 2, 9, 9, 0.55f);
            p.windowsLeft(n - in2, in2, n - in2, h + 2, t2 - 2, 9, 9, 0.55f);
        }
    }
}

void drawIndustry(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.1f * n;
    p.ground(pal::concrete);
    const float top = std::max(20.f, roomFor(s, in, 2));
    // Keeping the hall at 45% of the free height or less leaves room for the 6 px roof teeth, even
    // at the smallest top of 20 (9 + 6 = 15), and lets the chimney stand well above the roof.
    const float h = std::min(top * 0.45f, 14.f + 10.f * n);
    const Col walls[4] = {rgb(0xb9b2a4), rgb(0xa8604a), rgb(0xc9c2a8), rgb(0x9aa8b0)};
    const Col roofs[3] = {rgb(0x7d8288), rgb(0x4f7a8a), rgb(0x8a6a50)};
    const Col wall = walls[s.seed % 4], roof = roofs[(s.seed / 4) % 3];
    p.box(in, n * 0.62f, in, n - in, 0, h, wall, roof);
    // saw-tooth roof lights
    const int teeth = std::max(2, int(n * 2.5f));
    // A tooth is a slope rising 6 px from a to b and an upright pane closing it at b. The loop
    // goes towards the viewer, so the next slope is painted over the foot of the pane behind it.
    for (int k = 0; k < teeth; ++k) {
        const float a = in + (n * 0.62f - in) * k / teeth, b = in + (n * 0.62f - in) * (k + 1) / teeth;
        p.quad(p.iso.p(a, in, h), p.iso.p(a, n - in, h), p.iso.p(b, n - in, h + 6), p.iso.p(b, in, h + 6),
               p.look.c(roof, 1.05f));
        p.quad(p.iso.p(b, in, h), p.iso.p(b, n - in, h), p.iso.p(b, n - in, h + 6), p.iso.p(b, in, h + 6),
               p.look.night ? p.look.glow(pal::lit) : p.look.c(pal::glass, kLightRight));
    }
    p.windowsLeft(n - in, in, n * 0.62f, 3, h - 3, h - 4, 14, 0.45f);
    p.door(in + 0.1f * n, in + 0.25f * n, n - in, 0, h * 0.55f, rgb(0x5a6068));
    // chimney and tanks
    const float cz = std::min(top, h + 40.f * n);
    p.cylinder(n * 0.8f, in + 0.2f * n, 0.07f * n + 0.03f, 0, cz, rgb(0xa35a45), rgb(0x333333));
    p.cylinder(n * 0.8f, n * 0.62f, 0.12f * n, 0, std::min(cz * 0.5f, h + 6), rgb(0xd4d4ce), rgb(0xe4e4de));
    if (n >= 2)
        p.cylinder(n * 0.8f, n * 0.86f, 0.1f * n, 0, std::min(cz * 0.4f, h), rgb(0xd9b24a), rgb(0xe6c25a));
}

// Covers both orchards and crop fields. The orchard branch returns early, so stripes and fence
// belong to fields alone.
void drawField(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::soil);
    const bool orchard = has(s.name, "orchard");
    if (orchard) {
        p.ground(pal::grass, 0.02f);
        // Three trees per tile side, at the centres of thirds, so n = 2 gives 36. Both loops run
        // from the back corner to the front, and each tree gets its fruit before the next is
        // drawn, so nearer trees cover what is behind them.
        for (int i = 0; i < 3 * n; ++i)
            for (int j = 0; j < 3 * n; ++j) {
                const float u = (i + 0.5f) / 3.f, v = (j + 0.5f) / 3.f;
                p.tree(u, v, 8, 0);
                const Pt c = p.iso.p(u, v, 9);
                // Orchards without "apple" in the name get orange fruit.
                const Col fruit = has(s.name, "apple") ? rgb(0xd23a2a) : rgb(0xf29a1f);
                for (int k = 0; k < 3; ++k)
                    p.img.fillCircle(c.x - 3 + hashf(i, j, k) * 6, c.y - 3 + hashf(j, i, k) * 5, 1.1f,
                                     p.look.c(fruit));
            }
        return;
    }
    const Col crop =
        has(s.name, "corn") ? rgb(0xd8c23a) : (has(s.name, "wheat") ? rgb(0xe0b94c) : rgb(0x5fa03c));
    // Six stripes per tile. The last argument is a height, so the darker second set lies 1 px
    // lower on screen than the first and shows as a shaded edge along the rows.
    p.stripesU(0.05f, n - 0.05f, 0.05f, n - 0.05f, int(6 * n), crop, 1.5f);
    p.stripesU(0.05f, n - 0.05f, 0.05f, n - 0.05f, int(6 * n), scale(crop, 0.8f), 0.5f);
    // a fence along the front edges
    for (int k = 0; k <= 6 * n; ++k) {
        // Posts stand every sixth of a tile along the two front edges. Both edges reach the front
        // vertex at k = 6 * n, where the same post is simply painted twice.
        const float t = k / 6.f;
        p.pole(t, n, 0, 4, 1, rgb(0x8a6a45));
        p.pole(n, t, 0, 4, 1, rgb(0x8a6a45));
    }
}

void drawFarmBuilding(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.15f * n;
    p.ground(pal::grass);
    const float top = std::max(20.f, roomFor(s, in, 2));
    if (has(s.name, "silo") || has(s.name, "granary")) {
        // Farms of two tiles or more get three silos and smaller ones a single silo in the middle.
        // With n = 2, in is 0.3 and the silos stand at u = 0.6, 1.0 and 1.4; the middle one is set
        // 0.3 forward and is 10% of top shorter.
        const int count = n >= 2 ? 3 : 1;
        for (int k = 0; k < count; ++k) {
            const float u = count == 1 ? n / 2 : in + 0.3f + k * (n - 2 * in - 0.6f) / 2,
                        v = count == 1 ? n / 2 : n * 0.45f + (k % 2) * 0.3f;
            p.cylinder(u, v, count == 1 ? 0.28f : 0.3f, 0, top * (0.85f - 0.1f * (k % 2)), rgb(0xd7d2c4),
                       rgb(0x9aa0a6));
            // The cone must start at exactly the height where the cylinder ends, so both use the
            // same expression with the k % 2 step. Change one and the cap floats or sinks.
            p.cone(u, v, count == 1 ? 0.28f : 0.3f, top * (0.85f - 0.1f * (k % 2)),
                   top * (0.85f - 0.1f * (k % 2)) + 8, rgb(0x9aa0a6));
        }
        return;
    }
    const float wallH = std::min(top * 0.55f, 14.f + 8 * n);
    p.box(in, n - in, in + 0.1f * n, n - in, 0, wallH, rgb(0xb23a2e), rgb(0x6b3a2e));
    // The roof is 0.05 wider than the walls in u to form eaves, and its rise is limited to what is
    // left above the walls. As wallH is at most 55% of top, that rest stays positive.
    p.gableU(in - 0.05f, n - in + 0.05f, in + 0.05f * n, n - in + 0.05f, wallH,
             std::min(top - wallH, 14.f + 4 * n), rgb(0x5c5148));
    p.door(in + 0.3f * n, in + 0.55f * n, n - in, 0, wallH * 0.7f, rgb(0xf0e6d2));
    if (has(s.name, "cow") || has(s.name, "cattle") || has(s.name, "dairy"))
        for (int k = 0; k < 3; ++k) {
            const Pt c = p.iso.p(n - 0.1f - k * 0.25f, in * 0.5f + 0.05f, 0);
            p.img.fillEllipse(c.x, c.y - 3, 3.5f, 2.2f, p.look.c(rgb(0xf4f4f0)));
            p.img.fillCircle(c.x + 1, c.y - 3.5f, 1.2f, p.look.c(rgb(0x222222)));
        }
}

void drawTurbine(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::grass);
    // The mast stands at the centre of the footprint, 15 * n px above the front vertex, so the hub
    // ends up 22 px below the top edge of the picture. For n = 1 and H = 90 the height is 90 - 30
    // + 15 - 22 = 53.
    const float top = s.H - 30.f * n + 15.f * n - 22;
    const Pt base = p.iso.p(n / 2, n / 2, 0);
    const Pt hub = p.iso.p(n / 2, n / 2, top);
    p.img.fillPolygon(
        {{base.x - 3, base.y}, {base.x + 3, base.y}, {hub.x + 1.2f, hub.y}, {hub.x - 1.2f, hub.y}},
        p.look.c(rgb(0xf2f2ef), 0.9f));
    p.img.fillPolygon({{base.x - 3, base.y}, {base.x, base.y}, {hub.x, hub.y}, {hub.x - 1.2f, hub.y}},
                      p.look.c(rgb(0xffffff), 1.0f));
    p.img.fillEllipse(hub.x + 2, hub.y, 4.5f, 2.5f, p.look.c(rgb(0xe0e0dc)));
    if (p.look.night) p.img.fillCircle(hub.x + 2, hub.y - 2.5f, 1.2f, rgb(0xff4030));
    // The rotor is a moving part. The base picture of an animated turbine stops at the nacelle, so
    // that blades are not baked into it.
    if (s.full) {
        const float r = 20 + 4 * (s.H - 90) / 20.f;
        for (int k = 0; k < 3; ++k) {
            // Angles are in radians and screen y grows downwards, so -1.5708 points straight up.
            // The blades are 2.0944 (120 degrees) apart, with 0.3 added so that none stands
            // exactly upright.
            const float a = -1.5708f + k * 2.0944f + 0.3f;
            const Pt tip{hub.x + std::cos(a) * r, hub.y + std::sin(a) * r};
            const Pt side{hub.x + std::cos(a + 0.25f) * 4, hub.y + std::sin(a + 0.25f) * 4};
            p.img.fillPolygon({hub, side, tip}, p.look.c(rgb(0xf6f6f3), 0.95f));
        }
        p.img.fillCircle(hub.x, hub.y, 2, p.look.c(rgb(0xcfcfcb)));
    }
}

void drawSolar(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::grass);
    const int rows = int(3 * n);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < rows; ++k) {
            // Each third of a tile holds one panel, with gaps around it. The back edge is at z = 6
            // and the front edge at z = 2, which tilts the panel towards the viewer.
            const float u0 = (k + 0.12f) / 3.f, u1 = (k + 0.88f) / 3.f, v0 = (r + 0.15f) / 3.f,
                        v1 = (r + 0.75f) / 3.f;
            p.quad(p.iso.p(u0, v0, 6), p.iso.p(u1, v0, 6), p.iso.p(u1, v1, 2), p.iso.p(u0, v1, 2),
                   p.look.c(rgb(0x2c4f86), 1.0f));
            p.img.line(p.iso.p(u0, (v0 + v1) / 2, 4), p.iso.p(u1, (v0 + v1) / 2, 4), 0.6f,
                       p.look.c(rgb(0x9fc0e8)));
        }
    if (has(s.name, "tower") || s.H > 120) {
        // A central tower ending 16 px below the top edge. The light sits 4 px above that with a
        // radius of 6, so it reaches 10 px up and keeps 6 px clear; its position repeats the
        // height expression and must change with it.
        p.cylinder(n / 2, n / 2, 0.12f, 0, s.H - 30.f * n + 15 * n - 16, rgb(0xd8d4cc), rgb(0xffe9a0));
        const Pt t = p.iso.p(n / 2, n / 2, s.H - 30.f * n + 15 * n - 16);
        p.img.fillCircle(t.x, t.y - 4, 6, p.look.glow(rgb(0xfff2b0)));
    }
}

void drawPowerPlant(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.1f * n;
    p.ground(pal::concrete);
    const float top = std::max(30.f, roomFor(s, in, 2));
    const bool nuclear = has(s.name, "nuclear");
    const float h = std::min(top * 0.35f, 12.f + 8 * n);
    p.box(in, n * 0.55f, n * 0.45f, n - in, 0, h, rgb(0xd0cbc0), rgb(0x8a8f94));
    p.windowsLeft(n - in, in, n * 0.55f, 2, h - 2, h / 2, 9, 0.5f);
    // Nuclear plants get a wide cooling tower and a domed reactor, and the other plants sent here
    // get two chimneys of different height and a dark heap at the front. Both share the turbine
    // hall painted before.
    if (nuclear) {
        p.cylinder(n * 0.3f, n * 0.28f, 0.22f * n, 0, top * 0.8f, rgb(0xdedbd2), rgb(0x9c9a94));
        p.cylinder(n * 0.75f, n * 0.7f, 0.16f * n, 0, h + 6, rgb(0xc9c4b8), rgb(0xd8d3c8));
        p.dome(n * 0.75f, n * 0.7f, 0.16f * n, h + 6, rgb(0xe3e0d8));
    } else {
        p.cylinder(n * 0.78f, n * 0.25f, 0.06f * n + 0.03f, 0, top * 0.95f, rgb(0xa35a45), rgb(0x3a3a3a));
        p.cylinder(n * 0.78f, n * 0.55f, 0.06f * n + 0.03f, 0, top * 0.8f, rgb(0xb0b0aa), rgb(0x3a3a3a));
        p.box(n * 0.6f, n - in, n * 0.7f, n - in, 0, h * 0.7f, rgb(0x3b3b3b), rgb(0x2a2a2a));
    }
}

void drawWaterWorks(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.15f * n;
    p.ground(pal::paving);
    const float top = std::max(20.f, roomFor(s, in, 2));
    p.box(in, n * 0.5f, n * 0.5f, n - in, 0, std::min(top * 0.5f, 14.f + 4 * n), rgb(0xe8e3d6),
          rgb(0x4f8fc0));
    p.cylinder(n * 0.7f, n * 0.35f, 0.2f * n, 0, std::min(top, 18.f + 10 * n), rgb(0x6fa7cf), rgb(0x8fc3e6));
    if (has(s.name, "dam") || has(s.name, "hydro")) {
        p.diamond(0.05f, n - 0.05f, 0.05f, n * 0.4f, 0, pal::water);
        p.box(0.05f, n - 0.05f, n * 0.4f, n * 0.5f, 0, std::min(top * 0.5f, 30.f), rgb(0xb9b6ad),
              rgb(0xcfcbc2));
    }
}

void drawTrashWorks(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.12f * n;
    p.ground(pal::concrete);
    const float top = std::max(20.f, roomFor(s, in, 2));
    const Col roof = has(s.name, "recycl") ? rgb(0x3f9a5a) : rgb(0x6b7a4a);
    const float h = std::min(top * 0.6f, 14.f + 8 * n);
    p.box(in, n * 0.65f, in, n - in, 0, h, rgb(0xcfc9b8), roof);
    p.door(in + 0.1f * n, in + 0.3f * n, n - in, 0, h * 0.65f, rgb(0x4a4f55));
    // Three bins in accents 2, 3 and 4, placed along v at 0.12, 0.37 and 0.62 of the side. The lid
    // is the same colour scaled by 1.1, so it reads as the lit top.
    for (int k = 0; k < 3; ++k)
        p.box(n * 0.72f, n * 0.9f, in + k * 0.25f * n, in + k * 0.25f * n + 0.16f * n, 0, 7,
              kAccents[(k + 2) % 6], scale(kAccents[(k + 2) % 6], 1.1f));
    p.cylinder(n * 0.78f, n * 0.85f, 0.05f * n + 0.03f, 0, std::min(top, h + 22), rgb(0xa8a8a2),
               rgb(0x444444));
}

void drawFuturistic(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::paving);
    const float top = std::max(30.f, roomFor(s, 0.15f * n, 2));
    p.box(0.15f * n, n - 0.15f * n, 0.15f * n, n - 0.15f * n, 0, 10, rgb(0xd0d6dc), rgb(0xe6ebf0));
    p.dome(n / 2, n / 2, 0.34f * n, 10, rgb(0x9fd7e8));
    // The glow is set from the dome's size but held below top. With n = 1 that is z = min(top,
    // 24.28), and the 8 px added to y then lowers it into the dome.
    const Pt t = p.iso.p(n / 2, n / 2, std::min(top, 10 + 0.34f * n * 42));
    p.img.fillCircle(t.x, t.y + 8, 4 + n, p.look.glow(rgb(0x9ff5ff)));
}

// Maps a service name to a roof colour. An unknown or empty name falls through to brown, which is
// what drawCivic relies on for records without a "cityService".
Col serviceColour(const std::string& svc) {
    if (svc == "police") return rgb(0x2f5fa8);
    if (svc == "fire") return rgb(0xc8352b);
    if (svc == "health") return rgb(0xe8e8e4);
    if (svc == "education") return rgb(0xd99a2b);
    if (svc == "emergency") return rgb(0x7a4fa0);
    return rgb(0x8b6a55);
}

// The service decides roof colour, doors and the cross, while the name decides domes, spires and
// columns. The record itself is passed because the service is not kept in Spec.
void drawCivic(IsoPen& p, const Spec& s, const json& rec) {
    const float n = s.n, in = 0.12f * n;
    p.ground(pal::paving);
    p.diamond(in * 0.4f, n - in * 0.4f, n - in, n - in * 0.2f, 0, pal::grass);
    const float top = std::max(20.f, roomFor(s, in, 2));
    const std::string svc = rec.value("cityService", "");
    const Col roof = serviceColour(svc);
    const bool religious = has(s.name, "church") || has(s.name, "mosque") || has(s.name, "synagogue");
    // Religious buildings keep the main block to 45% of the free height, against 60% for others,
    // so that a dome, minaret or spire has room above it.
    const float h = std::min(top * (religious ? 0.45f : 0.6f), 16.f + 12 * n);
    const Col wall = svc == "health" ? rgb(0xf4f4f0) : kWalls[(s.seed + 1) % 8];
    // The block stops 0.12 * n short of the usual front line. That strip takes the columns of
    // public buildings, and the doors and left-hand windows use the same shortened front, so the
    // offset has to change in all of them together.
    p.box(in, n - in, in, n - in - 0.12f * n, 0, h, wall, roof);
    p.windowsRight(n - in, in, n - in - 0.12f * n, 3, h - 2, std::max(9.f, h / 3), 10, 0.55f);
    p.windowsLeft(n - in - 0.12f * n, in, n - in, 3, h - 2, std::max(9.f, h / 3), 10, 0.55f);
    if (svc == "fire") {
        for (int k = 0; k < 2; ++k)
            p.door(in + 0.1f * n + k * 0.3f * n, in + 0.35f * n + k * 0.3f * n, n - in - 0.12f * n, 0,
                   h * 0.55f, rgb(0xa8261c));
    } else {
        p.door(n / 2 - 0.08f * n, n / 2 + 0.08f * n, n - in - 0.12f * n, 0, std::min(10.f, h * 0.5f),
               rgb(0x5a3d28));
    }
    if (svc == "health") {
        // The cross is two plain rectangles in screen space, centred on the right-hand wall at
        // three quarters of its height. It does not follow the slant of the wall.
        const Pt c = p.iso.p(n - in, n / 2, h * 0.75f);
        p.img.fillRect(c.x - 1.5f, c.y - 5, 3, 10, p.look.c(rgb(0xd42a2a)));
        p.img.fillRect(c.x - 5, c.y - 1.5f, 10, 3, p.look.c(rgb(0xd42a2a)));
    }
    if (religious) {
        if (has(s.name, "mosque")) {
            p.dome(n / 2 - 0.05f, n / 2 - 0.05f, 0.25f * n, h, rgb(0x4fa0a0));
            p.cylinder(in + 0.05f, in + 0.05f, 0.05f, 0, std::min(top, h * 2.f), rgb(0xf0ece2),
                       rgb(0x4fa0a0));
        } else if (has(s.name, "synagogue")) {
            p.dome(n / 2, n / 2, 0.22f * n, h, rgb(0xc9a24a));
        } else {
            p.gableU(in, n - in, in, n - in - 0.12f * n, h, 8, rgb(0x6a5a50));
            // The spire is 14 px high, so the tower below it stops at top - 14 at the latest. The
            // pyramid repeats the same expression as its base and must match it to sit on the
            // tower.
            p.box(in, in + 0.25f * n, in, in + 0.25f * n, 0, std::min(top - 14, h * 1.6f), wall, roof);
            p.pyramid(in, in + 0.25f * n, in, in + 0.25f * n, std::min(top - 14, h * 1.6f), 14,
                      rgb(0x6a5a50));
        }
        return;
    }
    // a flat roof edge and a flag or pediment
    if (has(s.name, "museum") || has(s.name, "gallery") || has(s.name, "town hall") || has(s.name, "court") ||
        has(s.name, "library") || has(s.name, "theatre") || has(s.name, "university") ||
        has(s.name, "college")) {
        // Four columns per tile at the middles of equal steps. With n = 1 and in = 0.12 they stand
        // at u = 0.215, 0.405, 0.595 and 0.785, halfway into the strip in front of the wall.
        for (int k = 0; k < 4 * n; ++k) {
            const float u = in + (n - 2 * in) * (k + 0.5f) / (4 * n);
            p.pole(u, n - in - 0.06f * n, 0, h - 2, 1.6f, rgb(0xf4f0e6));
        }
        p.gableV(in, n - in, in, n - in - 0.12f * n, h, std::min(10.f + 3 * n, top - h), rgb(0xe8e2d4));
    }
    p.pole(n - in, in, h, h + 14, 1, rgb(0x999999));
    const Pt f = p.iso.p(n - in, in, h + 14);
    p.img.fillRect(f.x, f.y, 7, 4, p.look.c(kAccents[s.seed % 6]));
}

void drawSports(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::paving);
    // A one-tile ground is too small for stands, so it is drawn as a court whatever its name is.
    // The line at z = 4 across the middle is the net.
    if (has(s.name, "tennis") || n == 1) {
        p.diamond(0.1f, n - 0.1f, 0.1f, n - 0.1f, 0, rgb(0x3f8f5a));
        p.diamond(0.2f, n - 0.2f, 0.2f, n - 0.2f, 0, rgb(0xb8603a));
        p.img.line(p.iso.p(0.2f, n / 2), p.iso.p(n - 0.2f, n / 2), 1, p.look.c(rgb(0xffffff)));
        p.img.line(p.iso.p(n / 2, 0.2f, 4), p.iso.p(n / 2, n - 0.2f, 4), 1.2f, p.look.c(rgb(0x333333)));
        return;
    }
    const float top = std::max(20.f, roomFor(s, 0.05f * n, 2));
    const float h = std::min(top, 10.f + 6 * n);
    // stands around an open pitch
    p.box(0.05f * n, n - 0.05f * n, 0.05f * n, n - 0.05f * n, 0, h, rgb(0xc9c4bb), rgb(0x9aa3ad));
    // The pitch is painted at height h, on the roof of the solid block, which leaves a rim that
    // reads as stands. It therefore has to come after the block, and the markings must use the
    // same h.
    p.diamond(0.2f * n, n - 0.2f * n, 0.2f * n, n - 0.2f * n, h,
              has(s.name, "athletics") ? rgb(0xc0553a) : rgb(0x4f9a44));
    p.diamond(0.28f * n, n - 0.28f * n, 0.28f * n, n - 0.28f * n, h, rgb(0x5aab4a));
    p.stripesU(0.28f * n, n - 0.28f * n, 0.28f * n, n - 0.28f * n, 6, rgb(0x66b856), h);
    p.img.line(p.iso.p(n / 2, 0.28f * n, h), p.iso.p(n / 2, n - 0.28f * n, h), 1, p.look.c(rgb(0xffffff)));
    for (int k = 0; k < 4; ++k) {
        // The two bits of k choose a corner: 0 is the front one, 1 the left, 2 the right and 3 the
        // back. The masts start on the roof at h and rise 30 px at most, stopping at top.
        const float u = k % 2 ? 0.08f * n : n - 0.08f * n, v = k / 2 ? 0.08f * n : n - 0.08f * n;
        p.pole(u, v, h, std::min(top, h + 30), 1.2f, rgb(0x888888));
        const Pt l = p.iso.p(u, v, std::min(top, h + 30));
        p.img.fillRect(l.x - 3, l.y - 2, 6, 3, p.look.night ? rgb(0xfffbe0) : p.look.c(rgb(0xdddddd)));
    }
}

// Draws decorations, and zoos as well, by a chain of name tests that each end in a return. The
// first match wins, and a name that matches none becomes an ordinary park with paths and trees.
void drawPark(IsoPen& p, const Spec& s) {
    const float n = s.n;
    if (!s.water) p.ground(pal::grass);
    const bool paved =
        has(s.name, "fountain") || has(s.name, "statue") || has(s.name, "memorial") || has(s.name, "gate");
    if (paved) p.diamond(0.15f * n, n - 0.15f * n, 0.15f * n, n - 0.15f * n, 0, pal::paving);
    const float top = std::max(10.f, roomFor(s, 0.2f * n, 2));
    if (s.water) {  // pond: a grassy plot round an oval of water with a sandy rim, reeds, lilies, ducks
        p.ground(pal::grass);
        const Pt c = p.iso.p(n / 2, n / 2);
        // The oval is twice as wide as it is high, the same ratio as a tile on screen, so it looks
        // like a circle lying on the ground. At 19 by 9.5 px per tile it stays inside the diamond
        // of 30 by 15 px half-axes.
        const float rx = 19.f * n, ry = 9.5f * n;
        p.img.fillEllipse(c.x, c.y, rx + 3, ry + 2, p.look.c(pal::sand));
        p.img.fillEllipse(c.x, c.y, rx, ry, p.look.c(pal::water));
        p.img.fillEllipse(c.x - rx * 0.25f, c.y - ry * 0.3f, rx * 0.45f, ry * 0.25f,
                          withAlpha(p.look.c(rgb(0xcfeaf8)), 0.45f));  // the sky's reflection
        for (int k = 0; k < 5; ++k) {                                  // lily pads
            const float a = 0.9f + k * 1.1f;
            p.img.fillEllipse(c.x + std::cos(a) * rx * 0.6f, c.y + std::sin(a) * ry * 0.55f, 2.6f, 1.4f,
                              p.look.c(rgb(0x3f8a3a)));
        }
        for (int k = 0; k < 9; ++k) {  // reeds along the back of the rim
            const float a = 3.4f + k * 0.32f;
            const Pt r{c.x + std::cos(a) * (rx + 1), c.y + std::sin(a) * (ry + 1)};
            // (k % 3 - 1) leans the reeds left, upright and right in turn. The hash changes their
            // length by index alone, so ponds share the same pattern.
            p.img.line(r, {r.x + (k % 3 - 1) * 0.8f, r.y - 6 - hashf(k, 8) * 3}, 1, p.look.c(rgb(0x5c7f2e)));
            p.img.fillEllipse(r.x, r.y - 6, 0.8f, 1.8f, p.look.c(rgb(0x7a4a22)));
        }
        for (int k = 0; k < 3; ++k) {  // ducks: a white body, a green head, an orange beak
            const Pt d{c.x + (k - 1) * rx * 0.45f, c.y + (k == 1 ? -ry * 0.2f : ry * 0.25f)};
            p.img.fillEllipse(d.x, d.y, 3, 1.8f, p.look.c(rgb(0xf4f4f0)));
            p.img.fillCircle(d.x + 2.4f, d.y - 1.8f, 1.3f, p.look.c(rgb(0x2f6f3a)));
            p.img.fillRect(d.x + 3.4f, d.y - 1.9f, 1.4f, 0.8f, p.look.c(rgb(0xe88a20)));
        }
        for (int k = 0; k < 3; ++k) p.tree(0.12f + k * 0.1f, n - 0.15f - k * 0.05f * n, 6 + k, k % 2);
        return;
    }
    if (has(s.name, "fountain")) {
        const Pt c = p.iso.p(n / 2, n / 2, 0);
        p.img.fillEllipse(c.x, c.y - 2, 17.f * n, 8.5f * n, p.look.c(rgb(0xd8d2c4)));
        p.img.fillEllipse(c.x, c.y - 3, 14.f * n, 7.f * n, p.look.c(pal::water));
        p.cylinder(n / 2, n / 2, 0.06f * n, 0, std::min(top * 0.5f, 16.f), rgb(0xe0dbd0), rgb(0xeeeae0));
        const Pt t = p.iso.p(n / 2, n / 2, std::min(top * 0.5f, 16.f));
        p.img.fillEllipse(t.x, t.y - 4, 3.f * n, 6.f * n, withAlpha(p.look.c(rgb(0xcfeaf8)), 0.7f));
        return;
    }
    if (has(s.name, "statue") || has(s.name, "memorial")) {
        p.box(0.35f * n, 0.65f * n, 0.35f * n, 0.65f * n, 0, 10, rgb(0xd8d2c4), rgb(0xe4dfd2));
        const Pt b = p.iso.p(n / 2, n / 2, 10);
        // The figure stands on a 10 px plinth, and limiting fh to top - 12 keeps its highest
        // point, 10 + fh, at least 2 px below top. For a statue the body fills the lowest 60% of
        // fh and the head sits at 68%.
        const float fh = std::min(top - 12, 26.f + 10 * n);
        const Col bronze = has(s.name, "memorial") ? rgb(0xb9b4a8) : rgb(0x6f8f7a);
        if (has(s.name, "memorial")) {
            p.box(0.42f * n, 0.58f * n, 0.42f * n, 0.58f * n, 10, 10 + fh, rgb(0xe8e4da), rgb(0xf0ede6));
        } else {
            p.img.fillEllipse(b.x, b.y - fh * 0.3f, 3, fh * 0.3f, p.look.c(bronze));
            p.img.fillCircle(b.x, b.y - fh * 0.68f, 2.8f, p.look.c(bronze, 1.1f));
            p.img.line({b.x + 2, b.y - fh * 0.5f}, {b.x + 6, b.y - fh * 0.8f}, 1.5f, p.look.c(bronze));
        }
        return;
    }
    if (has(s.name, "gate") || has(s.name, "arch") || has(s.name, "gantry") || has(s.name, "wall")) {
        // 30 px for one tile and 20 more for each further one, so n = 2 gives 50 if there is room.
        // The posts start at u + v = 0.45 * n, a little in front of the 0.4 * n that top was
        // computed for, so the gate fits.
        const float h = std::min(top, 30.f + 20 * (n - 1));
        const Col stone = has(s.name, "gantry") ? rgb(0x8d9399) : rgb(0xd9ceb5);
        p.box(0.1f * n, 0.3f * n, 0.35f * n, 0.65f * n, 0, h, stone, stone);
        p.box(0.7f * n, 0.9f * n, 0.35f * n, 0.65f * n, 0, h, stone, stone);
        // The beam covers the upper 8 px of the posts and spans both, so it is painted last. A
        // gantry then hangs its three lamps at h - 4, the middle of the beam, with the green one
        // in the centre.
        p.box(0.1f * n, 0.9f * n, 0.35f * n, 0.65f * n, h - 8, h, stone, scale(stone, 1.05f));
        if (has(s.name, "gantry"))
            for (int k = 0; k < 3; ++k) {
                const Pt c = p.iso.p(0.25f + k * 0.25f, 0.65f * n, h - 4);
                p.img.fillCircle(c.x, c.y, 1.6f, k == 1 ? rgb(0x40d060) : rgb(0xd04030));
            }
        return;
    }
    if (has(s.name, "bench")) {
        p.box(0.3f, 0.7f, 0.45f, 0.55f, 3, 5, rgb(0x9a6a3e), rgb(0xb07a48));
        p.tree(0.2f, 0.2f, 9, 0);
        return;
    }
    if (has(s.name, "flower")) {
        for (int i = 0; i < 40; ++i) {
            // Positions come from the index and not from the seed, so flower beds of the same size
            // share one layout. The spread of 0.7 * n grows with the footprint, but the number of
            // flowers stays at 40.
            const Pt c = p.iso.p(0.15f + hashf(i, 1) * 0.7f * n, 0.15f + hashf(i, 2) * 0.7f * n, 1);
            p.img.fillCircle(c.x, c.y, 1.5f, p.look.c(kAccents[i % 6]));
        }
        return;
    }
    if (has(s.name, "rocks")) {
        for (int k = 0; k < 4; ++k) {
            const Pt c = p.iso.p(0.25f + hashf(k, 1) * 0.5f, 0.25f + hashf(k, 2) * 0.5f, 0);
            p.img.fillEllipse(c.x, c.y - 4, 6 - k, 5 - k * 0.8f, p.look.c(rgb(0x8d8a84), 0.8f));
            p.img.fillEllipse(c.x - 1, c.y - 5, 4 - k * 0.6f, 3 - k * 0.5f, p.look.c(rgb(0xa9a6a0)));
        }
        return;
    }
    if (has(s.name, "flag")) {
        const float h = std::min(top, 70.f);
        p.box(0.38f, 0.62f, 0.38f, 0.62f, 0, 3, rgb(0xb9b2a4), rgb(0xd8d2c4));
        p.box(0.43f, 0.57f, 0.43f, 0.57f, 3, 6, rgb(0xc9c2b4), rgb(0xe4dfd2));
        p.pole(0.5f, 0.5f, 6, h, 1.5f, rgb(0xc0c0c0));
        const Pt tip = p.iso.p(0.5f, 0.5f, h);
        p.img.fillCircle(tip.x, tip.y - 1, 1.8f, p.look.c(rgb(0xe0b030)));
        // d210 is the flag with a moving cloth: its base picture shows the bare pole, and the
        // cloth is added when full is set. Other flags are painted complete.
        if (s.full || s.code != "d210") {
            // A flag in the wind: two colours in bands that follow a wave, a darker fold
            // where the cloth turns away from the light.
            const Pt f = p.iso.p(0.5f, 0.5f, h - 2);
            const Col a = kAccents[s.seed % 6], b = rgb(0xffffff);
            const float len = 22, high = 13;
            for (int i = 0; i < 22; ++i) {
                const float x0 = i * len / 22, x1 = (i + 1) * len / 22;
                // The wave is multiplied by the distance from the pole, so the cloth stays fixed
                // at the hoist and swings more further out: about 0.55 px down at a quarter of the
                // length and 1.65 px up at three quarters. The shade follows the same angle, from
                // 1.0 down to 0.7 at the middle.
                const float w0 = std::sin(x0 / len * 6.283f) * 2.2f * (x0 / len),
                            w1 = std::sin(x1 / len * 6.283f) * 2.2f * (x1 / len);
                const float shade = 0.85f + 0.15f * std::cos(x0 / len * 6.283f);
                for (int band = 0; band < 3; ++band) {
                    const float y0 = band * high / 3, y1 = (band + 1) * high / 3;
                    p.img.fillPolygon({{f.x + 1 + x0, f.y + y0 + w0},
                                       {f.x + 1 + x1, f.y + y0 + w1},
                                       {f.x + 1 + x1, f.y + y1 + w1},
                                       {f.x + 1 + x0, f.y + y1 + w0}},
                                      p.look.c(band == 1 ? b : a, shade));
                }
            }
        }
        return;
    }
    if (has(s.name, "kiosk")) {
        // A games kiosk: a booth with a serving window, a striped awning, a lit sign on the roof
        // with a joystick, and a glowing screen at the side.
        p.diamond(0.1f, 0.9f, 0.1f, 0.9f, 0, pal::paving);
        p.box(0.25f, 0.75f, 0.25f, 0.75f, 0, 20, rgb(0x7a3fb0), rgb(0x9a5fd0));
        p.windowsLeft(0.75f, 0.32f, 0.68f, 6, 14, 10, 12, 0.8f);
        const Pt s0 = p.iso.p(0.8f, 0.25f, 21), s1 = p.iso.p(0.8f, 0.75f, 21);
        for (int k = 0; k < 6; ++k) {  // the awning over the window, in stripes
            // A stripe is one sixth of the straight line from s0 to s1. Neighbours share an edge
            // because t1 of one equals t0 of the next, so no gaps show between the colours.
            const float t0 = k / 6.f, t1 = (k + 1) / 6.f;
            const Pt a{s0.x + (s1.x - s0.x) * t0, s0.y + (s1.y - s0.y) * t0},
                b{s0.x + (s1.x - s0.x) * t1, s0.y + (s1.y - s0.y) * t1};
            p.img.fillPolygon({a, b, {b.x - 3, b.y + 5}, {a.x - 3, a.y + 5}},
                              p.look.c(k % 2 ? rgb(0xffffff) : rgb(0xe84a5f)));
        }
        const Pt side = p.iso.p(0.5f, 0.75f, 10);
        p.img.fillRect(side.x - 9, side.y - 5, 7, 6, p.look.night ? rgb(0x80f0ff) : p.look.c(rgb(0x3ac0e0)));
        p.box(0.35f, 0.65f, 0.45f, 0.55f, 20, 30, rgb(0x222833), rgb(0x2c3440));  // the sign
        const Pt sign = p.iso.p(0.5f, 0.5f, 27);
        for (int k = 0; k < 5; ++k)
            p.img.fillCircle(sign.x - 8 + k * 4, sign.y - 1, 1.2f,
                             p.look.night ? kAccents[k % 6] : p.look.c(kAccents[k % 6]));
        const Pt stick = p.iso.p(0.5f, 0.5f, 30);
        p.img.line(stick, {stick.x + 1.5f, stick.y - 6}, 1.2f, p.look.c(rgb(0x333333)));
        p.img.fillCircle(stick.x + 1.5f, stick.y - 6.5f, 2, p.look.c(rgb(0xe84a5f)));
        return;
    }
    // a park: paths, trees, a bench
    p.img.line(p.iso.p(0, n / 2), p.iso.p(n, n / 2), 4, p.look.c(pal::sand));
    p.img.line(p.iso.p(n / 2, 0), p.iso.p(n / 2, n), 4, p.look.c(pal::sand));
    // Three trees per square tile, so n = 2 tries 12. The number drawn can be lower, because trees
    // that would land on a path are skipped and not placed again.
    const int trees = int(3 * n * n);
    for (int k = 0; k < trees; ++k) {
        // The seed enters the hash here, so parks with different codes get different layouts. The
        // 0.15 margin keeps trunks away from the edge of the plot.
        const float u = 0.15f + hashf(k, 3, s.seed) * (n - 0.3f),
                    v = 0.15f + hashf(k, 4, s.seed) * (n - 0.3f);
        if (std::fabs(u - n / 2) < 0.12f || std::fabs(v - n / 2) < 0.12f) continue;
        p.tree(u, v, 7 + hashf(k, 5) * 4, k % 3 == 0 ? 1 : 0);
    }
}

void drawAsphalt(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::asphalt);
    if (has(s.name, "runway") || has(s.name, "taxiway")) {
        // Runway and taxiway markings use fixed one-tile positions, running the full length near
        // both sides, so that pieces laid end to end join up. The edge lamps use a plain colour by
        // night, without passing through p.look.
        const Col mark = has(s.name, "taxiway") ? rgb(0xf0c030) : rgb(0xf4f4f0);
        p.img.line(p.iso.p(0.3f, 0.5f), p.iso.p(0.7f, 0.5f), 1.6f, p.look.c(mark));
        p.img.line(p.iso.p(0.05f, 0.08f), p.iso.p(0.95f, 0.08f), 1, p.look.c(mark));
        p.img.line(p.iso.p(0.05f, 0.92f), p.iso.p(0.95f, 0.92f), 1, p.look.c(mark));
        if (p.look.night)
            for (int k = 0; k < 3; ++k) {
                p.img.fillCircle(p.iso.p(0.2f + k * 0.3f, 0.04f).x, p.iso.p(0.2f + k * 0.3f, 0.04f).y, 1.2f,
                                 rgb(0xfff0b0));
                p.img.fillCircle(p.iso.p(0.2f + k * 0.3f, 0.96f).x, p.iso.p(0.2f + k * 0.3f, 0.96f).y, 1.2f,
                                 rgb(0xfff0b0));
            }
        return;
    }
    if (has(s.name, "lights")) {
        for (int k = 0; k < 4; ++k) {
            const Pt c = p.iso.p(0.15f + k * 0.23f, 0.5f, 2);
            p.img.fillCircle(c.x, c.y, 2.f, p.look.night ? rgb(0xfff0b0) : p.look.c(rgb(0xe8e0c0)));
        }
        return;
    }
    // car park bays with a few parked cars; multi-storey ones get decks
    const float h = std::min(roomFor(s, 0.1f * n, 2), 40.f);
    const bool deck = h > 22;
    if (deck) {
        p.box(0.1f * n, n - 0.1f * n, 0.1f * n, n - 0.1f * n, 0, h, rgb(0xb3b0a8), pal::asphalt);
        for (int f = 1; f < 3; ++f)
            p.quad(p.iso.p(n - 0.1f * n, 0.1f * n, h * f / 3 - 3),
                   p.iso.p(n - 0.1f * n, n - 0.1f * n, h * f / 3 - 3),
                   p.iso.p(n - 0.1f * n, n - 0.1f * n, h * f / 3), p.iso.p(n - 0.1f * n, 0.1f * n, h * f / 3),
                   p.look.c(rgb(0x2a2c30)));
    }
    // Bays and cars are painted on the roof when there are decks and on the ground otherwise, so
    // the deck block has to be painted before them.
    const float z = deck ? h : 0;
    for (int k = 0; k < int(4 * n); ++k) {
        // Four bays per tile, 0.225 of a tile apart: with n = 1 the lines are at 0.1, 0.325, 0.55
        // and 0.775. A car is set 0.1 to the side of its line, and the hash of bay and seed
        // decides which bays are taken.
        const float u = 0.1f + k * 0.9f * n / (4 * n);
        p.img.line(p.iso.p(u, 0.1f, z), p.iso.p(u, 0.42f * n, z), 0.8f, p.look.c(rgb(0xe8e8e0)));
        if (hashf(k, s.seed) < 0.6f) {
            const Pt c = p.iso.p(u + 0.1f, 0.25f * n, z);
            p.img.fillEllipse(c.x, c.y - 2, 4, 2.4f, p.look.c(kAccents[(k + s.seed) % 6]));
        }
    }
}

void drawStation(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.1f * n;
    // Stations whose record names a tile get no paving here, so the area around the building stays
    // unpainted.
    if (!s.tile) p.ground(pal::paving);
    const float top = std::max(16.f, roomFor(s, in, 2));
    // Codes starting with 'p' are the small roadside pieces, drawn at fixed one-tile positions. An
    // empty code is harmless here, since index 0 of an empty string yields the terminating zero.
    const bool roadside = s.code[0] == 'p';
    if (roadside) {
        if (has(s.name, "toll")) {
            p.box(0.4f, 0.6f, 0.35f, 0.65f, 0, 16, rgb(0xe8e4da), kAccents[0]);
            p.windowsLeft(0.65f, 0.42f, 0.58f, 6, 14, 8, 6, 0.8f);
            p.img.line(p.iso.p(0.6f, 0.5f, 8), p.iso.p(0.95f, 0.5f, 8), 1.6f, p.look.c(rgb(0xd42a2a)));
            if (s.H >= 60) p.box(0.3f, 0.7f, 0.3f, 0.7f, 20, 22, rgb(0xdddddd), rgb(0xeeeeee));
        } else {
            p.box(0.55f, 0.85f, 0.1f, 0.3f, 0, 14, rgb(0x9bb0c0), rgb(0x3f6f9f));
            p.pole(0.88f, 0.32f, 0, 18, 1, rgb(0x777777));
            const Pt sgn = p.iso.p(0.88f, 0.32f, 18);
            p.img.fillCircle(sgn.x, sgn.y, 3, p.look.c(rgb(0x2a6fc0)));
        }
        return;
    }
    const float h = std::min(top * 0.6f, 14.f + 8 * n);
    const Col wall = kWalls[(s.seed + 5) % 8];
    if (has(s.name, "subway")) {
        p.box(0.25f, 0.75f, 0.25f, 0.75f, 0, 12, rgb(0xd6d2c8), rgb(0x3a6fb0));
        const Pt c = p.iso.p(0.75f, 0.5f, 22);
        p.pole(0.75f, 0.5f, 0, 22, 1, rgb(0x888888));
        p.img.fillCircle(c.x, c.y, 5, p.look.night ? rgb(0xff5a4a) : p.look.c(rgb(0xd0302a)));
        p.img.fillRect(c.x - 2.5f, c.y - 1, 5, 2, rgb(0xffffff));
        return;
    }
    p.box(in, n - in, in, n * 0.55f, 0, h, wall, rgb(0x7a5a48));
    p.windowsRight(n - in, in, n * 0.55f, 2, h - 2, std::max(9.f, h / 2), 9, 0.6f);
    p.windowsLeft(n * 0.55f, in, n - in, 2, h - 2, std::max(9.f, h / 2), 9, 0.6f);
    // canopy over the platform or bays
    const float ch = std::min(10.f, h * 0.7f);
    for (int k = 0; k < 3; ++k) p.pole(in + k * (n - 2 * in) / 2, n - in, 0, ch, 1, rgb(0x888888));
    p.diamond(in, n - in, n * 0.6f, n - in * 0.5f, ch, rgb(0x4f7fa8));
    p.box(in, n - in, n * 0.6f, n - in * 0.5f, ch, ch + 2, rgb(0x3f6f98), rgb(0x5a8ab4));
}

void drawAirport(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.1f * n;
    const float top = std::max(16.f, roomFor(s, in, 2));
    if (has(s.name, "control tower") || has(s.name, "radar")) {
        p.ground(pal::paving);
        // Keeps 14 px above the shaft for the cab, which takes 9, and the dish at h + 14. The dish
        // is a moving part of a control tower and waits for full, while a radar shows it in both
        // forms.
        const float h = top - 14;
        p.cylinder(n / 2, n / 2, 0.1f * n + 0.03f, 0, h, rgb(0xe6e2d8), rgb(0xd0ccc2));
        p.cylinder(n / 2, n / 2, 0.2f * n + 0.03f, h, h + 9, p.look.night ? rgb(0x80a0c0) : rgb(0x3a5a78),
                   rgb(0x8a8f94));
        if (has(s.name, "radar") || s.full) {
            const Pt r = p.iso.p(n / 2, n / 2, h + 14);
            p.img.fillEllipse(r.x, r.y, 7, 2.5f, p.look.c(rgb(0xf0f0ea)));
        }
        return;
    }
    if (has(s.name, "terminal")) {
        p.ground(pal::paving);
        const float h = std::min(top, 16.f + 6 * n);
        p.box(in, n - in, in, n * 0.6f, 0, h, rgb(0xd9dde2), rgb(0xa9b0b8));
        p.windowsLeft(n * 0.6f, in, n - in, 2, h - 2, h - 3, 5, 0.85f);
        p.windowsRight(n - in, in, n * 0.6f, 2, h - 2, h - 3, 5, 0.85f);
        p.box(n * 0.3f, n * 0.4f, n * 0.6f, n - in, 6, 10, rgb(0xbfc4ca), rgb(0xd0d4d8));
        return;
    }
    // pads and aprons: heliport, drone pad, airfield, static plane, helipad
    p.ground(has(s.name, "airfield") ? pal::grass : pal::concrete);
    const Pt c = p.iso.p(n / 2, n / 2, 0);
    // The landing pad also serves drone pads, airfields and static planes, as none of them matches
    // the tower or terminal tests above. Its 2:1 ellipse reads as a circle on the ground.
    p.img.fillEllipse(c.x, c.y - 1, 13.f * n, 6.5f * n, p.look.c(rgb(0x44474d)));
    p.img.ring(c.x, c.y - 1, 13.f * n, 6.5f * n, 1.2f, p.look.c(rgb(0xf0c030)));
    if (has(s.name, "airfield")) {
        p.box(0.1f, 0.6f, 0.1f, 0.7f, 0, 14, rgb(0xb8bcc0), rgb(0x8a9096));
        return;
    }
    if (!has(s.name, "static plane")) {
        // Two uprights and a crossbar form the letter H. It is drawn upright in screen space and
        // not along the tile axes.
        p.img.fillRect(c.x - 5, c.y - 4, 1.6f, 6, p.look.c(rgb(0xffffff)));
        p.img.fillRect(c.x + 3.4f, c.y - 4, 1.6f, 6, p.look.c(rgb(0xffffff)));
        p.img.fillRect(c.x - 5, c.y - 1.6f, 10, 1.4f, p.look.c(rgb(0xffffff)));
    }
    // The hangar needs 30% of the side for itself, so one-tile pads go without it.
    if (n >= 2 && (has(s.name, "heliport") || has(s.name, "drone"))) {
        p.box(n * 0.7f, n - 0.05f, 0.05f, n * 0.35f, 0, std::min(top, 24.f), rgb(0xd8dce0), rgb(0x9aa0a6));
        p.windowsLeft(n * 0.35f, n * 0.7f, n - 0.05f, 2, 20, 9, 8, 0.6f);
    }
}

// Also serves navy buildings through drawMilitary. It paints no ground of its own: the deck covers
// 55% of the footprint, and the rest stays as it was in the empty picture, for the water beneath
// to show.
void drawPort(IsoPen& p, const Spec& s) {
    const float n = s.n;
    const float top = std::max(16.f, roomFor(s, 0.1f * n, 2));
    // the pier deck over the water ground, a warehouse and bollards
    p.diamond(0.0f, n * 0.55f, 0.0f, n, 4, rgb(0x9a7f5c));
    p.box(0.0f, n * 0.55f, 0.0f, n, 0, 4, rgb(0x7a634a), rgb(0x9a7f5c));
    const bool military = s.type == "military";
    const Col wall = military ? rgb(0x8a9488) : kWalls[(s.seed + 2) % 8];
    // Everything on the pier stands on the 4 px deck, so heights here start at 4 and the warehouse
    // ends at 4 + h. Taking h as 45% of top or less leaves the crane room to stand above it.
    const float h = std::min(top * 0.45f, 12.f + 6 * n);
    p.box(0.05f * n, n * 0.4f, 0.05f * n, n * 0.55f, 4, 4 + h, wall,
          military ? rgb(0x5a6458) : rgb(0x3f6f98));
    p.windowsLeft(n * 0.55f, 0.05f * n, n * 0.4f, 6, 2 + h, std::max(8.f, h / 2), 9, 0.5f);
    if (has(s.name, "coastguard")) {
        p.box(0.1f * n, 0.25f * n, 0.1f * n, 0.25f * n, 4 + h, std::min(top, 4 + h + 18), rgb(0xf2f0ea),
              rgb(0xd42a2a));
    }
    for (int k = 0; k < 3; ++k) {
        const Pt b = p.iso.p(n * 0.55f, 0.2f + k * (n - 0.4f) / 2, 4);
        p.img.fillCircle(b.x, b.y - 1, 1.2f, p.look.c(rgb(0x333333)));
    }
    // The codes named here get a crane even if their display name says nothing about cargo. They
    // are also in kAnimated, so their base picture has none and the crane appears in the full one.
    const bool crane = has(s.name, "cargo") || has(s.name, "container") || s.code == "m6" || s.code == "m8" ||
                       s.code == "m9" || s.code == "m10";
    if (crane && s.full) {
        const float ch = std::min(top - 4, 50.f + 10 * n);
        p.pole(n * 0.5f, n * 0.75f, 4, ch, 1.6f, rgb(0xe0a030));
        p.pole(n * 0.5f, n * 0.95f, 4, ch, 1.6f, rgb(0xe0a030));
        p.img.line(p.iso.p(n * 0.2f, n * 0.85f, ch), p.iso.p(n * 0.95f, n * 0.85f, ch), 2.f,
                   p.look.c(rgb(0xe8b040)));
    }
    if (has(s.name, "container") || has(s.name, "cargo"))
        for (int k = 0; k < 3; ++k)
            p.box(n * 0.1f + k * 0.12f * n, n * 0.2f + k * 0.12f * n, n * 0.65f, n * 0.9f, 4, 10, kAccents[k],
                  scale(kAccents[k], 1.1f));
}

void drawYard(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::concrete);
    for (int i = 0; i < 3 * n; ++i)
        for (int j = 0; j < 2 * n; ++j) {
            // Stacks form a grid of 3 by 2 per tile, spread over the side less a 0.1 margin. The
            // loops run from back to front and each stack is built upwards, so boxes cover those
            // behind and below them.
            const float u = 0.1f + i * (n - 0.2f) / (3 * n), v = 0.1f + j * (n - 0.2f) / (2 * n);
            // The hash gives the number of containers from the position and the seed, starting at
            // 1 so that no cell is empty. Each one adds 6 px of height.
            const int stack = 1 + int(hashf(i, j, s.seed) * 3);
            for (int k = 0; k < stack; ++k)
                p.box(u, u + 0.25f, v, v + 0.4f, k * 6.f, k * 6.f + 6, kAccents[(i + j + k) % 6],
                      scale(kAccents[(i + j + k) % 6], 1.1f));
        }
}

void drawSpace(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::concrete);
    const float top = std::max(30.f, roomFor(s, 0.1f * n, 2));
    if (has(s.name, "space center")) {
        p.box(0.1f * n, n * 0.55f, 0.1f * n, n * 0.9f, 0, top * 0.3f, rgb(0xe0e2e6), rgb(0xb0b6bc));
        p.windowsLeft(n * 0.9f, 0.1f * n, n * 0.55f, 3, top * 0.3f - 2, 10, 8, 0.55f);
        p.dome(n * 0.75f, n * 0.35f, 0.18f * n, 0, rgb(0xf0f0f0));
        p.cylinder(n * 0.78f, n * 0.8f, 0.07f * n, 0, top * 0.9f, rgb(0xf2f2ee), rgb(0xd23a2a));
        p.cone(n * 0.78f, n * 0.8f, 0.07f * n, top * 0.9f, top, rgb(0xd23a2a));
        return;
    }
    // launch pad: flame trench, gantry tower and, in the full picture, the rocket
    p.diamond(0.25f * n, n * 0.75f, 0.25f * n, n * 0.75f, 0, rgb(0x4a4c50));
    // The gantry takes 85% of the free height and the rocket body ends at 95% of that. With top =
    // 100 the gantry is 85 high, the body ends at 80.75 and the nose runs on to 100.
    const float gh = top * 0.85f;
    // Two crossing lines per 8 px step make the lattice. The last step may run up to 8 px past gh,
    // because the loop checks where a step starts and not where it ends.
    for (float z = 0; z < gh; z += 8) {
        p.img.line(p.iso.p(n * 0.2f, n * 0.45f, z), p.iso.p(n * 0.2f, n * 0.6f, z + 8), 1,
                   p.look.c(rgb(0xc04030)));
        p.img.line(p.iso.p(n * 0.2f, n * 0.6f, z), p.iso.p(n * 0.2f, n * 0.45f, z + 8), 1,
                   p.look.c(rgb(0xc04030)));
    }
    p.pole(n * 0.2f, n * 0.45f, 0, gh, 1.4f, rgb(0xc04030));
    p.pole(n * 0.2f, n * 0.6f, 0, gh, 1.4f, rgb(0xc04030));
    // The rocket is the moving part: without full the pad is drawn empty, so the launch picture
    // can be swapped in.
    if (s.full) {
        p.cylinder(n / 2, n / 2, 0.07f * n + 0.02f, 4, gh * 0.95f, rgb(0xf4f4f0), rgb(0xe0e0dc));
        p.cone(n / 2, n / 2, 0.07f * n + 0.02f, gh * 0.95f, top, rgb(0xd23a2a));
    }
}

void drawArcology(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::grass);
    const float top = roomFor(s, 0.1f * n, 4);
    const int tiers = 5;
    for (int t = 0; t < tiers; ++t) {
        // Five tiers of equal height, each 0.07 * n further in on every side than the one below.
        // The last is inset by 0.36 * n and so is still 0.28 * n wide. They are built from the
        // ground up, as an upper tier must cover the roof it stands on.
        const float in = 0.08f * n + t * 0.07f * n, z0 = top * t / tiers, z1 = top * (t + 1) / tiers;
        p.box(in, n - in, in, n - in, z0, z1, rgb(0xc9d8e0), rgb(0x6aa84f));
        p.windowsRight(n - in, in, n - in, z0 + 2, z1 - 2, 7, 6, 0.7f);
        p.windowsLeft(n - in, in, n - in, z0 + 2, z1 - 2, 7, 6, 0.7f);
        for (int k = 0; k < 6; ++k) p.tree(in + 0.05f + k * (n - 2 * in) / 6, n - in - 0.02f, 5, 0);
    }
}

void drawCraneSite(IsoPen& p, const Spec& s) {
    const float n = s.n, in = 0.12f * n;
    p.ground(pal::soil);
    const float top = std::max(30.f, roomFor(s, in, 2));
    const float h = top * 0.45f;
    // concrete frame of floors in progress
    for (int f = 0; f < 4; ++f) p.diamond(in, n - in, in, n * 0.7f, f * h / 4, rgb(0xb8b4aa));
    // Six columns in a grid of three by two, at the edges and middle of the floor slabs. They end
    // at h, one storey above the highest slab, which leaves the frame looking unfinished.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j)
            p.pole(in + k * (n - 2 * in) / 2, in + j * (n * 0.7f - in), 0, h, 1.2f, rgb(0xa8a49a));
    p.box(in, in + 0.25f * n, n * 0.75f, n - in, 0, 6, rgb(0xe0a030), rgb(0xf0b040));
    // The crane is the moving part and is missing from the base picture. Its rope hangs from the
    // jib at ch down to h + 6, so the hook stays above the frame.
    if (s.full) {
        const float ch = top - 6;
        p.pole(n * 0.8f, n * 0.3f, 0, ch, 2, rgb(0xf0b030));
        p.img.line(p.iso.p(n * 0.2f, n * 0.3f, ch), p.iso.p(n * 0.95f, n * 0.3f, ch), 2,
                   p.look.c(rgb(0xf0b030)));
        p.img.line(p.iso.p(n * 0.35f, n * 0.3f, ch), p.iso.p(n * 0.35f, n * 0.3f, h + 6), 0.6f,
                   p.look.c(rgb(0x333333)));
    }
}

void drawFun(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::paving);
    const float top = std::max(30.f, roomFor(s, 0.1f * n, 2));
    const Pt c = p.iso.p(n / 2, n / 2, 0);
    if (has(s.name, "ferris")) {
        const float r = std::min(top * 0.45f, 24.f * n);
        // The hub sits one radius plus 8 px above the centre of the plot, so the wheel clears the
        // ground by 8 px. The two legs are painted in both forms, and the wheel itself waits for
        // full.
        const Pt hub{c.x, c.y - r - 8};
        p.img.line({c.x - r * 0.5f, c.y}, hub, 2, p.look.c(rgb(0xc0c0c0)));
        p.img.line({c.x + r * 0.5f, c.y}, hub, 2, p.look.c(rgb(0xa0a0a0)));
        if (s.full) {
            p.img.ring(hub.x, hub.y, r, r, 4, p.look.c(rgb(0xe04a6a)));
            for (int k = 0; k < 12; ++k) {
                // 0.5236 is 30 degrees in radians, so the twelve spokes close the circle. Cabins
                // hang below the spoke ends without being turned, and by night they use one plain
                // bright colour.
                const float a = k * 0.5236f;
                const Pt e{hub.x + std::cos(a) * r, hub.y + std::sin(a) * r};
                p.img.line(hub, e, 0.8f, p.look.c(rgb(0xe8e8e8)));
                p.img.fillRect(e.x - 2.5f, e.y, 5, 4,
                               p.look.night ? rgb(0xffe080) : p.look.c(kAccents[k % 6]));
            }
        }
        return;
    }
    if (has(s.name, "balloon")) {
        p.ground(pal::grass, 0.02f);
        for (int k = 0; k < 2; ++k) {
            const Pt b = p.iso.p(n * (0.3f + k * 0.4f), n * (0.6f - k * 0.2f), 0);
            p.img.fillEllipse(b.x, b.y - 2, 8, 4, p.look.c(rgb(0xd8c8a0)));
            // Without full only the launch spots show. The envelope, a lighter patch on it and the
            // basket are added above each spot, with accents 0 and 3 for the two balloons.
            if (s.full) {
                p.img.fillEllipse(b.x, b.y - 30, 12, 14, p.look.c(kAccents[k * 3]));
                p.img.fillEllipse(b.x - 3, b.y - 33, 5, 9,
                                  p.look.c(mix(kAccents[k * 3], rgb(0xffffff), 0.3f)));
                p.img.fillRect(b.x - 3, b.y - 12, 6, 5, p.look.c(rgb(0x8a6a45)));
            }
        }
        return;
    }
    // fun fair and carousel: a striped tent and rides
    p.cylinder(n / 2, n / 2, 0.3f * n, 0, std::min(14.f, top * 0.2f), rgb(0xf4e6c8), rgb(0xd23a2a));
    p.cone(n / 2, n / 2, 0.32f * n, std::min(14.f, top * 0.2f), std::min(top * 0.6f, 28.f + 10 * n),
           rgb(0xd23a2a));
    if (s.full)
        for (int k = 0; k < 8; ++k) {
            // 0.785 is 45 degrees in radians, so eight lamps go round the tent. The vertical
            // radius is less than half the horizontal one, which lays the ring flat on the ground.
            const float a = k * 0.785f;
            const Pt e{c.x + std::cos(a) * 11.f * n, c.y - 5 + std::sin(a) * 5.f * n};
            p.img.fillCircle(e.x, e.y, 2.2f, p.look.night ? rgb(0xffe080) : p.look.c(kAccents[k % 6]));
        }
}

void drawOilPump(IsoPen& p, const Spec& s) {
    const float n = s.n;
    p.ground(pal::soil);
    const int pumps = s.code == "i88" ? 2 : 1;
    for (int k = 0; k < pumps; ++k) {
        // A single pump stands in the middle. Two stand at (0.3, 0.65) and (0.7, 0.35) of the
        // side, so they appear next to each other on screen.
        const float u = pumps == 1 ? n / 2 : n * (0.3f + 0.4f * k),
                    v = pumps == 1 ? n / 2 : n * (0.65f - 0.3f * k);
        p.box(u - 0.15f, u + 0.15f, v - 0.1f, v + 0.1f, 0, 4, rgb(0x555555), rgb(0x666666));
        p.pole(u, v, 4, 22, 2, rgb(0x4a4a4a));
        // The beam is the part that nods. The base picture keeps the foundation and the post, and
        // the full one adds the beam, tilted with one end at z = 26 and the other at 20.
        if (s.full) {
            const Pt a = p.iso.p(u - 0.3f, v, 26), b = p.iso.p(u + 0.3f, v, 20);
            p.img.line(a, b, 3, p.look.c(rgb(0xe0a030)));
        }
    }
}

void drawMilitary(IsoPen& p, const Spec& s) {
    const float n = s.n;
    if (has(s.name, "carrier")) {
        const Pt f = p.iso.p(n * 0.95f, n * 0.6f), b = p.iso.p(n * 0.05f, n * 0.4f);
        p.quad(p.iso.p(0.05f * n, 0.25f * n, 10), p.iso.p(n * 0.95f, 0.25f * n, 10),
               p.iso.p(n * 0.95f, 0.75f * n, 10), p.iso.p(0.05f * n, 0.75f * n, 10), p.look.c(rgb(0x6a7078)));
        p.box(0.05f * n, n * 0.95f, 0.25f * n, 0.75f * n, 0, 10, rgb(0x5a6068), rgb(0x7a8088));
        p.img.line(p.iso.p(0.1f * n, 0.5f * n, 10), p.iso.p(0.9f * n, 0.5f * n, 10), 1,
                   p.look.c(rgb(0xf0f0f0)));
        p.box(n * 0.6f, n * 0.72f, 0.25f * n, 0.35f * n, 10, 28, rgb(0x7a8088), rgb(0x8a9098));
        (void)f;
        (void)b;
        return;
    }
    // drawAirport recognises no building in this name and so falls through to its landing pad.
    // Other military records become a pier, where drawPort sees the type and switches to the
    // greenish colours.
    if (has(s.name, "helipad")) return drawAirport(p, s);
    drawPort(p, s);
}

}  // namespace

// Turns one record into one picture: it fills a Spec, picks a drawing function from code, type and
// name, and returns the painted image. Missing fields take defaults, but a field of the wrong JSON
// type makes value() throw.
Image buildingPicture(const json& rec, bool night, bool full) {
    Spec s;
    s.code = rec.value("name", "");
    s.name = rec.value("displayName", "");
    // The cast to unsigned char is required, because tolower is undefined for negative values
    // other than EOF, and bytes above 127 can be negative as plain char.
    for (auto& ch : s.name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    s.type = rec.value("type", "");
    s.W = rec.value("width", 60);
    s.H = rec.value("height", 60);
    // Integer division, so a width of 150 counts as 2 tiles, and a width below 60 still counts as
    // 1. n is used as a divisor later and must not be zero.
    s.n = std::max(1, s.W / 60);
    s.tile = rec.contains("tile");
    s.water = rec.value("tile", "") == "water";
    // Codes without a second form have to be drawn complete the first time, so full is forced on
    // for them.
    s.full = full || !kAnimated.count(s.code);
    // A base-31 hash of the code, wrapping around at 32 bits. "u1" gives 117 * 31 + 49 = 3676. The
    // seed steers colours and random positions, so changing this formula changes the look of the
    // whole catalogue.
    for (char ch : s.code) s.seed = s.seed * 31 + uint32_t(ch);
    Image img(s.W, s.H);
    IsoPen p{img, Iso{float(s.W), float(s.H), float(s.n)}, Look{night}, s.seed};
    const std::string& t = s.type;
    const std::string& nm = s.name;
    // 'x' stands in for an empty code and matches no special letter, so such a record is chosen by
    // type and name alone.
    const char first = s.code.empty() ? 'x' : s.code[0];
    // The first match wins, so specific tests must stay ahead of broad ones. "port" needs a shore
    // or water record, or airports and heliports would turn into piers; the name tests for power,
    // water and waste come before the plain "utilities" type, which would otherwise take them.
    if (first == 'b')
        drawCraneSite(p, s);
    else if (s.code == "i87" || s.code == "i88")
        drawOilPump(p, s);
    else if (t == "arcology")
        drawArcology(p, s);
    else if (t == "space" || has(nm, "launch"))
        drawSpace(p, s);
    else if (t == "military")
        drawMilitary(p, s);
    else if (has(nm, "pier") || (has(nm, "port") && (rec.value("onShore", false) || s.water)) ||
             has(nm, "coastguard"))
        drawPort(p, s);
    else if (has(nm, "runway") || has(nm, "taxiway") || has(nm, "car park") || has(nm, "lights"))
        drawAsphalt(p, s);
    else if (has(nm, "container yard"))
        drawYard(p, s);
    else if (has(nm, "control tower") || has(nm, "radar") || has(nm, "terminal") || has(nm, "heliport") ||
             has(nm, "drone") || has(nm, "airfield") || has(nm, "static plane"))
        drawAirport(p, s);
    else if (t == "transport")
        drawStation(p, s);
    else if (has(nm, "wind turbine"))
        drawTurbine(p, s);
    else if (has(nm, "solar") || has(nm, "eco power"))
        drawSolar(p, s);
    else if (has(nm, "nuclear") || has(nm, "coal") || has(nm, "oil power") || has(nm, "geothermal"))
        drawPowerPlant(p, s);
    else if (has(nm, "water") || has(nm, "pump") || has(nm, "hydro"))
        drawWaterWorks(p, s);
    else if (has(nm, "waste") || has(nm, "recycl"))
        drawTrashWorks(p, s);
    else if (t == "utilities")
        drawFuturistic(p, s);
    else if (has(nm, "ferris") || has(nm, "fun fair") || has(nm, "carousel") || has(nm, "balloon"))
        drawFun(p, s);
    else if (has(nm, "stadium") || has(nm, "tennis") || has(nm, "leisure"))
        drawSports(p, s);
    else if (t == "decorations")
        drawPark(p, s);
    else if (t == "farming")
        (has(nm, "field") || has(nm, "orchard") || has(nm, "plot")) ? drawField(p, s)
                                                                    : drawFarmBuilding(p, s);
    else if (t == "community")
        drawCivic(p, s, rec);
    else if (t == "industrial")
        drawIndustry(p, s);
    else if (t == "commercial")
        has(nm, "zoo") ? drawPark(p, s) : drawShop(p, s);
    else if (t == "residential") {
        // The limit grows with the footprint, since a larger plot uses up more of the picture
        // itself: 100 px for one tile and 130 for two. Anything above it has enough free height
        // for drawTower.
        if (s.H > 30 * s.n + 70)
            drawTower(p, s, false);
        else
            drawHouse(p, s);
    } else
        drawHouse(p, s);
    return img;
}

// Draws a one-tile tree, or reeds for the shore pieces. The code must not be empty, as its number
// is read from the second character on.
Image treePicture(const std::string& code, int w, int h, bool night) {
    Image img(w, h);
    uint32_t seed = 0;
    for (char ch : code) seed = seed * 31 + uint32_t(ch);
    IsoPen p{img, Iso{float(w), float(h), 1.f}, Look{night}, seed};
    const int num = std::atoi(code.c_str() + 1);
    if (num >= 119 && num <= 122) {    // shore pieces: reeds at the raised corner
        const int corner = num - 119;  // 0 front, 1 left, 2 top, 3 right unraised
        const Pt pts[4] = {p.iso.p(1, 1), p.iso.p(0, 1), p.iso.p(0, 0), p.iso.p(1, 0)};
        std::vector<Pt> poly;
        // Leaves out the unraised corner, so poly holds the other three, 6.67 px higher. The reeds
        // grow round poly[1], the second of the remaining corners: the top one when corner is 0,
        // the left one when it is 2.
        for (int k = 0; k < 4; ++k)
            if (k != corner) poly.push_back({pts[k].x, pts[k].y - 6.67f});
        // The bank's own sand slopes down under them into the water: a flat patch here would float
        // over the slope.
        for (int k = 0; k < 5; ++k) {
            const Pt b{poly[1].x + (hashf(k, seed) - 0.5f) * 16, poly[1].y + (hashf(k, seed, 2) - 0.3f) * 6};
            img.line(b, {b.x + 1, b.y - 7}, 0.8f, p.look.c(rgb(0x6f9a3c)));
        }
        return img;
    }
    const bool golden = code == "t130";
    // Kind 3 is never handed to p.tree. It keeps the golden tree out of the size reduction for
    // kind 1, so it fills the frame, and the golden branch then draws it as kind 0.
    const int kind = golden ? 3 : (seed % 5 == 0 ? 2 : int(seed % 2));
    // fill the frame: the canopy reaches about 1.5 sizes above the tile's centre
    float size = std::min(w / 1.55f, (h - 17) / 1.55f);
    if (kind == 1) size *= 0.85f;
    if (golden) {
        p.tree(0.5f, 0.5f, size, 0);
        for (int k = 0; k < 12; ++k) {
            const Pt c = p.iso.p(0.5f, 0.5f, size);
            img.fillCircle(c.x + (hashf(k, 1) - 0.5f) * size,
                           c.y - size * 0.1f + (hashf(k, 2) - 0.5f) * size * 0.8f, 1.4f, rgb(0xffd23a));
        }
    } else {
        p.tree(0.5f, 0.5f, size, kind);
    }
    return img;
}

namespace {

// Makes an opaque black and white picture from the alpha of another, white where something is
// drawn. Faint pixels at alpha 0.3 or below count as empty; borderOf uses the same limit, and the
// two must agree for the outline to fit the touch area.
Image maskOf(const Image& pic) {
    Image m(pic.width(), pic.height());
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const float a = pic.at(x, y)[3];
            float* d = m.at(x, y);
            d[0] = d[1] = d[2] = a > 0.3f ? 1.f : 0.f;
            d[3] = 1.f;
        }
    return m;
}

// Builds a white outline by marking pixels outside the shape that have a solid pixel within 3 px.
// The result is 8 px larger on each side, so a 60 by 60 picture gives 76 by 76 and has to be
// placed 8 px up and left to line up.
Image borderOf(const Image& pic) {
    // The padding must be at least as large as the radius. Otherwise the outline of a shape that
    // touches the picture's edge would be cut off.
    constexpr int kPad = 8, kR = 3;
    Image b(pic.width() + 2 * kPad, pic.height() + 2 * kPad);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const int sx = x - kPad, sy = y - kPad;
            const bool inside =
                sx >= 0 && sy >= 0 && sx < pic.width() && sy < pic.height() && pic.at(sx, sy)[3] > 0.3f;
            // Starting from inside lets solid pixels skip the search, and the !near tests end both
            // loops at the first hit.
            bool near = inside;
            for (int dy = -kR; dy <= kR && !near; ++dy)
                for (int dx = -kR; dx <= kR && !near; ++dx) {
                    // Limits the search to a disc. Without this the outline would be square and
                    // thicker at the corners: (3, 0) counts, while (2, 3), with 13 against 9, does
                    // not.
                    if (dx * dx + dy * dy > kR * kR) continue;
                    const int qx = sx + dx, qy = sy + dy;
                    near = qx >= 0 && qy >= 0 && qx < pic.width() && qy < pic.height() &&
                           pic.at(qx, qy)[3] > 0.3f;
                }
            if (!near) continue;
            float* d = b.at(x, y);
            d[0] = d[1] = d[2] = 1.f;
            // The interior keeps a light veil at 0.35 and the ring outside it is fully opaque.
            // Pixels away from the shape are skipped and keep what a new Image holds.
            d[3] = inside ? 0.35f : 1.f;
        }
    return b;
}

void writeSet(const Context& c, const std::string& name, const json& rec, bool full, bool withMask) {
    const std::string dir = c.out + "/images/assets/";
    // Kept in a variable because mask and border are made from it too. The night picture is
    // written straight out, so both looks share the outlines of the day one.
    const Image day = buildingPicture(rec, false, full);
    day.writePng(dir + "day/" + name + ".png");
    buildingPicture(rec, true, full).writePng(dir + "night/" + name + ".png");
    if (withMask) {
        maskOf(day).writePng(dir + "masks/" + name + ".png");
        borderOf(day).writePng(dir + "borders/" + name + ".png");
    }
}

}  // namespace

// Does one share of the catalogue, so that several calls with the same `parts` and different
// `part` values can split the work. parts must not be zero, and part has to lie between 0 and
// parts - 1 or nothing is written.
void genBuildings(const Context& c, int part, int parts) {
    int i = 0;
    for (const auto& rec : c.catalogue) {
        // The counter moves on for every record, including those skipped below, so the split
        // depends on position alone and no record falls to two parts. With parts = 4, part 1 takes
        // records 1, 5, 9 and so on.
        if (i++ % parts != part) continue;
        const std::string code = rec.value("name", "");
        if (code.empty() || rec.contains("baseBuilding")) continue;  // those use their base's files
        const std::string dir = c.out + "/images/assets/";
        if (code[0] == 't') {
            // For codes starting with 't' only the mask is written here, from the day picture.
            maskOf(treePicture(code, rec.value("width", 60), rec.value("height", 60), false))
                .writePng(dir + "masks/" + code + ".png");
            continue;
        }
        // A record with "useMask" gets its pictures but no mask or border under its own code.
        writeSet(c, code, rec, false, !rec.contains("useMask"));
        // The second form of an animated code. It gets its own mask and border whatever "useMask"
        // says, because the added parts change the outline.
        if (kAnimated.count(code)) writeSet(c, code + "full", rec, true, true);
    }
}

// Exposed for the sheet family.
Image buildingMask(const Image& pic) {
    // A thin wrapper is needed because maskOf sits in an unnamed namespace and cannot be called
    // from another source.
    return maskOf(pic);
}

}  // namespace ag
