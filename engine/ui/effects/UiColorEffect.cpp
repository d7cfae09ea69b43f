/*
 * Draws the target graphic with its picture and colours mixed towards grey. An amount of zero
 * passes the target straight through. Otherwise a grey copy of the picture is kept in m_Copy and
 * baked again when its key changes; without a picture, or when the copy cannot be drawn, only the
 * colours are greyed.
 */
#include "engine/ui/effects/UiColorEffect.h"

#include <SDL.h>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/effects/UiEffectTexture.h"

namespace zv {

UiColorEffect::UiColorEffect() : m_Copy(std::make_unique<UiEffectTexture>()) {}
UiColorEffect::~UiColorEffect() = default;

void UiColorEffect::DrawEffect(UiDrawContext& ctx, UiGraphic& target) {
    if (m_Grey <= 0) {
        DrawTarget(target, ctx);
        return;
    }
    // Rounding to steps limits how often a fade bakes: 0.7 gives step 22, an amount of 0.6875.
    int step = int(std::lround(m_Grey * 32.0f));
    float amount = float(step) / 32.0f;
    Color own{Tint().r * GetColor().r, Tint().g * GetColor().g, Tint().b * GetColor().b,
              Tint().a * GetColor().a};
    Picture pic;
    if (FindPicture(pic)) {
        std::uint64_t key = (std::uint64_t(pic.Image->Id()) << 40) ^ (std::uint64_t(pic.X) << 28) ^
                            (std::uint64_t(pic.Y) << 16) ^ (std::uint64_t(pic.W) << 6) ^ std::uint64_t(step) ^
                            (std::uint64_t(pic.H) << 52);
        if (m_Copy->Key() != key || !m_Copy->HasPixels()) {
            SDL_Surface* s = pic.Image->Surface();
            // Pixels take 4 bytes and rows are pitch bytes apart: X 10, Y 2 and pitch 256 start at
            // byte 552.
            const auto* src = static_cast<const std::uint8_t*>(s->pixels) + pic.Y * s->pitch + pic.X * 4;
            UiEffectMath::GreyPixels(src, s->pitch, pic.W, pic.H, amount, m_Copy->Write(pic.W, pic.H, key));
        }
        Color c = target.DrawColor(ctx.GroupAlpha);
        c = {c.r * own.r, c.g * own.g, c.b * own.b, c.a * own.a};
        // The colour is greyed as well, or a red tint would colour the grey copy again.
        if (DrawBaked(ctx, target, *m_Copy, UiEffectMath::Grey(c, amount))) return;
    }
    Color tint = target.Tint();
    tint = {tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
    DrawTargetColored(target, ctx, UiEffectMath::Grey(target.GetColor(), amount),
                      UiEffectMath::Grey(tint, amount));
}

UiBehaviour* UiColorEffect::CloneTo(GameObject& dst) const {
    return CloneAs<UiColorEffect>(dst);
}

void UiColorEffect::CopySettings(const UiBehaviour& from) {
    UiEffectGraphic::CopySettings(from);
    // Copies the settings only; each effect keeps its own m_Copy.
    static_cast<UiColorEffectSettings&>(*this) = static_cast<const UiColorEffect&>(from);
}

bool UiColorEffect::SameSettings(const UiBehaviour& other) const {
    if (!UiEffectGraphic::SameSettings(other)) return false;
    const UiColorEffectSettings& mine = *this;
    const UiColorEffectSettings& theirs = static_cast<const UiColorEffect&>(other);
    return mine == theirs;
}

} // namespace zv
