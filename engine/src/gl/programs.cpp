/*
 * Assembles GLSL sources from fixed pieces and an optional effect body, links them, and hands out
 * programs as indices into programs_. init must run first on an empty cache, because the rest of
 * the class relies on the plain programs being at 0 and 1. After that programFor builds effect
 * programs on demand and falls back to a plain one on failure, while check builds one and drops it
 * again. All of this except the string assembly needs a current GL context.
 */
#include "programs.hpp"

#include "engine/effects.hpp"
#include "engine/log.hpp"

namespace engine::gl {

namespace {
// Maps 0..u_view to -1..1 on both axes without flipping y: with u_view.x = 800, x = 400 lands at
// 0. The attribute locations are fixed here and must match the vertex layout the draw code sets
// up.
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

// sampleTexture undoes the premultiplication so effects see straight colours, and returns zero for
// transparent texels to avoid dividing by zero. params is a global so that an effect function can
// reach it through the param_ macros; main fills it before calling effect.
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
    // The mask coverage is the mean of the sampled red, green and blue. Outside the mask texture
    // it stays 0, which hides the pixel instead of smearing the mask's edge.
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

// Stands in for the effect when only a mask is used, since fragmentMain calls effect() in every
// case.
const char* kPlainEffect = "vec4 effect(vec4 color, vec2 uv) { return color; }\n";

}  // namespace

// GLSL wants #version ahead of everything else, so this text has to start each source. ES fragment
// shaders have no default float precision, hence the extra line.
std::string ProgramCache::version() const {
    return gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint ProgramCache::compile(GLenum type, const std::string& src, std::string& log) const {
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

// Builds a program; an empty effect source gives the plain one. -1 with `log` set when it fails.
int ProgramCache::build(const std::string& effectSource, const std::vector<std::string>& params, bool masked,
                        std::string& log) {
    std::string defines;
    static const char* comps[4] = {"x", "y", "z", "w"};
    // All parameters travel in one vec4, so names past the fourth get no macro. A list of "a", "b"
    // makes param_a read params.x and param_b read params.y.
    for (std::size_t i = 0; i < params.size() && i < 4; ++i)
        defines += "#define param_" + params[i] + " params." + comps[i] + "\n";
    GLuint vs = compile(GL_VERTEX_SHADER, version() + kVertexBody, log);
    if (!vs) return -1;
    const std::string body =
        effectSource.empty() && !masked
            ? std::string(kPlainMain)
            : (effectSource.empty() ? std::string(kPlainEffect) : effectSource) + "\n" + fragmentMain(masked);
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
    // Attached shaders are only marked for deletion here and go away with the program.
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
    // glUniform1i writes to the program in use, so it is bound first and stays bound on return.
    // The sampler units are kept in the program and need setting only once; a uniform the shader
    // lacks has location -1, which GL ignores.
    glUseProgram(p.id);
    glUniform1i(p.uTex, 0);
    glUniform1i(p.uMask, 1);
    programs_.push_back(std::move(p));
    return static_cast<int>(programs_.size() - 1);
}

bool ProgramCache::init(bool gles, std::string& log) {
    gles_ = gles;
    return build("", {}, false, log) == 0 && build("", {}, true, log) == 1;
}

void ProgramCache::destroy() {
    for (auto& p : programs_) glDeleteProgram(p.id);
    programs_.clear();
    byEffect_.clear();
}

int ProgramCache::programFor(const std::string& effect, bool masked) {
    const int plain = masked ? 1 : 0;
    if (effect.empty()) return plain;
    // Drops every effect program, so indices from 2 up that were returned earlier no longer hold.
    // The two plain programs do not depend on registrations and stay.
    if (generation_ != fillEffectsGeneration()) {
        // A registration changed: rebuild effect programs on demand.
        for (std::size_t i = 2; i < programs_.size(); ++i) glDeleteProgram(programs_[i].id);
        programs_.resize(2);
        byEffect_.clear();
        generation_ = fillEffectsGeneration();
    }
    auto it = byEffect_.find(effect);
    if (it == byEffect_.end()) it = byEffect_.emplace(effect, Built{}).first;
    int& slot = masked ? it->second.masked : it->second.plain;
    if (slot == -2) {
        const FillEffectSpec* spec = findFillEffect(effect);
        // Marked as failed before trying, so a missing or broken effect is not retried or reported
        // again until the registrations change. The masked and unmasked variants are tracked
        // separately.
        slot = -1;
        if (!spec) {
            console::print("Fill effect \"" + effect + "\" is not registered; drawn without it");
        } else {
            std::string log;
            slot = build(spec->source, spec->params, masked, log);
            if (slot < 0) console::print("Fill effect \"" + effect + "\" does not compile: " + log);
        }
    }
    // The fallback keeps the mask, because plain is 1 when masked.
    return slot >= 0 ? slot : plain;
}

bool ProgramCache::check(const std::string& source, const std::vector<std::string>& params,
                         std::string& log) {
    // build appends on success, so the new program is the last one and removing it leaves all
    // other indices unchanged. Only the unmasked variant is tried.
    const int id = build(source, params, false, log);
    if (id < 0) return false;
    glDeleteProgram(programs_.back().id);
    programs_.pop_back();
    return true;
}

}  // namespace engine::gl
