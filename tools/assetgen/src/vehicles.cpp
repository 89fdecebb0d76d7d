// Vehicles in 8 headings: cars, buses, trucks and service vehicles, people, trains, ships,
// boats, yachts, planes, helicopters, drones, rockets and balloons.
// Heading 1 points towards map -x (screen up-left); each next heading turns 45 degrees clockwise on
// screen: 3 is map -y (up-right), 5 map +x (down-right), 7 map +y (down-left), as the vehicles drive.
#include <algorithm>
#include <cmath>

#include "isodraw.hpp"
#include "sheet.hpp"

namespace ag {

namespace {

// A body seen from the map's viewpoint: positions in map units (one tile = 1), projected at
// `k` pixels per half tile width, centred at (cx, cy); heights in pixels times `zs`.
struct Body {
    // Body draws straight into the caller's image, which must outlive it. The frame functions
    // below fill these fields by position in braces, so a changed field order changes what each
    // number means.
    Image& img;
    Look look;
    float cx, cy, k;
    float ang;  // heading angle in the map plane
    // Scales heights only, never the ground plan. carFrame passes 2, so a roof at h = 9 stands 18
    // pixels above the ground; the others keep 1.
    float zs = 1;
    // Turns a point of the body by the heading, then projects it. Positive along is the nose and
    // positive side is the right-hand side of the vehicle. At heading 5 the angle is a full turn,
    // so u = along and v = side: the nose points down-right and the right side down-left.
    Pt p(float along, float side, float z) const {
        const float ca = std::cos(ang), sa = std::sin(ang);
        const float u = along * ca - side * sa, v = along * sa + side * ca;
        // Halving the vertical part gives the 2:1 ground plane, and z is subtracted because screen
        // y grows downwards.
        return {cx + (u - v) * k, cy + (u + v) * k / 2 - z * zs};
    }
    // Box centred on the body axis; draws the faces turned towards the viewer, lit by their normal.
    void box(float a0, float a1, float s0, float s1, float z0, float z1, Col col, Col top) {
        // One side wall: its four corners and its outward normal in map axes, already turned by
        // the heading.
        struct Face {
            Pt q[4];
            float nu, nv;
        };
        const float ca = std::cos(ang), sa = std::sin(ang);
        auto normal = [&](float na, float ns) {
            return std::pair<float, float>{na * ca - ns * sa, na * sa + ns * ca};
        };
        // Order is front, rear, right, left. It does not affect the picture, because the visible
        // walls of one box never cover each other. Separate boxes are not sorted by depth, so a
        // caller must paint whatever lies on top later.
        Face faces[4] = {
            {{p(a1, s0, z0), p(a1, s1, z0), p(a1, s1, z1), p(a1, s0, z1)},
             normal(1, 0).first,
             normal(1, 0).second},
            {{p(a0, s0, z0), p(a0, s1, z0), p(a0, s1, z1), p(a0, s0, z1)},
             normal(-1, 0).first,
             normal(-1, 0).second},
            {{p(a0, s1, z0), p(a1, s1, z0), p(a1, s1, z1), p(a0, s1, z1)},
             normal(0, 1).first,
             normal(0, 1).second},
            {{p(a0, s0, z0), p(a1, s0, z0), p(a1, s0, z1), p(a0, s0, z1)},
             normal(0, -1).first,
             normal(0, -1).second},
        };
        for (const auto& f : faces) {
            // The viewer looks from the +u +v side, so a wall shows when its normal leans that
            // way. At heading 2 the rear wall sums to about 1.41 and is drawn, while both flanks
            // sum to about 0; the small threshold stops rounding from letting such edge-on walls
            // through.
            if (f.nu + f.nv <= 0.001f) continue;  // faces away from the viewer
            // A normal leaning more to +v faces screen left, otherwise screen right. The extra
            // term shades gradually with the angle: a wall facing exactly +v gets kLightLeft +
            // 0.05, one facing exactly +u gets kLightRight + 0.1.
            const float light =
                f.nv > f.nu ? kLightLeft + 0.05f * (f.nv - f.nu) : kLightRight + 0.1f * (f.nv + 1);
            img.fillPolygon({f.q[0], f.q[1], f.q[2], f.q[3]}, look.c(col, std::clamp(light, 0.5f, 1.f)));
        }
        // The roof is visible at every heading, so it needs no facing test.
        img.fillPolygon({p(a0, s0, z1), p(a1, s0, z1), p(a1, s1, z1), p(a0, s1, z1)}, look.c(top, kLightTop));
    }
    // Translucent patch on the ground at z = 0. Draw it before the boxes, or it would darken them.
    void shadow(float a0, float a1, float s0, float s1) {
        img.fillPolygon({p(a0, s0, 0), p(a1, s0, 0), p(a1, s1, 0), p(a0, s1, 0)},
                        withAlpha(rgb(0x000000), 0.22f));
    }
    // Horizontal patch at one height, used for markings, lights and window strips. It has no
    // facing test, so it is drawn at every heading and must follow the box it lies on.
    void flat(float a0, float a1, float s0, float s1, float z, Col col) {
        img.fillPolygon({p(a0, s0, z), p(a1, s0, z), p(a1, s1, z), p(a0, s1, z)}, look.c(col));
    }
};

float headingAngle(int h) {
    // Heading 1 gives half a turn, which sends the nose to -u; heading 3 gives three quarters of a
    // turn and sends it to -v. Headings count from 1.
    return 3.1415927f + (h - 1) * 0.7853982f;
}

// Palette shared by cars, trucks, containers, plane tails, helicopters and boats. Users wrap their
// index with % 8, so that number must change together with the length of this list.
const Col kCarColours[] = {rgb(0xd23a2a), rgb(0x2f6fc1), rgb(0xf0c030), rgb(0xf2f2ee),
                           rgb(0x3a3a3a), rgb(0x3f9a5a), rgb(0x8e4fb8), rgb(0xe2632b)};

}  // namespace

// Road vehicles are drawn at scale 0.35 to 0.4, so their cells hold them at twice the size of the
// other vehicles.
Image carFrame(int type, int heading) {
    Image img(160, 120);
    Body b{img, Look{}, 80, 72, 52, headingAngle(heading), 2};
    Col body = rgb(0xf2f2ee), roof = body;
    float len = 0.42f, wid = 0.2f, h = 9, cab = 0.6f;
    if (type == 1)
        body = rgb(0xf4f4f0), len = 0.5f, h = 12;  // ambulance
    else if (type <= 6)
        body = type % 2 ? rgb(0xf0b030) : rgb(0xd23a2a), len = 0.85f, wid = 0.22f, h = 13;  // bus
    else if (type <= 14)
        body = kCarColours[(type - 7) % 8], h = 7, cab = 0.5f;  // car
    else if (type == 15)
        body = rgb(0xc8281c), len = 0.6f, h = 12;  // fire engine
    else if (type == 16)
        body = rgb(0x23406e), h = 7, cab = 0.5f;  // police car
    else
        body = kCarColours[(type - 17) % 8], len = 0.7f, wid = 0.22f, h = 13;  // truck
    // Must come after the choice of type, since the first value of roof was copied from the
    // default body colour.
    roof = body;
    b.shadow(-len / 2, len / 2, -wid / 2 - 0.02f, wid / 2 + 0.02f);
    if (type >= 17) {  // truck: cab and box
        // With len = 0.7 the cab spans 0.15 to 0.35 and the box -0.35 to 0.13, leaving a gap of
        // 0.02 between them. The cab stays 3 units lower than the box.
        b.box(len / 2 - 0.2f, len / 2, -wid / 2, wid / 2, 2, h - 3, body, body);
        b.box(-len / 2, len / 2 - 0.22f, -wid / 2, wid / 2, 2, h, rgb(0xe8e6e0), rgb(0xf2f0ea));
    } else if (type >= 7 && type != 15 && type > 6 && (type <= 14 || type == 16)) {
        // Reached by types 7 to 14 and 16: a low body up to 55 percent of the height, with a
        // narrower cabin on it.
        b.box(-len / 2, len / 2, -wid / 2, wid / 2, 1.5f, h * 0.55f, body, body);
        // The factor 0.6 shortens the cabin at the front, which leaves a bonnet: with len = 0.42
        // and cab = 0.5 it runs from -0.105 to 0.063.
        b.box(-len / 2 * cab, len / 2 * cab * 0.6f, -wid / 2 + 0.02f, wid / 2 - 0.02f, h * 0.55f, h,
              rgb(0x5a7a94), roof);
        if (type == 16) b.flat(-0.03f, 0.03f, -0.06f, 0.06f, h + 0.5f, rgb(0x3a7ae0));
    } else {
        b.box(-len / 2, len / 2, -wid / 2, wid / 2, 1.5f, h, body, roof);
        // Type 1 passes this test too, so the ambulance also gets windows.
        if (type <= 6) {  // bus windows
            for (int k = 0; k < 5; ++k) {
                // Spreads five windows over the length less a margin of 0.05 at each end. On a bus
                // of 0.85 the step is 0.15, leaving gaps of 0.05; on the ambulance of 0.5 it is
                // 0.08, so the windows of 0.1 merge into one strip.
                const float a = -len / 2 + 0.05f + k * (len - 0.1f) / 5;
                b.flat(a, a + 0.1f, wid / 2 - 0.01f, wid / 2 + 0.001f, h - 3, rgb(0x3a5a78));
            }
        }
        if (type == 1 || type == 15)
            b.flat(-0.03f, 0.03f, -0.06f, 0.06f, h + 0.5f, type == 1 ? rgb(0x3a7ae0) : rgb(0xffe040));
        if (type == 1) b.flat(-0.1f, 0.1f, -0.02f, 0.02f, h + 0.1f, rgb(0xd42a2a));
    }
    return img;
}

Image shipFrame(int type, int heading, bool night) {
    Image img(160, 110);
    Body b{img, Look{night}, 80, 66, 60, headingAngle(heading)};
    float len = 1.2f, wid = 0.3f;
    Col hull = rgb(0x2a3a5a), deck = rgb(0xb8a98a);
    if (type <= 4)
        hull = type % 2 ? rgb(0x8a2a22) : rgb(0x2a4a6a), len = 1.3f;  // cargo
    else if (type <= 6)
        hull = rgb(0xf4f4f0), len = 1.25f;  // passenger
    else if (type <= 8)
        hull = rgb(0x6a737c), deck = rgb(0x7a838c), len = 1.2f;  // navy
    else if (type == 9)
        hull = rgb(0xf0f0ea), len = 0.9f, wid = 0.32f;  // ferry
    else if (type == 10)
        hull = rgb(0xf4f4f0), len = 0.7f, wid = 0.22f;  // coastguard
    else
        hull = rgb(0x3f6f5a), len = 0.55f, wid = 0.18f;  // fishing
    // Pale translucent water around the hull, pointed at the bow and widest at the stern. It is
    // painted first so that the hull covers its middle.
    img.fillPolygon({b.p(-len / 2 - 0.1f, 0, 0), b.p(-len / 2, -wid / 2 - 0.05f, 0),
                     b.p(len / 2 + 0.1f, 0, 0), b.p(-len / 2, wid / 2 + 0.05f, 0)},
                    withAlpha(rgb(0xe8f4fa), 0.35f));
    // The hull is two boxes: the full-width body, and a bow of half the width that reaches 0.05
    // past len / 2.
    b.box(-len / 2, len / 2 - 0.1f, -wid / 2, wid / 2, 0, 6, hull, deck);
    b.box(len / 2 - 0.1f, len / 2 + 0.05f, -wid / 4, wid / 4, 0, 6, hull, deck);
    if (type <= 4) {
        for (int k = 0; k < 4; ++k) {
            // With len = 1.3 the four containers start at -0.5, -0.28, -0.06 and 0.16. The bridge
            // drawn below ends at -0.51, just behind the first, so changing the length or spacing
            // needs both checked.
            const float a = -len / 2 + 0.15f + k * 0.22f;
            b.box(a, a + 0.18f, -wid / 2 + 0.03f, wid / 2 - 0.03f, 6, 12, kCarColours[(k + type) % 8],
                  kCarColours[(k + type) % 8]);
        }
        b.box(-len / 2 + 0.02f, -len / 2 + 0.14f, -wid / 3, wid / 3, 6, 18, rgb(0xf2f0ea), rgb(0xdedcd6));
    } else if (type <= 6 || type == 9) {
        // The lower tier goes first because the upper one stands on its roof at 12.
        b.box(-len / 3, len / 3, -wid / 2 + 0.04f, wid / 2 - 0.04f, 6, 12, rgb(0xf6f6f2), rgb(0xe8e8e4));
        b.box(-len / 4, len / 4, -wid / 2 + 0.07f, wid / 2 - 0.07f, 12, 17, rgb(0xf6f6f2), rgb(0x2f6fc1));
    } else if (type <= 8) {
        b.box(-0.1f, 0.2f, -wid / 4, wid / 4, 6, 16, deck, deck);
        b.box(0.3f, 0.42f, -0.04f, 0.04f, 6, 9, deck, deck);
    } else {
        b.box(-len / 4, len / 8, -wid / 3, wid / 3, 6, 13, type == 10 ? rgb(0xd42a2a) : rgb(0xe8e4da),
              rgb(0xe8e8e4));
    }
    // The bow lamp takes its colour directly instead of through look, so the night setting of the
    // body does not alter it.
    if (night) {
        const Pt l = b.p(len / 2, 0, 10);
        img.fillCircle(l.x, l.y, 1.5f, rgb(0xfff0b0));
    }
    return img;
}

Image planeFrame(int type, int heading) {
    Image img(160, 110);
    Body b{img, Look{}, 80, 60, 60, headingAngle(heading)};
    // Both sizes grow with the type: type 1 is 0.98 long with a span of 0.86, type 6 is 1.38 long
    // with a span of 1.16.
    const float len = 0.9f + type * 0.08f, span = 0.8f + type * 0.06f;
    const Col body = rgb(0xf4f4f0), tail = kCarColours[type % 8];
    b.box(-len / 2, len / 2, -0.06f, 0.06f, 20, 27, body, body);
    // Both swept wings form one polygon, running from the leading root to one tip, back to the
    // trailing root and out to the other tip. The outline is concave, so the order of points
    // matters.
    img.fillPolygon({b.p(0.1f, 0, 23), b.p(-0.15f, -span / 2, 23), b.p(-0.25f, -span / 2, 23),
                     b.p(-0.1f, 0, 23), b.p(-0.25f, span / 2, 23), b.p(-0.15f, span / 2, 23)},
                    b.look.c(rgb(0xdcdcd8)));
    img.fillPolygon({b.p(-len / 2, -0.15f, 26), b.p(-len / 2 + 0.1f, 0, 26), b.p(-len / 2, 0.15f, 26)},
                    b.look.c(rgb(0xdcdcd8)));
    img.line(b.p(-len / 2 + 0.05f, 0, 27), b.p(-len / 2, 0, 38), 3, b.look.c(tail));
    return img;
}

namespace {

Image smallAircraft(int heading, float scaleF, Col col) {
    Image img(100, 70);
    // scaleF enlarges the ground plan only; heights and canvas stay the same, so a larger scale
    // has less room at the edges.
    Body b{img, Look{}, 50, 40, 40 * scaleF, headingAngle(heading)};
    b.box(-0.35f, 0.35f, -0.05f, 0.05f, 14, 19, col, col);
    img.fillPolygon(
        {b.p(0.05f, -0.4f, 18), b.p(0.05f, 0.4f, 18), b.p(-0.05f, 0.4f, 18), b.p(-0.05f, -0.4f, 18)},
        b.look.c(col, 0.9f));
    img.line(b.p(-0.32f, 0, 19), b.p(-0.35f, 0, 26), 2, b.look.c(col, 0.8f));
    return img;
}

Image helicopter(int livery, int heading, bool attack) {
    Image img(100, 70);
    Body b{img, Look{}, 50, 42, 40, headingAngle(heading)};
    // Stepping by 3 through eight colours gives liveries 1 to 5 the indices 3, 6, 1, 4 and 7, all
    // different. The attack version ignores livery.
    const Col col = attack ? rgb(0x4f5a44) : kCarColours[(livery * 3) % 8];
    b.box(-0.12f, 0.18f, -0.08f, 0.08f, 12, 21, col, col);
    b.box(-0.45f, -0.12f, -0.025f, 0.025f, 17, 20, col, col);
    b.flat(0.1f, 0.18f, -0.07f, 0.07f, 21.1f, rgb(0x6a9ac0));
    const Pt hub = b.p(0.02f, 0, 23);
    // Faint rotor disc around the hub, twice as wide as high to match the ground projection.
    img.fillEllipse(hub.x, hub.y, 26, 13, withAlpha(rgb(0x333333), 0.18f));
    return img;
}

Image drone(int type, int heading) {
    Image img(60, 40);
    Body b{img, Look{}, 30, 24, 30, headingAngle(heading)};
    const Col col = type == 1 ? rgb(0xf2f2ee) : rgb(0x3a3a3a);
    b.box(-0.1f, 0.1f, -0.1f, 0.1f, 10, 13, col, col);
    for (int k = 0; k < 4; ++k) {
        // The low bit of k picks rear or front and the next bit picks the side, which places one
        // rotor at each corner.
        const Pt r = b.p(k % 2 ? 0.2f : -0.2f, k / 2 ? 0.2f : -0.2f, 13);
        img.fillEllipse(r.x, r.y, 5, 2.5f, withAlpha(rgb(0x555555), 0.5f));
    }
    return img;
}

Image person(int look, int heading, int step) {
    Image img(15, 25);
    const Col shirts[4] = {rgb(0xd23a2a), rgb(0x2f6fc1), rgb(0x3f9a5a), rgb(0xf0a830)};
    // Two full swings in 20 steps, so the pose repeats every 10 steps and the legs are together at
    // steps 0, 5 and 10.
    const float swing = std::sin(step / 20.f * 6.2831853f * 2) * 2.5f;
    // Horizontal share of the walking direction on screen. It is 1 at heading 4 (right), -1 at
    // heading 8 (left) and about 0 at headings 2 and 6, where the legs hang straight.
    const float dir = std::cos(headingAngle(heading) + 0.785f);
    img.line({7.5f, 16}, {7.5f + swing * dir, 24}, 1.6f, rgb(0x2a2a3a));
    img.line({7.5f, 16}, {7.5f - swing * dir, 24}, 1.6f, rgb(0x3a3a4a));
    img.fillRect(5.5f, 9, 4, 8, shirts[look % 4]);
    img.fillCircle(7.5f, 6.5f, 2.4f, rgb(0xe8b890));
    return img;
}

Image train(int livery, int heading, bool carriage) {
    Image img(120, 80);
    Body b{img, Look{}, 60, 48, 50, headingAngle(heading)};
    const Col cols[3] = {rgb(0xd23a2a), rgb(0x2f6fc1), rgb(0x3f9a5a)};
    // Liveries count from 1; 0 would index before the start of the array.
    const Col col = cols[(livery - 1) % 3];
    b.shadow(-0.45f, 0.45f, -0.13f, 0.13f);
    b.box(-0.45f, 0.45f, -0.12f, 0.12f, 2, 14, carriage ? rgb(0xe8e6e0) : col, rgb(0x9aa0a6));
    for (int k = 0; k < 6; ++k) {
        const float a = -0.4f + k * 0.14f;
        b.flat(a, a + 0.09f, 0.119f, 0.121f, 10, rgb(0x3a5a78));
    }
    // A carriage has a pale body with a band in the livery colour, while an engine is fully
    // coloured and gets a windscreen block at the nose.
    if (carriage)
        b.flat(-0.45f, 0.45f, 0.119f, 0.121f, 4, col);
    else
        b.box(0.36f, 0.46f, -0.1f, 0.1f, 8, 14, rgb(0x3a5a78), col);
    return img;
}

Image boat(int type, int heading, bool yacht) {
    Image img(80, 60);
    Body b{img, Look{}, 40, 34, 36, headingAngle(heading)};
    const float len = yacht ? 0.7f : 0.45f;
    // Only plain boats use type, and the step of 2 reaches just the even palette entries, so types
    // 5 and 6 repeat the colours of 1 and 2.
    const Col hull = yacht ? rgb(0xf4f4f0) : kCarColours[(type * 2) % 8];
    b.box(-len / 2, len / 2 - 0.08f, -0.09f, 0.09f, 0, 4, hull, rgb(0xc8b28a));
    img.fillPolygon(
        {b.p(len / 2 - 0.08f, -0.09f, 2), b.p(len / 2 + 0.08f, 0, 2), b.p(len / 2 - 0.08f, 0.09f, 2)},
        b.look.c(hull));
    b.box(-0.1f, 0.08f, -0.06f, 0.06f, 4, yacht ? 10 : 7, rgb(0xf0f0ea), rgb(0x6a9ac0));
    if (yacht) img.line(b.p(0, 0, 10), b.p(0, 0, 36), 1, b.look.c(rgb(0xaaaaaa)));
    return img;
}

Image rocket(bool heavy) {
    // Rockets have no heading. The other measures derive from the canvas size, so the body of the
    // light one is 12 wide and runs from 20 to 92 percent of the height.
    Image img(heavy ? 30 : 24, heavy ? 110 : 90);
    const float w = img.width() * 0.5f, h = float(img.height());
    img.fillRect(img.width() / 2.f - w / 2, h * 0.2f, w, h * 0.72f, rgb(0xf4f4f0));
    // Repaints the right half darker so that the body looks round.
    img.fillRect(img.width() / 2.f, h * 0.2f, w / 2, h * 0.72f, rgb(0xd8d8d4));
    img.fillPolygon({{img.width() / 2.f - w / 2, h * 0.2f},
                     {img.width() / 2.f + w / 2, h * 0.2f},
                     {img.width() / 2.f, 2}},
                    rgb(0xd23a2a));
    img.fillPolygon({{img.width() / 2.f - w / 2, h * 0.8f}, {0, h}, {img.width() / 2.f - w / 2, h}},
                    rgb(0x555555));
    img.fillPolygon(
        {{img.width() / 2.f + w / 2, h * 0.8f}, {float(img.width()), h}, {img.width() / 2.f + w / 2, h}},
        rgb(0x444444));
    return img;
}

Image balloon(int k) {
    Image img(50, 70);
    const Col cols[3] = {rgb(0xd23a2a), rgb(0xf0b030), rgb(0x2f7fc1)};
    img.fillEllipse(25, 24, 20, 22, cols[k % 3]);
    img.fillEllipse(19, 18, 7, 12, mix(cols[k % 3], rgb(0xffffff), 0.35f));
    img.fillRect(23, 6, 4, 38, withAlpha(rgb(0xffffff), 0.5f));
    img.line({14, 40}, {20, 56}, 0.7f, rgb(0x555555));
    img.line({36, 40}, {30, 56}, 0.7f, rgb(0x555555));
    // Painted after the ropes and starting at 55, so it covers their lower ends at 56.
    img.fillRect(19, 55, 12, 9, rgb(0x8a6a45));
    return img;
}

}  // namespace

void genVehicles(const Context& c) {
    const std::string dir = c.out + "/images/assets/";
    std::vector<Frame> cars;
    for (int t = 1; t <= 24; ++t)
        for (int h = 1; h <= 8; ++h)
            cars.push_back({"car" + std::to_string(t) + "_" + std::to_string(h), carFrame(t, h)});
    writeGridSheet(dir + "cars", cars, 160, 120, 16);

    std::vector<Frame> people;
    for (int l = 0; l < 4; ++l)
        for (int f = 0; f < 170; ++f) {
            // Each heading takes 20 frames, but 170 frames would reach heading 9, so the last ten
            // stay at 8. They replay steps 0 to 9, one whole swing, and the walk runs on without a
            // jump.
            const int h = std::min(8, f / 20 + 1);
            // Names are empty, so a frame is known only by its place: look 1, heading 3, step 5 is
            // 170 + 40 + 5 = 215.
            people.push_back({"", person(l, h, f % 20)});
        }
    // The 4 * 170 = 680 frames fill 34 columns by 20 rows, and 34 * 15 by 20 * 25 gives the 510 by
    // 500 sheet. Change these numbers together.
    writeGridSheet(dir + "animations/people", people, 15, 25, 34, 510, 500);

    std::vector<Frame> planes;
    for (int n = 1; n <= 6; ++n)
        for (int h = 1; h <= 8; ++h)
            planes.push_back({"plane" + std::to_string(n) + std::to_string(h), planeFrame(n, h)});
    for (int n = 1; n <= 2; ++n)
        for (int h = 1; h <= 8; ++h)
            planes.push_back({"aircraft" + std::to_string(n) + std::to_string(h),
                              smallAircraft(h, 1.f, kCarColours[n * 2])});
    for (int n = 1; n <= 5; ++n)
        for (int h = 1; h <= 8; ++h)
            planes.push_back({"helicopter" + std::to_string(n) + std::to_string(h), helicopter(n, h, false)});
    for (int h = 1; h <= 8; ++h)
        planes.push_back({"attackhelicopter" + std::to_string(h), helicopter(0, h, true)});
    for (int n = 1; n <= 2; ++n)
        for (int h = 1; h <= 8; ++h)
            planes.push_back({"drone" + std::to_string(n) + std::to_string(h), drone(n, h)});
    for (int f = 1; f <= 4; ++f)
        // frame f flies heading 2f - 1: towards -x, -y, +x, +y
        planes.push_back({"f35" + std::to_string(f), smallAircraft(2 * f - 1, 1.2f, rgb(0x6a737c))});
    writePackedSheet(dir + "planes", planes, 1600);

    for (int k = 0; k < 2; ++k) {
        const bool night = k == 1;
        std::vector<Frame> ships;
        for (int n = 1; n <= 12; ++n)
            for (int h = 1; h <= 8; ++h)
                ships.push_back({"ship" + std::to_string(n) + std::to_string(h), shipFrame(n, h, night)});
        ships.push_back({"m96", rocket(false)});
        ships.push_back({"m97", rocket(true)});
        for (int b = 1; b <= 3; ++b) ships.push_back({"balloon" + std::to_string(b), balloon(b - 1)});
        // Ships already got the night look while being drawn; rockets and balloons have none and
        // are tinted here. The test relies on names, so another frame starting with s would stay
        // untinted.
        if (night)
            for (auto& f : ships)
                if (f.name[0] != 's') f.img.multiply(pal::night);
        writePackedSheet(dir + (night ? "night/" : "day/") + "vehicles", ships, 1920);
    }

    std::vector<Frame> v2;
    for (int l = 1; l <= 3; ++l)
        for (int h = 1; h <= 8; ++h) {
            // Engine and carriage share livery and heading numbers, so matching pairs differ only
            // in the name prefix.
            v2.push_back({"train" + std::to_string(l) + std::to_string(h), train(l, h, false)});
            v2.push_back({"traincarriage" + std::to_string(l) + std::to_string(h), train(l, h, true)});
        }
    for (int n = 1; n <= 6; ++n)
        for (int h = 1; h <= 8; ++h)
            v2.push_back({"boat" + std::to_string(n) + std::to_string(h), boat(n, h, false)});
    for (int n = 1; n <= 5; ++n)
        for (int h = 1; h <= 8; ++h)
            v2.push_back({"yacht" + std::to_string(n) + std::to_string(h), boat(n, h, true)});
    writePackedSheet(dir + "day/vehicles2", v2, 1920);

    std::vector<Frame> rotors;
    for (int f = 0; f < 8; ++f) {
        Image img(100, 50);
        // Eight frames cover half a turn, 22.5 degrees each. A blade line through the centre looks
        // the same after half a turn, so the loop closes smoothly.
        const float a = f / 8.f * 3.14159265f;
        for (int k = 0; k < 2; ++k) {
            const float t = a + k * 1.5708f;
            // Reach of 46 across and 23 down keeps the blades in the same 2:1 plane as the rotor
            // disc of the helicopters.
            img.line({50 - std::cos(t) * 46, 25 - std::sin(t) * 23},
                     {50 + std::cos(t) * 46, 25 + std::sin(t) * 23}, 2.f, withAlpha(rgb(0x2a2a2a), 0.8f));
        }
        rotors.push_back({"rotor" + std::to_string(f + 1), img});
    }
    writeGridSheet(dir + "animations/helicopter", rotors, 100, 50, 4);
}

}  // namespace ag
