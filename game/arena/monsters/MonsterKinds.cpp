/*
 * Registers the builders that turn a unit template's fields into a monster with its children, and
 * implements what each kind adds to MonsterController. A builder makes the helper children first
 * (zone, ring or extra shots), then the monster component, then copies the template's values into
 * it. At run time the overrides call the base method and add their own rule around it. The zone
 * kinds hear of other monsters through a TriggerRelay, and the kinds that hold a timer, a listener
 * or a list of monsters let go of it in Die.
 */
#include "game/arena/monsters/MonsterKinds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/Pivot.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/attacks/AttackBehaviorKinds.h"
#include "game/arena/attacks/ShootingAttackBehavior.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/PivotRing.h"
#include "game/arena/monsters/UnknownMonster.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/content/GameData.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/run/RunData.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr auto* Entry = &TemplateLoader::Member;

// Stays silent when the kind has no clip or no audio manager exists, so the callers test neither.
void PlayAt(const std::shared_ptr<zv::AudioClip>& clip, zv::Vec2 at, float volume_mod) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(clip, at, volume_mod, 0.2f, false);
}

// The zone of a healer or a buffer: a child trigger circle whose layer meets monster bodies.
// It is a query trigger: a wide circle in the crowd would otherwise pair with every body
// around it in the physics broadphase, and only bodies matter to it. Being one, it is no
// longer seen by the weapons' and turrets' ranges nor by the mines (query triggers never
// meet each other): a zone is an aura, not the monster. It reports after the bodies, in the
// turn it had as a trigger on the monster's body.
TriggerRelay* AddZone(zv::GameObject& root, const Json& spec, std::string_view where) {
    zv::GameObject* zone = zv::GameObject::Create("Zone");
    zone->GetTransform().SetParent(&root.GetTransform(), false);
    const std::string layer = UnitTemplate::Read<std::string>(spec, "layer", "Enemy", where);
    const int id = zv::Physics2D::NameToLayer(layer);
    if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, layer);
    // An unknown layer comes back negative and falls to layer 0 after the warning, so the zone is
    // still built but may meet other bodies than intended.
    zone->SetLayer(std::max(0, id));
    auto* circle =
        zone->AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(spec, "radius", 150.0f, where));
    circle->SetIsTrigger(true);
    circle->SetUseQuery(true, true);
    return zone->AddComponent<TriggerRelay>();
}

// The zones count the bodies of other monsters only: a monster's hurt box (a trigger on the
// same layer) entering too would heal or list it twice, and the zone's own monster, whose
// body it now meets, never buffed or healed itself.
MonsterController* MonsterOf(zv::Collider2D* other, const MonsterController* self) {
    if (!other || other->IsTrigger()) return nullptr;
    MonsterController* m = other->Owner().GetComponentInParent<MonsterController>();
    return m == self ? nullptr : m;
}

} // namespace

void MonsterKinds::RegisterAll() {
    MonsterController::RegisterTemplateClass();
    Boss::RegisterAll();
    MonsterController::RegisterKind("Fly", [](zv::GameObject& root, const Json& f) -> MonsterController* {
        auto* m = root.AddComponent<Fly>();
        // The fallback is the value the new object already holds, so the defaults stand in the
        // header alone and a template names just what it changes. The other kinds read their
        // numbers the same way.
        m->ProjChance = UnitTemplate::Read<float>(f, "ProjChance", m->ProjChance, "Fly");
        return m;
    });
    MonsterController::RegisterKind("Pursuer", [](zv::GameObject& root, const Json& f) -> MonsterController* {
        auto* m = root.AddComponent<Pursuer>();
        m->MaxSpeedBoosts = UnitTemplate::Read<int>(f, "MaxSpeedBoosts", m->MaxSpeedBoosts, "Pursuer");
        m->SpeedOnBoost = UnitTemplate::Read<int>(f, "SpeedOnBoost", m->SpeedOnBoost, "Pursuer");
        m->SpeedBoostSound = UnitTemplate::ReadClip(f, "SpeedBoostSound", "Pursuer");
        return m;
    });
    MonsterController::RegisterKind(
        "SpawnerEnemy", [](zv::GameObject& root, const Json& f) -> MonsterController* {
            auto* m = root.AddComponent<SpawnerEnemy>();
            m->EnemyToSpawnName = UnitTemplate::Read<std::string>(f, "EnemyToSpawnName", "", "SpawnerEnemy");
            return m;
        });
    MonsterController::RegisterKind("TentacleEnemy",
                                    [](zv::GameObject& root, const Json&) -> MonsterController* {
                                        return root.AddComponent<TentacleEnemy>();
                                    });
    MonsterController::RegisterKind("SlasherEgg",
                                    [](zv::GameObject& root, const Json&) -> MonsterController* {
                                        return root.AddComponent<SlasherEgg>();
                                    });
    MonsterController::RegisterKind("CorruptedTree",
                                    [](zv::GameObject& root, const Json& f) -> MonsterController* {
                                        // The ring goes in before the monster: Awake searches the
                                        // children for a Pivot once, and a ring added later could
                                        // be missed and would then neither turn nor be reset.
                                        BuildPivotRing(root, Entry(f, "pivot"), "CorruptedTree");
                                        return root.AddComponent<CorruptedTree>();
                                    });
    MonsterController::RegisterKind(
        "HealerEnemy", [](zv::GameObject& root, const Json& f) -> MonsterController* {
            // As with the ring, the zone must stand before the component that looks for its
            // TriggerRelay in Awake.
            AddZone(root, Entry(f, "zone"), "HealerEnemy");
            auto* m = root.AddComponent<HealerEnemy>();
            m->Heal = UnitTemplate::Read<float>(f, "Heal", m->Heal, "HealerEnemy");
            m->HealIncreaseEachWave =
                UnitTemplate::Read<float>(f, "HealIncreaseEachWave", m->HealIncreaseEachWave, "HealerEnemy");
            m->HealSound = UnitTemplate::ReadClip(f, "HealSound", "HealerEnemy");
            return m;
        });
    MonsterController::RegisterKind("LampreyEnemy",
                                    [](zv::GameObject& root, const Json& f) -> MonsterController* {
                                        // On a child, so the monster's own (charging) attack stays the first
                                        // one found.
                                        zv::GameObject* shots = zv::GameObject::Create("ChargeShots");
                                        shots->GetTransform().SetParent(&root.GetTransform(), false);
                                        // A copy, because the kind is written into it. Whatever
                                        // kind the template gives here is overwritten, as the cast
                                        // below needs a ShootingAttackBehavior.
                                        Json entry = Entry(f, "chargeShots");
                                        entry["kind"] = "ShootingAttackBehavior";
                                        // The cast gives null when no such behaviour was made; the
                                        // monster then still works and charges without shooting,
                                        // since Init and OnFixUpdate test the pointer.
                                        auto* shooting = dynamic_cast<ShootingAttackBehavior*>(
                                            AttackBehaviorKinds::Add(*shots, entry, "LampreyEnemy"));
                                        auto* m = root.AddComponent<LampreyEnemy>();
                                        m->CharginShootProjectilesBehavior = shooting;
                                        return m;
                                    });
    MonsterController::RegisterKind("Buffer", [](zv::GameObject& root, const Json& f) -> MonsterController* {
        AddZone(root, Entry(f, "zone"), "Buffer");
        auto* m = root.AddComponent<ENEMY::Buffer>();
        m->HpBoost = UnitTemplate::Read<float>(f, "HpBoost", m->HpBoost, "Buffer");
        m->DamageBoost = UnitTemplate::Read<float>(f, "DamageBoost", m->DamageBoost, "Buffer");
        m->SpeedBoost = UnitTemplate::Read<float>(f, "SpeedBoost", m->SpeedBoost, "Buffer");
        m->BoostSound = UnitTemplate::ReadClip(f, "BoostSound", "Buffer");
        return m;
    });
}

// Fly

void Fly::OnHurt() {
    MonsterController::OnHurt();
    // With a roll between 0 and 1, the default chance of 0.25 answers about one hurt in four. The
    // volley is asked of the current attack directly, and a monster without an attack has just the
    // base reaction.
    const float v = zv::Random::Global().Range(0.0f, 1.0f);
    if (v < ProjChance && m_CurrentAttackBehavior) m_CurrentAttackBehavior->Shoot();
}

// Pursuer

void Pursuer::Init() {
    MonsterController::Init();
    nb_times_boosted = 0;
    BonusSpeed = 0;
    // A timer left over from an earlier Init goes first; two running together would boost twice a
    // second.
    zv::Timers::Instance().Cancel(m_BoostTimer);
    // The callback holds a bare pointer to this monster. Passing it as the timer's owner too lets
    // OnDestroy cancel by owner, whatever became of the handle.
    m_BoostTimer = zv::Timers::Instance().Every(
        1.0f, [this] { Boost(); }, this);
}

// Runs once a second and adds SpeedOnBoost until the count reaches the cap: with the defaults, ten
// steps of 45 make 450. The timer keeps ticking at the cap without effect, so after a touch has
// reset the count the gain starts again without a new timer.
void Pursuer::Boost() {
    if (nb_times_boosted >= static_cast<float>(MaxSpeedBoosts) || IsDead) return;
    BonusSpeed += SpeedOnBoost;
    nb_times_boosted += 1;
    EventHelper::DispatchOnStatsBoosted(this);
    PlayAt(SpeedBoostSound, Position(), -0.1f);
}

void Pursuer::OnHitSomething(Unit* hit) {
    MonsterController::OnHitSomething(hit);
    // Count and bonus go back together. Resetting the count alone would let the next ten boosts
    // pile on top of the old bonus and pass the cap.
    nb_times_boosted = 0;
    BonusSpeed = 0;
}

void Pursuer::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    MonsterController::Die(Killer, knockback_vector, isClearUp);
    zv::Timers::Instance().Cancel(m_BoostTimer);
    m_BoostTimer = {};
}

void Pursuer::OnDestroy() {
    // Covers a monster destroyed without having died, whose timer would otherwise call into a
    // freed object.
    zv::Timers::Instance().CancelAll(this);
    MonsterController::OnDestroy();
}

// SpawnerEnemy

MonsterSettings* SpawnerEnemy::m_EnemyToSpawn() {
    // A found entry is kept, while a failed search runs again at the next call. The pointer leads
    // into GameData's own list, so the entries there must stay in place as long as a spawner holds
    // one.
    if (_EnemyToSpawn) return _EnemyToSpawn;
    if (GameData* data = GameData::Instance())
        for (MonsterSettings& m : data->AllMonsters)
            if (m.Name == EnemyToSpawnName) return _EnemyToSpawn = &m;
    LogUnknownMonsterOncePerWave("SpawnerEnemy", EnemyToSpawnName);
    return nullptr;
}

void SpawnerEnemy::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    // Tested before the base call, so a second Die on a dead spawner cannot ask for its monsters
    // again.
    if (IsDead) return;
    MonsterController::Die(Killer, knockback_vector, isClearUp);
    // A clean-up empties the arena, and monsters asked for here would fill it again.
    if (isClearUp) return;
    // A name that does not resolve asks for nothing.
    MonsterSettings* kind = m_EnemyToSpawn();
    if (!kind) return;
    // The requests go through the same method an attack uses to ask for a monster. Each one draws
    // its own place around the spot of death, so the three need not share a position.
    for (int i = 0; i < SPAWN_ON_DEATH; ++i)
        OnAttackBehaviorWantedToSpawnAnEnemy(&kind->Settings,
                                             ExtensionsStatic::GetRandPosInArea(Position(), 200, 64));
}

// SlasherEgg

void SlasherEgg::OnAttackBehaviorWantedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position) {
    MonsterController::OnAttackBehaviorWantedToSpawnAnEnemy(unit, at_position);
    // The request is handed on first, while the egg still lives. The death has no killer and
    // counts as an ordinary one, not as a clean-up.
    Die(nullptr, {}, false);
}

// CorruptedTree

void CorruptedTree::Awake() {
    MonsterController::Awake();
    // Looked up once and kept. Init and OnUpdate both test it, so a tree without a ring behaves as
    // a plain monster.
    m_Pivot = Owner().GetComponentInChildren<Pivot>(true);
}

void CorruptedTree::Init() {
    MonsterController::Init();
    if (m_Pivot) ResetPivotRiders(*m_Pivot, this);
}

void CorruptedTree::OnUpdate() {
    MonsterController::OnUpdate();
    if (m_Pivot) m_Pivot->OnUpdate(zv::Time::DeltaTime());
}

// HealerEnemy

void HealerEnemy::Awake() {
    MonsterController::Awake();
    m_TriggerRelay = Owner().GetComponentInChildren<TriggerRelay>(true);
}

void HealerEnemy::Init() {
    MonsterController::Init();
    // The listener serves one life: added here and taken off in Die by its token. Init and Die
    // must therefore take turns, or one entry could heal more than once.
    if (m_TriggerRelay)
        m_HealToken =
            m_TriggerRelay->AddTriggerEnterListener([this](zv::Collider2D* other) { OnEnter(other); });
}

void HealerEnemy::OnEnter(zv::Collider2D* other) {
    MonsterController* m = MonsterOf(other, this);
    // A monster at full health is passed over before the sound and the events, so an entry that
    // heals nothing shows nothing.
    if (IsDead || !m || m->CurrentStats.health >= m->MaxStats.health) return;
    PlayAt(HealSound, Position(), -0.1f);
    // The heal grows with the wave and stops at the maximum. With the defaults at GameWave 3 it is
    // 100 + 10 * 3 = 130, so a monster at 50 of 150 would reach 180 and is set to 150.
    const float healed = std::min(Heal + HealIncreaseEachWave * static_cast<float>(RunData::GameWave) +
                                      static_cast<float>(m->CurrentStats.health),
                                  static_cast<float>(m->MaxStats.health));
    // Health is a whole number, so a fraction from the template's values is cut off here.
    m->CurrentStats.health = static_cast<int>(healed);
    EventHelper::DispatchOnHealed(this);
    EventHelper::DispatchOnHealed(m);
}

void HealerEnemy::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    MonsterController::Die(Killer, knockback_vector, isClearUp);
    // From here on entries no longer reach OnEnter, until the next Init listens again.
    if (m_TriggerRelay) m_TriggerRelay->RemoveTriggerEnterListener(m_HealToken);
}

// LampreyEnemy

void LampreyEnemy::Init() {
    MonsterController::Init();
    // This behaviour sits on a child beside the monster's main attack, so it is given its owner
    // here.
    if (CharginShootProjectilesBehavior) CharginShootProjectilesBehavior->Init(this);
    m_CurrentCharginProjectileBehavior = CharginShootProjectilesBehavior;
}

void LampreyEnemy::OnFixUpdate() {
    MonsterController::OnFixUpdate();
    // The cooldown counts in sixtieths of a second: a CoolDown of 30 lasts half a second. Clamping
    // at zero is what lets the test below compare with exactly 0.
    m_CurrentProjectilesCooldown =
        std::max(0.0f, m_CurrentProjectilesCooldown - zv::Time::FixedDeltaTime() * 60.0f);
    // The cooldown also runs down while the monster is not charging, so a charge that begins after
    // it has ended fires in its first physics step.
    if (m_CurrentProjectilesCooldown == 0 && MoveLocked && CharginShootProjectilesBehavior) {
        m_CurrentProjectilesCooldown = CharginShootProjectilesBehavior->CoolDown;
        // Init sets both pointers to the same behaviour, so the test of the one covers the other.
        m_CurrentCharginProjectileBehavior->Shoot();
    }
}

// Buffer

namespace ENEMY {

void Buffer::Awake() {
    MonsterController::Awake();
    m_TriggerRelay = Owner().GetComponentInChildren<TriggerRelay>(true);
    m_EnemiesInZone.reserve(32);
    // Listening from creation on, so a monster already standing in the zone when the buffer
    // appears is counted by the first physics step.
    if (!m_TriggerRelay) return;
    m_TriggerRelay->AddTriggerEnterListener([this](zv::Collider2D* other) {
        MonsterController* m = MonsterOf(other, this);
        if (m && !m->IsDead) m_EnemiesInZone.push_back(m);
    });
    // The exit does not ask whether the monster is dead, so one that died inside is still taken
    // off the list when its body leaves. A collider the filter rejects gives null, which is not in
    // the list, and nothing is erased.
    m_TriggerRelay->AddTriggerExitListener([this](zv::Collider2D* other) {
        MonsterController* m = MonsterOf(other, this);
        auto it = std::find(m_EnemiesInZone.begin(), m_EnemiesInZone.end(), m);
        if (it != m_EnemiesInZone.end()) m_EnemiesInZone.erase(it);
    });
}

void Buffer::Init() {
    MonsterController::Init();
    // Undoes the switching off in Die, so that a buffer starting a new life has a working zone
    // again.
    if (m_TriggerRelay) m_TriggerRelay->SetColliderState(true);
    m_BoostTimer = FIRST_BOOST;
}

void Buffer::OnUpdate() {
    MonsterController::OnUpdate();
    m_BoostTimer -= zv::Time::DeltaTime();
    if (m_BoostTimer > 0) return;
    if (!m_EnemiesInZone.empty()) {
        const int n = static_cast<int>(m_EnemiesInZone.size());
        // The clamp keeps the index inside the list whatever the random source does at its upper
        // bound; the list is known not to be empty here, so n - 1 is at least 0.
        const int i = std::clamp(zv::Random::Global().Range(0, n), 0, n - 1);
        MonsterController* m = m_EnemiesInZone[static_cast<std::size_t>(i)];
        // One monster is drawn per turn and there is no second try: if it is dead or cannot be
        // boosted, the turn passes without a boost.
        if (m && !m->IsDead && m->TheEnemyCanBeBoosted()) {
            m->UpdateStats(HpBoost, DamageBoost, SpeedBoost);
            EventHelper::DispatchOnStatsBoosted(m);
            EventHelper::DispatchOnStatsBoosted(this);
            PlayAt(BoostSound, Position(), 0);
            m->SetBoosted();
        }
    }
    // The full wait starts again even when the zone was empty or the draw failed, so a monster
    // that enters just afterwards may wait up to four seconds.
    m_BoostTimer = BOOST_WAIT_TIMER;
}

void Buffer::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    MonsterController::Die(Killer, knockback_vector, isClearUp);
    // With the zone off no new monsters are listed, and emptying the list keeps pointers from this
    // life out of the next one. An exit reported after that finds nothing to erase.
    if (m_TriggerRelay) m_TriggerRelay->SetColliderState(false);
    m_EnemiesInZone.clear();
}

} // namespace ENEMY
