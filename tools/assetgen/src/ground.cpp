// Land textures, water frames and masks, map edge walls, the land shading and the clouds.
#include <algorithm>
#include <cmath>

#include "families.hpp"
#include "sheet.hpp"

namespace ag {

namespace {

// landTexture has one case per value and no default, so a new pattern needs a case there or its
// texture shows the plain noisy base.
enum class Pattern { Noise, Speckle, Flowers, Bricks, Planks, Checker, Cobbles, Slabs, Stripes, Cracks };

// base and accent are packed as 0xRRGGBB. noise is a relative brightness swing: at 0.10 the coarse
// noise scales the base by 0.9 to 1.1, and the fine grain adds up to 3 percent either way.
struct TextureStyle {
    int base;
    int accent;
    Pattern pattern;
    float noise;
};

// texture0 .. texture39. 3, 12 and 13 are drawn lighter by the game, so they are a little darker here.
const TextureStyle kTextures[40] = {
    {0x7fb24a, 0x6ea03e, Pattern::Noise, 0.10f},   {0x6a9f3c, 0x5a8a32, Pattern::Noise, 0.12f},
    {0xa3b25a, 0x8e9c4a, Pattern::Speckle, 0.10f}, {0xcdb97e, 0xb9a46a, Pattern::Noise, 0.08f},
    {0x8c6c47, 0x76593a, Pattern::Speckle, 0.12f}, {0xb9b3a4, 0x9f998c, Pattern::Slabs, 0.05f},
    {0x9a948a, 0x7f796f, Pattern::Cobbles, 0.06f}, {0xaaa9a3, 0x979690, Pattern::Cracks, 0.05f},
    {0x55585e, 0x4a4c51, Pattern::Speckle, 0.05f}, {0xa09a8e, 0x8a8478, Pattern::Speckle, 0.14f},
    {0xeef2f5, 0xd7e0e8, Pattern::Noise, 0.05f},   {0x8e8c86, 0x75736d, Pattern::Cracks, 0.12f},
    {0xd8c99a, 0xc4b484, Pattern::Speckle, 0.06f}, {0xcfcac0, 0xb8b2a6, Pattern::Slabs, 0.04f},
    {0x7cb04c, 0xf2e36b, Pattern::Flowers, 0.10f}, {0x74ab48, 0xf4f4f0, Pattern::Flowers, 0.10f},
    {0x5f8f45, 0x4f7a3a, Pattern::Noise, 0.16f},   {0x6f5638, 0x5b462d, Pattern::Noise, 0.16f},
    {0xa4553f, 0x8a4333, Pattern::Bricks, 0.05f},  {0xa07848, 0x87633a, Pattern::Planks, 0.06f},
    {0xd9d4c8, 0x8f8a80, Pattern::Checker, 0.03f}, {0xe4e0d8, 0xcac5bb, Pattern::Cracks, 0.04f},
    {0x5e5b57, 0x4b4845, Pattern::Cracks, 0.10f},  {0xb48a3e, 0xc2662f, Pattern::Speckle, 0.12f},
    {0x5d7446, 0x4a5e39, Pattern::Noise, 0.18f},   {0xc47a4a, 0xac653a, Pattern::Noise, 0.10f},
    {0xd5ecf5, 0xbcdbea, Pattern::Cracks, 0.04f},  {0x7fb24a, 0x5c8f3c, Pattern::Stripes, 0.06f},
    {0xc9b38a, 0xb09a72, Pattern::Stripes, 0.05f}, {0x8a8f95, 0x6e737a, Pattern::Slabs, 0.05f},
    {0x6c7a5a, 0x8a6a4a, Pattern::Speckle, 0.14f}, {0x9fc36a, 0x86ab55, Pattern::Noise, 0.09f},
    {0xb0a27c, 0x958765, Pattern::Cobbles, 0.07f}, {0x7d5a3e, 0x664830, Pattern::Planks, 0.06f},
    {0x4f8a53, 0x3f7344, Pattern::Noise, 0.12f},   {0xd0b070, 0xb89858, Pattern::Bricks, 0.04f},
    {0x84a9c9, 0x6e93b3, Pattern::Slabs, 0.04f},   {0x8c9a7c, 0x7a886a, Pattern::Noise, 0.10f},
    {0x9a6d8c, 0x83597a, Pattern::Cobbles, 0.06f}, {0x6b8f3a, 0xd45a5a, Pattern::Flowers, 0.10f},
};

// At x = 0 the weights leave the copy sampled at fx = 0, and at x = period they leave the shifted
// copy, sampled at 1 - 1 = 0 as well, so opposite edges agree. The same holds for y. Both
// coordinates must lie in 0..period, because the weights are not clamped.
float tileableNoise(float x, float y, float period, uint32_t seed) {
    // Blends four shifted copies so the texture wraps around its edges.
    const float fx = x / period, fy = y / period;
    const float a = valueNoise(fx, fy, seed), b = valueNoise(fx - 1, fy, seed);
    const float c = valueNoise(fx, fy - 1, seed), d = valueNoise(fx - 1, fy - 1, seed);
    const float tx = x / period, ty = y / period;
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

}  // namespace

// Paints a noisy base pixel by pixel, then lays the pattern of the style over it. Each random
// value comes from a hash of n and a running index, so a texture looks the same on every call, and
// different numbers with the same pattern get different layouts.
Image landTexture(int n) {
    const TextureStyle& st = kTextures[std::clamp(n, 0, 39)];
    // The pattern steps below are fractions of this size, for example 8 checks of 15.5 or 16
    // cobbles of 7.75 across 124, so changing it means changing them as well.
    constexpr int W = 124, H = 62;
    Image img(W, H);
    const Col base = rgb(st.base), acc = rgb(st.accent);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // y is doubled because the picture is half as high as wide, which takes both axes
            // through one full period. The second layer runs four times as fast; its remainder
            // jumps from 123 back to 0 without a seam, since the noise repeats there.
            float v = tileableNoise(float(x), float(y * 2), float(W), 17u + n) * 0.6f +
                      tileableNoise(float(x * 4 % W), float(y * 8 % W), float(W), 91u + n) * 0.4f;
            Col c = scale(base, 1.f + (v - 0.5f) * st.noise * 2.f);
            const float fine = hashf(uint32_t(x), uint32_t(y), 300u + n);
            c = scale(c, 1.f + (fine - 0.5f) * st.noise * 0.6f);
            img.blend(x, y, c, 1.f);
        }
    const Col line = scale(acc, 0.85f);
    switch (st.pattern) {
        case Pattern::Speckle:
            // The second hash argument separates the uses of one index: 1 for x, 2 for y and 3 for
            // the radius, which runs from 0.5 to 1.4.
            for (int i = 0; i < 260; ++i)
                img.fillCircle(hashf(i, 1, n) * W, hashf(i, 2, n) * H, 0.5f + hashf(i, 3, n) * 0.9f,
                               withAlpha(acc, 0.8f));
            break;
        case Pattern::Flowers:
            for (int i = 0; i < 70; ++i) {
                const float x = hashf(i, 1, n) * W, y = hashf(i, 2, n) * H;
                // The darker spot goes down first, and the blossom half a pixel higher leaves its
                // lower rim showing as a shadow.
                img.fillCircle(x, y, 1.4f, withAlpha(scale(rgb(st.base), 0.8f), 0.7f));
                img.fillCircle(x, y - 0.5f, 1.0f, acc);
            }
            break;
        case Pattern::Bricks:
            for (int row = 0; row < H / 6 + 1; ++row) {
                img.fillRect(0, row * 6.2f, W, 0.8f, line);
                // Odd rows shift by 6.2, half a brick. The loops run a little past the picture,
                // and the surplus is clipped.
                for (int k = 0; k < W / 12 + 2; ++k)
                    img.fillRect(k * 12.4f + (row % 2) * 6.2f, row * 6.2f, 0.8f, 6.2f, line);
            }
            break;
        case Pattern::Planks:
            for (int k = 0; k < W / 10 + 1; ++k) {
                img.fillRect(k * 10.33f, 0, 0.9f, H, line);
                // Each plank gets one cross joint at a hashed height, cut to a whole pixel so the
                // thin line stays crisp.
                img.fillRect(k * 10.33f, float(int(hashf(k, 5, n) * H)), 10.33f, 0.8f, line);
            }
            break;
        case Pattern::Checker:
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 8; ++i)
                    if ((i + j) % 2) img.fillRect(i * 15.5f, j * 15.5f, 15.5f, 15.5f, acc);
            break;
        case Pattern::Cobbles:
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 16; ++i) {
                    // Odd rows move by about half a stone, and each stone varies in brightness
                    // from 0.92 to 1.08 of the base.
                    const float cx = i * 7.75f + (j % 2) * 3.9f + 3.9f, cy = j * 7.75f + 3.9f;
                    img.fillEllipse(cx, cy, 3.3f, 3.1f, scale(base, 0.92f + hashf(i, j, n) * 0.16f));
                    img.ring(cx, cy, 3.5f, 3.3f, 0.7f, withAlpha(line, 0.7f));
                }
            break;
        case Pattern::Slabs:
            for (int k = 0; k <= 4; ++k) img.fillRect(k * 31.f, 0, 0.9f, H, withAlpha(line, 0.8f));
            for (int k = 0; k <= 2; ++k) img.fillRect(0, k * 31.f, W, 0.9f, withAlpha(line, 0.8f));
            break;
        case Pattern::Stripes:
            for (int k = 0; k < 8; ++k) img.fillRect(k * 15.5f, 0, 7.75f, H, withAlpha(acc, 0.55f));
            break;
        case Pattern::Cracks:
            for (int i = 0; i < 6; ++i) {
                // Each crack is a walk of four joined segments, every one going up to 10 pixels
                // sideways and 6 up or down from where the last ended.
                Pt a{hashf(i, 1, n) * W, hashf(i, 2, n) * H};
                for (int s = 0; s < 4; ++s) {
                    Pt b{a.x + (hashf(i, s, 7 + n) - 0.5f) * 20, a.y + (hashf(i, s, 8 + n) - 0.5f) * 12};
                    img.line(a, b, 0.7f, withAlpha(line, 0.6f));
                    a = b;
                }
            }
            break;
        case Pattern::Noise:
            for (int i = 0; i < 90; ++i) {
                const float x = hashf(i, 1, n) * W, y = hashf(i, 2, n) * H;
                img.line({x, y}, {x + 0.6f, y - 2.2f}, 0.7f, withAlpha(acc, 0.6f));
            }
            break;
    }
    return img;
}

namespace {

// One frame of the animated water: a 120 x 60 rectangle, looping over 56 frames.
Image waterFrame(int f) {
    constexpr int W = 120, H = 60;
    Image img(W, H);
    // One full turn over the 56 frames. The waves use t and 2 * t, whole multiples, so frame 56
    // would equal frame 0 and the surface loops without a jump.
    const float t = f / 56.f * 6.2831853f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Across the width the two waves cover 0.105 * 120 = 12.6 and 0.052 * 120 = 6.24
            // radians, close to two turns and one, so the left and right edges nearly meet.
            const float wave = std::sin(x * 0.105f + y * 0.21f + t) * 0.5f +
                               std::sin(x * 0.052f - y * 0.157f - 2 * t) * 0.5f;
            Col c = mix(pal::waterDeep, pal::water, 0.55f + wave * 0.2f);
            img.blend(x, y, c, 1.f);
        }
    for (int i = 0; i < 14; ++i) {
        const float phase = hashf(i, 3) * 6.2831853f;
        // Glints vanish for the negative half of their sine, and the hashed phase keeps them from
        // blinking together.
        const float a = std::max(0.f, std::sin(t * (1 + i % 2) + phase));
        const float x = std::fmod(hashf(i, 1) * W + f * (0.5f + (i % 3) * 0.25f) * (W / 56.f), float(W));
        const float y = hashf(i, 2) * (H - 6) + 3;
        img.line({x - 5, y}, {x + 5, y}, 1.2f, withAlpha(rgb(0xd9eef9), 0.55f * a));
        // A glint running over the right edge is drawn again one width to the left: at x = 118 it
        // spans 113 to 123, and the copy spans -7 to 3.
        if (x > W - 6) img.line({x - 5 - W, y}, {x + 5 - W, y}, 1.2f, withAlpha(rgb(0xd9eef9), 0.55f * a));
    }
    return img;
}

// Water masks by slope class: white where the water surface shows on a partly raised tile.
Image waterMask(const int raised[4]) {
    constexpr int W = 120, H = 60;
    Image img(W, H);
    img.fillRect(0, 0, W, H, rgb(0x000000));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // diamond coordinates: s from the left vertex towards the top-right edge, t towards the front
            const float px = (x + 0.5f) / W, py = (y + 0.5f) / H;
            const float s = px - py + 0.5f, tt = px + py - 0.5f;  // 0..1 inside the diamond
            // Pixels outside the diamond keep the black laid down first.
            if (s < 0 || s > 1 || tt < 0 || tt > 1) continue;
            // vertices: 1 left (s0,t0), 2 top (s1,t0), 3 right (s1,t1), 4 front (s0,t1)
            const float h = raised[0] * (1 - s) * (1 - tt) + raised[1] * s * (1 - tt) + raised[2] * s * tt +
                            raised[3] * (1 - s) * tt;
            // The factor 12 makes a narrow soft shoreline, with coverage falling from 1 to 0 as h
            // goes from about 0.46 to 0.54.
            const float cov = std::clamp((0.5f - h) * 12.f + 0.5f, 0.f, 1.f);
            img.blend(x, y, rgb(0xffffff), cov);
        }
    return img;
}

}  // namespace

// Writes each set of ground pictures under c.out. The cell sizes given to writeGridSheet repeat
// the sizes the drawing functions use, so the two must change together. For the water, 56 frames
// at eight across make 7 rows, which gives 960 x 420.
void genGround(const Context& c) {
    const std::string dir = c.out + "/images/assets/textures/";
    std::vector<Frame> tiles;
    for (int n = 0; n < 40; ++n) tiles.push_back({"texture" + std::to_string(n), landTexture(n)});
    writeGridSheet(dir + "tiles", tiles, 124, 62, 8);

    std::vector<Frame> water;
    for (int f = 0; f < 56; ++f) water.push_back({"", waterFrame(f)});
    writeGridSheet(dir + "water", water, 120, 60, 8, 960, 420);

    // These are the 16 corner combinations without all low and all raised. The position in the
    // table sets the file name, from 1.png to 14.png, so reordering the rows would swap the masks.
    const int classes[14][4] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 1},
                                {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
                                {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    for (int m = 0; m < 14; ++m) waterMask(classes[m]).writePng(dir + std::to_string(m + 1) + ".png");

    // Map edge walls: land (soil strata) and water (the sea's side).
    std::vector<Frame> edges;
    for (int k = 0; k < 2; ++k) {
        Image e(120, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                Col col;
                if (k == 0) {
                    // The noise bends the phase of the sine, so the soil layers undulate instead
                    // of running level.
                    const float band = std::sin(y * 0.45f + valueNoise(x * 0.08f, y * 0.1f, 5) * 3.f);
                    col = mix(rgb(0x7a5a3a), rgb(0x94704a), 0.5f + band * 0.3f);
                    col = mix(col, rgb(0x4a3626), float(y) / 80.f);
                } else {
                    col = mix(rgb(0x3f8fc4), rgb(0x1d4f78), float(y) / 60.f);
                }
                e.blend(x, y, col, 1.f);
            }
        // The grass edge has to follow the pixel loop, which paints every pixel opaque and would
        // cover it.
        if (k == 0) e.fillRect(0, 0, 120, 3, pal::grassDark);
        edges.push_back({k == 0 ? "land" : "water", e});
    }
    writeGridSheet(dir + "edges", edges, 120, 60, 2);

    // Screen-sized shading over the land: light from the upper left, a soft vignette.
    Image nm(540, 960);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const float dx = (x - 270) / 270.f, dy = (y - 480) / 480.f;
            // v is 0 in the middle and reaches 1 at the corners, so the alpha grows from 0.10 to
            // 0.22. light falls from 0.8 at the upper left to 0.2 at the lower right.
            const float v = std::clamp((dx * dx + dy * dy) * 0.5f, 0.f, 1.f);
            const float light = std::clamp(0.5f - (dx + dy) * 0.15f, 0.f, 1.f);
            nm.blend(x, y, mix(rgb(0x000000), rgb(0xffffff), light), 0.10f + v * 0.12f);
        }
    nm.writePng(c.out + "/images/assets/landnormalmap.png");

    // Clouds: 8 soft puffs, 108 x 54 each, two across and four down.
    std::vector<Frame> clouds;
    for (int k = 0; k < 8; ++k) {
        Image cl(108, 54);
        for (int i = 0; i < 9; ++i) {
            // The ranges keep each puff inside its cell: x runs from 22 to 86 with a radius up to
            // 18, so it spans at most 4 to 104 of 108, and the shadow ends by 36 + 3 + 13.5 = 52.5
            // of 54.
            const float x = 22 + hashf(i, k, 40) * 64, y = 22 + hashf(i, k, 41) * 14,
                        r = 9 + hashf(i, k, 42) * 9;
            // The grey underside is drawn 3 pixels lower and before its white puff, so it shows
            // mainly along the lower rim.
            cl.fillEllipse(x, y + 3, r, r * 0.75f, withAlpha(rgb(0xc9d3dd), 0.5f));
            cl.fillEllipse(x, y, r, r * 0.75f, withAlpha(rgb(0xffffff), 0.6f));
        }
        clouds.push_back({"cloud" + std::to_string(k + 1), cl});
    }
    writeGridSheet(c.out + "/images/assets/cloud", clouds, 108, 54, 2);
}

}  // namespace ag
