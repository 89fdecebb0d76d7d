/*
 * Loads images into RGBA textures and keeps them by name in a process-wide store. load() reuses a
 * stored texture, otherwise loadFile() either decodes the file or, with decoding on demand, takes
 * only its size and leaves the pixels to ensurePixels(). Releasing frees the pixels and removes
 * the texture from the store, but holders keep a valid object marked released.
 */
#include "engine/texture.hpp"

#include <SDL_image.h>
#include <stb_image.h>

#include <atomic>

#include "engine/files.hpp"
#include "engine/log.hpp"

namespace engine {
namespace {
// Starts at 1 because the null renderer uses 0 for untextured. Atomic, so textures made on
// different threads still get distinct ids.
std::atomic<std::uint64_t> gNextTextureId{1};
}

TexturePtr makeTexture(int width, int height, std::vector<std::uint8_t> pixels, std::string key) {
    auto t = std::make_shared<Texture>();
    t->id = gNextTextureId++;
    t->width = width;
    t->height = height;
    t->key = std::move(key);
    // No pixels means a fully transparent image: 64x32 gives 8192 zero bytes.
    if (pixels.empty()) pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    t->pixels = std::move(pixels);
    return t;
}

std::optional<Texture> decodeImageFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(s);
    if (!rgba) return std::nullopt;
    Texture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.pixels.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < t.height; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        // Copied row by row because a surface's pitch can be larger than width * 4, while the
        // texture's rows are packed tightly.
        std::copy(row, row + t.width * 4, t.pixels.begin() + static_cast<std::ptrdiff_t>(y) * t.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

// Returns true if the pixels are there or could be read from the source file. A released texture
// is never filled again.
bool ensurePixels(Texture& t) {
    if (t.released) return false;
    if (t.pixels.size() >= t.bytes()) return true;
    if (t.source.empty()) return false;
    auto decoded = decodeImageFile(t.source);
    // The file may have changed since its size was read; pixels of another size would not match
    // the width and height already in use.
    if (!decoded || decoded->width != t.width || decoded->height != t.height) return false;
    t.pixels = std::move(decoded->pixels);
    return true;
}

std::string TextureStore::resolve(const std::string& path) const {
    if (resolver_) return resolver_(path);
    if (path.empty() || path.front() == '/') return path;
    return (files::directory(files::Directory::Resource) / path).string();
}

TexturePtr TextureStore::load(const std::string& path) {
    // The cache is keyed by the path as given, before resolving. A released entry does not count
    // and is read again.
    if (auto it = textures_.find(path); it != textures_.end() && !it->second->released) return it->second;
    auto t = loadFile(path, path);
    if (!t) {
        console::print("Texture: cannot read image \"" + path + "\"");
        return nullptr;
    }
    textures_[path] = t;
    return t;
}

TexturePtr TextureStore::loadFile(const std::string& path, const std::string& key) {
    const std::string real = resolve(path);
    TexturePtr t;
    int w = 0, h = 0, channels = 0;
    // Reads only the header. If stb cannot make sense of the file, the full decode through
    // SDL_image still gets a try.
    if (decodeOnDemand_ && stbi_info(real.c_str(), &w, &h, &channels) && w > 0 && h > 0) {
        t = std::make_shared<Texture>();
        t->id = gNextTextureId++;
        t->width = w;
        t->height = h;
        t->key = key;
    } else {
        auto decoded = decodeImageFile(real);
        if (!decoded) return nullptr;
        t = makeTexture(decoded->width, decoded->height, std::move(decoded->pixels), key);
    }
    t->source = real;
    return t;
}

// Reads the file even if the name is taken, then replaces that entry; holders of the old texture
// keep it.
TexturePtr TextureStore::loadAs(const std::string& path, const std::string& name) {
    auto t = loadFile(path, name);
    if (!t) return nullptr;
    put(name, t);
    return t;
}

void TextureStore::put(const std::string& name, TexturePtr tex) {
    if (!tex) return;
    if (tex->key.empty()) tex->key = name;
    textures_[name] = std::move(tex);
}

TexturePtr TextureStore::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureStore::release(const TexturePtr& tex) {
    if (!tex || tex->released) return;
    // The hook runs first, while the texture still has its pixels and is not yet marked released.
    if (releaseHook_) releaseHook_(*tex);
    tex->released = true;
    tex->pixels.clear();
    tex->pixels.shrink_to_fit();
    // One texture may be stored under several names, so all its entries go.
    std::erase_if(textures_, [&](const auto& kv) { return kv.second == tex; });
}

void TextureStore::release(const std::string& name) {
    auto it = textures_.find(name);
    // Passes a copy of the pointer: the other overload takes a reference and erases the map entry,
    // which would destroy the very pointer it was given.
    if (it != textures_.end()) release(TexturePtr(it->second));
}

void TextureStore::releaseAll() {
    // Iterates over a copy because each release erases from the map.
    auto copy = textures_;
    for (auto& [k, t] : copy) release(t);
}

std::size_t TextureStore::memoryInUse() const {
    std::size_t n = 0;
    for (const auto& [k, t] : textures_)
        if (!t->released) n += t->bytes();
    return n;
}

TextureStore& textures() {
    static TextureStore store;
    return store;
}

}  // namespace engine
