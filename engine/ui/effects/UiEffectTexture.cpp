#include "engine/ui/effects/UiEffectTexture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Renderer.h"

namespace zv {

namespace {

// Textures of effects that went away. A texture may only be destroyed while its backend
// lives, and only a draw on that backend proves it does; a dead backend freed them itself.
struct Buried {
    SDL_Texture* Texture;
    SDL_Renderer* Owner;
    std::uint32_t Serial;
};
std::vector<Buried>& Graveyard() {
    static std::vector<Buried> g;
    return g;
}

void FreeBuried(Renderer& r) {
    auto& g = Graveyard();
    if (g.empty()) return;
    std::erase_if(g, [&](const Buried& b) {
        if (b.Owner != r.Native() || b.Serial != r.BackendSerial()) return false;
        SDL_DestroyTexture(b.Texture);
        return true;
    });
    // Textures of backends never drawn again are only pointers into freed memory by now.
    if (g.size() > 256) g.erase(g.begin(), g.begin() + std::ptrdiff_t(g.size() - 256));
}

std::uint8_t Channel(float v) {
    return std::uint8_t(std::lround(Clamp01(v) * 255.0f));
}

} // namespace

UiEffectTexture::~UiEffectTexture() {
    if (m_Texture) Graveyard().push_back({m_Texture, m_Owner, m_OwnerSerial});
}

std::uint8_t* UiEffectTexture::Write(int w, int h, std::uint64_t key) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    if (m_Pixels.size() < bytes) m_Pixels.resize(bytes);
    m_Width = w;
    m_Height = h;
    m_Key = key;
    m_Dirty = true;
    return m_Pixels.data();
}

SDL_Texture* UiEffectTexture::Prepare(Renderer& r) {
    if (!r.HasBackend() || m_Width <= 0) return nullptr;
    FreeBuried(r);
    bool sameBackend = m_Texture && m_Owner == r.Native() && m_OwnerSerial == r.BackendSerial();
    if (!sameBackend) {
        // A texture of a replaced backend went with it; one of another live renderer is left to it.
        m_Texture = nullptr;
    }
    if (m_Texture && (m_TexWidth != m_Width || m_TexHeight != m_Height)) {
        SDL_DestroyTexture(m_Texture);
        m_Texture = nullptr;
    }
    if (!m_Texture) {
        m_Texture = SDL_CreateTexture(r.Native(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      m_Width, m_Height);
        if (!m_Texture) return nullptr;
        SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
        m_Owner = r.Native();
        m_OwnerSerial = r.BackendSerial();
        m_TexWidth = m_Width;
        m_TexHeight = m_Height;
        m_Dirty = true;
    }
    if (m_Dirty) {
        SDL_UpdateTexture(m_Texture, nullptr, m_Pixels.data(), m_Width * 4);
        m_Dirty = false;
    }
    return m_Texture;
}

void UiEffectTexture::Draw(Renderer& r, const Affine2& m, const Rect& local, const Rect* source,
                           Color color) {
    if (!r.HasBackend() || color.a <= 0 || local.w == 0 || local.h == 0) return;
    SDL_Texture* tex = Prepare(r);
    if (!tex) return;
    Vec2 ax = m.ApplyVector({1, 0}), ay = m.ApplyVector({0, 1});
    float sx = ax.Length(), sy = ay.Length();
    if (sx < 1e-6f || sy < 1e-6f) return;
    Vec2 c = m.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    float w = std::fabs(local.w) * sx, h = std::fabs(local.h) * sy;
    // Same placement as the element's own graphics: screen y points down, so an unmirrored
    // element has a negative determinant.
    float angle = std::atan2(-ax.y, ax.x) * RAD2DEG;
    SDL_RendererFlip flip = m.Determinant() > 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex, Channel(color.a));
    SDL_Rect src{};
    if (source)
        src = {int(std::lround(source->x)), int(std::lround(source->y)), int(std::lround(source->w)),
               int(std::lround(source->h))};
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    SDL_RenderCopyExF(r.Native(), tex, source ? &src : nullptr, &dst, -double(angle), nullptr, flip);
}

} // namespace zv
