#pragma once
#include "engine/core/Ref.h"
#include "game/arena/OwnedListeners.h"
#include "game/arena/structures/Structure.h"
#include "game/arena/weapons/TargetList.h"

namespace zv {
class CircleCollider2D;
class Collider2D;
class Transform;
} // namespace zv

class TriggerRelay;
class Unit;

// A structure that shoots the nearest unit in its range: each physics step it picks the
// nearest (on a tie the first to enter) and, once its cooldown is out, starts the shooting
// animation, whose firing moment fires the volley along the aim.
class Turret : public Structure {
public:
    zv::Transform* Muzzle = nullptr;

    void Init() override;
    void OnFixUpdate() override;
    void OnAnimationFinished(std::string_view name) override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    void SetData(StructureEffect& data) override;
    virtual void Shoot();

    void OnRangeBodyEntered(zv::Collider2D* collider);
    void OnRangeBodyExited(zv::Collider2D* collider);
    void OnTargetDied(Unit* unit, Unit* Killer);

    Unit* CurrentTarget() const { return m_CurrentTarget.Get(); }
    float Cooldown() const { return m_Cooldown; }
    void SetCooldown(float frames) { m_Cooldown = frames; }
    float MaxCooldown() const { return m_MaxCooldown; }
    bool IsShooting() const { return m_IsShooting; }
    float NextProRotation() const { return m_NextProRotation; }
    const TargetList& TargetsInRange() const { return m_TargetsInRange; }

    float m_ShootingSpeed = 1;

protected:
    void Awake() override;
    void OnDestroy() override;
    void FireFrame() override { Shoot(); }
    Unit* Nearest();
    void ForgetAll();

    TargetList m_TargetsInRange{32};
    zv::Ref<Unit> m_CurrentTarget;
    bool m_IsShooting = false;
    float m_NextProRotation = 0;
    float m_DistanceCache = 0;
    float m_Cooldown = 0;
    float m_MaxCooldown = 0;
    zv::Ref<zv::CircleCollider2D> m_CircleCollider;
    zv::Ref<TriggerRelay> m_TriggerRelay;

private:
    float NextCooldown() const;
};

// A turret whose shots deal 1 and set monsters burning.
class FlameTurret : public Turret {
public:
    void SetData(StructureEffect& data) override;
};

// A turret that grows a fruit with every shot.
class Garden : public Turret {
public:
    void Shoot() override;
};
