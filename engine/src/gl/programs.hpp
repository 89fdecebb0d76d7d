#pragma once
// The GL renderer's shader programs: the two plain ones (with and without a mask) and one per fill
// effect and mask use, built on first use and rebuilt when the effect registrations change.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <vector>

namespace engine::gl {

struct Program {
    GLuint id = 0;
    GLint uView = -1, uTex = -1, uMask = -1, uTime = -1;
    std::vector<std::string> params;  // effect parameters in the order the shader reads them
};

class ProgramCache {
  public:
    // Builds the plain programs; false (with `log`) when they do not compile.
    bool init(bool gles, std::string& log);
    void destroy();
    // The program for drawing with `effect` ("" for none); an effect that is unknown or does not
    // compile is reported once and drawn with the plain program.
    int programFor(const std::string& effect, bool masked);
    const Program& operator[](int i) const { return programs_[static_cast<std::size_t>(i)]; }
    static bool isPlain(int i) { return i <= 1; }
    // Compiles `source` as an effect only to check it.
    bool check(const std::string& source, const std::vector<std::string>& params, std::string& log);

  private:
    int build(const std::string& effectSource, const std::vector<std::string>& params, bool masked,
              std::string& log);
    GLuint compile(GLenum type, const std::string& src, std::string& log) const;
    std::string version() const;

    bool gles_ = false;
    std::vector<Program> programs_;  // 0: plain, 1: plain with a mask, then effects
    struct Built {
        int plain = -2, masked = -2;  // -2: not built yet, -1: failed
    };
    std::map<std::string, Built, std::less<>> byEffect_;
    unsigned generation_ = ~0u;
};

}  // namespace engine::gl
