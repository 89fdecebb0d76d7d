#pragma once
// Textures and image sheets as the scene graph sees them. Pixels are RGBA8, rows top to bottom.
// A renderer backend keeps its own handle in `backendHandle` and frees it on release.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::uint64_t id = 0;  // unique per texture, also the batching key
    std::string key;       // file path or a name given by the creator
    int width = 0;
    int height = 0;
    // Empty until decoded when `source` is set (see ensurePixels); may be emptied again once the
    // backend holds the texture.
    std::vector<std::uint8_t> pixels;
    std::string source;  // the image file the pixels decode from ("" for textures made by code)
    std::uintptr_t backendHandle = 0;
    bool dirty = true;  // pixels changed since the backend last uploaded them
    bool released = false;
    bool linearFilter = true;
    std::size_t bytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

// Creates a texture from pixels (or an empty one of the given size).
TexturePtr makeTexture(int width, int height, std::vector<std::uint8_t> pixels = {}, std::string key = {});

// Makes sure the texture's pixels are there, decoding them again from its source file when they were
// never decoded or were let go; false when there are none (a released texture, an unreadable file).
bool ensurePixels(Texture& texture);

// A rectangle of an image sheet. (sourceX, sourceY, sourceWidth, sourceHeight) describe trimming:
// the frame's pixels sit at (sourceX, sourceY) inside an untrimmed picture of sourceWidth x sourceHeight.
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    std::string name;
};

struct ImageSheet {
    TexturePtr texture;
    std::vector<SheetFrame> frames;
    std::map<std::string, int, std::less<>> byName;
    int frameIndex(std::string_view name) const {
        auto it = byName.find(name);
        return it == byName.end() ? -1 : it->second;
    }
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

// The texture store: files are loaded once and shared; memory in use is accounted; release frees a
// texture at once (objects still showing it draw nothing).
class TextureStore {
  public:
    // Loads a PNG or JPG; a relative path is resolved against the resource directory. nullptr on failure
    // (with one console line).
    TexturePtr load(const std::string& path);
    // Reads an image file into a texture kept under `name` only (replacing an older one of that
    // name), never under the file's own path: releasing the path later cannot free it. nullptr
    // when the file cannot be read.
    TexturePtr loadAs(const std::string& path, const std::string& name);
    // A texture made by code and kept under a name (replaces an older one of the same name).
    void put(const std::string& name, TexturePtr tex);
    TexturePtr find(const std::string& name) const;
    void release(const std::string& name);
    void release(const TexturePtr& tex);
    void releaseAll();
    // Bytes of pixels held by live textures (what the renderer would hold on the GPU).
    std::size_t memoryInUse() const;
    std::size_t count() const { return textures_.size(); }

    // How relative paths become real ones; without a resolver of its own, relative paths are read
    // from the resource directory (absolute ones as they are).
    void setResolver(std::function<std::string(const std::string&)> r) { resolver_ = std::move(r); }
    // Called when a texture is released so the backend can free its copy.
    void setReleaseHook(std::function<void(Texture&)> h) { releaseHook_ = std::move(h); }
    std::string resolve(const std::string& path) const;
    // With `onDemand`, a loaded image only reads its size: its pixels are decoded when something
    // asks for them (ensurePixels). Renderers without pixels (headless) never do.
    void setDecodeOnDemand(bool onDemand) { decodeOnDemand_ = onDemand; }

  private:
    TexturePtr loadFile(const std::string& path, const std::string& key);
    bool decodeOnDemand_ = false;
    std::map<std::string, TexturePtr> textures_;
    std::function<std::string(const std::string&)> resolver_;
    std::function<void(Texture&)> releaseHook_;
};

TextureStore& textures();

// Decodes a PNG or JPG file into RGBA8 pixels; nullopt on failure.
std::optional<Texture> decodeImageFile(const std::string& path);

}  // namespace engine
