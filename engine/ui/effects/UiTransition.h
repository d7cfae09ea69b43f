#pragma once
#include <memory>

#include "engine/ui/UiGraphic.h"

namespace zv {

class UiEffectTexture;

// What a transition curtain is set up with.
struct UiTransitionSettings {
    float m_Factor = 0;

    bool operator==(const UiTransitionSettings&) const = default;
};

// A full-screen curtain (the loading curtain of scene switches): Factor 0 is open and
// draws nothing, 1 is closed and covers the element in the curtain colour; in between the
// curtain closes through a fixed noise pattern with a soft edge. While not fully open it
// takes every pointer event that reaches it, so nothing under it can be pressed; at 0 it
// lets them through. The mask is made on the CPU when the factor (in steps of 1/64)
// changes. Put it on a stretched element of the topmost canvas (Create does that).
class UiTransition : public UiGraphic, protected UiTransitionSettings {
public:
    static constexpr int CURTAIN_SORT_ORDER = 30000;

    UiTransition();
    ~UiTransition() override;

    // A new canvas at the scene root, over every other, holding one stretched curtain.
    static UiTransition* Create(std::string name = "TransitionCurtain");

    float Factor() const { return m_Factor; }
    void SetFactor(float f) { m_Factor = Clamp01(f); }
    bool BlocksInput() const { return m_Factor > 0; }

    void Draw(UiDrawContext& ctx) override;
    bool HitTest(Vec2 local) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;

private:
    std::unique_ptr<UiEffectTexture> m_Mask;
};

} // namespace zv
