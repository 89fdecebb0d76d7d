// Particle textures for the effect files, and the mini-game's effect files with their textures.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "families.hpp"

namespace ag {

namespace {

// White dot whose alpha falls from the centre as (1 - d) to the power of hardness, with d the
// distance as a share of the radius. Halfway out, a hardness of 1.6 leaves 0.33 and 3 leaves
// 0.125, so larger values look smaller and sharper. Pixels with d >= 1 are skipped, as a
// fractional power of a negative number is not a number.
Image softDot(int size, float hardness) {
    Image img(size, size);
    const float r = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            if (d < 1) img.blend(x, y, rgb(0xffffff), std::pow(1 - d, hardness));
        }
    return img;
}

Image puff(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f) / (size / 2.f);
            const float n =
                valueNoise(x * 0.15f, y * 0.15f, 9) * 0.5f + valueNoise(x * 0.35f, y * 0.35f, 10) * 0.5f;
            // Noise takes away at most 0.5, which matters little near the middle but breaks up the
            // rim. At d = 0.8 the first term is 0.32, so n = 1 leaves 0.32 and n = 0 leaves
            // nothing.
            const float a = std::clamp((1 - d) * 1.6f - (1 - n) * 0.5f, 0.f, 1.f);
            if (a > 0) img.blend(x, y, rgb(0xffffff), a);
        }
    return img;
}

Image spark(int size) {
    Image img = softDot(size, 3.f);
    const float c = size / 2.f;
    img.line({c, 1}, {c, float(size - 1)}, 1.5f, withAlpha(rgb(0xffffff), 0.9f));
    img.line({1, c}, {float(size - 1), c}, 1.5f, withAlpha(rgb(0xffffff), 0.9f));
    return img;
}

// A streak two pixels wide with a clear column on either side, fading in from alpha 0 at the top
// to 31/32 at the bottom.
Image drop() {
    Image img(4, 32);
    for (int y = 0; y < 32; ++y) img.fillRect(1, float(y), 2, 1, withAlpha(rgb(0xffffff), y / 32.f));
    return img;
}

Image flake() {
    Image img(16, 16);
    // Three lines through the centre, 60 degrees apart, make six arms.
    for (int k = 0; k < 3; ++k) {
        const float a = k * 1.0472f;
        img.line({8 - std::cos(a) * 7, 8 - std::sin(a) * 7}, {8 + std::cos(a) * 7, 8 + std::sin(a) * 7}, 1.4f,
                 rgb(0xffffff));
    }
    return img;
}

// Fills the particle settings into a fixed JSON text. The spreads are derived: a life of 1.2 gets
// a variance of 0.3, a speed of 40 gets 12 and a start size of 16 gets 4. tex and blend are
// inserted without escaping, so they must hold no quotes or backslashes.
std::string effectJson(const char* tex, int maxp, float dur, float life, float speed, float angleVar,
                       float gy, float s0, float s1, Col c0, Col c1, const char* blend) {
    char buf[1400];
    // The arguments must keep the order and types of the placeholders, and the whole text must fit
    // in buf, since snprintf cuts off the rest.
    std::snprintf(
        buf, sizeof buf,
        "{\n \"textureFileName\": \"%s\",\n \"maxParticles\": %d,\n \"duration\": %g,\n "
        "\"particleLifespan\": %g,\n"
        " \"particleLifespanVariance\": %g,\n \"speed\": %g,\n \"speedVariance\": %g,\n \"angle\": 90,\n"
        " \"angleVariance\": %g,\n \"gravityx\": 0,\n \"gravityy\": %g,\n \"sourcePositionVariancex\": 4,\n"
        " \"sourcePositionVariancey\": 4,\n \"startParticleSize\": %g,\n \"startParticleSizeVariance\": %g,\n"
        " \"finishParticleSize\": %g,\n \"finishParticleSizeVariance\": 0,\n \"startColorRed\": %g,\n"
        " \"startColorGreen\": %g,\n \"startColorBlue\": %g,\n \"startColorAlpha\": %g,\n "
        "\"finishColorRed\": %g,\n"
        " \"finishColorGreen\": %g,\n \"finishColorBlue\": %g,\n \"finishColorAlpha\": %g,\n "
        "\"rotationStart\": 0,\n"
        " \"rotationEnd\": 0,\n \"blendMode\": \"%s\"\n}\n",
        tex, maxp, dur, life, life * 0.25f, speed, speed * 0.3f, angleVar, gy, s0, s0 * 0.25f, s1, c0.r, c0.g,
        c0.b, c0.a, c1.r, c1.g, c1.b, c1.a, blend);
    return buf;
}

}  // namespace

// The mini-game gets its own copies of the dot and the spark next to its JSON files. Those files
// name their textures relative to c.out, so the names in dot and spk must change together with mg.
// Every finish colour has alpha 0, which lets the particles fade out.
void genEffects(const Context& c) {
    softDot(32, 1.6f).writePng(c.out + "/effects/particle.png");
    puff(64).writePng(c.out + "/effects/smoke.png");
    spark(32).writePng(c.out + "/effects/spark.png");
    drop().writePng(c.out + "/effects/drop.png");
    flake().writePng(c.out + "/effects/snowflake.png");

    const std::string mg = c.out + "/minigame/effects/";
    softDot(32, 1.6f).writePng(mg + "particle.png");
    spark(32).writePng(mg + "spark.png");
    const char* dot = "minigame/effects/particle.png";
    const char* spk = "minigame/effects/spark.png";
    writeText(mg + "portal.json",
              effectJson(dot, 80, -1, 1.2f, 40, 180, 0, 16, 2, rgb(0x8a5aff), rgb(0x40c0ff, 0), "add"));
    writeText(mg + "fire.json",
              effectJson(dot, 60, -1, 0.6f, 50, 20, -60, 18, 3, rgb(0xffb030), rgb(0xff3010, 0), "add"));
    writeText(mg + "sparkles.json",
              effectJson(spk, 40, -1, 0.8f, 30, 180, 0, 10, 2, rgb(0xffffff), rgb(0xfff0a0, 0), "add"));
    writeText(mg + "shield.json", effectJson(dot, 60, -1, 0.5f, 10, 180, 0, 24, 30, rgb(0x60d0ff, 0.6f),
                                             rgb(0x60d0ff, 0), "add"));
    writeText(mg + "goldstars.json",
              effectJson(spk, 50, 0.3f, 1.0f, 120, 180, 120, 14, 4, rgb(0xffd23a), rgb(0xffffff, 0), "add"));
    writeText(mg + "whiteexplosion.json",
              effectJson(dot, 120, 0.2f, 0.7f, 180, 180, 0, 20, 2, rgb(0xffffff), rgb(0xffffff, 0), "add"));
    writeText(mg + "explosion.json",
              effectJson(dot, 140, 0.25f, 0.9f, 160, 180, 40, 24, 4, rgb(0xffa030), rgb(0x802010, 0), "add"));
}

}  // namespace ag
