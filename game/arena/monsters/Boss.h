#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/arena/MonsterController.h"

namespace zv {
class AudioClip;
}

class AttackBehavior;
class MovementBehavior;
class Pivot;

// One phase of a boss: taken once health falls to HpStart of the maximum or once TimerStart
// seconds have been counted, whichever comes first; it brings its own movement and attack.
class BossState : public zv::Component {
public:
    float HpStart = 0.5f;
    float TimerStart = 45;
    MovementBehavior* m_MovementBehavior = nullptr;
    AttackBehavior* m_AttackBehavior = nullptr;
};

// What a boss needs of its life bar on the screen; the interface provides it.
class BossLifeBar {
public:
    virtual ~BossLifeBar() = default;
    virtual bool IsHidden() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void UpdateValue(float current, float max) = 0;
    virtual void FlashTime(float deltaTime) = 0;
};

// A monster with phases, checked once a second, less health in the early waves, more damage
// taken from the run's boss bonus and a tenth of the monsters' health-based critical bonus.
class Boss : public MonsterController {
public:
    // Registers the boss classes ("Boss", "RhinoBoss", "MonkBoss", "InvokeBoss", "Predator"):
    //   "fields": {..., "states": [{"HpStart": 1, "TimerStart": 45,
    //                               "movement": {...}, "attack": {...}}, ...]}
    static void RegisterAll();

    static constexpr int EARLY_WAVES_LAST_INDEX = 11;
    static constexpr double EARLY_WAVES_HEALTH = 0.85;
    static constexpr double DOUBLE_BOSS_HEALTH = 0.75;

    std::shared_ptr<zv::AudioClip> ChangeStateSound;
    BossLifeBar* LifeBar = nullptr;
    std::vector<BossState*> m_BossStates;
    float m_ElapsedTime = 0;
    int m_CurrentState = -1;
    float m_Time = 0;

    void Init() override;
    void OnUpdate() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    DamageResult TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                            std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                            bool bypass_invincibility) override;
    float GetGiantFactor() override;
    virtual void OnStateChange(int newState);

protected:
    void Awake() override;
    void Start() override;

private:
    void CheckState();
    void OnHealthUpdated(float current, float max);
    // The template's own behaviours, given back at every spawn so each life starts alike.
    MovementBehavior* m_TemplateMovement = nullptr;
    AttackBehavior* m_TemplateAttack = nullptr;
    zv::Subscription m_HealthSub;
};

// Shoots a volley every 15 frames while it charges; from phase 0 on, with its second volley.
class RhinoBoss : public Boss {
public:
    static constexpr float CHARGING_PROJECTILES_COOLDOWN = 15;
    AttackBehavior* CharginShootProjectilesBehavior = nullptr;
    AttackBehavior* CharginShootProjectilesBehavior_2 = nullptr;
    float m_CurrentProjectilesCooldown = 0;
    AttackBehavior* m_CurrentCharginProjectileBehavior = nullptr;

    void Init() override;
    void OnUpdate() override;
    void OnStateChange(int newState) override;
};

// Phases 0 and 2 slow it to half speed, phase 1 speeds it up by half.
class MonkBoss : public Boss {
public:
    void OnStateChange(int newState) override;
};

// Phase 1 makes it two and a half times as fast.
class InvokeBoss : public Boss {
public:
    void OnStateChange(int newState) override;
};

// Turns a ring of projectiles; phase 0 turns it faster.
class Predator : public Boss {
public:
    Pivot* m_Pivot = nullptr;
    // The template's ring speed, set again at every spawn so the speed-up never compounds.
    float m_TemplateRotationSpeed = 0;

    void Init() override;
    void OnUpdate() override;
    void OnStateChange(int newState) override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

protected:
    void Awake() override;
};
