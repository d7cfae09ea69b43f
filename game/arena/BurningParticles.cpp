/*
 * Emission and spreading are separate: m_Emitting records whether the fire was asked to burn,
 * while the collider's enabled flag is the whole state of spreading. A missing particle system or
 * collider turns its calls into no-ops. BurningData must be set before StartEmitting, which picks
 * the colour from it.
 */
#include "game/arena/BurningParticles.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/Collider2D.h"
#include "game/rules/run/RunData.h"

void BurningParticles::Awake() {
    if (!Particle) Particle = Owner().GetComponentInChildren<zv::ParticleSystemComponent>(true);
    m_Bodies.reserve(8);
}

void BurningParticles::InitData() {
    const RunData* run = RunData::Instance();
    // No run counts as no spreading. A level of 0 switches the area off; a level of 1 leaves it as
    // it was and does not switch it on.
    if (!run || run->Effects.GetInt(EffectKey::burning_spread) <= 0) DeactivateSpread();
}

void BurningParticles::OnUpdate() {
    // Passing the fire on to touching units belongs to the spread area's own work; the unit
    // calls this every frame so that it runs in the unit's order.
}

void BurningParticles::ActivateSpread() {
    if (auto* c = Collider.Get()) c->SetEnabled(true);
}

void BurningParticles::DeactivateSpread() {
    if (auto* c = Collider.Get()) c->SetEnabled(false);
}

bool BurningParticles::SpreadActive() const {
    const auto* c = Collider.Get();
    return c && c->Enabled();
}

void BurningParticles::StartEmitting() {
    m_Emitting = true;
    if (auto* p = Particle.Get()) p->System().Play();
    UpdateColor();
}

void BurningParticles::StopEmitting() {
    m_Emitting = false;
    if (auto* p = Particle.Get()) p->System().Stop();
}

void BurningParticles::UpdateColor() {
    auto* p = Particle.Get();
    // Without burn data the fire keeps its present colour, as it does for a kind not named below.
    if (!p || !BurningData) return;
    if (BurningData->BurningType == BurningType::ENGINEERING)
        p->System().SetColorOverLifetime(BlueColor);
    else if (BurningData->BurningType == BurningType::ELEMENTAL)
        p->System().SetColorOverLifetime(RedColor);
}
