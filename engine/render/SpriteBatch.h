#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace zv {

class Renderer;
class SpriteImage;

// Collects textured quads and draws each run of quads that share a texture with one
// SDL_RenderGeometry call. Quads are drawn in the order they are added. GPU copies of
// sprite images are made on first use and kept for the backend they were made on; the
// vertex and index buffers are reused, so a steady frame allocates nothing.
//
// Into the offscreen surface of SDL's software renderer the quads are drawn straight
// (SurfaceQuad): SDL fills turned triangles pixel by pixel through a generic path, and its
// turned copy makes two scratch pictures a draw. Other software backends (a window's) draw a
// turned quad alone with SDL_RenderCopyEx, still the quicker of SDL's two ways; upright quads
// go in batches everywhere.
//
// The copies belong to the SDL renderer (SDL frees them with it); Release destroys them
// early while that renderer still lives.
class SpriteBatch {
public:
    // Plain: the picture; Mask: its shape in white (flash, outline); Grey: its luminance.
    enum class Variant : std::uint8_t { Plain = 0, Mask = 1, Grey = 2 };

    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts drawing into the renderer's backend. A different backend than last time
    // (or a cleared image cache) drops the old copies. False without a backend.
    bool Begin(Renderer& renderer);
    // Screen corners top-left, top-right, bottom-right, bottom-left; source in image pixels.
    void AddQuad(const SpriteImage& image, Variant variant, const Vec2 (&corners)[4], const Rect& source,
                 Color tint);
    // Draws what is pending.
    void Flush();

    // Off: every quad is its own draw call (the same picture, for comparison).
    void SetBatching(bool on) { m_Batching = on; }
    bool Batching() const { return m_Batching; }
    // Geometry calls since Begin.
    int DrawCalls() const { return m_DrawCalls; }

    // Forgets the copies without touching them: call after the renderer's backend was
    // replaced by one that might sit at the same address.
    void ForgetTextures();
    // Destroys the copies; only while the backend they were made on is still attached.
    void Release(Renderer& renderer);

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using OwnedSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

    SDL_Texture* TextureFor(const SpriteImage& image, Variant variant);
    // The variant's pixels on the CPU, for drawing straight into the surface.
    SDL_Surface* PictureFor(const SpriteImage& image, Variant variant);
    void DrawTurned(SDL_Texture* texture, const Vec2 (&corners)[4], const Rect& source, Color tint);
    // The pending quads through SDL, one geometry call.
    void FlushThroughSdl(SDL_Texture* texture);

    Renderer* m_Renderer = nullptr;
    SDL_Renderer* m_Sdl = nullptr;
    std::uint32_t m_Backend = 0; // the renderer's backend serial the copies were made for
    unsigned m_ImageGeneration = 0;
    bool m_Batching = true;
    bool m_Software = false;
    int m_DrawCalls = 0;
    bool m_Direct = false;                               // drawing straight into the offscreen surface
    std::vector<std::array<SDL_Texture*, 3>> m_Textures; // by image id and variant
    std::vector<std::array<OwnedSurface, 2>> m_Pictures; // by image id: mask, grey
    // What the pending quads show: a texture, or in the straight path an image's variant.
    SDL_Texture* m_Pending = nullptr;
    const SpriteImage* m_PendingImage = nullptr;
    Variant m_PendingVariant = Variant::Plain;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
};

} // namespace zv
