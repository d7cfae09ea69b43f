/*
 * Asks for new monsters through an event instead of creating them itself. Start connects the event
 * to the controlling monster, OnFixUpdate starts the animation when the cooldown ends, Shoot sends
 * one request for each monster wanted, and AnimationFinished begins the next cooldown.
 */
#include "game/arena/attacks/SpawningAttackBehavior.h"

#include "game/arena/monsters/UnknownMonster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arena/MonsterController.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/content/GameData.h"
#include "game/rules/records/MonsterSettings.h"

void SpawningAttackBehavior::Start() {
    MonsterController* monster = Owner().GetComponentInParent<MonsterController>();
    // The cast gives null when the parent is not a monster; nothing is then subscribed here.
    if (!monster) monster = dynamic_cast<MonsterController*>(m_Parent);
    if (monster)
        m_MonsterRequest = onWantedToSpawn.Add([monster](UnitStats* unit, zv::Vec2 at) {
            monster->OnAttackBehaviorWantedToSpawnAnEnemy(unit, at);
        });
}

void SpawningAttackBehavior::OnDestroy() {
    // The subscribed callback holds a raw pointer to the monster, so it is taken off when the
    // behaviour goes.
    onWantedToSpawn.Remove(m_MonsterRequest);
}

void SpawningAttackBehavior::Init(Unit* parent) {
    Behavior::Init(parent);
    m_IsShooting = false;
    m_CurrentCD = GetCD();
}

void SpawningAttackBehavior::OnFixUpdate() {
    if (m_IsShooting) return;
    m_CurrentCD = CountDown(m_CurrentCD, zv::Time::DeltaTime());
    if (m_CurrentCD > 0) return;
    StartAttackAnimation(attackAnimSpeed);
    m_IsShooting = true;
}

void SpawningAttackBehavior::Shoot() {
    if (!m_Parent || m_Parent->IsDead) return;
    MonsterSettings* kind = m_EnemyToSpawn();
    const zv::Vec2 u = UnitPosition();
    for (int i = 0; i < nbToSpawn; ++i) {
        zv::Vec2 place = u;
        // A random position takes precedence over the radius. The place is drawn anew for each
        // request, so the spawns of one volley can be scattered.
        if (spawnAtRandomPos)
            place = ExtensionsStatic::GetRandPos(64);
        else if (spawnInRadiusAroundUnit != -1)
            place = ExtensionsStatic::GetRandPosInArea(u, static_cast<float>(spawnInRadiusAroundUnit), 64);
        // Without a monster of that name there is nothing to ask for.
        if (kind) onWantedToSpawn.Invoke(&kind->Settings, place);
    }
}

void SpawningAttackBehavior::AnimationFinished(std::string_view anim_name) {
    if (anim_name != "Shoot") return;
    m_CurrentCD = GetCD();
    m_IsShooting = false;
}

MonsterSettings* SpawningAttackBehavior::m_EnemyToSpawn() {
    if (_EnemyToSpawn) return _EnemyToSpawn;
    GameData* data = GameData::Instance();
    if (!data) return nullptr;
    // Iterates by reference because the address of the match is kept: AllMonsters must not move
    // its entries afterwards. Once found, a later change of EnemyToSpawnName has no effect; a
    // failed search is repeated on the next call.
    for (MonsterSettings& m : data->AllMonsters)
        if (m.Name == EnemyToSpawnName) return _EnemyToSpawn = &m;
    LogUnknownMonsterOncePerWave("SpawningAttackBehavior", EnemyToSpawnName);
    return nullptr;
}
