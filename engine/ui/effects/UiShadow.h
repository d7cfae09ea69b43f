#pragma once
#include "engine/ui/effects/UiEffectGraphic.h"

namespace zv {

// What a shadow is set up with.
struct UiShadowSettings {
    Vec2 m_Distance{1, -1};
    Color m_ShadowColor{0, 0, 0, 0.5f};
    float m_Blur = 0;

    bool operator==(const UiShadowSettings&) const = default;
};

// A drop shadow under the element's graphic: the graphic drawn again first, offset by the
// effect distance (canvas units, in the element's own axes, so it turns with it) in the
// shadow colour (which multiplies the picture, so a sprite casts its own silhouette).
// Blur spreads the shadow over four further copies around the offset, blur units apart.
// Distance and blur are plain values the game tweens.
class UiShadow : public UiEffectGraphic, protected UiShadowSettings {
public:
    Vec2 EffectDistance() const { return m_Distance; }
    void SetEffectDistance(Vec2 d) { m_Distance = d; }
    Color EffectColor() const { return m_ShadowColor; }
    void SetEffectColor(Color c) { m_ShadowColor = c; }
    float Blur() const { return m_Blur; }
    void SetBlur(float b) { m_Blur = b < 0 ? 0 : b; }

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void DrawEffect(UiDrawContext& ctx, UiGraphic& target) override;

private:
};

} // namespace zv
