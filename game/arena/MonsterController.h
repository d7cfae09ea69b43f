#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "game/arena/MoveState.h"
#include "game/arena/Unit.h"

namespace zv {
class Transform;
}

class AttackBehavior;
class HitBox;
class UnitStats;

// The unit of every monster (and, through the bosses, of every boss): walks by its movement
// behaviour, hurts player characters by touching them with its body's hit box, attacks
// through its attack behaviour on the "StartShoot" and "Shoot" frame events, plays "Idle",
// "Walk", "Shoot" and "Die", and tells its death listeners when it dies.
class MonsterController : public Unit {
public:
    // Registers the "MonsterController" unit class with the unit templates (once is enough):
    //   "fields": {"CanBeBoosted": true, "CanSwitchToOutLineShader": true,
    //              "hitbox": {"radius": 22, "layer": "Enemy_Weapon"},
    //              "movement": {"kind": "FollowPlayerMovementBehavior"},
    //              "attack": {"kind": "ShootingAttackBehavior", ...}}
    static void RegisterTemplateClass();

    bool CanBeBoosted = true;
    bool CanSwitchToOutLineShader = true;
    AttackBehavior* m_CurrentAttackBehavior = nullptr;
    // What is mirrored to face the movement: the armature's container, which carries its scale.
    zv::Transform* m_CachedBoneContainerTransform = nullptr;
    HitBox* m_HitBox = nullptr;
    bool IsBoosted = false;
    MoveState m_MoveState = MoveState::Idle;

    void Init() override;
    void OnUpdate() override;
    void OnFixUpdate() override;
    void OnHurt() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    void UpdateStats(float hp_coef, float damage_coef, float speed_coef) override;
    void UpdateAnimation(zv::Vec2 movement) override;
    int GetDamageValue(int damagevalue, bool armor_applied, bool is_crit) override;
    void AnimationListener(zv::ArmatureEventType type, const zv::ArmatureEvent& event) override;

    virtual float GetGiantFactor();
    // The body's hit box has hit a unit: the monster slows down after a touch.
    virtual void OnHitSomething(Unit* hit);
    // Asks the spawner for a monster at a point (a birth marker shows at once).
    virtual void OnAttackBehaviorWantedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position);

    void StartShoot();
    void Shoot();
    void SetBoosted();
    bool TheEnemyCanBeBoosted() const { return CanBeBoosted && !IsBoosted; }

protected:
    void Awake() override;
    void Start() override;
};
