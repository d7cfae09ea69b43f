/*
 * Passes the health share to a vignette material and keeps the vignette's enabled state in step
 * with the component's own.
 */
#include "game/arena/camera/DamageVignette.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenVignette.h"

void DamageVignette::SetVignette(zv::ScreenVignette* vignette) {
    // The vignette being replaced is switched off, or it would stay on screen with nobody updating
    // it.
    if (m_Vignette && m_Vignette != vignette) m_Vignette->SetEnabled(false);
    m_Vignette = vignette;
    if (m_Vignette) m_Vignette->SetEnabled(IsActiveAndEnabled());
}

void DamageVignette::OnEnable() {
    if (m_Vignette) m_Vignette->SetEnabled(true);
}

void DamageVignette::OnDisable() {
    if (m_Vignette) m_Vignette->SetEnabled(false);
}

void DamageVignette::UpdateFromHp(float hp, float max_hp) {
    if (!m_Vignette) return;
    float share = max_hp > 0 ? hp / max_hp : 0.0f;
    // NaN would pass through the clamp unchanged.
    if (!std::isfinite(share)) share = 0;
    // 50 of 200 health is 0.25 and is raised to 0.3; full health is lowered to 0.8.
    m_Vignette->GetMaterial().SetFloat(zv::ScreenVignette::MultiplierId(),
                                       std::clamp(share, MIN_MULTIPLIER, MAX_MULTIPLIER));
}
