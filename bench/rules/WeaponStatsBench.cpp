// Every change of an owner's stats rebuilds every weapon of every participant, so one
// rebuild has to stay cheap: the copy of the template is the only allocation it may make.
// Each benchmark reports heap allocations per rebuild next to the allocations that copying
// the template alone makes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ClassBonusEffect.h"
#include "game/rules/effects/WeaponStackEffect.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

namespace {

// A participant with the usual stats, a class bonus and three copies of a stacking weapon,
// and a ranged template with a scaling stat, two shot sounds and a projectile path.
struct Armoury {
    Armoury() {
        zv::Log::SetConsole(false);
        zv::Store::Instance().OpenInMemory();
        PlayerManager::Instance()->ClearPlayer();
        local = Add(PlayerManager::LOCAL_ACCOUNT_ID, "me");
        ai = Add(10001, "bot");

        data = GameData::FromText(R"({
            "AllWeaponUpgrade": [{"Damage": 2}, {"Damage": 3, "CritChance": 0.05}],
            "AllWeapon": [{"CardNumber": 101, "ItemName": "Txt_Weapon_Name_Sling", "CardTypes": [10],
                           "UpgradeDatas": ["@AllWeaponUpgrade/0", "@AllWeaponUpgrade/1"]}]})",
                                  "Armoury");
        SignletonsDataBase<GameData>::SetInstance(data);
        zv::Store::Instance().SetInt("Txt_Weapon_Name_Sling_LevelUp", 2);
        card = data->AllWeapon[0].get();

        stats.damage = 12;
        stats.maxRange = 400;
        stats.ScalingStats = {{"stat_ranged_damage", 0.8f}};
        stats.ShootingSoundPaths = {"Sounds/Weapons/sling_shot_1", "Sounds/Weapons/sling_shot_2"};
        stats.ProjectileTemplatePath = "Projectiles/SlingStone";
        stats.InCreaseProjectileSpeedWithRange = true;

        bonus.CardType = static_cast<CardType>(10);
        bonus.StatName = "CritChance";
        bonus.value = 1;
        stack.WeaponStackedID = "Txt_Weapon_Name_Sling";
        stack.value = 2;
        burning.BurningData = BurningData(0.2f, 3, 4, 0, BurningType::ELEMENTAL);
        effects = {&stack, &burning};
        classes = {static_cast<CardType>(10)};

        for (RunData* run : {local, ai}) {
            run->UpdateEffectValue(EffectKey::stat_attack_speed, 25);
            run->UpdateEffectValue(EffectKey::stat_percent_damage, 30);
            run->UpdateEffectValue(EffectKey::stat_ranged_damage, 6);
            run->UpdateEffectValue(EffectKey::stat_crit_chance, 4);
            run->UpdateEffectValue(EffectKey::stat_range, 50);
            run->UpdateEffectValue(EffectKey::piercing, 1);
            bonus.Apply(*run);
            run->Weapons = {card, card, card};
        }
    }
    ~Armoury() {
        PlayerManager::Instance()->ClearPlayer();
        SignletonsDataBase<GameData>::SetInstance(nullptr);
    }

    RunData* Add(std::int64_t id, const char* name) {
        UserInfo* info = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(id, name));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        return info->RunData.get();
    }

    // Allocations of the copy alone.
    long long CopyAllocations() const {
        const long long before = AllocationCount();
        auto copy = std::make_unique<RangedWeaponStats>(stats);
        benchmark::DoNotOptimize(copy);
        return AllocationCount() - before;
    }

    std::shared_ptr<GameData> data;
    RunData* local = nullptr;
    RunData* ai = nullptr;
    WeaponCard* card = nullptr;
    RangedWeaponStats stats;
    ClassBonusEffect bonus;
    WeaponStackEffect stack;
    BurningEffect burning;
    std::vector<Effect*> effects;
    std::vector<CardType> classes;
};

void Report(benchmark::State& state, long long allocations, long long copy) {
    const double perIteration = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_rebuild"] = perIteration;
    state.counters["allocs_of_the_copy"] = static_cast<double>(copy);
    state.counters["allocs_beyond_copy"] = perIteration - static_cast<double>(copy);
}

// Times one way of making a weapon's live stats from the armoury; reports the allocations.
template <class Init> void TimeInit(benchmark::State& state, Init init) {
    Armoury a;
    const long long copy = a.CopyAllocations();
    const long long before = AllocationCount();
    for (auto _ : state) {
        auto live = init(a);
        benchmark::DoNotOptimize(live);
    }
    Report(state, AllocationCount() - before, copy);
}

// The shared steps alone, for an AI participant's weapon (no bought levels).
void BM_InitBaseStats(benchmark::State& state) {
    TimeInit(state, [](Armoury& a) {
        return WeaponService::InitBaseStats(a.ai, &a.stats, a.card->CardNumber, -1, &a.classes, &a.effects,
                                            false);
    });
}
BENCHMARK(BM_InitBaseStats);

// A ranged weapon of an AI participant: the shared steps and the ranged ones.
void BM_InitRangedStats(benchmark::State& state) {
    TimeInit(state, [](Armoury& a) {
        return WeaponService::InitRangedStats(a.ai, &a.stats, a.card->CardNumber, -1, &a.classes, &a.effects,
                                              false);
    });
}
BENCHMARK(BM_InitRangedStats);

// The local player's weapon also reads its bought level from the profile store.
void BM_InitRangedStatsWithBoughtLevels(benchmark::State& state) {
    TimeInit(state, [](Armoury& a) {
        return WeaponService::InitRangedStats(a.local, &a.stats, a.card->CardNumber, -1, &a.classes,
                                              &a.effects, false);
    });
}
BENCHMARK(BM_InitRangedStatsWithBoughtLevels);

} // namespace
