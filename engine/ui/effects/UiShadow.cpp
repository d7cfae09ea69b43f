/*
 * Draws the target a second time, shifted and recoloured, beneath the target itself. DrawEffect
 * makes one such copy, or five when blurred, through DrawTargetColored, and then draws the real
 * graphic with DrawTarget.
 */
#include "engine/ui/effects/UiShadow.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace zv {

void UiShadow::DrawEffect(UiDrawContext& ctx, UiGraphic& target) {
    // An unblurred shadow without an offset would lie exactly behind the graphic, so it is
    // skipped.
    bool visible = m_ShadowColor.a > 0 && (m_Distance.x != 0 || m_Distance.y != 0 || m_Blur > 0);
    if (visible) {
        Color base = target.GetColor();
        Color tint = target.Tint();
        // The shadow keeps the graphic's own transparency; the shadow colour replaces its hue.
        Color shadowTint{1, 1, 1, tint.a * Tint().a * GetColor().a};
        auto drawAt = [&](Vec2 offset, float alpha) {
            // The offset is multiplied in on the right, so it is applied in local axes before the
            // element's own rotation and scale.
            Affine2 shifted = ctx.ToScreen * Affine2{1, 0, 0, 1, offset.x, offset.y};
            UiDrawContext at{ctx.Target, shifted, ctx.Local, ctx.GroupAlpha};
            DrawTargetColored(target, at, {m_ShadowColor.r, m_ShadowColor.g, m_ShadowColor.b, base.a * alpha},
                              shadowTint);
        };
        if (m_Blur <= 0) {
            drawAt(m_Distance, m_ShadowColor.a);
        } else {
            // Five copies whose overlap at the centre comes back to the shadow's alpha.
            float each = 1.0f - std::pow(1.0f - m_ShadowColor.a, 1.0f / 5.0f);
            float h = m_Blur * 0.5f;
            const Vec2 around[5] = {{0, 0}, {-h, -h}, {h, -h}, {-h, h}, {h, h}};
            // At shadow alpha 0.5 each copy gets about 0.129, and five layers give 1 - 0.871^5,
            // again about 0.5.
            for (Vec2 o : around)
                drawAt({m_Distance.x + o.x, m_Distance.y + o.y}, each);
        }
    }
    DrawTarget(target, ctx);
}

UiBehaviour* UiShadow::CloneTo(GameObject& dst) const {
    return CloneAs<UiShadow>(dst);
}

void UiShadow::CopySettings(const UiBehaviour& from) {
    UiEffectGraphic::CopySettings(from);
    // The cast is unchecked, so the source must really be a UiShadow.
    static_cast<UiShadowSettings&>(*this) = static_cast<const UiShadow&>(from);
}

bool UiShadow::SameSettings(const UiBehaviour& other) const {
    if (!UiEffectGraphic::SameSettings(other)) return false;
    const UiShadowSettings& mine = *this;
    const UiShadowSettings& theirs = static_cast<const UiShadow&>(other);
    return mine == theirs;
}

} // namespace zv
