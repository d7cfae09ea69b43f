#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/arena/players/PlayerController.h"

// The HUD panel's parts that show the local player's health: the screen-edge vignette
// (health, maximum), the health bar's fill and its label. The run flow makes it from the
// loaded panel.
struct PlayerBank {
    std::function<void(float hp, float max_hp)> DamageVignette;
    std::function<void(float fill)> HealthSlider;
    std::function<void(std::string_view text)> HealthValue;
};

// The character the person playing steers: moved by the joystick through PlayerInput,
// ticking its own weapons, its health on the HUD and the vignette, its hits met with the
// local rules (healing boxes, invulnerability, dodge counters, explosions and bonuses when
// hurt), and its death held for the revive offer while revives are left.
class FirstPlayerController : public PlayerController {
public:
    // Registers the "FirstPlayerController" unit class with the unit templates and installs the
    // players' hooks (once is enough).
    static void RegisterTemplateClass();

    void SetPlayerBank(PlayerBank bank) { m_Bank = std::move(bank); }

    // Unit's and the character's slots.
    void Init() override;
    void OnUpdate() override;
    void OnFixUpdate() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    void UpdateAnimation(zv::Vec2 movement) override;
    DamageResult TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                            std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                            bool bypass_invincibility) override;
    void CleanUp() override;
    void UpdateHealthUI(float currentValue, float maxValue) override;
    void OnItemAttractAreaEntered(zv::Collider2D* collision) override;
    // The body stays in the arena through a held death: the run flow revives it or ends the run.
    void DeathAniamtionFinished() override {}

    // Seconds of invulnerability after a hit that removed damage_taken health.
    float GetIframes(int damage_taken) const;
    // Alive again at the origin with full health, untouchable for 2 s.
    void Rebirth();

    bool DeathPending() const { return m_DeathPending; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Plays "Failed" and runs the death listeners, last added first.
    void CompleteDeath(Unit* killer);

    PlayerBank m_Bank;
    bool m_DeathPending = false;
    std::string m_HealthText;
    zv::Subscription m_HealSub;
    zv::Subscription m_LifeStealSub;
    zv::Subscription m_HealthSub;
};
