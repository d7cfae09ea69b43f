#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/arena/MoveState.h"
#include "game/arena/Unit.h"

namespace zv {
class GameObject;
class Transform;
} // namespace zv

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
    // Registers a monster kind under its class name: the monster's hit box, movement, attack
    // and own flags are read as above; add puts the kind's component on the root and reads
    // the kind's own fields.
    using KindFactory =
        std::function<MonsterController*(zv::GameObject& root, const nlohmann::ordered_json& fields)>;
    static void RegisterKind(std::string name, KindFactory add);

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
