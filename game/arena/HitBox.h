#pragma once
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/ProjectilesOnHit.h"
#include "game/rules/effects/BurningData.h"

namespace zv {
class Collider2D;
}

class Effect;
class Unit;

// The attacking side of a hit: sits on the object of a weapon's, projectile's, explosion's,
// monster's or structure's collider. When that collider enters a unit's hurt box, the unit
// receives the box (once per entry); switching the collider off and on re-arms it.
class HitBox : public zv::Component {
public:
    HitBox();

    int Damage = 1;
    // Points from the target back toward the source.
    zv::Vec2 Knockback_direction;
    float Knockback_amount = 0;
    float Crit_chance = 0;
    float Crit_damage = 0;
    // Kept for the weapons and projectiles that set it; the receiving side does not read it.
    float Effect_scale = 0;
    std::optional<::BurningData> Burning_data;
    bool Active = true;
    // False: only the hit action runs.
    bool Deals_damage = true;
    float accuracy = 0;
    // The hit heals a player character instead of hurting it, and never sets fire.
    bool is_healing = false;
    // The box may hit its own From.
    bool IsFromStructure = false;
    std::optional<::ProjectilesOnHit> ProjectilesOnHit;
    // Units this box never hits.
    std::vector<zv::Ref<Unit>> IgnoredObjects;
    // Effects carried by the hit (shared content, not owned).
    std::vector<Effect*> Effects;
    // The attacker or owner, credited as killer.
    zv::Ref<Unit> From;
    std::function<void(Unit*)> OnHitSomeThins;
    std::function<void(Unit*)> OnCriticallyHitThins;
    std::function<void(Unit*)> OnKilledThins;

    void SetDamage(int p_value, float p_accuracy, float p_crit_chance, float p_crit_damage,
                   const std::optional<::BurningData>& p_burning_data, bool p_is_healing);
    void SetKnockBack(zv::Vec2 direction, float amount);
    // The lists are copied: the caller keeps its own.
    void SetIgnoredObjects(std::span<Unit* const> units);
    void AddIgnoredObject(Unit* unit);
    bool Ignores(const Unit* unit) const;
    void SetEffects(std::span<Effect* const> effects);

    void HitSomething(Unit* hit);
    void CriticallyHitSomething(Unit* hit);
    void KilledSomething(Unit* hit);

    // The box's own collider, looked up on first use and then kept; none without one.
    zv::Collider2D* Collider();
    bool ColliderIsDisabled();
    void EnableCollider();
    void DisableCollider();

private:
    zv::Ref<zv::Collider2D> m_Collider;
};
