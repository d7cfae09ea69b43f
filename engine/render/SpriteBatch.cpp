/*
 * Collects quads that share an image and variant and draws each run together. Begin picks the path
 * and drops stale caches, AddQuad appends vertices and flushes when the image or variant changes,
 * and Flush draws the run straight into the offscreen surface or through SDL. Copies of the images
 * are cached by image id and variant. Quads still pending need a Flush before the next Begin,
 * which discards them.
 */
#include "engine/render/SpriteBatch.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SurfaceQuad.h"

namespace zv {
namespace {

Uint8 Channel(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}

// A copy of the image's pixels turned into the variant: white keeps only the shape,
// grey keeps the luminance. The caller frees it.
SDL_Surface* MakeVariant(SDL_Surface* source, SpriteBatch::Variant variant) {
    // Converting makes a new surface, so the image's own pixels stay as they are.
    SDL_Surface* out = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
        Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < out->w; ++x) {
            Uint8* p = row + x * 4; // RGBA32 is r, g, b, a in memory order
            if (variant == SpriteBatch::Variant::Mask) {
                p[0] = p[1] = p[2] = 255;
            } else {
                // The weights add up to 256 and 128 rounds the shift: white stays 255, pure red
                // becomes 77. Alpha is left alone.
                const int l = (p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8;
                p[0] = p[1] = p[2] = Uint8(l);
            }
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

} // namespace

SpriteBatch::~SpriteBatch() = default;

bool SpriteBatch::Begin(Renderer& renderer) {
    m_DrawCalls = 0;
    m_Pending = nullptr;
    m_PendingImage = nullptr;
    m_Vertices.clear();
    m_Indices.clear();
    m_Renderer = &renderer;
    SDL_Rect area{};
    // Chooses how AddQuad collects for this pass; Flush asks again, since the output may change
    // before it runs.
    m_Direct = renderer.DirectSurface(area) != nullptr;
    SDL_Renderer* sdl = renderer.Native();
    if (sdl != m_Sdl || renderer.BackendSerial() != m_Backend ||
        m_ImageGeneration != SpriteImage::CacheGeneration()) {
        // A new backend has none of the old copies (the old one freed them with itself);
        // after a cleared image cache the ids name other images, and the old copies stay
        // with the backend until it goes.
        ForgetTextures();
        m_Sdl = sdl;
        m_Backend = renderer.BackendSerial();
        SDL_RendererInfo info{};
        m_Software = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        m_ImageGeneration = SpriteImage::CacheGeneration();
    }
    return m_Sdl != nullptr;
}

// Drops the texture handles without destroying them, so Release destroys them first while their
// backend still lives.
void SpriteBatch::ForgetTextures() {
    m_Textures.clear();
    m_Pictures.clear();
    m_Pending = nullptr;
    m_PendingImage = nullptr;
    m_Vertices.clear();
    m_Indices.clear();
}

void SpriteBatch::Release(Renderer& renderer) {
    // Handles made for another backend are gone with it and must not be destroyed here.
    if (renderer.Native() == m_Sdl && renderer.BackendSerial() == m_Backend && m_Sdl) {
        for (auto& set : m_Textures)
            for (SDL_Texture*& t : set)
                if (t) SDL_DestroyTexture(t);
    }
    ForgetTextures();
}

SDL_Texture* SpriteBatch::TextureFor(const SpriteImage& image, Variant variant) {
    const auto id = static_cast<std::size_t>(image.Id());
    // The id is the index, so the table grows to the highest id seen. A failed copy leaves its
    // slot null and is tried again at the next call.
    if (id >= m_Textures.size()) m_Textures.resize(id + 1, {nullptr, nullptr, nullptr});
    SDL_Texture*& slot = m_Textures[id][static_cast<std::size_t>(variant)];
    if (slot) return slot;
    SDL_Surface* pixels = variant == Variant::Plain ? image.Surface() : MakeVariant(image.Surface(), variant);
    if (pixels) {
        slot = SDL_CreateTextureFromSurface(m_Sdl, pixels);
        if (slot) SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
        // Only a variant is a temporary copy; the plain surface belongs to the image.
        if (pixels != image.Surface()) SDL_FreeSurface(pixels);
    }
    if (!slot) Log::ErrorF("Sprite {} could not be copied for drawing: {}", image.Path(), SDL_GetError());
    return slot;
}

SDL_Surface* SpriteBatch::PictureFor(const SpriteImage& image, Variant variant) {
    if (variant == Variant::Plain) return image.Surface();
    const auto id = static_cast<std::size_t>(image.Id());
    if (id >= m_Pictures.size()) m_Pictures.resize(id + 1);
    OwnedSurface& slot = m_Pictures[id][variant == Variant::Mask ? 0 : 1];
    if (!slot) slot.reset(MakeVariant(image.Surface(), variant));
    return slot.get();
}

void SpriteBatch::AddQuad(const SpriteImage& image, Variant variant, const Vec2 (&corners)[4],
                          const Rect& source, Color tint) {
    if (!m_Sdl) return;
    if (m_Direct) {
        // Flush clears the pending image, so the new one is set after it.
        if (&image != m_PendingImage || variant != m_PendingVariant || !m_Batching) Flush();
        m_PendingImage = &image;
        m_PendingVariant = variant;
    } else {
        SDL_Texture* texture = TextureFor(image, variant);
        if (!texture) return;
        // Upright means a level top edge and a vertical left edge, within a thousandth of a pixel;
        // a mirrored quad passes too.
        const bool upright =
            std::fabs(corners[1].y - corners[0].y) < 1e-3f && std::fabs(corners[3].x - corners[0].x) < 1e-3f;
        if (m_Software && !upright) {
            // Quads collected earlier must be drawn first to stay underneath.
            Flush();
            DrawTurned(texture, corners, source, tint);
            return;
        }
        if (texture != m_Pending || !m_Batching) Flush();
        m_Pending = texture;
    }

    const float iw = 1.0f / float(image.Width()), ih = 1.0f / float(image.Height());
    // Source pixels become shares of the image: x 16 and width 32 in a 64 pixel wide image give u
    // from 0.25 to 0.75.
    const float u0 = source.x * iw, v0 = source.y * ih;
    const float u1 = (source.x + source.w) * iw, v1 = (source.y + source.h) * ih;
    const SDL_Color c{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    const int base = static_cast<int>(m_Vertices.size());
    m_Vertices.push_back({{corners[0].x, corners[0].y}, c, {u0, v0}});
    m_Vertices.push_back({{corners[1].x, corners[1].y}, c, {u1, v0}});
    m_Vertices.push_back({{corners[2].x, corners[2].y}, c, {u1, v1}});
    m_Vertices.push_back({{corners[3].x, corners[3].y}, c, {u0, v1}});
    // Two triangles split along corners 0 and 2. The second quad of a batch has base 4 and gets 4,
    // 5, 6, 4, 6, 7. Flush relies on four vertices per quad in this order.
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m_Indices.insert(m_Indices.end(), quad, quad + 6);
}

// Rebuilds the quad as an unturned box about its centre plus an angle and an optional flip, for
// SDL's copy call. With y down, across (10, 0) and down (0, 20) give a cross product of 200, not
// mirrored; across (-10, 0) gives -200, so the box is flipped and the angle is 0.
void SpriteBatch::DrawTurned(SDL_Texture* texture, const Vec2 (&c)[4], const Rect& source, Color tint) {
    const Vec2 across = c[1] - c[0];
    const Vec2 down = c[3] - c[0];
    // A mirrored quad is a turned one drawn flipped: its x axis then runs right to left.
    const bool mirrored = across.x * down.y - across.y * down.x < 0;
    const Vec2 right = mirrored ? -across : across;
    const float w = across.Length(), h = down.Length();
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // SDL takes the source in whole pixels here, so fractions are rounded.
    const SDL_Rect src{int(std::lround(source.x)), int(std::lround(source.y)), int(std::lround(source.w)),
                       int(std::lround(source.h))};
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_RenderCopyExF(m_Sdl, texture, &src, &dst, double(std::atan2(right.y, right.x) * RAD2DEG), nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // The cached texture is shared with later draws, so this quad's tint must not stay on it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++m_DrawCalls;
}

void SpriteBatch::FlushThroughSdl(SDL_Texture* texture) {
    if (!texture || m_Indices.empty()) return;
    SDL_RenderGeometry(m_Sdl, texture, m_Vertices.data(), static_cast<int>(m_Vertices.size()),
                       m_Indices.data(), static_cast<int>(m_Indices.size()));
    ++m_DrawCalls;
}

void SpriteBatch::Flush() {
    if (m_PendingImage && !m_Vertices.empty()) {
        SDL_Rect area{};
        // Asked for at each flush: the call also draws what SDL has queued, so these quads land on
        // top of it, and it gives the current clip.
        SDL_Surface* target = m_Renderer ? m_Renderer->DirectSurface(area) : nullptr;
        SDL_Surface* picture = PictureFor(*m_PendingImage, m_PendingVariant);
        if (target && picture && CanDrawSurfaceQuads(*target, *picture)) {
            for (std::size_t q = 0; q + 3 < m_Vertices.size(); q += 4) {
                const SDL_Vertex* v = &m_Vertices[q];
                const Vec2 corners[4] = {{v[0].position.x, v[0].position.y},
                                         {v[1].position.x, v[1].position.y},
                                         {v[2].position.x, v[2].position.y},
                                         {v[3].position.x, v[3].position.y}};
                // Vertices 0 and 2 hold opposite corners of the source, and all four carry the
                // same tint, so these are enough to rebuild the quad.
                const SurfaceUv uv{v[0].tex_coord.x, v[0].tex_coord.y, v[2].tex_coord.x, v[2].tex_coord.y};
                const SurfaceTint tint{v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
                if (!DrawSurfaceQuad(*target, area, *picture, corners, uv, tint)) {
                    // Not a parallelogram (no drawer of ours makes one): SDL's triangles.
                    if (SDL_Texture* texture = TextureFor(*m_PendingImage, m_PendingVariant)) {
                        // Indices restart at 0 because v already points at this quad's first
                        // vertex.
                        const int quad[6] = {0, 1, 2, 0, 2, 3};
                        SDL_RenderGeometry(m_Sdl, texture, v, 4, quad, 6);
                        // Makes SDL draw now; otherwise the following quads, written straight to
                        // the surface, would end up beneath this one.
                        SDL_RenderFlush(m_Sdl);
                    }
                }
            }
            // Counts the whole run as one draw call, however many quads it holds.
            ++m_DrawCalls;
        } else {
            // The output changed under the pass (a target set, a scale): SDL draws them.
            FlushThroughSdl(TextureFor(*m_PendingImage, m_PendingVariant));
        }
    } else {
        FlushThroughSdl(m_Pending);
    }
    // Emptied even when nothing could be drawn, so a failed run does not leak into the next
    // image's quads.
    m_Vertices.clear();
    m_Indices.clear();
    m_Pending = nullptr;
    m_PendingImage = nullptr;
}

} // namespace zv
