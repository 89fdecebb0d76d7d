/*
 * Rasterises shapes, pictures and text into a float RGBA buffer and writes it out as 8-bit image
 * files. Rectangles, ellipses, rings and lines become point lists for fillPolygon, which works out
 * how much of each pixel is covered and passes that to blend. Pictures, gradients and glyphs go to
 * blend directly, so clipping and compositing are settled there. Colour is stored unmultiplied by
 * alpha.
 */
#include "canvas.hpp"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ag {

Col rgb(int hex, float alpha) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, alpha};
}
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Col scale(Col c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Col withAlpha(Col c, float a) {
    return {c.r, c.g, c.b, a};
}

// Source-over compositing on unmultiplied colour. The sums are weighted by alpha and divided by
// the resulting alpha oa, so a clear pixel takes on c unchanged instead of mixing with its stored
// black. Half-covered white on opaque black gives oa = 0.5 + 1 * 0.5 = 1 and a channel of 0.5.
// Pixels outside the picture are ignored, so callers may draw across the edges.
void Image::blend(int x, int y, Col c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0) return;
    float* p = at(x, y);
    const float da = p[3];
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    const float cr = std::clamp(c.r, 0.f, 1.f), cg = std::clamp(c.g, 0.f, 1.f),
                cb = std::clamp(c.b, 0.f, 1.f);
    p[0] = (cr * a + p[0] * da * (1 - a)) / oa;
    p[1] = (cg * a + p[1] * da * (1 - a)) / oa;
    p[2] = (cb * a + p[2] * da * (1 - a)) / oa;
    p[3] = oa;
}

// Scan conversion with four sub-rows per pixel and exact horizontal coverage (even-odd rule).
void Image::fillPolygon(const std::vector<Pt>& pts, Col c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
    for (const auto& p : pts) {
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(h_ - 1, int(std::ceil(maxY)));
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(w_ - 1, int(std::ceil(maxX)));
    if (y0 > y1 || x0 > x1) return;
    std::vector<float> cov(size_t(x1 - x0 + 2), 0.f);
    std::vector<float> xs;
    constexpr int kSub = 4;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cov.begin(), cov.end(), 0.f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            const float sy = y + (s + 0.5f) / kSub;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
                // Half-open test: a vertex lying exactly on sy is not counted twice where the
                // outline passes through it, so the crossings stay even in number. Horizontal
                // edges never match, which keeps the division below away from zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // The inside lies between the first and second crossing, the third and fourth, and so
            // on; ring relies on this for its hole.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                float l = std::max(xs[i], float(x0)), r = std::min(xs[i + 1], float(x1 + 1));
                if (r <= l) continue;
                any = true;
                const int il = int(std::floor(l)), ir = int(std::floor(r));
                if (il == ir) {
                    cov[il - x0] += (r - l) / kSub;
                } else {
                    // The end pixels get the part of their width that the span covers: from 1.25
                    // to 3.5, pixel 1 receives 0.75, pixel 2 receives 1 and pixel 3 receives 0.5,
                    // each divided by the four sub-rows.
                    cov[il - x0] += (il + 1 - l) / kSub;
                    for (int x = il + 1; x < ir; ++x) cov[x - x0] += 1.f / kSub;
                    // After clipping, r may equal x1 + 1, a column outside the filled range with
                    // nothing to add.
                    if (ir <= x1) cov[ir - x0] += (r - ir) / kSub;
                }
            }
        }
        if (!any) continue;
        for (int x = x0; x <= x1; ++x)
            if (cov[x - x0] > 0.001f) blend(x, y, c, std::min(1.f, cov[x - x0]));
    }
}

void Image::fillRect(float x, float y, float w, float h, Col c) {
    fillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Col c) {
    std::vector<Pt> pts;
    const int n = std::max(16, int((rx + ry) * 1.5f));
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / n * 6.2831853f;
        pts.push_back({cx + std::cos(t) * rx, cy + std::sin(t) * ry});
    }
    fillPolygon(pts, c);
}

// Runs round the outer ellipse and back round the inner one as a single polygon. Both passes
// include the closing point at a full turn, so the two joining edges lie on top of each other and
// cancel out.
void Image::ring(float cx, float cy, float rx, float ry, float width, Col c) {
    std::vector<Pt> pts;
    const int n = std::max(16, int((rx + ry) * 1.5f));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / n * 6.2831853f;
        pts.push_back({cx + std::cos(t) * rx, cy + std::sin(t) * ry});
    }
    for (int i = n; i >= 0; --i) {
        const float t = float(i) / n * 6.2831853f;
        pts.push_back({cx + std::cos(t) * (rx - width), cy + std::sin(t) * (ry - width)});
    }
    fillPolygon(pts, c);
}

// Builds a rectangle by moving both ends half the width to either side along the unit normal. The
// ends are cut flat, and a line of zero length draws nothing since it has no direction.
void Image::line(Pt a, Pt b, float width, Col c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    fillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Image::gradient(Col top, Col bottom) {
    for (int y = 0; y < h_; ++y) {
        const Col c = mix(top, bottom, h_ > 1 ? float(y) / (h_ - 1) : 0.f);
        for (int x = 0; x < w_; ++x) blend(x, y, c, 1.f);
    }
}

void Image::draw(const Image& src, int x, int y, float alpha) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) {
            const float* s = src.at(i, j);
            if (s[3] > 0) blend(x + i, y + j, {s[0], s[1], s[2], s[3]}, alpha);
        }
}

// Maps each target pixel centre back into src and averages the four nearest source pixels. With a
// 100-pixel source drawn 50 wide at x = 0, column 0 lands on sx = 0.5 / 50 * 100 - 0.5 = 0.5,
// halfway between source columns 0 and 1.
void Image::drawScaled(const Image& src, float x, float y, float w, float h, float alpha) {
    if (w <= 0 || h <= 0) return;
    const int xa = std::max(0, int(std::floor(x))), xb = std::min(w_ - 1, int(std::ceil(x + w)));
    const int ya = std::max(0, int(std::floor(y))), yb = std::min(h_ - 1, int(std::ceil(y + h)));
    for (int j = ya; j <= yb; ++j)
        for (int i = xa; i <= xb; ++i) {
            const float sx = (i + 0.5f - x) / w * src.w_ - 0.5f, sy = (j + 0.5f - y) / h * src.h_ - 0.5f;
            if (sx < -0.5f || sy < -0.5f || sx > src.w_ - 0.5f || sy > src.h_ - 0.5f) continue;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int px = std::clamp(ix + (k & 1), 0, src.w_ - 1),
                          py = std::clamp(iy + (k >> 1), 0, src.h_ - 1);
                const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const float* s = src.at(px, py);
                // Weighting by alpha here and dividing by it afterwards stops the black stored in
                // clear pixels from leaving dark fringes.
                for (int ch = 0; ch < 3; ++ch) acc[ch] += s[ch] * s[3] * wgt;
                acc[3] += s[3] * wgt;
            }
            if (acc[3] <= 0.001f) continue;
            blend(i, j, {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]}, alpha);
        }
}

Image Image::flippedX() const {
    Image out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) std::copy(at(x, y), at(x, y) + 4, out.at(w_ - 1 - x, y));
    return out;
}

void Image::multiply(Col c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] *= c.r;
        px_[i + 1] *= c.g;
        px_[i + 2] *= c.b;
    }
}

std::vector<uint8_t> Image::bytes() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); ++i)
        out[i] = uint8_t(std::lround(std::clamp(px_[i], 0.f, 1.f) * 255.f));
    // Fully transparent pixels carry no colour, so the files compress better and stay stable.
    for (size_t i = 0; i < out.size(); i += 4)
        if (out[i + 3] == 0) out[i] = out[i + 1] = out[i + 2] = 0;
    return out;
}

bool Image::writePng(const std::string& path) const {
    ensureDir(std::filesystem::path(path).parent_path().string());
    const auto b = bytes();
    return stbi_write_png(path.c_str(), w_, h_, 4, b.data(), w_ * 4) != 0;
}

// JPEG has no alpha channel, so alpha is dropped without compositing: clear pixels come out black,
// since bytes zeroes them.
bool Image::writeJpg(const std::string& path, int quality) const {
    ensureDir(std::filesystem::path(path).parent_path().string());
    auto b = bytes();
    std::vector<uint8_t> rgb3(size_t(w_) * h_ * 3);
    for (size_t i = 0, j = 0; i < b.size(); i += 4, j += 3) {
        rgb3[j] = b[i], rgb3[j + 1] = b[i + 1], rgb3[j + 2] = b[i + 2];
    }
    return stbi_write_jpg(path.c_str(), w_, h_, 3, rgb3.data(), quality) != 0;
}

// Mixes the values one after another, so their order matters. Altering a constant changes every
// picture drawn from this noise.
uint32_t hash32(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = 0x9e3779b9u ^ a;
    h = (h ^ (b + 0x7f4a7c15u + (h << 6) + (h >> 2))) * 0x85ebca6bu;
    h = (h ^ (c + 0x165667b1u + (h << 6) + (h >> 2))) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x27d4eb2fu;
    h ^= h >> 15;
    return h;
}
// Keeps 24 bits, as many as a float holds exactly, so the result can be 0 but stays below 1.
float hashf(uint32_t a, uint32_t b, uint32_t c) {
    return (hash32(a, b, c) & 0xffffff) / float(0x1000000);
}

// Blends hashes taken at the four surrounding whole-number points. Neighbouring cells share those
// corners, so the noise has no jumps, and the eased weight flattens it there: fx = 0.25 gives sx =
// 0.156.
float valueNoise(float x, float y, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto v = [&](int a, int b) { return hashf(uint32_t(a), uint32_t(b), seed); };
    const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
    const float bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
    return top + (bot - top) * sy;
}

// stb_truetype keeps a pointer to the font bytes in the info block, so data_ must stay unchanged
// while the font is in use. When parsing fails data_ is emptied, which makes ok false and switches
// measure and draw to their fallbacks.
bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), {});
    info_.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    if (!stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        data_.clear();
        return false;
    }
    return true;
}

// Adds up the advances without kerning, just as draw does, so drawCentred can rely on the width.
// Without a font each byte counts as half of px: three at 20 give 30.
float Font::measure(const std::string& text, float px) const {
    if (!ok()) return text.size() * px * 0.5f;
    const auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    const float sc = stbtt_ScaleForPixelHeight(info, px);
    float x = 0;
    for (unsigned char ch : text) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(info, ch, &adv, &lsb);
        x += adv * sc;
    }
    return x;
}

float Font::draw(Image& img, const std::string& text, float x, float y, float px, Col c) const {
    if (!ok()) return 0;
    const auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    const float sc = stbtt_ScaleForPixelHeight(info, px);
    float pen = x;
    for (unsigned char ch : text) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(info, ch, &adv, &lsb);
        // The fraction of the pen position goes to the rasteriser and the whole part places the
        // bitmap: a pen at 10.25 renders the glyph shifted by 0.25 and counts from column 10.
        const float shift = pen - std::floor(pen);
        int w, h, xo, yo;
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(info, sc, sc, shift, 0, ch, &w, &h, &xo, &yo);
        if (bmp) {
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    if (bmp[j * w + i])
                        img.blend(int(std::floor(pen)) + xo + i, int(std::lround(y)) + yo + j, c,
                                  bmp[j * w + i] / 255.f);
            stbtt_FreeBitmap(bmp, nullptr);
        }
        pen += adv * sc;
    }
    return pen - x;
}

// create_directories returns false for a directory that already exists, so success is read from
// the error code. An empty path, as from a bare file name, needs no directory.
bool ensureDir(const std::string& path) {
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

bool writeText(const std::string& path, const std::string& text) {
    ensureDir(std::filesystem::path(path).parent_path().string());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace ag
