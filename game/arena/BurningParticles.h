#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ColorGradient.h"
#include "game/rules/effects/BurningData.h"

namespace zv {
class Collider2D;
class ParticleSystemComponent;
} // namespace zv

class Unit;

// The fire on a burning unit (one child per unit, made from the item service's template):
// shows the burn in the colour of its kind and, through its spread area, may pass it on.
// Its unit drives it; it has no hooks of its own.
class BurningParticles : public zv::Component {
public:
    zv::ColorGradient RedColor;
    zv::ColorGradient BlueColor;
    // The fire; none on a template without one (nothing is shown).
    zv::Ref<zv::ParticleSystemComponent> Particle;
    // The spread area; switched on means spreading is on.
    zv::Ref<zv::Collider2D> Collider;
    // This fire's copy of the last burn applied to its unit.
    std::optional<::BurningData> BurningData;
    // Units touching the spread area, in order of arrival.
    std::vector<Unit*> m_Bodies;

    // At every spawn of the unit: spreading off unless the local run spreads fire.
    void InitData();
    // Each frame of the unit.
    void OnUpdate();
    void ActivateSpread();
    void DeactivateSpread();
    bool SpreadActive() const;
    void StartEmitting();
    void StopEmitting();
    bool IsEmitting() const { return m_Emitting; }
    void UpdateColor();

protected:
    void Awake() override;

private:
    bool m_Emitting = false;
};
