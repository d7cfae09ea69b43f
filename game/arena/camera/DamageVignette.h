#pragma once
#include "engine/core/Component.h"

namespace zv {
class ScreenVignette;
}

// Darkens the screen's edges more as the local player's health share falls. Its vignette is
// shown while the component is on.
class DamageVignette : public zv::Component {
public:
    static constexpr float MIN_MULTIPLIER = 0.3f;
    static constexpr float MAX_MULTIPLIER = 0.8f;

    // The full-screen vignette whose material has "_multiplier" (the world renderer's).
    zv::ScreenVignette* Vignette() const { return m_Vignette; }
    void SetVignette(zv::ScreenVignette* vignette);

    // "_multiplier" = the health share, clamped to [0.3, 0.8]; no health to speak of (a
    // maximum of 0 or less) reads as none left.
    void UpdateFromHp(float hp, float max_hp);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    zv::ScreenVignette* m_Vignette = nullptr;
};
