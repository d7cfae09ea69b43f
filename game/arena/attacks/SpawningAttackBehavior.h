#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/arena/attacks/AttackBehavior.h"

class MonsterSettings;
class UnitStats;

// A request for more monsters: on each cooldown, whatever the player's distance, the monster
// asks for nbToSpawn monsters of a named kind at its place, around it or anywhere.
class SpawningAttackBehavior : public AttackBehavior {
public:
    // Name of the monster entry to spawn.
    std::string EnemyToSpawnName;
    float coolDown = 60;
    int maxCDRandomization = 10;
    float attackAnimSpeed = 1;
    int nbToSpawn = 1;
    bool spawnAtRandomPos = false;
    // -1: at the monster's own place; else within a circle of this diameter around it.
    int spawnInRadiusAroundUnit = -1;
    float m_CurrentCD = 0;
    // Where the requests go (the monster's own request, added when the behaviour starts).
    zv::Event<UnitStats*, zv::Vec2> onWantedToSpawn;

    void Init(Unit* parent) override;
    void OnFixUpdate() override;
    void Shoot() override;
    void AnimationFinished(std::string_view anim_name) override;

    float GetCD() const { return AttackBehavior::GetCD(coolDown, maxCDRandomization); }
    // The monster entry of that name, looked up once; none when there is none.
    MonsterSettings* m_EnemyToSpawn();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MonsterSettings* _EnemyToSpawn = nullptr;
    zv::Subscription m_MonsterRequest;
};
