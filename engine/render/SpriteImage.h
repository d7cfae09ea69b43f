#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Assets.h"
#include "engine/core/Math.h"

struct SDL_Surface;

namespace zv {

// A sprite picture decoded on the CPU from a content PNG, cached by path for the whole
// process. Its size is known without any renderer, so sprite metadata (rect size, pivot)
// works in headless runs; GPU copies are made by a SpriteBatch only when drawing.
class SpriteImage : public ImageAsset {
public:
    // The image at `path` under the content root; ".png" is added when the path has no
    // extension. nullptr, with one log line per path, when missing or not an image.
    // The pointer stays valid until ClearCache.
    static const SpriteImage* Load(std::string_view path);
    // As Load, sharing ownership: the image outlives ClearCache while held.
    static std::shared_ptr<SpriteImage> LoadShared(std::string_view path);
    // Registers the content loaders of ImageAsset and SpriteImage (LoadShared), so
    // Content::Load finds sprites by path. The composition root calls it once.
    static void RegisterContentLoaders();
    // The sprite image behind a picture asset, or nullptr.
    static const SpriteImage* Of(const ImageAsset* asset) { return dynamic_cast<const SpriteImage*>(asset); }
    // Forgets every image (tests, a content root change). Batches drop their copies.
    static void ClearCache();
    // Bumped by ClearCache, so batches can tell their copies are stale.
    static unsigned CacheGeneration();

    const std::string& Path() const { return m_Path; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Index in the cache, for per-image tables indexed by int.
    int Id() const { return m_Id; }
    // RGBA32 pixels, owned by the image.
    SDL_Surface* Surface() const { return m_Surface; }

    SpriteImage(std::string path, SDL_Surface* surface, int id);
    ~SpriteImage() override;
    SpriteImage(const SpriteImage&) = delete;
    SpriteImage& operator=(const SpriteImage&) = delete;

private:
    std::string m_Path;
    SDL_Surface* m_Surface = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Id = 0;
};

} // namespace zv
