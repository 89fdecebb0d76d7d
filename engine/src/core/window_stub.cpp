// Stand-in until the SDL2/GL window lands: windowed runs are refused with a clear message.
#include "engine/log.hpp"
#include "engine/platform.hpp"

namespace engine {

std::unique_ptr<Platform> createWindowPlatform(const WindowSettings&) {
    console::print("This build has no window support yet; run with --headless.");
    return nullptr;
}

}  // namespace engine
