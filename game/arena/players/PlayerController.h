#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "game/arena/MoveState.h"
#include "game/arena/Unit.h"
#include "game/rules/effects/EffectKeys.h"

namespace zv {
class AudioClip;
class Collider2D;
class ParticleSystemComponent;
class SpriteRenderer;
class Transform;
} // namespace zv

class AppearanceData;
class HitBox;
class PickupLootBase;
class PlayerLifeBar;
class RangedWeaponStats;
class RunData;
class TriggerRelay;
class UserInfo;
class WeaponBase;
class WeaponCard;
class WeaponStats;

// The arena body of one participant, shared by the local and the AI-controlled players:
// its weapons (one object per owned weapon card), its stats from the participant's run,
// its life bar, its cutscene poses, its appearance layers, the pickup and attract areas,
// the invulnerability after hits, the Live circle's damage, regeneration and healing, the
// moving and standing bonuses and the stat damages dealt on its behalf. The spawner ticks
// it; the subclasses move it themselves.
class PlayerController : public Unit {
public:
    using Clip = std::shared_ptr<zv::AudioClip>;

    static constexpr float MIN_IFRAMES = 0.2f;
    static constexpr float MAX_IFRAMES = 0.4f;
    static constexpr int BASE_RADIUS = 150;
    // How long a cutscene lasts whose animation the skeleton lacks.
    static constexpr float MISSING_CUTSCENE_SECONDS = 0.6f;
    static constexpr std::string_view WINHAND = "Win_02_Hand";
    static constexpr std::array<std::string_view, 1> STARTHAND = {"Start_02_Hand"};
    static constexpr std::array<std::string_view, 2> ENDHAND = {"End_Hand", "End_02_Hand"};

    PlayerController();
    ~PlayerController() override;

    // The participant's record; set by the game scene before the first frame.
    UserInfo* Info = nullptr;
    // Templates of the weapon objects, by path.
    std::string MeleeWeapon;
    std::string RangedWeapon;
    zv::Transform* WeaponContainer = nullptr;
    // The template of one appearance layer; its parent is the body.
    zv::Ref<zv::SpriteRenderer> AppeareanceTemplate;
    std::vector<Clip> HpRegenSounds;
    std::vector<Clip> StepSounds;
    std::vector<Clip> AlienSounds;
    zv::Ref<TriggerRelay> ItemAttractArea;
    zv::Ref<TriggerRelay> ItemPickupArea;
    std::shared_ptr<PlayerLifeBar> LifeBar;
    MoveState CurrentMoveState = MoveState::Idle;
    zv::Ref<zv::ParticleSystemComponent> RunSmoke;
    // Weapon objects in the order of the owned weapon cards; children of WeaponContainer.
    std::vector<WeaponBase*> CurrentWeapons;
    bool FaceRight = true;
    float MovingTimer = 0;
    float NotMovingTimer = 0;
    float OutInMoveAreaTime = 0;

    // Lets the rules heal a participant's body (an AI participant's level-up) and the
    // spawner tick every participant's body.
    static void InstallHooks();

    // Unit's slots.
    void Init() override;
    void OnUpdate() override;
    int GetDamageValue(int damagevalue, bool armor_applied, bool is_crit) override;
    bool IsPlayerCharacter() const override { return true; }

    // The character's own slots.
    virtual void ResumedGameSetStats();
    virtual void CleanUp();
    virtual void GameRoundOver() {}
    virtual void OnMovingTimerTimeout();
    virtual void OnNotMovingTimerTimeout();
    virtual void HandleGoldStat(EffectKey effectKey);
    virtual void UpdatePlayerStats();
    virtual void CheckHpRegen();
    virtual void OnHealthRegenTimerTimeout();
    virtual void OnHealingEffect(int value, bool from_torture);
    virtual int Heal(int value, bool is_from_torture);
    virtual void UpdateHealthUI(float currentValue, float maxValue);
    virtual void OnItemAttractAreaEntered(zv::Collider2D* collision);
    virtual void OnItemPickupAreaEntered(zv::Collider2D* collision);
    virtual void OnItemAttractAreaExited(zv::Collider2D* collision);

    void SwitchForward(bool right);
    // Plays the state's cutscene animation and returns its length in seconds; without
    // such an animation "Idle" plays, the state stays and the cutscene lasts 0.6 s.
    float PlayCutscene(MoveState state, int playerTimes);
    void UpdatePlayerSkin(::AppearanceData& data);
    static void SetSpriteOrder(zv::SpriteRenderer& renderer, int value);
    void ClearAppeareance();
    zv::Routine GenerateAllWeapons();
    zv::Routine DestroyAllWeapons();
    void ResetWeaponCD();
    void InitExplodingStats();
    void StartInvincibilityTimer(float duration);
    void EnableHurtBox();
    void DisableHurtBox();
    void SetPickRange();
    bool isInMoveArea() const { return m_IsInMoveArea; }
    void SetIsInMoveArea(bool inside);
    void CheckMovingStats(zv::Vec2 movement);
    void CheckNotMovingStats(zv::Vec2 movement);
    // The walk or idle animation and the run smoke for a movement, facing its way; the stats
    // linked to moving are checked while a wave is fought, and the moving and standing
    // timers run then too, or always with `timersAlways`.
    void AnimateMovement(zv::Vec2 movement, bool timersAlways);
    void HandleStatDamages(EffectKey key);
    // Life steal heals at most once per 0.1 s.
    void OnLifeStealEffect(int value);
    void LifeStealTimer(float deltaTime);
    bool LifeStealAllowed() const { return m_LifeStealTimerIsStop; }
    void PlayStepSound();

    // The participant's run; nullptr before the game scene binds the record.
    RunData* Run() const;
    bool IsInvincible() const { return m_IsInvincible; }
    bool IsCleaningUp() const { return m_CleaningUp; }
    float HealthRegenDuration() const { return m_HealthRegenDuration; }
    int HpRegenVal() const { return m_HpRegenVal; }
    bool HealthRegenRunning() const;
    bool LostHpRunning() const;
    zv::Transform* Body() const { return m_Body; }
    const std::vector<zv::Ref<PickupLootBase>>& ConsumablesInRange() const { return m_ConsumablesInRange; }
    const WeaponStats* ExplodeOnHitStats() const { return m_ExplodeOnHitStats.get(); }
    // The appearance layer at a position name, or nullptr.
    zv::SpriteRenderer* AppeareanceAt(std::string_view position) const;

protected:
    // The creation step, once per instance.
    void Awake() override;
    // Before the first frame.
    void Start() override;
    void OnDestroy() override;

    // Takes damage that bypasses invulnerability, dodge and armor (the circle, lose_hp).
    void TakeUnavoidableDamage(int value);
    // The health-loss timer of "lose_hp_per_second", when the run asks for one.
    void StartLostHpTimer();
    // Plays a 2D sound, a uniformly chosen clip of the list.
    static void PlayRandom2D(const std::vector<Clip>& clips, float volume_mod, float pitch_rand);
    // The weapon object of an owned card, enabled for this character; under WeaponContainer.
    WeaponBase* MakeWeapon(WeaponCard& card);
    // Starts the "alien_eyes" volleys (every 3 s of scaled time) when the run has that list.
    void StartAlienEyes();
    // After a dodged hit: the "dmg_on_dodge" counter on a living attacker and the
    // "heal_on_dodge" heal, each dealt also when no entry wins its roll.
    void DodgeCounters(HitBox* hitbox);
    // After a hit that cost health: the first "explode_on_hit" entry goes off at the body.
    void ExplodeOnHit();

    std::unique_ptr<WeaponStats> m_ExplodeOnHitStats;
    zv::Transform* m_Body = nullptr;
    std::unordered_map<std::string, zv::Ref<zv::SpriteRenderer>> m_AppeareanceSprites;
    std::vector<zv::Ref<PickupLootBase>> m_ConsumablesInRange;
    bool m_CleaningUp = false;
    bool m_IsInMoveArea = true;
    float m_HealthRegenDuration = 99;
    int m_HpRegenVal = 1;
    bool m_NotMovingBonusesApplied = false;
    bool m_MovingBonusesApplied = false;
    bool m_IsInvincible = false;
    zv::TimerHandle m_HealthRegenTimer;
    zv::TimerHandle m_LostHpTimer;
    zv::TimerHandle m_InvincibilityTimer;
    float m_LifeStealTimer = 0;
    bool m_LifeStealTimerIsStop = true;

private:
    void ApplyRegenSetUp();
    // Switches a list of moving or standing bonuses on or off.
    void ApplyMoveBonuses(EffectKey list, bool add);
    zv::Routine AlienEyes();
    void FireAlienEyes();

    zv::PrefabId m_MeleeTemplate;
    zv::PrefabId m_RangedTemplate;
    bool m_WeaponTemplateLogged = false;
    ListenerToken m_AttractEnter;
    ListenerToken m_AttractExit;
    ListenerToken m_PickupEnter;
    std::unique_ptr<zv::WaitForSeconds> m_AlienEyesTimer;
    zv::RoutineId m_AlienEyesRoutine;
    // The live stats of the last volley, built again for each one.
    std::unique_ptr<RangedWeaponStats> m_AlienEyesStats;
};
