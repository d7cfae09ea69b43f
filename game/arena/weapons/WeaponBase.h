#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/OwnedListeners.h"
#include "game/arena/weapons/TargetList.h"

namespace zv {
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class ParticleSystemComponent;
class SpriteRenderer;
class Transform;
} // namespace zv

class GainStatEveryKilledEnemiesEffect;
class HitBox;
class PlayerController;
class RangedWeaponStats;
class RunData;
class TriggerRelay;
class Unit;
class WeaponCard;
class WeaponShootingBehavior;
class WeaponStats;

// One weapon a player character carries: made from the character's melee or ranged weapon
// template, placed on the ring around the body and ticked by its owner, never by the
// engine. It keeps the units inside its detection circle, turns towards the nearest,
// counts its cooldown in frames, decides when to attack and hands the attack itself to its
// shooting behaviour; it handles what its hits and kills cause (life steal, explosions,
// kill-count effects). The melee and ranged weapons derive from it.
class WeaponBase : public zv::Component {
public:
    static constexpr int DETECTION_RANGE = 200;

    WeaponBase();
    ~WeaponBase() override;

    // Parts of the weapon's template, found at creation (any may be missing).
    zv::Ref<zv::SpriteRenderer> weaponSprite;
    zv::Transform* Muzzle = nullptr;
    zv::Ref<zv::CircleCollider2D> RangeCollider;
    zv::Ref<TriggerRelay> OnRangeTrigger;
    zv::Ref<HitBox> Hitbox;
    zv::Ref<WeaponShootingBehavior> ShootingBehavior;
    zv::Ref<zv::BoxCollider2D> BoxCollider;
    zv::Transform* Attach = nullptr;

    // The weapon's card (its template stats, effects, classes, tier and sprite); none
    // before WeaponEnable.
    WeaponCard* Card = nullptr;
    // The live stats built for the owner.
    std::unique_ptr<WeaponStats> CurrentStats;
    int NumberEnmiesKilledThisWave = 0;
    // Frames left before the next attack may start.
    float CurrentCooldown = 0;
    // The character carrying it.
    Unit* OwnerUnit = nullptr;
    zv::Transform* CachedTransform = nullptr;

    // Shows the weapon as its card for the unit that carries it and builds its stats.
    virtual void WeaponEnable(Unit* unit, WeaponCard* card);
    // Switches the weapon off (the menus' character preview).
    virtual void DisableWeapon();
    // Rebuilds the live stats; at a wave's beginning also the full cooldown and no kills.
    virtual void InitWeaponStats(Unit* unit, bool at_wave_begin);
    // The farthest a target may stand for an attack to start.
    virtual int GetMaxRange() const;
    virtual void Shoot();
    // The owner's frame and physics-step ticks.
    virtual void OnUpdate();
    virtual void OnFixUpdate();

    // The weapon's place on the ring (local to the weapon container) and its idle angle.
    virtual void AttachWeapon(zv::Vec3 attach_to, float attach_idle_angle);
    // The card template's cooldown in frames; the current one without a card.
    float AuthoredCooldown() const;
    // Lays the weapons out around their owner: one below it, several evenly on a ring that
    // widens with their number.
    static void SetWeaponsPos(std::span<WeaponBase* const> weapons);

    // Called by the shooting behaviours.
    void EnableHitbox();
    void DisableHitbox();
    void SetShooting(bool shooting) { m_IsShooting = shooting; }
    bool IsShooting() const { return m_IsShooting; }
    void SetProjectileOnHit(int nb, const RangedWeaponStats* weapon_stats, bool auto_target_enemy);

    // The range trigger, the hit box and the deaths of watched units.
    void OnRangeBodyEntered(zv::Collider2D* collider);
    void OnRangeBodyExited(zv::Collider2D* collider);
    void OnTargetDied(Unit* monster, Unit* Killer);
    void OnHitboxHitSomething(Unit* hit);
    void OnKilledSomething(Unit* killed);

    // Aim: the angle the weapon turns to this step.
    float GetDirectionAndCalculateTarget();
    float GetDirection();
    Unit* GetNearsetMonster();
    bool ShouldShoot();

    float IdleAngle() const { return m_IdleAngle; }
    float CurrentIdleAngle() const { return m_CurrentIdleAngle; }
    Unit* CurrentTarget() const { return m_CurrentTarget.Get(); }
    float DistanceCache() const { return m_DistanceCache; }
    int NbShotsTaken() const { return m_NbShotsTaken; }
    const TargetList& TargetsInRange() const { return m_TargetInRange; }
    RunData* Run() const { return runData; }
    PlayerController* Player() const;
    // Attack sounds of the live stats, loaded when they were built.
    const std::vector<std::shared_ptr<zv::AudioClip>>& ShootClips() const { return m_ShootClips; }
    // Plays one of them without position (volume -0.05, pitch spread 0.2).
    void PlayShootSound() const;
    // The muzzle's world position (the weapon's own without a muzzle).
    zv::Vec2 MuzzlePosition() const;
    // The current local aim angle, in -180..180.
    float LocalAngle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

    void GenerateParticle();
    void DisableParticle();
    void SetMuzzlePos(bool ranged);
    // The live stats of the card's kind; the melee and ranged kinds keep their typed view.
    virtual void BuildStats();
    // Sprite rect size (w, h) and centre minus pivot (dx, dy, y up), in pixels; false
    // without a sprite.
    bool SpriteMetrics(zv::Vec2& size, zv::Vec2& centreMinusPivot) const;

    zv::Ref<PlayerController> m_Player;
    RunData* runData = nullptr;
    TargetList m_TargetInRange;
    zv::Ref<zv::ParticleSystemComponent> m_ParticleSystemDatas[2];
    zv::Ref<Unit> m_CurrentTarget;
    float m_IdleAngle = 0;
    float m_CurrentIdleAngle = 0;
    float m_DistanceCache = 0;
    bool m_IsShooting = false;
    int m_NbShotsTaken = 0;
    bool m_ShowsCooldownSprite = false;
    bool m_FacingRight = true;

private:
    void ForgetAll();
    void BindOwner(Unit* unit);

    ListenerToken m_RangeEnter;
    ListenerToken m_RangeExit;
    std::unique_ptr<RangedWeaponStats> m_OnHitStats;
    std::vector<const GainStatEveryKilledEnemiesEffect*> m_KillEffects;
    std::vector<std::shared_ptr<zv::AudioClip>> m_ShootClips;
};
