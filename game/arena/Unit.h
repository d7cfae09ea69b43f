#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/Entity.h"
#include "game/arena/HitType.h"
#include "game/arena/OwnedListeners.h"
#include "game/rules/effects/BurningData.h"
#include "game/rules/records/LiveStats.h"

namespace zv {
class ArmatureComponent;
class Armature;
class AudioClip;
class Collider2D;
class GameObject;
class Rigidbody2D;
struct ArmatureEvent;
enum class ArmatureEventType;
} // namespace zv

class BurningParticles;
class EntitySpawnerManager;
class HitBox;
class HurtBox;
class MovementBehavior;
class UnitStats;

// An Entity with stats and health that moves with a rigid body, is pushed back by hits,
// flashes when hit, burns, plays a skeletal animation and tells listeners of its death.
// Units are pooled: made once from their template, then Init at every spawn.
class Unit : public Entity {
public:
    // Damage dealt (after armor and crit; may exceed the health left), damage removed from
    // health, and 1 when the hit was dodged.
    using DamageResult = std::array<int, 3>;

    static constexpr float MIN_DEATH_KNOCKBACK_AMOUNT = 15;
    static constexpr float FLASHTIME = 0.1f;

    Unit();
    ~Unit() override;

    // Authored values from the unit's template.
    std::string DataName;
    // The armature's object, a child of the unit; made with the armature when not authored.
    zv::GameObject* BoneContainer = nullptr;
    int m_ScaleFactor = 100;
    bool mirro_sprite_with_movement = true;
    bool always_play_hurt_sound = false;

    int m_SpeedRandValue = 0;
    zv::Vec2 m_KnockbackVector;
    float m_DecayingBonusSpeed = 0;
    float m_BurningTimerRate = 0.5f;
    float m_BurningTimer = 0;
    float m_FlashTime = -1;
    MovementBehavior* m_CurrentMoveMentBehavior = nullptr;
    zv::Ref<BurningParticles> m_BurningParticles;
    zv::Ref<HurtBox> m_HurtBox;
    zv::Ref<zv::Collider2D> m_Collision2D;
    zv::Ref<zv::ArmatureComponent> m_ArmatureComponent;
    // The armature's animation controller; none when the skeleton could not be built.
    zv::Armature* SkeletonAniamtion = nullptr;

    // Dead actions: run with the unit when its death animation ends, in the order added.
    OwnedListeners<Unit*> m_OnDead;
    zv::Event<float, float> OnHealthUpdate;
    zv::Event<Unit*, int, zv::Vec3, float, bool, bool, bool, bool, float, HitType> OnTookDamage;
    // Death listeners (dead unit, killer): run by the concrete classes' Die, last added first.
    OwnedListeners<Unit*, Unit*> m_UnitDeadList;

    // The unit type's authored stats, shared by every unit of the type; set before Init.
    UnitStats* Stats = nullptr;
    zv::Ref<zv::Rigidbody2D> Rigidbody;
    // The running burn.
    std::optional<::BurningData> BurningData;
    EntitySpawnerManager* EntitySpawnerRef = nullptr;
    LiveStats CurrentStats;
    LiveStats MaxStats;
    bool CanMove = true;
    bool MoveLocked = false;
    bool CanDropLoot = true;
    int BonusSpeed = 0;
    float IdlePlaybackSpeed = 1;
    zv::Vec2 CurrentMovement;
    int HitProtection = 0;

    // Entity's slots.
    void Init() override;
    void OnUpdate() override;
    void OnFixUpdate() override {}
    void DeathAniamtionFinished() override;
    void DeactivateBurningSpread() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

    // Unit's own slots.
    virtual void CreateArmatureComponent();
    virtual void UpdateStats(float hp_coef, float damage_coef, float speed_coef);
    virtual void UpdateAnimation(zv::Vec2 movement) { (void)movement; }
    virtual DamageResult TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                                    std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                                    bool bypass_invincibility);
    virtual int GetDamageValue(int damagevalue, bool armor_applied, bool is_crit);
    virtual void Flash(float deltaTime);
    virtual void OnHurtBoxAreaEntered(HitBox& hit);
    virtual void AnimationListener(zv::ArmatureEventType type, const zv::ArmatureEvent& event);
    virtual void OnHitBoxBodyEntered(Unit* body) { (void)body; }
    // Player characters answer true; follow-up projectiles credit only them.
    virtual bool IsPlayerCharacter() const { return false; }

    // Monster and neutral stats at spawn, scaled by the wave and the local run.
    void InitCurrentStats();
    void ResetStats(float dmg_coef, float speed_coef, float armor_coef);
    zv::Vec2 GetMovement();
    zv::Vec2 GetMoveInput() const;
    zv::Vec2 GetKnockBackValue() const;
    // A slowing hit replaces the decaying speed rather than adding to it.
    void AddDecayingSpeed(float value);
    void SwitchMaterial(std::string_view material);
    void SetFlashValue(float value);

    // A listener tied to an owner is dropped once the owner is destroyed.
    ListenerToken AddUnitDead(std::function<void(Unit*, Unit*)> action, const zv::Component* owner = nullptr);
    bool RemoveUnitDead(ListenerToken action) { return m_UnitDeadList.Remove(action); }
    ListenerToken AddDeadAction(std::function<void(Unit*)> call, const zv::Component* owner = nullptr);
    bool RemoveDeadAction(ListenerToken call) { return m_OnDead.Remove(call); }

    // The burn clock on its own (player characters tick it themselves).
    void BurningTimer(float deltaTime);
    void ApplyBurning(const ::BurningData& data);
    // First sighting of the unit type: the camera focuses on it once per installation.
    void FocusJudge();

    zv::Vec2 Position() const;

protected:
    // The creation step, once per instance.
    void Awake() override;
    void OnDestroy() override;
    // Runs the death listeners, last added first (the concrete classes' Die).
    void RunUnitDeadList(Unit* killer) { m_UnitDeadList.InvokeBackward(this, killer); }

private:
    void BurningTick();
    bool IsLocalPlayer() const;

    zv::Subscription m_ArmatureEvents;
    // The death animation's end has run its dead actions in this life.
    bool m_DeathFinished = false;
};
