#pragma once
#include "engine/core/Time.h"
#include "engine/ui/effects/UiEffectGraphic.h"

namespace zv {

// What a shine is set up with.
struct UiShineSettings {
    float Duration = 1.0f;
    float LoopDelay = 0.0f;
    bool Loop = true;
    bool PlayOnEnable = true;
    TimeMode Mode = TimeMode::Scaled;
    float Width = 0.25f;
    float Rotation = 30.0f;
    Color ShineColor{1, 1, 1, 0.5f};
    float m_Location = 0;

    bool operator==(const UiShineSettings&) const = default;
};

// A highlight band sweeping across the element's graphic, left to right, over the
// duration; with Loop on it starts again after LoopDelay. The band is a slanted strip
// (Rotation degrees from upright, Width as a fraction of the element's width) clipped to
// the element's rectangle, drawn over the graphic in the shine colour. Location (0..1) is
// where the band is now and may be set directly.
class UiShine : public UiEffectGraphic, protected UiShineSettings {
public:
    using UiShineSettings::Duration;
    using UiShineSettings::Loop;
    using UiShineSettings::LoopDelay;
    using UiShineSettings::Mode;
    using UiShineSettings::PlayOnEnable;
    using UiShineSettings::Rotation;
    using UiShineSettings::ShineColor;
    using UiShineSettings::Width;

    float Location() const { return m_Location; }
    void SetLocation(float l) { m_Location = Clamp01(l); }
    void Play();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnEnable() override;
    void Tick() override;
    void DrawEffect(UiDrawContext& ctx, UiGraphic& target) override;

private:
    float m_Elapsed = 0;
    bool m_Playing = false;
};

} // namespace zv
