/*
 * Turns content PNGs into RGBA32 surfaces and keeps them in one process-wide table. LoadShared
 * does the lookups and the decoding; Load and both content loaders go through it. A path maps to
 * an index into the image list, and that index is also the image's id. ClearCache empties the
 * table and raises the generation, which tells holders of per-id data to start over.
 */
#include "engine/render/SpriteImage.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { SpriteImage::ClearCache(); }};
} // namespace

namespace {

struct Cache {
    // Together with std::equal_to<>, the transparent hash lets find take a string_view without
    // building a std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ByPath; // -1: known missing
    std::vector<std::shared_ptr<SpriteImage>> Images;
    unsigned Generation = 1;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

SpriteImage::SpriteImage(std::string path, SDL_Surface* surface, int id)
    : m_Path(std::move(path)), m_Surface(surface), m_Width(surface->w), m_Height(surface->h), m_Id(id) {}

SpriteImage::~SpriteImage() {
    SDL_FreeSurface(m_Surface);
}

const SpriteImage* SpriteImage::Load(std::string_view path) {
    return LoadShared(path).get();
}

void SpriteImage::RegisterContentLoaders() {
    Content::RegisterLoader<ImageAsset>(
        [](std::string_view path) -> std::shared_ptr<ImageAsset> { return LoadShared(path); });
    Content::RegisterLoader<SpriteImage>([](std::string_view path) { return LoadShared(path); });
}

// The key is the path as given, so two spellings of one file are two entries, decoded separately.
std::shared_ptr<SpriteImage> SpriteImage::LoadShared(std::string_view path) {
    Cache& cache = TheCache();
    if (auto it = cache.ByPath.find(path); it != cache.ByPath.end())
        return it->second >= 0 ? cache.Images[static_cast<std::size_t>(it->second)] : nullptr;

    // Paths come from authored data: keep them inside the content folder.
    SDL_Surface* rgba = nullptr;
    std::string file;
    if (auto found = Content::Resolve(path, {".png"})) {
        file = found->string();
        if (SDL_Surface* decoded = IMG_Load(file.c_str())) {
            // The conversion makes a new surface, so the decoded one is freed either way; a failed
            // conversion leaves null and ends in the error branch.
            rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(decoded);
        }
    }
    if (!rgba) {
        Log::ErrorF("Sprite not found or not an image: {}", path);
        // Remembering the failure keeps later calls from trying again; a file added afterwards is
        // found only after ClearCache.
        cache.ByPath.emplace(std::string(path), -1);
        return nullptr;
    }
    const int id = static_cast<int>(cache.Images.size());
    cache.Images.push_back(std::make_shared<SpriteImage>(std::string(path), rgba, id));
    cache.ByPath.emplace(std::string(path), id);
    return cache.Images.back();
}

void SpriteImage::ClearCache() {
    Cache& cache = TheCache();
    cache.ByPath.clear();
    // Ids restart at 0 from here, so an old id may soon name another picture.
    cache.Images.clear();
    ++cache.Generation;
}

unsigned SpriteImage::CacheGeneration() {
    return TheCache().Generation;
}

} // namespace zv
