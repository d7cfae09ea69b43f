#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/arena/players/PlayerController.h"

namespace zv {
class CircleCollider2D;
class Collider2D;
class Component;
} // namespace zv

class MovementBehavior;
class UnitStats;

// The arena body of a simulated participant: a teammate in Cooperation, an opponent in
// Live. Nobody steers it: it stands and fights where it was placed unless its run allows
// attacking while moving (then its template's movement behaviour walks it), it grows by
// fixed steps at creation and at every wave start, takes damage only while a wave is
// fought, and on death it hides and drops its weapons until the next wave's Init (or
// until the run flow destroys it). The spawner ticks it with the other participants.
//
// The run flow's calls, in order over a run:
//   made from the AI template, bound to its roster entry (Info and UserInfo::PlayerController
//   both ways), SetOwnStats(GameData's AI stats), InitAIData();
//   every wave entry: Init(), then placed;
//   Live, every 30 s of fighting: AddAIDataEffects(-1);
//   every wave end: GameRoundOver().
class AIPlayerController : public PlayerController {
public:
    // Registers the "AIPlayerController" unit class with the unit templates and installs the
    // players' hooks, the AI life steal among them (once is enough).
    static void RegisterTemplateClass();

    AIPlayerController();
    ~AIPlayerController() override;

    // What walks a Live opponent in place of the template's movement (authored; may be none).
    MovementBehavior* LiveMovement = nullptr;
    // The body's solid circle (authored; no rule reads it).
    zv::Ref<zv::CircleCollider2D> CircleCollider2D;
    // What the life bar showed last.
    float CurHp = 0;
    float CurMaxHp = 0;

    // A copy of the given stats becomes this body's own Stats, alive as long as the body.
    void SetOwnStats(const UnitStats& stats);

    // Once, after the body is made: Cooperation +20 armor and +30 dodge; Live -80 % damage,
    // +20 armor and six growth steps for every wave already played.
    void InitAIData();
    // One growth step of wave Wave (-1: the current wave): +5 Wave + 5 maximum health,
    // +Wave + 1 armor and dodge; then the stats and the weapons' stats are rebuilt.
    void AddAIDataEffects(int Wave);
    // The per-wave growth from the second wave on, and in Cooperation one weapon step:
    // a first weapon while a slot is free, else the lowest-level upgradable weapon upgraded.
    void AddAIData();
    // Remakes every weapon at once from the owned cards, dresses the body, full health.
    void ApplyItemEffect();
    void AddWeapon(WeaponCard& card);
    // Seconds of invulnerability after a dodgeable hit that removed damage_taken health.
    float GetIframes(float damage_taken) const;

    // Unit's and the character's slots.
    void Init() override;
    void OnUpdate() override;
    void OnFixUpdate() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    void UpdateAnimation(zv::Vec2 movement) override;
    DamageResult TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                            std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                            bool bypass_invincibility) override;
    void GameRoundOver() override;
    void UpdateHealthUI(float currentValue, float maxValue) override;
    void OnItemAttractAreaEntered(zv::Collider2D* collision) override;
    // A dead AI body stays, hidden, for the next wave or for the run flow to destroy.
    void DeathAniamtionFinished() override {}

    // Whether the body shows and collides (false from death to the next Init).
    bool BodyShown() const { return m_BodyShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DestroyWeapons();
    // Every renderer and collider of the body's hierarchy, and the life bar.
    void ShowBody(bool shown);

    std::unique_ptr<UnitStats> m_OwnStats;
    zv::Subscription m_HealthSub;
    bool m_BodyShown = true;
    std::vector<zv::Component*> m_Parts;
};
