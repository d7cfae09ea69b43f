#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Timers.h"
#include "game/arena/MonsterController.h"
#include "game/arena/OwnedListeners.h"

namespace zv {
class AudioClip;
class Collider2D;
} // namespace zv

class MonsterSettings;
class Pivot;
class ShootingAttackBehavior;
class TriggerRelay;

// The monster kinds: each a monster with one small rule of its own. RegisterAll makes their
// class names known to the unit templates; each kind's own fields sit next to the monster's
// in "fields".
class MonsterKinds {
public:
    static void RegisterAll();
};

// When hurt, shoots one volley at once with probability ProjChance.
class Fly : public MonsterController {
public:
    float ProjChance = 0.25f;
    void OnHurt() override;
};

// Gains speed every second until it touches something; the touch resets the gain.
class Pursuer : public MonsterController {
public:
    std::shared_ptr<zv::AudioClip> SpeedBoostSound;
    int MaxSpeedBoosts = 10;
    int SpeedOnBoost = 45;
    float nb_times_boosted = 0;
    zv::TimerHandle m_BoostTimer;

    void Init() override;
    void OnHitSomething(Unit* hit) override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

protected:
    void OnDestroy() override;

private:
    void Boost();
};

// On death (not at clean-up) asks for three monsters of a named kind around it.
class SpawnerEnemy : public MonsterController {
public:
    static constexpr int SPAWN_ON_DEATH = 3;
    std::string EnemyToSpawnName;
    // The monster entry of that name, looked up once; none (said once per wave) when there is
    // none.
    MonsterSettings* m_EnemyToSpawn();
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

private:
    MonsterSettings* _EnemyToSpawn = nullptr;
};

// A monster with no rule of its own.
class TentacleEnemy : public MonsterController {};

// Hatches: dies as soon as its attack asks for a monster.
class SlasherEgg : public MonsterController {
public:
    void OnAttackBehaviorWantedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position) override;
};

// Turns its ring of projectiles every frame.
class CorruptedTree : public MonsterController {
public:
    Pivot* m_Pivot = nullptr;
    void Init() override;
    void OnUpdate() override;

protected:
    void Awake() override;
};

// Heals monsters that enter its zone, once per entry.
class HealerEnemy : public MonsterController {
public:
    std::shared_ptr<zv::AudioClip> HealSound;
    float Heal = 100;
    float HealIncreaseEachWave = 10;
    TriggerRelay* m_TriggerRelay = nullptr;

    void Init() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

protected:
    void Awake() override;

private:
    void OnEnter(zv::Collider2D* other);
    ListenerToken m_HealToken;
};

// Charges at the player and shoots while it charges.
class LampreyEnemy : public MonsterController {
public:
    ShootingAttackBehavior* CharginShootProjectilesBehavior = nullptr;
    float m_CurrentProjectilesCooldown = 0;
    AttackBehavior* m_CurrentCharginProjectileBehavior = nullptr;

    void Init() override;
    void OnFixUpdate() override;
};

namespace ENEMY {

// Boosts a random monster of its zone every four seconds, the first time soon after it spawns.
class Buffer : public MonsterController {
public:
    static constexpr float BOOST_WAIT_TIMER = 4;
    static constexpr float FIRST_BOOST = 0.25f;
    std::shared_ptr<zv::AudioClip> BoostSound;
    TriggerRelay* m_TriggerRelay = nullptr;
    float HpBoost = 1.5f;
    float DamageBoost = 0.25f;
    float SpeedBoost = 0.5f;
    std::vector<MonsterController*> m_EnemiesInZone;
    float m_BoostTimer = 0;

    void Init() override;
    void OnUpdate() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

protected:
    void Awake() override;
};

} // namespace ENEMY
