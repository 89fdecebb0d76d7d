// The GL backend: walks the scene graph, builds one vertex buffer per frame and submits it in as few
// draw calls as texture, effect, mask, blend mode and clipping allow.
//
// Conventions: every render target (the screen framebuffer, canvas textures, captures) stores its
// top row first, so positions map to NDC without a flip and the platform flips when it shows the
// frame. Textures are uploaded premultiplied; shaders hand effects straight colours and write
// premultiplied output, which makes normal, add, screen and multiply plain blend functions.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/effects.hpp"
#include "engine/fonts.hpp"
#include "engine/gl.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "geometry.hpp"

namespace engine {

namespace {

struct Vertex {
    float x, y;
    float u, v, q;
    std::uint8_t r, g, b, a;
    float mu, mv;
    float p[4];
};

struct BatchKey {
    GLuint tex = 0;
    GLuint mask = 0;
    int program = 0;
    BlendMode blend = BlendMode::Normal;
    bool operator==(const BatchKey&) const = default;
};

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Command {
    BatchKey key;
    std::uint32_t first = 0, count = 0;
    int scissor = -1;
};

struct Program {
    GLuint id = 0;
    GLint uView = -1, uTex = -1, uMask = -1, uTime = -1;
    std::vector<std::string> params;
};

// The mask in effect: its texture and the map from target pixels to the mask's texture coordinates.
struct MaskRef {
    GLuint tex = 0;
    Affine toUV;
};

struct Target {
    GLuint fbo = 0;
    int w = 0, h = 0;
};

const char* kVertexBody = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec3 a_uvq;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_mask;
layout(location = 4) in vec4 a_params;
uniform vec2 u_view;
out vec3 v_uvq;
out vec4 v_color;
out vec2 v_mask;
out vec4 v_params;
void main() {
    v_uvq = a_uvq;
    v_color = a_color;
    v_mask = a_mask;
    v_params = a_params;
    gl_Position = vec4(a_pos.x / u_view.x * 2.0 - 1.0, a_pos.y / u_view.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentHead = R"(
uniform sampler2D u_tex;
uniform sampler2D u_mask;
uniform float u_time;
in vec3 v_uvq;
in vec4 v_color;
in vec2 v_mask;
in vec4 v_params;
out vec4 fragColor;
vec4 params;
vec4 sampleTexture(vec2 uv) {
    vec4 c = texture(u_tex, uv);
    return c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
}
)";

// The end of every fragment shader: the effect, the tint, then the mask when there is one.
std::string fragmentMain(bool masked) {
    std::string m = R"(
void main() {
    params = v_params;
    vec2 uv = v_uvq.xy / v_uvq.z;
    vec4 c = clamp(effect(sampleTexture(uv), uv), 0.0, 1.0) * v_color;
)";
    if (masked)
        m += R"(
    float m = 0.0;
    if (v_mask.x >= 0.0 && v_mask.x <= 1.0 && v_mask.y >= 0.0 && v_mask.y <= 1.0) {
        vec4 mc = texture(u_mask, v_mask);
        m = (mc.r + mc.g + mc.b) / 3.0;
    }
    c.a *= m;
)";
    m += "    fragColor = vec4(c.rgb * c.a, c.a);\n}\n";
    return m;
}

// No effect and no mask, the common case: premultiplied texture times premultiplied tint, the same
// result as the general path with one texture read and no divisions.
const char* kPlainMain = R"(
void main() {
    fragColor = texture(u_tex, v_uvq.xy / v_uvq.z) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

const char* kPlainEffect = "vec4 effect(vec4 color, vec2 uv) { return color; }\n";

// The object's transform in its parent, without trigonometry for the common unrotated case.
Affine localOf(const DisplayObject& o) {
    if (o.rotation() == 0) return {o.xScale(), 0, 0, o.yScale(), o.x(), o.y()};
    return o.localTransform();
}

inline Affine mul(const Affine& p, const Affine& o) {
    return {p.a * o.a + p.c * o.b, p.b * o.a + p.d * o.b,          p.a * o.c + p.c * o.d,
            p.b * o.c + p.d * o.d, p.a * o.tx + p.c * o.ty + p.tx, p.b * o.tx + p.d * o.ty + p.ty};
}

// Does the rectangle (own space) under `m` touch the view? Exact for unrotated transforms,
// by the bounding box otherwise.
inline bool rectVisible(const Affine& m, double x0, double y0, double x1, double y1, const Bounds& view) {
    double lx, hx, ly, hy;
    if (m.b == 0 && m.c == 0) {
        lx = m.a * x0 + m.tx, hx = m.a * x1 + m.tx;
        ly = m.d * y0 + m.ty, hy = m.d * y1 + m.ty;
        if (lx > hx) std::swap(lx, hx);
        if (ly > hy) std::swap(ly, hy);
    } else {
        const double xs[4] = {m.a * x0 + m.c * y0, m.a * x1 + m.c * y0, m.a * x0 + m.c * y1,
                              m.a * x1 + m.c * y1};
        const double ys[4] = {m.b * x0 + m.d * y0, m.b * x1 + m.d * y0, m.b * x0 + m.d * y1,
                              m.b * x1 + m.d * y1};
        lx = hx = xs[0], ly = hy = ys[0];
        for (int i = 1; i < 4; ++i) {
            lx = std::min(lx, xs[i]), hx = std::max(hx, xs[i]);
            ly = std::min(ly, ys[i]), hy = std::max(hy, ys[i]);
        }
        lx += m.tx, hx += m.tx, ly += m.ty, hy += m.ty;
    }
    return lx <= view.xMax && hx >= view.xMin && ly <= view.yMax && hy >= view.yMin;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Text atlas: shelves on 1024 x 1024 pages; pages are dropped (and every text re-rasterised) when
// too many have filled up.
constexpr int kAtlasSize = 1024;
constexpr int kAtlasMaxEntry = 512;

std::vector<const GLRenderer*>& liveRenderers() {
    static std::vector<const GLRenderer*> list;
    return list;
}

}  // namespace

struct GLRenderer::Impl {
    std::shared_ptr<bool> alive;
    bool gles = false;
    DrawStats stats;
    bool batching = true;
    bool culling = true;

    int winW = 540, winH = 960;
    Viewport viewport;
    Target screen;
    GLuint screenTex = 0;
    GLuint scratchFbo = 0;

    std::vector<Program> programs;               // 0: no effect
    std::map<std::string, int> programByEffect;  // effect name -> program (-1: failed)
    unsigned effectsGeneration = ~0u;

    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    std::vector<Command> cmds;
    std::vector<IRect> scissors;
    int curScissor = -1;
    int targetW = 0, targetH = 0;
    Bounds view;

    struct Tracked {
        std::weak_ptr<Texture> tex;
        GLuint id;
        std::size_t bytes;
        int width, height;
    };
    std::unordered_map<std::uint64_t, Tracked> tracked;  // by Texture::id
    std::size_t textureBytes = 0;
    TexturePtr white;

    struct Shelf {
        int y, h, x;
    };
    struct Page {
        TexturePtr tex;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    std::vector<Page> pages;
    unsigned atlasGeneration = 0;

    gl::Geometry geo;
    std::vector<Point> scratchPts;

    // Large groups that stay unchanged get an index of their children's bounds, so a frame looks
    // only at the children near the screen instead of at every one of them.
    static constexpr std::size_t kIndexMin = 512;
    struct ChildIndex {
        std::weak_ptr<const DisplayObject> group;
        std::uint64_t revision = 0;
        bool built = false;
        std::vector<float> xMin, xMax, yMin, yMax;  // per child, in the group's space
        std::vector<std::uint32_t> byTop;           // children by yMin
        std::vector<float> tops;                    // yMin in that order
        float tallest = 0;
    };
    std::unordered_map<const Group*, ChildIndex> indexes;
    std::vector<std::uint32_t> visibleScratch;

    // ------------------------------------------------------------ programs
    GLuint compile(GLenum type, const std::string& src, std::string& log) {
        GLuint s = glCreateShader(type);
        const char* p = src.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
            log = buf;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    std::string version() const {
        return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    }

    // Builds a program for an effect source; -1 with `log` set when it does not compile.
    // Builds a program; an empty effect source gives the plain one (no effect).
    int buildProgram(const std::string& effectSource, const std::vector<std::string>& params, bool masked,
                     std::string& log) {
        std::string defines;
        static const char* comps[4] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < params.size() && i < 4; ++i)
            defines += "#define param_" + params[i] + " params." + comps[i] + "\n";
        GLuint vs = compile(GL_VERTEX_SHADER, version() + kVertexBody, log);
        if (!vs) return -1;
        const std::string body = effectSource.empty() && !masked
                                     ? std::string(kPlainMain)
                                     : (effectSource.empty() ? std::string(kPlainEffect) : effectSource) +
                                           "\n" + fragmentMain(masked);
        GLuint fs = compile(GL_FRAGMENT_SHADER, version() + kFragmentHead + defines + body, log);
        if (!fs) {
            glDeleteShader(vs);
            return -1;
        }
        Program p;
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
            log = buf;
            glDeleteProgram(p.id);
            return -1;
        }
        p.uView = glGetUniformLocation(p.id, "u_view");
        p.uTex = glGetUniformLocation(p.id, "u_tex");
        p.uMask = glGetUniformLocation(p.id, "u_mask");
        p.uTime = glGetUniformLocation(p.id, "u_time");
        p.params = params;
        glUseProgram(p.id);
        glUniform1i(p.uTex, 0);
        glUniform1i(p.uMask, 1);
        programs.push_back(std::move(p));
        return static_cast<int>(programs.size() - 1);
    }

    // Programs 0 and 1 are the plain ones without and with a mask; effects are built on first use.
    int programFor(const std::string& effect, bool masked) {
        if (effect.empty()) return masked ? 1 : 0;
        if (effectsGeneration != fillEffectsGeneration()) {
            // A registration changed: rebuild effect programs on demand.
            for (std::size_t i = 2; i < programs.size(); ++i) glDeleteProgram(programs[i].id);
            programs.resize(2);
            programByEffect.clear();
            effectsGeneration = fillEffectsGeneration();
        }
        const std::string key = effect + (masked ? "\x1fmasked" : "");
        auto it = programByEffect.find(key);
        if (it != programByEffect.end()) return it->second >= 0 ? it->second : (masked ? 1 : 0);
        const FillEffectSpec* spec = findFillEffect(effect);
        int id = -1;
        if (!spec) {
            console::print("Fill effect \"" + effect + "\" is not registered; drawn without it");
        } else {
            std::string log;
            id = buildProgram(spec->source, spec->params, masked, log);
            if (id < 0) console::print("Fill effect \"" + effect + "\" does not compile: " + log);
        }
        programByEffect[key] = id;
        return id >= 0 ? id : (masked ? 1 : 0);
    }

    // ------------------------------------------------------------ textures
    static std::vector<std::uint8_t> premultiplied(const Texture& t) {
        std::vector<std::uint8_t> out(t.pixels);
        for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
            const unsigned a = out[i + 3];
            if (a == 255) continue;
            out[i] = static_cast<std::uint8_t>((out[i] * a + 127) / 255);
            out[i + 1] = static_cast<std::uint8_t>((out[i + 1] * a + 127) / 255);
            out[i + 2] = static_cast<std::uint8_t>((out[i + 2] * a + 127) / 255);
        }
        return out;
    }

    void setFilter(const Texture& t) {
        const GLint f = t.linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Creates the GL texture (empty, or from the pixels) and remembers it.
    GLuint allocate(const TexturePtr& t, bool fromPixels) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        setFilter(*t);
        const bool have = fromPixels && t->pixels.size() >= t->bytes();
        std::vector<std::uint8_t> px = have ? premultiplied(*t) : std::vector<std::uint8_t>{};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     have ? px.data() : nullptr);
        if (!have) {
            // Start transparent rather than undefined.
            std::vector<std::uint8_t> zero(t->bytes(), 0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            zero.data());
        }
        t->backendHandle = id;
        t->dirty = false;
        tracked[t->id] = {t, id, t->bytes(), t->width, t->height};
        textureBytes += t->bytes();
        return id;
    }

    GLuint textureId(const TexturePtr& t) {
        if (!t || t->released || t->width <= 0 || t->height <= 0) return 0;
        auto it = tracked.find(t->id);
        if (t->backendHandle == 0 || it == tracked.end()) return allocate(t, true);
        if (t->dirty && (it->second.width != t->width || it->second.height != t->height)) {
            // New pixels of another size: a new GL texture.
            forget(t->id);
            return allocate(t, true);
        }
        if (t->dirty) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->backendHandle));
            setFilter(*t);
            if (t->pixels.size() >= t->bytes()) {
                const auto px = premultiplied(*t);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                                px.data());
            }
            t->dirty = false;
        }
        return static_cast<GLuint>(t->backendHandle);
    }

    void forget(std::uint64_t texId) {
        auto it = tracked.find(texId);
        if (it == tracked.end()) return;
        glDeleteTextures(1, &it->second.id);
        textureBytes -= it->second.bytes;
        if (auto t = it->second.tex.lock()) t->backendHandle = 0;
        tracked.erase(it);
    }

    // Frees the GL copies of textures nobody holds any more (or that were released).
    void sweep() {
        std::vector<std::uint64_t> gone;
        for (auto& [id, tr] : tracked) {
            auto t = tr.tex.lock();
            if (!t || t->released) gone.push_back(id);
        }
        for (auto id : gone) forget(id);
    }

    // ------------------------------------------------------------ text atlas
    bool atlasPlace(int w, int h, Page*& page, int& x, int& y) {
        const int pw = w + 1, ph = h + 1;  // one pixel apart: no bleeding under linear filtering
        for (auto& p : pages) {
            for (auto& s : p.shelves)
                if (ph <= s.h && ph * 3 >= s.h * 2 && s.x + pw <= kAtlasSize) {
                    page = &p, x = s.x, y = s.y;
                    s.x += pw;
                    return true;
                }
            if (p.nextY + ph <= kAtlasSize) {
                p.shelves.push_back({p.nextY, ph, pw});
                page = &p, x = 0, y = p.nextY;
                p.nextY += ph;
                return true;
            }
        }
        return false;
    }

    Page& newPage() {
        Page p;
        p.tex = makeTexture(kAtlasSize, kAtlasSize, {}, "text atlas");
        p.tex->pixels.clear();
        p.tex->pixels.shrink_to_fit();
        allocate(p.tex, false);
        pages.push_back(std::move(p));
        return pages.back();
    }

    void prepareText(const Text& t, const Affine& m) {
        // Rasterise at the size the text is shown (in steps of a quarter, so zooming does not
        // re-rasterise every frame), at least its own size.
        const double shown = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        const double scale = std::clamp(std::ceil(shown * 4 - 0.01) / 4, 1.0, 4.0);
        char num[80];
        std::snprintf(num, sizeof num, "|%g|%g|%d|%g|%u", t.fontSize(), t.wrapWidth(),
                      static_cast<int>(t.align()), scale, atlasGeneration);
        std::string key = t.text() + '\x1f' + t.font() + num;
        auto& mt = const_cast<Text&>(t);
        if (mt.cache && !mt.cache->released && mt.cacheKey == key) return;
        mt.cacheKey = key;
        fonts::RasterText r =
            fonts::rasterise(t.text(), t.font(), t.fontSize(), t.wrapWidth(), t.align(), scale);
        if (r.width <= 0 || r.height <= 0) {
            mt.cache.reset();
            return;
        }
        if (r.width > kAtlasMaxEntry || r.height > kAtlasMaxEntry) {
            mt.cache = makeTexture(r.width, r.height, std::move(r.pixels), "text");
            mt.cacheUV = {0, 0, 1, 1};
            return;
        }
        Page* page = nullptr;
        int x = 0, y = 0;
        if (!atlasPlace(r.width, r.height, page, x, y)) {
            newPage();
            atlasPlace(r.width, r.height, page, x, y);
        }
        for (std::size_t i = 0; i < r.pixels.size(); i += 4) {
            const std::uint8_t a = r.pixels[i + 3];
            r.pixels[i] = r.pixels[i + 1] = r.pixels[i + 2] = a;  // white, premultiplied
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(page->tex->backendHandle));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        r.pixels.data());
        mt.cache = page->tex;
        const float s = static_cast<float>(kAtlasSize);
        mt.cacheUV = {x / s, y / s, (x + r.width) / s, (y + r.height) / s};
    }

    void trimAtlas() {
        if (pages.size() <= 4) return;
        for (auto& p : pages) {
            forget(p.tex->id);
            p.tex->released = true;
        }
        pages.clear();
        ++atlasGeneration;
    }

    // ------------------------------------------------------------ batching
    void emit(const BatchKey& key, const gl::Geometry& g, const Affine& m, float alpha, const MaskRef* mask,
              const float params[4], bool countObject) {
        if (g.indices.empty()) return;
        const auto base = static_cast<std::uint32_t>(verts.size());
        for (const auto& lv : g.vertices) {
            Vertex v;
            const Point p = m.apply(lv.x, lv.y);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            v.u = lv.u, v.v = lv.v, v.q = lv.q;
            v.r = toByte(lv.color.r), v.g = toByte(lv.color.g), v.b = toByte(lv.color.b);
            v.a = toByte(lv.color.a * alpha);
            if (mask) {
                const Point mu = mask->toUV.apply(p.x, p.y);
                v.mu = static_cast<float>(mu.x), v.mv = static_cast<float>(mu.y);
            } else {
                v.mu = v.mv = 0.5f;
            }
            for (int i = 0; i < 4; ++i) v.p[i] = params[i];
            verts.push_back(v);
        }
        const auto first = static_cast<std::uint32_t>(idx.size());
        for (auto i : g.indices) idx.push_back(base + i);
        const auto count = static_cast<std::uint32_t>(g.indices.size());
        if (batching && !cmds.empty() && cmds.back().key == key && cmds.back().scissor == curScissor &&
            cmds.back().first + cmds.back().count == first) {
            cmds.back().count += count;
        } else {
            cmds.push_back({key, first, count, curScissor});
        }
        if (countObject) ++stats.objects;
    }

    void flush(const Target& target) {
        if (cmds.empty()) {
            verts.clear();
            idx.clear();
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.w, target.h);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        const float time = static_cast<float>(runtime().now() / 1000.0);
        int curProgram = -1, scissor = -2;
        GLuint curTex = ~0u, curMask = ~0u;
        std::optional<BlendMode> curBlend;
        for (const Command& c : cmds) {
            if (c.key.program != curProgram) {
                curProgram = c.key.program;
                const Program& p = programs[static_cast<std::size_t>(curProgram)];
                glUseProgram(p.id);
                glUniform2f(p.uView, static_cast<float>(target.w), static_cast<float>(target.h));
                if (p.uTime >= 0) glUniform1f(p.uTime, time);
            }
            if (c.key.tex != curTex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, c.key.tex);
                curTex = c.key.tex;
                ++stats.textureBinds;
            }
            if (c.key.mask != curMask) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, c.key.mask);
                glActiveTexture(GL_TEXTURE0);
                curMask = c.key.mask;
            }
            if (!curBlend || *curBlend != c.key.blend) {
                curBlend = c.key.blend;
                switch (c.key.blend) {
                    case BlendMode::Normal:
                        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        break;
                    case BlendMode::Add:
                        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        break;
                    case BlendMode::Screen:
                        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        break;
                    case BlendMode::Multiply:
                        glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                            GL_ONE_MINUS_SRC_ALPHA);
                        break;
                }
            }
            if (c.scissor != scissor) {
                scissor = c.scissor;
                if (scissor < 0) {
                    glDisable(GL_SCISSOR_TEST);
                } else {
                    const IRect& r = scissors[static_cast<std::size_t>(scissor)];
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(r.x, r.y, r.w, r.h);
                }
            }
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.first) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += c.count / 3;
        }
        glDisable(GL_SCISSOR_TEST);
        cmds.clear();
        scissors.clear();
        verts.clear();
        idx.clear();
    }

    // ------------------------------------------------------------ the walk
    bool makeMask(const Mask& m, const Affine& objToTarget, MaskRef& out) {
        if (!m.texture || m.texture->released) return false;
        const double mw = m.texture->width * m.xScale, mh = m.texture->height * m.yScale;
        if (mw == 0 || mh == 0) return false;
        out.tex = textureId(m.texture);
        const Affine localToUV{1 / mw, 0, 0, 1 / mh, -(m.x - mw / 2) / mw, -(m.y - mh / 2) / mh};
        out.toUV = localToUV * objToTarget.inverse();
        return true;
    }

    void buildIndex(ChildIndex& e, const Group& g) {
        const auto& kids = g.children();
        const std::size_t n = kids.size();
        e.xMin.resize(n), e.xMax.resize(n), e.yMin.resize(n), e.yMax.resize(n);
        e.byTop.clear();
        e.tallest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Bounds b = transformBounds(localOf(*kids[i]), kids[i]->subtreeBounds());
            if (b.empty()) continue;  // draws nothing
            e.xMin[i] = static_cast<float>(b.xMin), e.xMax[i] = static_cast<float>(b.xMax);
            e.yMin[i] = static_cast<float>(b.yMin), e.yMax[i] = static_cast<float>(b.yMax);
            e.tallest = std::max(e.tallest, e.yMax[i] - e.yMin[i]);
            e.byTop.push_back(static_cast<std::uint32_t>(i));
        }
        std::sort(e.byTop.begin(), e.byTop.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return e.yMin[a] < e.yMin[b]; });
        e.tops.resize(e.byTop.size());
        for (std::size_t k = 0; k < e.byTop.size(); ++k) e.tops[k] = e.yMin[e.byTop[k]];
        e.built = true;
    }

    // The children of `g` (drawn with `m`) that may touch the view, in child order; nullptr when the
    // group has no usable index this frame (it changed since the last one, or is small).
    const std::vector<std::uint32_t>* visibleChildren(const Group& g, const Affine& m) {
        if (g.numChildren() < kIndexMin) return nullptr;
        if (indexes.size() > 256)
            std::erase_if(indexes, [](const auto& kv) { return kv.second.group.expired(); });
        ChildIndex& e = indexes[&g];
        if (e.group.lock().get() != &g || e.revision != g.revision()) {
            // New, or changed since last frame: scan it this time, index it once it holds still.
            e = ChildIndex{};
            e.group = g.weak_from_this();
            e.revision = g.revision();
            return nullptr;
        }
        if (!e.built) buildIndex(e, g);
        const Bounds q = transformBounds(m.inverse(), view);
        const float qx0 = static_cast<float>(q.xMin), qx1 = static_cast<float>(q.xMax);
        const float qy0 = static_cast<float>(q.yMin), qy1 = static_cast<float>(q.yMax);
        auto from = std::lower_bound(e.tops.begin(), e.tops.end(), qy0 - e.tallest - 1);
        auto to = std::upper_bound(e.tops.begin(), e.tops.end(), qy1 + 1);
        visibleScratch.clear();
        for (auto it = from; it < to; ++it) {
            const std::uint32_t i = e.byTop[static_cast<std::size_t>(it - e.tops.begin())];
            if (e.yMax[i] >= qy0 - 1 && e.xMin[i] <= qx1 + 1 && e.xMax[i] >= qx0 - 1)
                visibleScratch.push_back(i);
        }
        std::sort(visibleScratch.begin(), visibleScratch.end());
        return &visibleScratch;
    }

    void walk(const DisplayObject& o, const Affine& parentM, float parentAlpha, const MaskRef* mask) {
        if (!o.isVisible() || o.alpha() <= 0) return;
        const Affine m = mul(parentM, localOf(o));
        const float alpha = parentAlpha * static_cast<float>(o.alpha());
        if (o.isGroup()) {
            MaskRef own;
            if (o.mask() && makeMask(*o.mask(), m, own)) mask = &own;
            const auto& g = static_cast<const Group&>(o);
            const Bounds sb = g.subtreeBounds();
            if (culling && (sb.empty() || !rectVisible(m, sb.xMin, sb.yMin, sb.xMax, sb.yMax, view))) {
                ++stats.culled;
                return;
            }
            const int saved = curScissor;
            if (g.clips()) {
                const Bounds cb = transformBounds(m, static_cast<const Container&>(g).clipBounds());
                int x0 = static_cast<int>(std::floor(cb.xMin + 0.5)),
                    y0 = static_cast<int>(std::floor(cb.yMin + 0.5));
                int x1 = static_cast<int>(std::floor(cb.xMax + 0.5)),
                    y1 = static_cast<int>(std::floor(cb.yMax + 0.5));
                if (curScissor >= 0) {
                    const IRect& p = scissors[static_cast<std::size_t>(curScissor)];
                    x0 = std::max(x0, p.x), y0 = std::max(y0, p.y);
                    x1 = std::min(x1, p.x + p.w), y1 = std::min(y1, p.y + p.h);
                }
                if (x1 <= x0 || y1 <= y0) return;
                scissors.push_back({x0, y0, x1 - x0, y1 - y0});
                curScissor = static_cast<int>(scissors.size() - 1);
            }
            const auto& kids = g.children();
            const std::size_t n = kids.size();
            if (const std::vector<std::uint32_t>* near = culling ? visibleChildren(g, m) : nullptr) {
                // Copy: walking a child may index a group of its own.
                const std::vector<std::uint32_t> list = *near;
                stats.culled += n - list.size();
                for (std::uint32_t i : list) walk(*kids[i], m, alpha, mask);
                curScissor = saved;
                return;
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (i + 8 < n) {
                    // Large layers are memory-bound: fetch what the culling test reads a few objects ahead.
                    const DisplayObject* ahead = kids[i + 8].get();
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
                    __builtin_prefetch(&ahead->cornerOffsets());
                }
                walk(*kids[i], m, alpha, mask);
            }
            curScissor = saved;
            return;
        }
        drawLeaf(o, m, alpha, mask);
    }

    void fillColours(gl::Geometry& g, const DisplayObject& o, double x0, double y0, double x1, double y1) {
        const auto& grad = o.gradient();
        const Color fill = o.fillColor();
        const double w = x1 - x0, h = y1 - y0;
        for (auto& v : g.vertices) {
            if (!grad) {
                v.color = fill;
                continue;
            }
            float t = 0;
            using D = Gradient::Direction;
            switch (grad->direction) {
                case D::Down:
                    t = h > 0 ? static_cast<float>((v.y - y0) / h) : 0;
                    break;
                case D::Up:
                    t = h > 0 ? static_cast<float>(1 - (v.y - y0) / h) : 0;
                    break;
                case D::Right:
                    t = w > 0 ? static_cast<float>((v.x - x0) / w) : 0;
                    break;
                case D::Left:
                    t = w > 0 ? static_cast<float>(1 - (v.x - x0) / w) : 0;
                    break;
            }
            Color c = lerp(grad->from, grad->to, std::clamp(t, 0.0f, 1.0f));
            c.a *= fill.a;
            v.color = c;
        }
    }

    void textureUVs(gl::Geometry& g, double x0, double y0, double x1, double y1) {
        const double w = x1 - x0, h = y1 - y0;
        for (auto& v : g.vertices) {
            v.u = w > 0 ? static_cast<float>((v.x - x0) / w) : 0.5f;
            v.v = h > 0 ? static_cast<float>((v.y - y0) / h) : 0.5f;
            v.q = 1;
        }
    }

    bool onScreen(const gl::Geometry& g, const Affine& m) {
        Bounds b;
        for (const auto& v : g.vertices) {
            const Point p = m.apply(v.x, v.y);
            b.add(p.x, p.y);
        }
        return b.intersects(view);
    }

    void drawLeaf(const DisplayObject& o, const Affine& m, float alpha, const MaskRef* mask) {
        using K = DisplayObject::Kind;
        geo.clear();
        const double w = o.width(), h = o.height();
        const double x0 = -o.anchorX() * w, y0 = -o.anchorY() * h, x1 = x0 + w, y1 = y0 + h;
        if (culling &&
            (o.kind() == K::Image || o.kind() == K::Sprite || o.kind() == K::Rect || o.kind() == K::Text)) {
            // Most of a map is off screen: reject before building anything.
            const bool bent = o.hasCornerOffsets();
            const Bounds local = bent ? o.ownBounds() : Bounds{x0, y0, x1, y1};
            if (!rectVisible(m, local.xMin, local.yMin, local.xMax, local.yMax, view)) {
                ++stats.culled;
                return;
            }
        }
        // The object's own mask, looked at only once it is known to be on screen.
        MaskRef own;
        if (o.mask() && makeMask(*o.mask(), m, own)) mask = &own;
        TexturePtr tex;
        const auto& off = o.cornerOffsets();
        auto quad = [&](double qx0, double qy0, double qx1, double qy1, const std::array<float, 4>& uv,
                        bool bend) {
            Point c[4] = {{qx0, qy0}, {qx0, qy1}, {qx1, qy1}, {qx1, qy0}};
            if (bend)
                for (int i = 0; i < 4; ++i) c[i] = {c[i].x + off[2 * i], c[i].y + off[2 * i + 1]};
            const Color fill = o.fillColor();
            const Color cols[4] = {fill, fill, fill, fill};
            const float uvs[4] = {uv[0], uv[1], uv[2], uv[3]};
            gl::addQuad(geo, c, uvs, cols);
        };
        switch (o.kind()) {
            case K::Image:
            case K::Sprite: {
                const auto& img = static_cast<const Image&>(o);
                tex = img.texture();
                if (!tex || tex->released) return;
                double qx0 = x0, qy0 = y0, qx1 = x1, qy1 = y1;
                const bool bend = o.hasCornerOffsets();
                if (img.sheet() && img.frame() >= 0 && !bend) {
                    // A trimmed frame covers only part of its untrimmed picture.
                    const SheetFrame& f = img.sheet()->frames[static_cast<std::size_t>(img.frame())];
                    if (f.sourceWidth > 0 && f.sourceHeight > 0) {
                        const double sx = w / f.sourceWidth, sy = h / f.sourceHeight;
                        qx0 = x0 + f.sourceX * sx, qy0 = y0 + f.sourceY * sy;
                        qx1 = qx0 + f.width * sx, qy1 = qy0 + f.height * sy;
                    }
                }
                quad(qx0, qy0, qx1, qy1, img.uv(), bend);
                break;
            }
            case K::Text: {
                const auto& t = static_cast<const Text&>(o);
                if (t.text().empty()) return;
                prepareText(t, m);
                tex = t.cache;
                if (!tex) return;
                quad(x0, y0, x1, y1, t.cacheUV, o.hasCornerOffsets());
                break;
            }
            case K::Rect: {
                const auto& s = static_cast<const Shape&>(o);
                tex = s.fillTexture;
                quad(x0, y0, x1, y1, {0, 0, 1, 1}, o.hasCornerOffsets());
                if (o.gradient()) fillColours(geo, o, x0, y0, x1, y1);
                if (!tex) textureUVs(geo, x0, y0, x1, y1);
                break;
            }
            case K::RoundedRect: {
                const auto& rr = static_cast<const RoundedRect&>(o);
                tex = rr.fillTexture;
                gl::addFan(geo, gl::roundedRectOutline(x0, y0, x1, y1, rr.radius()),
                           {(x0 + x1) / 2, (y0 + y1) / 2});
                fillColours(geo, o, x0, y0, x1, y1);
                textureUVs(geo, x0, y0, x1, y1);
                break;
            }
            case K::Circle: {
                const auto& c = static_cast<const Circle&>(o);
                tex = c.fillTexture;
                const int n = static_cast<int>(std::clamp(c.radius() / 2, 12.0, 64.0));
                const Bounds b = c.ownBounds();
                const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
                gl::addFan(geo, gl::circleOutline(cx, cy, c.radius(), n), {cx, cy});
                fillColours(geo, o, b.xMin, b.yMin, b.xMax, b.yMax);
                textureUVs(geo, b.xMin, b.yMin, b.xMax, b.yMax);
                break;
            }
            case K::Polygon: {
                const auto& p = static_cast<const Polygon&>(o);
                tex = p.fillTexture;
                const double ox = (0.5 - o.anchorX()) * w, oy = (0.5 - o.anchorY()) * h;
                scratchPts.clear();
                for (const auto& v : p.vertices()) scratchPts.push_back({v.x + ox, v.y + oy});
                gl::addPolygon(geo, scratchPts);
                const Bounds b = p.ownBounds();
                fillColours(geo, o, b.xMin, b.yMin, b.xMax, b.yMax);
                textureUVs(geo, b.xMin, b.yMin, b.xMax, b.yMax);
                break;
            }
            case K::Line: {
                const auto& l = static_cast<const Line&>(o);
                const Color sc = o.strokeColor();
                gl::addPolyline(geo, l.points(), o.strokeWidth(), false, sc);
                for (auto& v : geo.vertices) v.u = v.v = 0.5f;
                break;
            }
            case K::Mesh: {
                const auto& me = static_cast<const Mesh&>(o);
                tex = me.texture;
                const Color tint = o.fillColor();
                for (const auto& v : me.vertices)
                    geo.add(v.x, v.y, v.u, v.v,
                            {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a});
                for (auto i : me.indices)
                    if (i < me.vertices.size()) geo.indices.push_back(i);
                geo.indices.resize(geo.indices.size() / 3 * 3);
                break;
            }
            default:
                return;
        }
        // Outlines of shapes.
        if (o.strokeWidth() > 0 && o.strokeColor().a > 0 && o.kind() != K::Line && o.kind() != K::Mesh &&
            o.kind() != K::Image && o.kind() != K::Sprite && o.kind() != K::Text) {
            std::vector<Point> outline;
            if (o.kind() == K::Rect)
                outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            else if (o.kind() == K::RoundedRect)
                outline = gl::roundedRectOutline(x0, y0, x1, y1, static_cast<const RoundedRect&>(o).radius());
            else if (o.kind() == K::Circle) {
                const auto& c = static_cast<const Circle&>(o);
                const Bounds b = c.ownBounds();
                outline = gl::circleOutline((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, c.radius(),
                                            static_cast<int>(std::clamp(c.radius() / 2, 12.0, 64.0)));
            } else if (o.kind() == K::Polygon)
                outline = scratchPts;
            submit(o, geo, tex, m, alpha, mask);
            geo.clear();
            gl::addPolyline(geo, outline, o.strokeWidth(), true, o.strokeColor());
            for (auto& v : geo.vertices) v.u = v.v = 0.5f;
            submit(o, geo, nullptr, m, alpha, mask, false);
            return;
        }
        submit(o, geo, tex, m, alpha, mask);
    }

    void submit(const DisplayObject& o, const gl::Geometry& g, const TexturePtr& tex, const Affine& m,
                float alpha, const MaskRef* mask, bool countObject = true) {
        if (g.indices.empty()) return;
        if (culling && !onScreen(g, m)) {
            ++stats.culled;
            return;
        }
        BatchKey key;
        key.tex = tex ? textureId(tex) : textureId(white);
        if (!key.tex) return;
        key.mask = mask ? mask->tex : textureId(white);
        key.blend = o.blendMode();
        key.program = programFor(o.fillEffect(), mask != nullptr);
        float params[4] = {0, 0, 0, 0};
        if (key.program > 1) {
            const auto& names = programs[static_cast<std::size_t>(key.program)].params;
            for (std::size_t i = 0; i < names.size() && i < 4; ++i)
                params[i] = static_cast<float>(o.effectParam(names[i], 0));
        }
        emit(key, g, m, alpha, mask, params, countObject);
    }

    // ------------------------------------------------------------ targets
    void ensureScreen() {
        if (screen.fbo && screen.w == winW && screen.h == winH) return;
        if (!screen.fbo) glGenFramebuffers(1, &screen.fbo);
        if (screenTex) glDeleteTextures(1, &screenTex);
        glGenTextures(1, &screenTex);
        glBindTexture(GL_TEXTURE_2D, screenTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, winW, winH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTex, 0);
        screen.w = winW;
        screen.h = winH;
    }

    void begin(const Target& t, const Color& clear, bool premultiply) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.w, t.h);
        glDisable(GL_SCISSOR_TEST);
        const float a = clear.a;
        if (premultiply)
            glClearColor(clear.r * a, clear.g * a, clear.b * a, a);
        else
            glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        targetW = t.w;
        targetH = t.h;
        view = {0, 0, static_cast<double>(t.w), static_cast<double>(t.h)};
        curScissor = -1;
    }

    // Draws `root` (with `toTarget` applied above it) into a texture of its own; returns the FBO target.
    void renderToTexture(const TexturePtr& tex, const DisplayObject& root, const Affine& toTarget,
                         const Color& bg) {
        GLuint id = textureId(tex);
        if (!id) return;
        if (!scratchFbo) glGenFramebuffers(1, &scratchFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
        Target t{scratchFbo, tex->width, tex->height};
        begin(t, bg, true);
        walk(root, toTarget, 1, nullptr);
        flush(t);
        glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        tex->dirty = false;
    }

    void renderCanvases() {
        auto& pending = pendingCanvases();
        // Copy: rendering may make new canvases.
        auto list = pending;
        for (auto& w : list) {
            auto c = w.lock();
            if (!c || !c->needsRender() || c->texture()->released) continue;
            const auto& tex = c->texture();
            if (tex->backendHandle == 0 || !tracked.count(tex->id)) allocate(tex, false);
            renderToTexture(tex, *c->canvas(), Affine{1, 0, 0, 1, c->width() / 2.0, c->height() / 2.0},
                            c->background);
            c->markRendered();
        }
        std::erase_if(pending, [](const auto& w) { return w.expired(); });
    }

    Affine screenTransform() const {
        return {viewport.scale, 0, 0, viewport.scale, viewport.originX, viewport.originY};
    }

    bool read(const Target& t, Pixmap& out, bool opaque) {
        out.width = t.w;
        out.height = t.h;
        out.pixels.assign(static_cast<std::size_t>(t.w) * t.h * 4, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
        for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
            std::uint8_t* p = &out.pixels[i];
            if (opaque) {
                p[3] = 255;
            } else if (p[3] > 0 && p[3] < 255) {
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<std::uint8_t>(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
            }
        }
        return glGetError() == GL_NO_ERROR;
    }
};

GLRenderer::GLRenderer(std::shared_ptr<bool> contextAlive, bool gles) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.alive = std::move(contextAlive);
    d.gles = gles;
    std::string log;
    if (d.buildProgram("", {}, false, log) != 0 || d.buildProgram("", {}, true, log) != 1)
        console::print("GL: the base shaders do not compile: " + log);
    glGenVertexArrays(1, &d.vao);
    glGenBuffers(1, &d.vbo);
    glGenBuffers(1, &d.ibo);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mu)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
    d.white = makeTexture(1, 1, {255, 255, 255, 255}, "white");
    d.white->linearFilter = false;
    d.textureId(d.white);
    textures().setReleaseHook([this](Texture& t) { releaseTexture(t); });
    fonts::install();
    liveRenderers().push_back(this);
}

GLRenderer::~GLRenderer() {
    std::erase(liveRenderers(), this);
    // The texture store tells the newest renderer still alive about releases.
    if (liveRenderers().empty()) {
        textures().setReleaseHook(nullptr);
    } else {
        GLRenderer* newest = const_cast<GLRenderer*>(liveRenderers().back());
        textures().setReleaseHook([newest](Texture& t) { newest->releaseTexture(t); });
    }
    Impl& d = *impl_;
    if (!d.alive || !*d.alive) return;  // the context is gone and took every GL object with it
    for (auto& [id, tr] : d.tracked) {
        glDeleteTextures(1, &tr.id);
        if (auto t = tr.tex.lock()) t->backendHandle = 0;
    }
    for (auto& p : d.programs) glDeleteProgram(p.id);
    if (d.screenTex) glDeleteTextures(1, &d.screenTex);
    if (d.screen.fbo) glDeleteFramebuffers(1, &d.screen.fbo);
    if (d.scratchFbo) glDeleteFramebuffers(1, &d.scratchFbo);
    glDeleteBuffers(1, &d.vbo);
    glDeleteBuffers(1, &d.ibo);
    glDeleteVertexArrays(1, &d.vao);
}

void GLRenderer::render(Group& root) {
    Impl& d = *impl_;
    d.stats = {};
    d.sweep();
    d.trimAtlas();
    d.renderCanvases();
    d.ensureScreen();
    d.begin(d.screen, clearColor, false);
    d.walk(root, d.screenTransform(), 1, nullptr);
    d.flush(d.screen);
}

const DrawStats& GLRenderer::stats() const {
    return impl_->stats;
}

bool GLRenderer::readPixels(Pixmap& out, const DisplayObject* subtree) {
    Impl& d = *impl_;
    if (!subtree) {
        if (!d.screen.fbo) return false;
        return d.read(d.screen, out, true);
    }
    const Bounds b = subtree->contentBounds();
    if (b.empty()) return false;
    const int w = std::max(1, static_cast<int>(std::ceil(b.xMax - std::floor(b.xMin))));
    const int h = std::max(1, static_cast<int>(std::ceil(b.yMax - std::floor(b.yMin))));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        console::print("Capture: " + std::to_string(w) + " x " + std::to_string(h) +
                       " is larger than this GL can draw (" + std::to_string(maxSize) +
                       "); scale the object down first");
        return false;
    }
    auto tex = makeTexture(w, h, {}, "capture");
    tex->pixels.clear();
    const Affine shift{1, 0, 0, 1, -std::floor(b.xMin), -std::floor(b.yMin)};
    const Affine above = subtree->parent() ? subtree->parent()->contentTransform() : Affine{};
    const DrawStats keep = d.stats;
    d.allocate(tex, false);
    d.renderToTexture(tex, *subtree, shift * above, {0, 0, 0, 0});
    d.stats = keep;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           static_cast<GLuint>(tex->backendHandle), 0);
    const bool ok = d.read({fbo, w, h}, out, false);
    glDeleteFramebuffers(1, &fbo);
    d.forget(tex->id);
    return ok;
}

bool GLRenderer::capture(const std::string& pngPath, const DisplayObject* subtree) {
    Pixmap p;
    if (!readPixels(p, subtree)) return false;
    return writePng(pngPath, p);
}

void GLRenderer::releaseTexture(Texture& t) {
    if (!impl_->alive || !*impl_->alive) return;
    impl_->forget(t.id);
    t.backendHandle = 0;
}

bool GLRenderer::registerEffect(const std::string& name, const std::string& fragmentSource) {
    // Only a check: programs are built when the effect is first drawn.
    Impl& d = *impl_;
    const FillEffectSpec* spec = findFillEffect(name);
    std::string log;
    const int id =
        d.buildProgram(fragmentSource, spec ? spec->params : std::vector<std::string>{}, false, log);
    if (id < 0) {
        console::print("Fill effect \"" + name + "\" does not compile: " + log);
        return false;
    }
    glDeleteProgram(d.programs[static_cast<std::size_t>(id)].id);
    d.programs.pop_back();
    return true;
}

void GLRenderer::setTarget(int windowPixelsW, int windowPixelsH, const Viewport& viewport) {
    impl_->winW = std::max(1, windowPixelsW);
    impl_->winH = std::max(1, windowPixelsH);
    impl_->viewport = viewport;
}

void GLRenderer::blitToWindow(int drawableW, int drawableH) {
    Impl& d = *impl_;
    if (!d.screen.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW, drawableH);
    // Our rows are stored top first; the window's are bottom first.
    glBlitFramebuffer(0, 0, d.screen.w, d.screen.h, 0, drawableH, drawableW, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::finish() {
    glFinish();
}

void GLRenderer::setBatching(bool on) {
    impl_->batching = on;
}
void GLRenderer::setCulling(bool on) {
    impl_->culling = on;
}

std::size_t GLRenderer::gpuBytes() const {
    return impl_->textureBytes + static_cast<std::size_t>(impl_->screen.w) * impl_->screen.h * 4;
}

GLRenderer* asGL(Renderer* r) {
    return dynamic_cast<GLRenderer*>(r);
}

bool isLive(const GLRenderer* r) {
    const auto& l = liveRenderers();
    return r && std::find(l.begin(), l.end(), r) != l.end();
}

}  // namespace engine
