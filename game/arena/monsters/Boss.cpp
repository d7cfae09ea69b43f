/*
 * Builds the boss kinds from their JSON fields and runs their phases. A phase is a child object
 * with its own movement and attack; Awake collects them, Init readies them at every spawn, and
 * OnUpdate checks once a second whether a further one is due. A change of phase calls the virtual
 * OnStateChange, where the derived bosses alter speed, volley or ring, and then swaps the current
 * behaviours. Objects are reused, so Init must put back whatever a phase changed in the previous
 * life.
 */
#include "game/arena/monsters/Boss.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/MovementBehaviorKinds.h"
#include "game/arena/Pivot.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/attacks/AttackBehaviorKinds.h"
#include "game/arena/monsters/PivotRing.h"
#include "game/frame/AudioManager.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/run/RunData.h"

namespace {

using Json = nlohmann::ordered_json;

// Without a run the effect reads as 0, which the callers take as no bonus.
int LocalInt(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : 0;
}

constexpr auto* Entry = &TemplateLoader::Member;

// Each phase on a child of its own, after the boss's own behaviours, so those stay the ones
// the monster finds first.
void AddStates(zv::GameObject& root, const Json& f, std::string_view where) {
    auto it = f.find("states");
    // A boss without a "states" array simply has no phases and keeps its own behaviours for life.
    if (it == f.end() || !it->is_array()) return;
    for (const Json& s : *it) {
        if (!s.is_object()) continue;
        zv::GameObject* child = zv::GameObject::Create("BossState");
        child->GetTransform().SetParent(&root.GetTransform(), false);
        auto* state = child->AddComponent<BossState>();
        state->HpStart = UnitTemplate::Read<float>(s, "HpStart", state->HpStart, where);
        state->TimerStart = UnitTemplate::Read<float>(s, "TimerStart", state->TimerStart, where);
        // A phase that names no movement keeps a null one, and CheckState installs it all the
        // same; the previous movement does not carry over. The attack below works alike.
        if (s.contains("movement"))
            state->m_MovementBehavior = MovementBehaviorKinds::Add(*child, Entry(s, "movement"), where);
        if (s.contains("attack"))
            state->m_AttackBehavior = AttackBehaviorKinds::Add(*child, Entry(s, "attack"), where);
    }
}

AttackBehavior* AddChildAttack(zv::GameObject& root, const Json& entry, const char* name,
                               std::string_view where) {
    // An entry without a kind adds no child. RhinoBoss tests its volleys for null before each use.
    if (!entry.contains("kind")) return nullptr;
    zv::GameObject* child = zv::GameObject::Create(name);
    child->GetTransform().SetParent(&root.GetTransform(), false);
    return AttackBehaviorKinds::Add(*child, entry, where);
}

template <class T> void RegisterBoss(const char* name) {
    MonsterController::RegisterKind(name, [name](zv::GameObject& root, const Json& f) -> MonsterController* {
        AddStates(root, f, name);
        T* boss = root.AddComponent<T>();
        boss->ChangeStateSound = UnitTemplate::ReadClip(f, "ChangeStateSound", name);
        // These members exist only on RhinoBoss, so the branch has to be dropped at compile time
        // for the other classes.
        if constexpr (std::is_same_v<T, RhinoBoss>) {
            boss->CharginShootProjectilesBehavior =
                AddChildAttack(root, Entry(f, "chargeShots"), "ChargeShots", name);
            boss->CharginShootProjectilesBehavior_2 =
                AddChildAttack(root, Entry(f, "chargeShots2"), "ChargeShots2", name);
        }
        if constexpr (std::is_same_v<T, Predator>) {
            BuildPivotRing(root, Entry(f, "pivot"), name);
        }
        return boss;
    });
}

} // namespace

void Boss::RegisterAll() {
    RegisterBoss<Boss>("Boss");
    RegisterBoss<RhinoBoss>("RhinoBoss");
    RegisterBoss<MonkBoss>("MonkBoss");
    RegisterBoss<InvokeBoss>("InvokeBoss");
    RegisterBoss<Predator>("Predator");
}

void Boss::Awake() {
    MonsterController::Awake();
    m_TemplateMovement = m_CurrentMoveMentBehavior;
    m_TemplateAttack = m_CurrentAttackBehavior;
    Owner().GetComponentsInChildren<BossState>(m_BossStates, true);
}

void Boss::Start() {
    MonsterController::Start();
    // Subscribed here and not in Init, which runs at every spawn and would add another handler
    // each time.
    m_HealthSub = OnHealthUpdate.Add([this](float current, float max) { OnHealthUpdated(current, max); });
}

void Boss::Init() {
    // A pooled boss starts each life as the template made it: its own behaviours, no count.
    m_CurrentMoveMentBehavior = m_TemplateMovement;
    m_CurrentAttackBehavior = m_TemplateAttack;
    m_ElapsedTime = 0;
    MonsterController::Init();
    // With -1, the search in CheckState begins at phase 0.
    m_CurrentState = -1;
    m_Time = zv::Time::TimeSinceStart();
    const DifficultyCard* difficulty = RunData::Difficulty;
    // Index of the last wave: 20 level times give 19.
    const int lastWave = difficulty ? static_cast<int>(difficulty->LevelTime.size()) - 1 : 0;
    double factor = 1;
    // The two reductions never stack; the double-boss one is tested first and wins.
    if (LocalInt(EffectKey::double_boss) >= 1 && difficulty && RunData::GameWave >= lastWave)
        factor = DOUBLE_BOSS_HEALTH;
    else if (RunData::GameWave <= EARLY_WAVES_LAST_INDEX)
        factor = EARLY_WAVES_HEALTH;
    // With a factor of 0.75, a health of 50 gives 37.5 and becomes 38, while 30 gives 22.5 and
    // becomes 22.
    if (factor != 1) {
        // Nearest integer, ties to even.
        MaxStats.health = static_cast<int>(std::nearbyint(static_cast<double>(MaxStats.health) * factor));
        // Current health follows the lowered maximum; otherwise the boss would start above it and
        // reach its health thresholds late.
        CurrentStats.health = MaxStats.health;
    }
    // Every phase is readied now, not when it is taken, so CheckState can switch by assigning
    // pointers alone.
    for (BossState* s : m_BossStates) {
        if (s->m_MovementBehavior) s->m_MovementBehavior->Init(this);
        if (s->m_AttackBehavior) s->m_AttackBehavior->Init(this);
    }
}

void Boss::OnUpdate() {
    MonsterController::OnUpdate();
    if (LifeBar) LifeBar->FlashTime(zv::Time::DeltaTime());
    CheckState();
}

void Boss::CheckState() {
    const float now = zv::Time::TimeSinceStart();
    if (now - m_Time < 1.0f) return;
    // The next second counts from this frame, so any overshoot is dropped: after a check at 1.02
    // the next comes no earlier than 2.02. The elapsed time is therefore a count of checks and can
    // lag behind the clock.
    m_Time = now;
    m_ElapsedTime += 1;
    const float health = static_cast<float>(CurrentStats.health), max = static_cast<float>(MaxStats.health);
    // Looks only past the current phase, so a boss never returns to an earlier one. A later phase
    // whose condition holds first is taken at once, and those before it are skipped for good.
    for (std::size_t i = static_cast<std::size_t>(m_CurrentState + 1); i < m_BossStates.size(); ++i) {
        const BossState& s = *m_BossStates[i];
        // With HpStart 0.5 and a maximum of 1000, the phase is due at 500 health or less, or once
        // TimerStart seconds are counted.
        if (!(s.HpStart * max >= health || m_ElapsedTime >= s.TimerStart)) continue;
        const int index = static_cast<int>(i);
        // Runs before the fields below change, so an override still sees the old phase in
        // m_CurrentState and must use its argument for the new one.
        OnStateChange(index);
        if (ChangeStateSound)
            if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(ChangeStateSound, 0, 0, true);
        m_CurrentState = index;
        m_CurrentMoveMentBehavior = s.m_MovementBehavior;
        m_CurrentAttackBehavior = s.m_AttackBehavior;
        // At most one phase per check; if the next is due as well, it follows a second later.
        return;
    }
}

void Boss::OnStateChange(int newState) {
    (void)newState;
    // If the outgoing behaviour had stopped movement, the new phase would otherwise begin stuck.
    CanMove = true;
}

void Boss::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    MonsterController::Die(Killer, knockback_vector, isClearUp);
    if (LifeBar) LifeBar->Hide();
}

Boss::DamageResult Boss::TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                                    std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                                    bool bypass_invincibility) {
    const int p = LocalInt(EffectKey::damage_against_bosses);
    // The bonus is a percentage and the result drops its fraction: 25 turns a hit of 10 into 12.5,
    // dealt as 12. The base class receives the raised value.
    if (p > 0) value = static_cast<int>((1.0f + static_cast<float>(p) / 100.0f) * static_cast<float>(value));
    return MonsterController::TakeDamage(value, hitbox, dodgeable, armor_applied, std::move(custom_sound),
                                         base_effect_scale, bypass_invincibility);
}

float Boss::GetGiantFactor() {
    // The stored value counts thousandths here: 50 gives 0.05.
    return static_cast<float>(LocalInt(EffectKey::giant_crit_damage)) / 1000.0f;
}

void Boss::OnHealthUpdated(float current, float max) {
    if (!LifeBar) return;
    // The bar appears with the first health update, not at spawn.
    if (LifeBar->IsHidden()) LifeBar->Show();
    LifeBar->UpdateValue(current, max);
}

// RhinoBoss

void RhinoBoss::Init() {
    Boss::Init();
    if (CharginShootProjectilesBehavior) CharginShootProjectilesBehavior->Init(this);
    if (CharginShootProjectilesBehavior_2) CharginShootProjectilesBehavior_2->Init(this);
    // Back to the first volley, since a previous life may have ended with the second.
    m_CurrentCharginProjectileBehavior = CharginShootProjectilesBehavior;
}

void RhinoBoss::OnUpdate() {
    Boss::OnUpdate();
    // The cooldown is counted in frames of a sixtieth of a second, so 15 lasts a quarter second at
    // any frame rate. It also runs down between charges and stops at 0, so a charge after a long
    // enough pause opens with a volley.
    m_CurrentProjectilesCooldown =
        std::max(0.0f, m_CurrentProjectilesCooldown - zv::Time::DeltaTime() * 60.0f);
    if (m_CurrentProjectilesCooldown <= 0 && MoveLocked) {
        m_CurrentProjectilesCooldown = CHARGING_PROJECTILES_COOLDOWN;
        if (m_CurrentCharginProjectileBehavior) m_CurrentCharginProjectileBehavior->Shoot();
    }
}

void RhinoBoss::OnStateChange(int newState) {
    Boss::OnStateChange(newState);
    // Later phases leave this alone, so the second volley stays until the next Init.
    if (newState == 0) m_CurrentCharginProjectileBehavior = CharginShootProjectilesBehavior_2;
}

// MonkBoss, InvokeBoss

void MonkBoss::OnStateChange(int newState) {
    Boss::OnStateChange(newState);
    // The second argument is a change relative to normal speed: -0.5 leaves half, 0.5 makes one
    // and a half times.
    if (newState == 0 || newState == 2)
        ResetStats(0, -0.5f, 0);
    else if (newState == 1)
        ResetStats(0, 0.5f, 0);
}

void InvokeBoss::OnStateChange(int newState) {
    Boss::OnStateChange(newState);
    // A change of 1.5 on top of the normal 1 gives 2.5 times the speed.
    if (newState == 1) ResetStats(0, 1.5f, 0);
}

// Predator

void Predator::Awake() {
    Boss::Awake();
    m_Pivot = Owner().GetComponentInChildren<Pivot>(true);
    // Saved before any phase can alter it, for Init to restore.
    if (m_Pivot) m_TemplateRotationSpeed = m_Pivot->RotationSpeed;
}

void Predator::Init() {
    Boss::Init();
    if (!m_Pivot) return;
    m_Pivot->RotationSpeed = m_TemplateRotationSpeed;
    // Die switches the ring's object off, so a respawn has to switch it on again.
    m_Pivot->Owner().SetActive(true);
    ResetPivotRiders(*m_Pivot, this);
}

void Predator::OnUpdate() {
    Boss::OnUpdate();
    if (m_Pivot) m_Pivot->OnUpdate(zv::Time::DeltaTime());
}

void Predator::OnStateChange(int newState) {
    Boss::OnStateChange(newState);
    // Multiplies the live speed, so 100 becomes 125.
    if (newState == 0 && m_Pivot) m_Pivot->RotationSpeed *= 1.25f;
}

void Predator::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Boss::Die(Killer, knockback_vector, isClearUp);
    if (m_Pivot) m_Pivot->Owner().SetActive(false);
}
