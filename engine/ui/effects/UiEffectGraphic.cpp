/*
 * Puts an effect into the element's graphic slot, holds the graphic it displaced as its target,
 * and forwards drawing, layout size and pointer hits to that target. Enabling links the effect in,
 * and disabling or destroying takes it out. The per-frame update checks the link before running
 * the subclass's tick. For effects that work on pixels, FindPicture locates the CPU region behind
 * the base graphic, the routines in UiEffectMath make altered copies of such regions, and
 * DrawBaked shows a copy in the target's place.
 */
#include "engine/ui/effects/UiEffectGraphic.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/effects/UiEffectTexture.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"

namespace zv {

namespace {

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

// Walks down the targets until one is not an effect. The 16-step bound keeps a loop of references
// from hanging the frame; a broken link yields null.
UiGraphic* UiEffectGraphic::BaseTarget() const {
    UiGraphic* g = m_Target.Get();
    for (int guard = 0; g && guard < 16; ++guard) {
        auto* e = dynamic_cast<UiEffectGraphic*>(g);
        if (!e) return g;
        g = e->m_Target.Get();
    }
    return g;
}

void UiEffectGraphic::Awake() {
    // Not UiGraphic::Awake: the element's slot is taken only while enabled, over its graphic.
    UiBehaviour::Awake();
}

void UiEffectGraphic::OnEnable() {
    UiGraphic::OnEnable();
    Attach();
}

void UiEffectGraphic::OnDisable() {
    Detach();
    UiGraphic::OnDisable();
}

// After OnDisable this finds no link left to undo, so running Detach a second time does no harm.
void UiEffectGraphic::OnDestroy() {
    Detach();
}

// Searches from the element's slot downwards, so it tells whether drawing the element reaches this
// effect, not merely whether a target is held.
bool UiEffectGraphic::InChain() const {
    UiGraphic* g = GetRectTransform().Graphic();
    for (int guard = 0; g && guard < 16; ++guard) {
        if (g == this) return true;
        auto* e = dynamic_cast<UiEffectGraphic*>(g);
        if (!e) return false;
        g = e->m_Target.Get();
    }
    return false;
}

void UiEffectGraphic::Attach() {
    // Linking twice would make the effect wrap a chain that already contains it, and drawing would
    // then recurse.
    if (InChain()) return;
    RectTransform& rt = GetRectTransform();
    UiGraphic* g = rt.Graphic();
    // With no graphic on the element yet the effect stays unlinked, and Update tries again each
    // time it runs.
    if (!g || g == this) return;
    // The latest effect attached becomes the outermost: with A and then B attached over an image,
    // the slot holds B, B targets A and A targets the image.
    m_Target = g;
    rt.SetSlot(static_cast<UiGraphic*>(this));
    UiSystem::MarkDirty();
}

void UiEffectGraphic::Detach() {
    RectTransform& rt = GetRectTransform();
    if (rt.Graphic() == this) {
        rt.SetSlot(m_Target.Get());
    } else {
        // Somewhere inside a stack of effects: the one above takes this one's target.
        UiGraphic* g = rt.Graphic();
        for (int guard = 0; g && guard < 16; ++guard) {
            auto* e = dynamic_cast<UiEffectGraphic*>(g);
            if (!e) break;
            if (e->m_Target.Get() == this) {
                // With C over B over A, detaching B makes C target A, so the rest of the stack
                // keeps drawing.
                e->m_Target = m_Target;
                break;
            }
            g = e->m_Target.Get();
        }
    }
    m_Target = {};
    UiSystem::MarkDirty();
}

void UiEffectGraphic::Update() {
    RectTransform& rt = GetRectTransform();
    if (rt.Graphic() == this && !m_Target) {
        // The target was destroyed: the element has no graphic until one is added again.
        rt.SetSlot(static_cast<UiGraphic*>(nullptr));
        UiSystem::MarkDirty();
    } else if (!InChain()) {
        // Another graphic has taken the slot, or no link was ever made. The old target is dropped
        // and whatever is in the slot now gets wrapped.
        m_Target = {};
        Attach();
    }
    Tick();
}

void UiEffectGraphic::Draw(UiDrawContext& ctx) {
    UiGraphic* t = m_Target.Get();
    // A disabled target hides the effect with it, so no shadow or shine is left standing alone.
    if (!t || !t->Enabled()) return;
    DrawEffect(ctx, *t);
}

float UiEffectGraphic::PreferredSize(int axis) const {
    UiGraphic* t = m_Target.Get();
    return t ? t->PreferredSize(axis) : -1;
}

bool UiEffectGraphic::HitTest(Vec2 local) const {
    UiGraphic* t = m_Target.Get();
    // The target's own enabled and raycast flags decide here, so switching off hits on the graphic
    // still works while an effect covers it.
    return t && t->Enabled() && t->RaycastTarget() && t->HitTest(local);
}

void UiEffectGraphic::DrawTarget(UiGraphic& target, UiDrawContext& ctx) {
    // The target's colour is left as it is and only the tint is multiplied: a target tint of 0.5
    // under an effect tint of 0.8 and a white effect colour draws at 0.4.
    DrawTargetColored(target, ctx, target.GetColor(), Mul(target.Tint(), Mul(Tint(), GetColor())));
}

// The target's Draw reads its own colour and tint, so both are swapped in for the call and put
// back after it. The game's values therefore survive the draw.
void UiEffectGraphic::DrawTargetColored(UiGraphic& target, UiDrawContext& ctx, Color color, Color tint) {
    Color oldColor = target.GetColor(), oldTint = target.Tint();
    target.SetColor(color);
    target.SetTint(tint);
    target.Draw(ctx);
    target.SetColor(oldColor);
    target.SetTint(oldTint);
}

bool UiEffectGraphic::FindPicture(Picture& out) {
    UiGraphic* base = BaseTarget();
    // A changed cache generation forces a new lookup, because the remembered picture holds a raw
    // SpriteImage pointer obtained from that cache.
    unsigned generation = SpriteImage::CacheGeneration();
    if (auto* img = dynamic_cast<Image*>(base)) {
        // Same sprite as last time: nothing to look up (an equal string compares without allocating).
        if (!m_PictureKnown || generation != m_LastGeneration || !(img->Sprite() == m_LastSprite) ||
            m_LastTexture != img) {
            m_LastSprite = img->Sprite();
            // Only an identity to compare with: it holds the Image itself here, but the texture in
            // the RawImage branch.
            m_LastTexture = img;
            m_LastGeneration = generation;
            m_PictureKnown = true;
            // Cleared before loading, so a failed load is remembered too and is not retried until
            // the source or the generation changes.
            m_HasPicture = false;
            if (!m_LastSprite.Empty()) {
                if (const SpriteImage* si = SpriteImage::Load(m_LastSprite.Path)) {
                    Picture p{si, 0, 0, si->Width(), si->Height()};
                    if (m_LastSprite.HasSource) {
                        const Rect& s = m_LastSprite.Source;
                        // Position is clamped before size, so size can be limited to what remains:
                        // x 90 and width 20 in a sheet 100 wide give X 90 and W 10.
                        p.X = std::clamp(int(std::lround(s.x)), 0, si->Width());
                        p.Y = std::clamp(int(std::lround(s.y)), 0, si->Height());
                        p.W = std::clamp(int(std::lround(s.w)), 0, si->Width() - p.X);
                        p.H = std::clamp(int(std::lround(s.h)), 0, si->Height() - p.Y);
                    }
                    // A region wholly outside the sheet has been clamped to zero size and counts
                    // as no picture.
                    m_HasPicture = p.W > 0 && p.H > 0;
                    m_Picture = p;
                }
            }
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(base)) {
        const Texture* tex = raw->GetTexture();
        if (!m_PictureKnown || generation != m_LastGeneration || m_LastTexture != tex ||
            !(raw->UvRect() == m_LastUv)) {
            m_LastTexture = tex;
            m_LastUv = raw->UvRect();
            m_LastGeneration = generation;
            m_PictureKnown = true;
            m_HasPicture = false;
            // Textures with a content path have CPU pixels; camera targets do not.
            if (tex && !tex->Path().empty()) {
                if (const SpriteImage* si = SpriteImage::Load(tex->Path())) {
                    const Rect& uv = m_LastUv;
                    // UVs are fractions of the texture: on one 256 wide, x 0.25 and width 0.5 give
                    // X 64 and W 128. A negative width is clamped to 0 below and gives no picture.
                    Picture p{si, int(std::lround(uv.x * float(si->Width()))),
                              int(std::lround(uv.y * float(si->Height()))),
                              int(std::lround(uv.w * float(si->Width()))),
                              int(std::lround(uv.h * float(si->Height())))};
                    p.X = std::clamp(p.X, 0, si->Width());
                    p.Y = std::clamp(p.Y, 0, si->Height());
                    p.W = std::clamp(p.W, 0, si->Width() - p.X);
                    p.H = std::clamp(p.H, 0, si->Height() - p.Y);
                    m_HasPicture = p.W > 0 && p.H > 0;
                    m_Picture = p;
                }
            }
        }
    } else {
        // Forgetting the last lookup makes the next Image or RawImage be looked up afresh.
        m_PictureKnown = false;
        m_HasPicture = false;
    }
    if (m_HasPicture) out = m_Picture;
    return m_HasPicture;
}

bool UiEffectGraphic::DrawBaked(UiDrawContext& ctx, UiGraphic& target, UiEffectTexture& copy, Color color) {
    UiGraphic* base = BaseTarget();
    if (base != &target) return false; // inside a stack the picture is the lower effect's business
    Rect local = ctx.Local;
    Rect src{0, 0, float(copy.Width()), float(copy.Height())};
    if (auto* img = dynamic_cast<Image*>(base)) {
        // Fitting comes before the fill cut, so the fill fraction applies to the fitted rectangle
        // and not to the whole element.
        if (img->PreserveAspect) local = UiDraw::FitAspect(local, src);
        if (img->Type() == Image::ImageType::Filled) {
            if (img->Method() == Image::FillMethod::Radial360) return false;
            float f = img->FillAmount();
            // An empty fill counts as drawn; returning false would tell the caller to draw the
            // target unbaked.
            if (f <= 0) return true;
            if (img->Method() == Image::FillMethod::Horizontal) {
                if (img->FillOrigin == 1) {
                    // Both rectangles are cut by the same fraction so the picture is not
                    // stretched: at fill 0.25, a 200 wide rectangle keeps its last 50 units and a
                    // 64 pixel copy its last 16.
                    local.x += local.w * (1 - f);
                    src.x += src.w * (1 - f);
                }
                local.w *= f;
                src.w *= f;
            } else {
                // Local y points up while the copy's rows run down. Origin 1 keeps the top, which
                // moves the local rectangle and leaves the source at row 0; otherwise the bottom
                // stays and the source start moves instead.
                if (img->FillOrigin == 1)
                    local.y += local.h * (1 - f);
                else
                    src.y += src.h * (1 - f);
                local.h *= f;
                src.h *= f;
            }
        }
    } else if (!dynamic_cast<RawImage*>(base)) {
        return false;
    }
    copy.Draw(ctx.Target, ctx.ToScreen, local, &src, color);
    return true;
}

namespace UiEffectMath {

// The weights add up to 1, so a colour that is already grey stays as it is at any amount.
Color Grey(Color c, float amount) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {Lerp(c.r, l, amount), Lerp(c.g, l, amount), Lerp(c.b, l, amount), c.a};
}

void GreyPixels(const std::uint8_t* src, int srcPitch, int w, int h, float amount, std::uint8_t* dst) {
    // Fixed point with 256 as the whole, so full amount lands exactly on the luminance. Pure red
    // has luminance 76; at amount 0.5 its red goes from 255 to 165 and its green from 0 to 38.
    int k = int(std::lround(Clamp01(amount) * 256.0f));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src + std::ptrdiff_t(y) * srcPitch;
        // Output rows are packed at w * 4 bytes, whatever the source pitch, so dst needs w * h * 4
        // bytes.
        std::uint8_t* d = dst + std::ptrdiff_t(y) * w * 4;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            int l = (299 * s[0] + 587 * s[1] + 114 * s[2] + 500) / 1000;
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(s[c] + (((l - s[c]) * k) >> 8));
            d[3] = s[3];
        }
    }
}

namespace {

constexpr int NOISE = 128;

// Smooth value noise, two octaves, tiling, from a fixed seed: the same pattern every run.
const std::array<float, NOISE * NOISE>& NoiseTable() {
    static const auto table = [] {
        std::array<float, NOISE * NOISE> t{};
        // The xorshift state must not be zero, or every later value would be zero too.
        std::uint32_t state = 0x9E3779B9u;
        auto next = [&] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return float(state & 0xFFFFFF) / float(0xFFFFFF);
        };
        // Adds one layer of smoothed random lattice values. With 8 cells, x 24 falls at 1.5,
        // halfway between lattice columns 1 and 2; x 127 falls between columns 7 and 0, and that
        // wrap makes the pattern tile.
        auto octave = [&](int cells, float weight) {
            std::vector<float> lattice(std::size_t(cells * cells));
            for (float& v : lattice)
                v = next();
            float step = float(cells) / float(NOISE);
            for (int y = 0; y < NOISE; ++y) {
                float fy = float(y) * step;
                int y0 = int(fy) % cells, y1 = (y0 + 1) % cells;
                float ty = fy - std::floor(fy);
                // Easing flattens the slope at lattice points, which would otherwise show as
                // creases.
                ty = ty * ty * (3 - 2 * ty);
                for (int x = 0; x < NOISE; ++x) {
                    float fx = float(x) * step;
                    int x0 = int(fx) % cells, x1 = (x0 + 1) % cells;
                    float tx = fx - std::floor(fx);
                    tx = tx * tx * (3 - 2 * tx);
                    float a = Lerp(lattice[std::size_t(y0 * cells + x0)],
                                   lattice[std::size_t(y0 * cells + x1)], tx);
                    float b = Lerp(lattice[std::size_t(y1 * cells + x0)],
                                   lattice[std::size_t(y1 * cells + x1)], tx);
                    t[std::size_t(y * NOISE + x)] += Lerp(a, b, ty) * weight;
                }
            }
        };
        octave(8, 0.65f);
        octave(16, 0.35f);
        // Stretch to the full 0..1 range so factor 0 and 1 are exactly all and nothing.
        float lo = 1, hi = 0;
        for (float v : t) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (float& v : t)
            v = (v - lo) / std::max(hi - lo, 1e-6f);
        return t;
    }();
    return table;
}

} // namespace

float Noise(float u, float v) {
    const auto& t = NoiseTable();
    int x = int(std::floor(u * NOISE)) % NOISE, y = int(std::floor(v * NOISE)) % NOISE;
    // The remainder keeps the sign of a negative coordinate: u -0.25 gives -32, which wraps to
    // column 96.
    if (x < 0) x += NOISE;
    if (y < 0) y += NOISE;
    return t[std::size_t(y * NOISE + x)];
}

void DissolvePixels(const std::uint8_t* src, int srcPitch, int w, int h, float factor, float softness,
                    Color edge, std::uint8_t* dst) {
    factor = Clamp01(factor);
    // The band runs ahead of the cut; it starts fully outside at 0 and ends past 1, so 0
    // shows everything untouched and 1 nothing.
    float band = std::max(0.02f, Clamp01(softness) * 0.25f);
    // Softness 0.85 gives a band of 0.2125, so the cut runs from -0.2125 at factor 0 through about
    // 0.394 at 0.5 to 1 at factor 1.
    float cut = factor * (1 + band) - band;
    const float inv = 1.0f / band;
    // Square noise cells whatever the picture's shape.
    const float scale = 1.0f / float(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src + std::ptrdiff_t(y) * srcPitch;
        std::uint8_t* d = dst + std::ptrdiff_t(y) * w * 4;
        float v = (float(y) + 0.5f) * scale;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            float n = Noise((float(x) + 0.5f) * scale, v);
            // The factor test is needed because the highest noise value is 1, which is not below a
            // cut of 1 and would leave specks.
            if (factor >= 1 || n < cut) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            // Edge strength is 1 at the cut and 0 at the band's far end: with the cut at 0.394 and
            // band 0.2125, noise 0.5 gives about 0.5.
            float k = 1 - (n - cut) * inv;
            if (k <= 0) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
                continue;
            }
            const float e[3] = {edge.r, edge.g, edge.b};
            for (int c = 0; c < 3; ++c) {
                float f = float(s[c]);
                d[c] = std::uint8_t(std::lround(Lerp(f, f * e[c], k)));
            }
            d[3] = std::uint8_t(std::lround(float(s[3]) * Lerp(1.0f, edge.a, k)));
        }
    }
}

} // namespace UiEffectMath

} // namespace zv
