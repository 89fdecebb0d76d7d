/*
 * Saves PNG pictures from pixels in memory or, through the current renderer, of the screen or a
 * single object, and reports texture memory. Without a renderer both captures return false.
 */
#include "engine/capture.hpp"

#include <stb_image_write.h>

#include "engine/gl.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

bool writePng(const std::string& path, const Pixmap& image) {
    // The writer reads four bytes per pixel, so 10 by 10 needs at least 400. The cast makes the
    // product std::size_t rather than int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    const int ok =
        stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    if (!ok) console::print("Cannot write the picture \"" + path + "\"");
    return ok != 0;
}

bool captureScreen(const std::string& pngPath) {
    Renderer* r = runtime().renderer();
    return r && r->capture(pngPath, nullptr);
}

bool captureObject(const DisplayObject& object, const std::string& pngPath) {
    Renderer* r = runtime().renderer();
    return r && r->capture(pngPath, &object);
}

std::size_t textureMemoryInUse() {
    if (GLRenderer* gl = asGL(runtime().renderer())) return gl->gpuBytes();
    return textures().memoryInUse();
}

}  // namespace engine
