// Drawing surface of the asset generator: a float RGBA picture with anti-aliased polygon
// filling, a few shape helpers, the isometric projection of our building art, and PNG output.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};

Col rgb(int hex, float alpha = 1.f);
Col mix(Col a, Col b, float t);
Col scale(Col c, float f);  // multiplies the colour channels, keeps alpha
Col withAlpha(Col c, float a);

struct Pt {
    float x = 0, y = 0;
};

class Image {
  public:
    Image() = default;
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}
    int width() const { return w_; }
    int height() const { return h_; }
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

    // Composites c over the pixel with the given coverage (0..1).
    void blend(int x, int y, Col c, float coverage);
    void fillPolygon(const std::vector<Pt>& pts, Col c);
    void fillRect(float x, float y, float w, float h, Col c);
    void fillEllipse(float cx, float cy, float rx, float ry, Col c);
    void fillCircle(float cx, float cy, float r, Col c) { fillEllipse(cx, cy, r, r, c); }
    void line(Pt a, Pt b, float width, Col c);
    void ring(float cx, float cy, float rx, float ry, float width, Col c);
    // Fills a vertical gradient over the whole picture.
    void gradient(Col top, Col bottom);
    // Copies src (alpha-composited) with its top-left at (x, y).
    void draw(const Image& src, int x, int y, float alpha = 1.f);
    // Draws src scaled into the rectangle (bilinear, composited).
    void drawScaled(const Image& src, float x, float y, float w, float h, float alpha = 1.f);
    Image flippedX() const;
    void multiply(Col c);  // multiplies every pixel's colour (not alpha)
    void clear() { std::fill(px_.begin(), px_.end(), 0.f); }

    bool writePng(const std::string& path) const;
    bool writeJpg(const std::string& path, int quality) const;
    std::vector<uint8_t> bytes() const;  // 8-bit RGBA

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Deterministic hash noise, so the same call always draws the same picture.
uint32_t hash32(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float hashf(uint32_t a, uint32_t b = 0, uint32_t c = 0);  // 0..1
float valueNoise(float x, float y, uint32_t seed);        // smooth, 0..1

// Text drawn with a TrueType font from disk (stb_truetype).
class Font {
  public:
    bool load(const std::string& path);
    // Draws text with its baseline starting at (x, y); returns the advance width.
    float draw(Image& img, const std::string& text, float x, float y, float px, Col c) const;
    float measure(const std::string& text, float px) const;
    void drawCentred(Image& img, const std::string& text, float cx, float baseline, float px, Col c) const {
        draw(img, text, cx - measure(text, px) / 2, baseline, px, c);
    }
    bool ok() const { return !data_.empty(); }

  private:
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo storage
};

// Isometric projection of the art. A picture W x H for a footprint of n x n tiles has the front
// vertex of its footprint diamond at the bottom centre; u runs along map x, v along map y,
// both 0..n with (n, n) the front vertex, and z lifts upwards in pixels.
struct Iso {
    float W, H;
    float n;
    float ox = 0, oy = 0;  // extra offset in the picture (padding)
    Pt p(float u, float v, float z = 0) const {
        return {ox + W / 2 + (u - v) * 30.f, oy + H - ((n - u) + (n - v)) * 15.f - z};
    }
};

// Face lighting of the whole art set: light falls from the upper left, so the top is brightest,
// the face towards +y (seen on the left) is mid and the face towards +x (seen on the right) darkest.
constexpr float kLightTop = 1.0f;
constexpr float kLightLeft = 0.80f;
constexpr float kLightRight = 0.62f;

bool ensureDir(const std::string& path);
bool writeText(const std::string& path, const std::string& text);

}  // namespace ag
