#pragma once
#include <memory>

#include "engine/core/Time.h"
#include "engine/ui/effects/UiEffectGraphic.h"

namespace zv {

// What a dissolve is set up with.
struct UiDissolveSettings {
    float Duration = 1.0f;
    float Delay = 0.0f;
    TimeMode Mode = TimeMode::Scaled;
    float m_Factor = 0;
    float m_Softness = 0.85f;
    Color m_Edge{0, 160.0f / 255.0f, 1, 1};

    bool operator==(const UiDissolveSettings&) const = default;
};

// Dissolves the element's graphic through a fixed noise pattern: factor 0 shows it whole,
// 1 not at all; a band of the given softness ahead of the cut is multiplied by the edge
// colour. Play runs the factor from 0 to 1 over the duration after the delay, once. The
// dissolved copy is made on the CPU when the factor (in steps of 1/64) or the picture
// changes; a plain-colour image dissolves as a white square in its colour. Texts fade.
class UiDissolve : public UiEffectGraphic, protected UiDissolveSettings {
public:
    UiDissolve();
    ~UiDissolve() override;

    float Factor() const { return m_Factor; }
    void SetFactor(float f) { m_Factor = Clamp01(f); }
    float Softness() const { return m_Softness; }
    void SetSoftness(float s) { m_Softness = Clamp01(s); }
    Color EdgeColor() const { return m_Edge; }
    void SetEdgeColor(Color c) { m_Edge = c; }
    using UiDissolveSettings::Delay;
    using UiDissolveSettings::Duration;
    using UiDissolveSettings::Mode;

    // From factor 0, after the delay, up to 1 over the duration.
    void Play();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Tick() override;
    void DrawEffect(UiDrawContext& ctx, UiGraphic& target) override;

private:
    bool m_Playing = false;
    float m_Elapsed = 0;
    std::unique_ptr<UiEffectTexture> m_Copy;
};

} // namespace zv
