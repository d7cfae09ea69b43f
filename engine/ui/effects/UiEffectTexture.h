#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zv {

class Renderer;

// A picture made on the CPU for an interface effect (a grey or dissolving copy of a
// sprite, a curtain mask). The pixels are written only when the effect's parameters
// change; Prepare uploads them once per change to the renderer that draws. Steady frames
// neither write pixels nor allocate.
class UiEffectTexture {
public:
    UiEffectTexture() = default;
    ~UiEffectTexture();
    UiEffectTexture(const UiEffectTexture&) = delete;
    UiEffectTexture& operator=(const UiEffectTexture&) = delete;

    // What the pixels were last made from (the caller's own packing of its parameters).
    std::uint64_t Key() const { return m_Key; }
    bool HasPixels() const { return m_Width > 0; }
    // RGBA bytes of w x h pixels to write, under a new key; the buffer grows only when the
    // picture does. The upload happens at the next Prepare.
    std::uint8_t* Write(int w, int h, std::uint64_t key);
    const std::uint8_t* Pixels() const { return m_Pixels.data(); }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The texture for this renderer's backend, uploaded when the pixels or the backend
    // changed; nullptr without a backend or pixels.
    SDL_Texture* Prepare(Renderer& r);
    // Draws the source rectangle (texture pixels, top-left origin; all of it when null) over
    // a local rectangle through an element's screen matrix, colour and alpha multiplied.
    void Draw(Renderer& r, const Affine2& toScreen, const Rect& local, const Rect* source, Color color);

private:
    std::vector<std::uint8_t> m_Pixels;
    int m_Width = 0, m_Height = 0;
    std::uint64_t m_Key = ~0ull;
    bool m_Dirty = false;
    SDL_Texture* m_Texture = nullptr;
    SDL_Renderer* m_Owner = nullptr;
    std::uint32_t m_OwnerSerial = 0;
    int m_TexWidth = 0, m_TexHeight = 0;
};

} // namespace zv
