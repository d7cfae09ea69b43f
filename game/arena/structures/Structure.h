#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefabs.h"
#include "game/arena/Entity.h"
#include "game/arena/structures/StructureAnimator.h"

class Effect;
class EntitySpawnerManager;
class RangedWeaponStats;
class StructureEffect;

// Something the local player's items place in the arena: a turret, a garden, a wandering
// bot, a land mine. Its stats come from the local participant's run, its shots and blasts
// are credited to the local player character, and it is never a target: it dies only by
// the spawner's cap, the wave's clean-up or, for a mine, by going off.
class Structure : public Entity {
public:
    Structure();
    ~Structure() override;

    std::string BodySpritePath;
    // The kind's stat template (shared content) and the live stats built from it.
    const RangedWeaponStats* BaseStats = nullptr;
    std::unique_ptr<RangedWeaponStats> WeaponsStats;
    // The kind's own effects (shared content); empty until SetData.
    std::span<Effect* const> Effects;
    // The template this structure was made from; not read.
    zv::PrefabId OwnerTemplate;
    StructureAnimator m_Animator;

    void Init() override;
    void OnUpdate() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;
    // Binds the structure to its kind.
    virtual void SetData(StructureEffect& data);
    // Rebuilds the live stats from the local participant's run.
    void ReloadData();

    // The spawner hands every new structure its kind through this.
    static void InstallOn(EntitySpawnerManager& spawner);

protected:
    // Plays one of the attack sounds of the live stats at p (volume -0.05, pitch spread 0.2).
    void PlayShootSound(zv::Vec2 p) const;
    virtual void FireFrame() {}

    std::vector<std::shared_ptr<zv::AudioClip>> m_ShootClips;
    const std::vector<Effect*>* m_EffectList = nullptr;
};
