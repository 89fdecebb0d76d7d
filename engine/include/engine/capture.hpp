#pragma once
// Screen capture and texture memory, through whichever renderer the runtime has.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

struct Pixmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8, straight alpha, rows top to bottom
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// The last frame (the whole window) to a PNG file; false when the renderer has no pixels.
bool captureScreen(const std::string& pngPath);
// One object and everything under it, drawn alone on a transparent background at content scale,
// cropped to its bounds.
bool captureObject(const DisplayObject& object, const std::string& pngPath);
bool writePng(const std::string& path, const Pixmap& image);

// Bytes of texture memory in use: what the GL renderer holds on the GPU, or, headless, the pixels
// of the textures in the texture store.
std::size_t textureMemoryInUse();

}  // namespace engine
