#pragma once
#include <memory>

#include "engine/ui/effects/UiEffectGraphic.h"

namespace zv {

// What a grey effect is set up with.
struct UiColorEffectSettings {
    float m_Grey = 0;

    bool operator==(const UiColorEffectSettings&) const = default;
};

// Colour effect on the element's graphic, with a grey-scale mode: the graphic's colour
// and its picture turn grey by luminance, mixed by the amount (0 off, 1 fully grey). The
// grey copy of the picture is made on the CPU when the amount (in steps of 1/32) or the
// picture changes, never on a steady frame. Texts grey their colour (rich-text colour
// tags keep theirs); a radially filled sprite greys its colour only.
class UiColorEffect : public UiEffectGraphic, protected UiColorEffectSettings {
public:
    UiColorEffect();
    ~UiColorEffect() override;

    float GreyAmount() const { return m_Grey; }
    void SetGreyAmount(float amount) { m_Grey = Clamp01(amount); }
    bool GreyScale() const { return m_Grey > 0; }
    void SetGreyScale(bool on) { m_Grey = on ? 1.0f : 0.0f; }

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void DrawEffect(UiDrawContext& ctx, UiGraphic& target) override;

private:
    std::unique_ptr<UiEffectTexture> m_Copy;
};

} // namespace zv
