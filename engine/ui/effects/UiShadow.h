#pragma once
#include "engine/ui/effects/UiEffectGraphic.h"

namespace zv {

// A drop shadow under the element's graphic: the graphic drawn again first, offset by the
// effect distance (canvas units, in the element's own axes, so it turns with it) in the
// shadow colour (which multiplies the picture, so a sprite casts its own silhouette).
// Blur spreads the shadow over four further copies around the offset, blur units apart.
// Distance and blur are plain values the game tweens.
class UiShadow : public UiEffectGraphic {
public:
    Vec2 EffectDistance() const { return m_Distance; }
    void SetEffectDistance(Vec2 d) { m_Distance = d; }
    Color EffectColor() const { return m_Color; }
    void SetEffectColor(Color c) { m_Color = c; }
    float Blur() const { return m_Blur; }
    void SetBlur(float b) { m_Blur = b < 0 ? 0 : b; }

    UiBehaviour* CloneTo(GameObject& dst) const override;

protected:
    void DrawEffect(UiDrawContext& ctx, UiGraphic& target) override;

private:
    Vec2 m_Distance{1, -1};
    Color m_Color{0, 0, 0, 0.5f};
    float m_Blur = 0;
};

} // namespace zv
