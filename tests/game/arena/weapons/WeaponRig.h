#pragma once
#include "tests/game/arena/SpawnerRig.h"

#include <memory>
#include <string>
#include <vector>

#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/projectiles/PlayerProjectile.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/weapons/MeleeWeapon.h"
#include "game/arena/weapons/RangeWeapon.h"
#include "game/arena/weapons/WeaponTemplate.h"
#include "game/frame/UpdateManager.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/records/SpawnData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"

// The spawner rig with the local player made from the fixture's hero, its weapons made
// from the real weapon templates, the game scene's projectile pool with a small shot, and
// the match being fought. The spawner ticks the player (and so its weapons).
class WeaponRig : public SpawnerRig {
public:
    static inline const char* HERO = "Prefabs/Player/Hero";
    static inline const char* MELEE = "Prefabs/Weapons/Melee";
    static inline const char* RANGED = "Prefabs/Weapons/Ranged";
    static inline const char* SHOT = "Prefabs/Test/Shot";
    static inline const char* BLADE_SPRITE = "sprites/blade.png";

protected:
    void SetUp() override {
        SpawnerRig::SetUp();
        UpdateManager::Instance();
        FirstPlayerController::RegisterTemplateClass();
        LoadTemplate(HERO);
        WeaponTemplate::Register(MELEE, nlohmann::ordered_json::parse(R"({"class": "MeleeWeapon"})"));
        WeaponTemplate::Register(RANGED, nlohmann::ordered_json::parse(
                                             R"({"class": "RangeWeapon", "muzzle": {"x": 12, "y": 0}})"));
        Shot = ProjectileTemplate::Register(SHOT, nlohmann::ordered_json::parse(R"({
            "class": "PlayerProjectile", "layer": "Player_Projectiles", "radius": 4})"));
        zv::GameObject* obj = zv::GameObject::Create("ProjectilesPool");
        Pool = obj->AddComponent<ProjectilesPool>();
        Pool->DefaulPlayerProjectile = Shot;
        Pool->DefaultExploionTemplate =
            ProjectileTemplate::Register("Prefabs/Test/Blast", nlohmann::ordered_json::parse(R"({
            "class": "PlayerExplosion", "layer": "Player_Weapon", "radius": 50,
            "fields": {"ShowParticleDelay": -1}})"));

        // The real player takes the stand-in's place.
        zv::GameObject::Destroy(&Player->Owner());
        Player = nullptr;
        ArenaHooks::Instance().PlayerCharacter = [](UserInfo& u) -> Entity* { return u.PlayerController; };
        PlayerHooks& hooks = PlayerHooks::Instance();
        hooks.Clear();
        hooks.JoystickInput = [this] { return Stick; };
        ArenaHooks::Instance().SetMatchState(MatchState::Playing);
    }
    void TearDown() override {
        PlayerHooks::Instance().Clear();
        SpawnerRig::TearDown();
    }

    // A weapon card owned by the local run: ranged stats for SHOOT (shots of the rig), melee
    // stats otherwise; crits and spread off.
    WeaponCard* OwnWeapon(AttackType kind, int damage, int cooldown, int range) {
        auto card = std::make_unique<WeaponCard>();
        card->ItemName = "weapon" + std::to_string(m_Cards.size());
        card->AttackType = kind;
        std::unique_ptr<WeaponStats> stats;
        if (kind == AttackType::SHOOT) {
            auto ranged = std::make_unique<RangedWeaponStats>();
            ranged->ProjectileTemplatePath = SHOT;
            ranged->ProjectileSpeed = 1500;
            stats = std::move(ranged);
        } else {
            stats = std::make_unique<MeleeWeaponStats>();
        }
        stats->damage = damage;
        stats->coolDown = cooldown;
        stats->maxRange = range;
        stats->critChance = 0;
        card->Stats = std::move(stats);
        WeaponCard* kept = card.get();
        m_Cards.push_back(std::move(card));
        Local->Weapons.push_back(kept);
        return kept;
    }

    // An effect kept by the rig.
    template <class T> T* Keep(std::unique_ptr<T> e) {
        T* kept = e.get();
        m_Effects.push_back(std::move(e));
        return kept;
    }

    // The local player at `at`, with every owned weapon made (one per frame).
    FirstPlayerController* MakePlayer(zv::Vec2 at = {}, int maxHp = 100000) {
        Local->Effects.SetInt(EffectKey::stat_max_hp, maxHp);
        zv::GameObject* obj = zv::Prefabs::Instantiate(HERO);
        if (!obj) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        auto* player = obj->GetComponent<FirstPlayerController>();
        player->Stats = &StatsOf(HERO);
        UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
        player->Info = me;
        me->PlayerController = player;
        Flow.LocalPlayer = player;
        Frames(1);
        player->Init();
        Frames(static_cast<int>(Local->Weapons.size()) + 1);
        return player;
    }

    // A standing target of the dummy kind at `at`, with that much health.
    Unit* Target(zv::Vec2 at, int health = 1000) {
        Unit* u = Spawn(DUMMY, at);
        if (u) u->CurrentStats.health = u->MaxStats.health = health;
        return u;
    }

    // A listed monster of the follower kind at `at`, standing still, with that much health.
    Unit* Monster(zv::Vec2 at, int health = 1000, bool standing = true) {
        SpawnData* spawn = Spawner->GetSpawnData();
        spawn->InitData(EntityType::ENEMY, at, &StatsOf(FOLLOWER));
        auto* u = dynamic_cast<Unit*>(Spawner->SpawnEntity(spawn));
        if (!u) return nullptr;
        u->CurrentStats.health = u->MaxStats.health = health;
        if (standing) u->CurrentStats.speed = 0;
        return u;
    }

    template <class T = WeaponBase> T* WeaponAt(const PlayerController& p, std::size_t i) {
        return i < p.CurrentWeapons.size() ? dynamic_cast<T*>(p.CurrentWeapons[i]) : nullptr;
    }

    zv::Vec2 Stick;
    ProjectilesPool* Pool = nullptr;
    zv::PrefabId Shot;

private:
    std::vector<std::unique_ptr<WeaponCard>> m_Cards;
    std::vector<std::unique_ptr<Effect>> m_Effects;
};
