/*
 * Transforms geometry to target pixels on the CPU, gathers it in shared vertex and index arrays
 * and draws it through OpenGL. init() must run first, with a GL context current; emit() then
 * appends commands, and flush() uploads the arrays and draws the commands in the order they came,
 * so later geometry lands on top. A flush that draws also empties the scissor list, so scissor
 * indexes taken before it no longer hold.
 */
#include "batcher.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::gl {

namespace {
std::uint8_t toByte(float v) {
    // Clamping comes first because a value outside 0 to 255 would wrap in the cast: 1.7 gives 255,
    // 0.5 gives 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void Batcher::init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object records this index buffer binding and the attribute layout below, so
    // it must be bound first. Locations 0 to 4 have to agree with the shaders' inputs.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    // Reads u, v and q as one run of three floats, so these members of Vertex must stay adjacent
    // and in this order; the other attributes rely on the same.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE makes the shader see bytes 0 to 255 as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mu)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
}

void Batcher::destroy() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void Batcher::emit(const BatchKey& key, const Geometry& g, const Affine& m, float alpha, const MaskRef* mask,
                   const float params[4], bool countObject, DrawStats& stats) {
    if (g.indices.empty()) return;
    // Indices in g count from its own first vertex: with 4 vertices already collected, 0, 1, 2 are
    // stored as 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (const auto& lv : g.vertices) {
        Vertex v;
        const Point p = m.apply(lv.x, lv.y);
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        v.u = lv.u, v.v = lv.v, v.q = lv.q;
        v.r = toByte(lv.color.r), v.g = toByte(lv.color.g), v.b = toByte(lv.color.b);
        v.a = toByte(lv.color.a * alpha);
        if (mask) {
            // The mask is looked up by position on the target, so the transformed point goes in,
            // not the vertex's own coordinates.
            const Point mu = mask->toUV.apply(p.x, p.y);
            v.mu = static_cast<float>(mu.x), v.mv = static_cast<float>(mu.y);
        } else {
            v.mu = v.mv = 0.5f;
        }
        for (int i = 0; i < 4; ++i) v.p[i] = params[i];
        verts_.push_back(v);
    }
    const auto first = static_cast<std::uint32_t>(idx_.size());
    for (auto i : g.indices) idx_.push_back(base + i);
    const auto count = static_cast<std::uint32_t>(g.indices.size());
    // Only the last command can grow, which keeps the drawing order: keys A, B, A make three
    // commands. If the last one covers indices 0 to 5 and 6 more follow with the same key and
    // scissor, it becomes first 0, count 12.
    if (batching && !cmds_.empty() && cmds_.back().key == key && cmds_.back().scissor == scissor_ &&
        cmds_.back().first + cmds_.back().count == first) {
        cmds_.back().count += count;
    } else {
        cmds_.push_back({key, first, count, scissor_});
    }
    if (countObject) ++stats.objects;
}

void Batcher::flush(GLuint fbo, int w, int h, const ProgramCache& programs, float time, DrawStats& stats) {
    if (cmds_.empty()) {
        verts_.clear();
        idx_.clear();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Giving the buffer new storage on each flush lets the driver avoid waiting for draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx_.size() * sizeof(std::uint32_t)),
                 idx_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // These start values differ from what commands carry, so the first command sets all state. The
    // scissor begins at -2 because -1 already means no clipping and must still switch the test
    // off.
    int curProgram = -1, scissor = -2;
    GLuint curTex = ~0u, curMask = ~0u;
    std::optional<BlendMode> curBlend;
    for (const Command& c : cmds_) {
        if (c.key.program != curProgram) {
            curProgram = c.key.program;
            const Program& p = programs[curProgram];
            glUseProgram(p.id);
            glUniform2f(p.uView, static_cast<float>(w), static_cast<float>(h));
            // GL reports location -1 for a uniform the program does not use.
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
            // The source factor GL_ONE expects shader colours already multiplied by alpha. The
            // alpha factors are the same in all modes, so coverage builds up alike. Screen, for
            // example, turns an opaque 0.5 over 0.5 into 0.5 + 0.5 * (1 - 0.5) = 0.75.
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
                    glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
            }
        }
        if (c.scissor != scissor) {
            scissor = c.scissor;
            if (scissor < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const IRect& r = scissors_[static_cast<std::size_t>(scissor)];
                glEnable(GL_SCISSOR_TEST);
                glScissor(r.x, r.y, r.w, r.h);
            }
        }
        // With an index buffer bound, the last argument is an offset in bytes: first 6 becomes 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += c.count / 3;
    }
    // A scissor test left on would also clip later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    cmds_.clear();
    scissors_.clear();
    verts_.clear();
    idx_.clear();
}

}  // namespace engine::gl
