/*
 * Makes the target graphic vanish as a factor goes from 0 to 1. Play starts a timed run, Tick
 * advances it, and DrawEffect rounds the factor to a step: 0 draws the target unchanged, 64 draws
 * nothing, and the steps between draw a dissolved copy held in m_Copy. That copy is baked again
 * when its key changes, so frames on the same step reuse it.
 */
#include "engine/ui/effects/UiDissolve.h"

#include <SDL.h>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/effects/UiEffectTexture.h"

namespace zv {

namespace {

// Side in pixels of the white square that is dissolved when the graphic has no picture.
constexpr int PLAIN = 64;

const std::uint8_t* WhiteSquare() {
    // Filled on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const auto pixels = [] {
        std::array<std::uint8_t, PLAIN * PLAIN * 4> p{};
        p.fill(255);
        return p;
    }();
    return pixels.data();
}

// Clamps before scaling, so the result stays within 0 to steps: 0.5 in 64 steps gives 32.
std::uint64_t Quantise(float v, float steps) {
    return std::uint64_t(std::lround(Clamp01(v) * steps));
}

} // namespace

UiDissolve::UiDissolve() : m_Copy(std::make_unique<UiEffectTexture>()) {}
UiDissolve::~UiDissolve() = default;

void UiDissolve::Play() {
    m_Factor = 0;
    // Counting up from below zero produces the delay. With Delay 0.5 and Duration 2, the factor is
    // still 0 at 0.5 seconds and reaches 0.5 at 1.5 seconds.
    m_Elapsed = -Delay;
    m_Playing = true;
}

void UiDissolve::Tick() {
    if (!m_Playing) return;
    m_Elapsed += Mode == TimeMode::Real ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (m_Elapsed < 0) return;
    // A Duration of zero or less finishes on the first tick past the delay instead of dividing by
    // it.
    m_Factor = Duration > 0 ? Clamp01(m_Elapsed / Duration) : 1.0f;
    if (m_Factor >= 1) m_Playing = false;
}

void UiDissolve::DrawEffect(UiDrawContext& ctx, UiGraphic& target) {
    std::uint64_t step = Quantise(m_Factor, 64);
    if (step == 0) {
        DrawTarget(target, ctx);
        return;
    }
    // Because of the rounding, this already applies from a factor of about 0.992 (63.5 / 64).
    if (step >= 64) return;
    float factor = float(step) / 64.0f;
    Color own{Tint().r * GetColor().r, Tint().g * GetColor().g, Tint().b * GetColor().b,
              Tint().a * GetColor().a};
    Picture pic;
    bool hasPicture = FindPicture(pic);
    // Step and softness can reach 64 and so need seven bits each; the four edge channels take
    // eight each, which fills bits 0 to 45.
    std::uint64_t params = step | (Quantise(m_Softness, 64) << 7) | (Quantise(m_Edge.r, 255) << 14) |
                           (Quantise(m_Edge.g, 255) << 22) | (Quantise(m_Edge.b, 255) << 30) |
                           (Quantise(m_Edge.a, 255) << 38);
    std::uint64_t key = hasPicture ? params ^ (std::uint64_t(pic.Image->Id() + 1) << 46) ^
                                         (std::uint64_t(pic.X * 31 + pic.Y * 17 + pic.W * 7 + pic.H) << 20)
                                   : params;
    if (m_Copy->Key() != key || !m_Copy->HasPixels()) {
        if (hasPicture) {
            SDL_Surface* s = pic.Image->Surface();
            const auto* src = static_cast<const std::uint8_t*>(s->pixels) + pic.Y * s->pitch + pic.X * 4;
            UiEffectMath::DissolvePixels(src, s->pitch, pic.W, pic.H, factor, m_Softness, m_Edge,
                                         m_Copy->Write(pic.W, pic.H, key));
        } else {
            UiEffectMath::DissolvePixels(WhiteSquare(), PLAIN * 4, PLAIN, PLAIN, factor, m_Softness, m_Edge,
                                         m_Copy->Write(PLAIN, PLAIN, key));
        }
    }
    Color c = target.DrawColor(ctx.GroupAlpha);
    c = {c.r * own.r, c.g * own.g, c.b * own.b, c.a * own.a};
    if (DrawBaked(ctx, target, *m_Copy, c)) return;
    // Drawn some other way (a text): fade it out instead.
    Color base = target.GetColor();
    // At step 48 the factor is 0.75, which leaves a quarter of the alpha.
    DrawTargetColored(target, ctx, {base.r, base.g, base.b, base.a * (1 - factor)}, target.Tint());
}

UiBehaviour* UiDissolve::CloneTo(GameObject& dst) const {
    return CloneAs<UiDissolve>(dst);
}

void UiDissolve::CopySettings(const UiBehaviour& from) {
    UiEffectGraphic::CopySettings(from);
    static_cast<UiDissolveSettings&>(*this) = static_cast<const UiDissolve&>(from);
}

bool UiDissolve::SameSettings(const UiBehaviour& other) const {
    if (!UiEffectGraphic::SameSettings(other)) return false;
    const UiDissolveSettings& mine = *this;
    const UiDissolveSettings& theirs = static_cast<const UiDissolve&>(other);
    return mine == theirs;
}

} // namespace zv
