#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/fx/ColorGradient.h"
#include "engine/physics/TriggerReceiver2D.h"
#include "game/rules/effects/BurningData.h"

namespace zv {
class Collider2D;
class ParticleSystemComponent;
} // namespace zv

class Unit;

// The fire on a burning unit (one child per unit, made from the item service's template):
// shows the burn in the colour of its kind and, through its spread area, may pass it on.
// Its unit drives it; it has no per-frame hooks of its own.
class BurningParticles : public zv::Component, public zv::TriggerReceiver2D {
public:
    zv::ColorGradient RedColor;
    zv::ColorGradient BlueColor;
    // The fire; none on a template without one (nothing is shown).
    zv::Ref<zv::ParticleSystemComponent> Particle;
    // The spread area; switched on means spreading is on.
    zv::Ref<zv::Collider2D> Collider;
    // This fire's copy of the last burn applied to its unit; its Spread is the charges left.
    std::optional<::BurningData> BurningData;
    // Units touching the spread area, in order of arrival (a unit with several colliders in
    // the area is listed once per collider).
    std::vector<zv::Ref<Unit>> m_Bodies;

    // Registers a fire template authored as JSON:
    //   {"particles": {particle settings}, "sortingLayer": "Effect",
    //    "RedColor": [[t, r, g, b, a], ...], "BlueColor": [[t, r, g, b, a], ...],
    //    "spread": {"radius": 60, "layer": "Enemy"}}
    // The spread area is a trigger circle on the fire's own object, off until a burn with
    // spread charges arrives.
    static zv::PrefabId RegisterTemplate(std::string path, nlohmann::ordered_json settings);
    // The template at the content path, registered from its JSON on first use; none (with a
    // log line) when the file is missing.
    static zv::PrefabId RegisterFromContent(std::string_view path);

    // At every spawn of the unit: spreading off unless the local run spreads fire.
    void InitData();
    // Each frame of the unit: passes the burn, one charge less, to the first unit in the area
    // that can take it, once.
    void OnUpdate();
    void ActivateSpread();
    void DeactivateSpread();
    bool SpreadActive() const;
    void StartEmitting();
    void StopEmitting();
    bool IsEmitting() const { return m_Emitting; }
    void UpdateColor();

    void OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) override;
    void OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) override;

protected:
    void Awake() override;

private:
    // A unit in the area takes the fire when it is alive, is not the fire's own unit (whose
    // colliders lie inside its own area) and is not burning already, so each jump reaches
    // a new unit instead of feeding a fire that burns anyway.
    bool IsEligible(const Unit& unit) const;

    bool m_Emitting = false;
    zv::Ref<Unit> m_Unit;
};
