// Cards are equipped and discarded whenever the shop, a box or a level-up changes what a
// participant owns, for every participant; effects change the table in place. Each
// benchmark reports heap allocations per iteration next to its time: once the table's
// lists and the participant's memory slots exist, applying and taking off allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/cards/UpgradeData.h"
#include "game/rules/effects/BurnChanceEffect.h"
#include "game/rules/effects/ReplaceEffect.h"
#include "game/rules/effects/StatGainsModificationEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

#include "bench/support/AllocationCounter.h"

namespace {

// A card of the usual mix: sums, a replacement, list entries, a burning bonus and gain
// changes, with two upgrade levels.
struct EquippedCard {
    EquippedCard() {
        zv::Log::SetConsole(false);
        PlayerManager::Instance()->ClearPlayer();
        info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        run = info->RunData.get();
        run->Reset(false);

        hp.Key = "stat_max_hp";
        hp.value = 5;
        armor.Key = "stat_armor";
        armor.value = -2;
        slots.Key = "weapon_slot";
        slots.value = 4;
        slots.Storage = StorageMethod::REPLACE;
        tier.Key = "min_weapon_tier";
        tier.value = 2;
        endOfWave.Key = "stat_luck";
        endOfWave.value = 3;
        endOfWave.EffectKey = "stats_end_of_wave";
        capped.Key = "stat_armor";
        capped.value = 1;
        capped.MaxValue = 10;
        capped.CustomKey = "consumable_stats_while_max";
        burn.BurningData = BurningData(0.1f, 2, 3, 0, BurningType::ELEMENTAL);
        gains.value = 10;
        gains.StatsModified = {"stat_max_hp", "stat_armor"};
        for (Effect* e :
             std::initializer_list<Effect*>{&hp, &armor, &slots, &tier, &endOfWave, &capped, &burn, &gains})
            e->CheckKeys("bench");
        card.Effects = {&hp, &armor, &slots, &tier, &endOfWave, &capped, &burn, &gains};
        level1.Effects = {&hp};
        level2.Effects = {&armor};
        card.UpgradeDatas = {&level1, &level2};
        card.SetLevelUp(2);
        // Warm the table: lists and memory slots reach their size once.
        card.EquipThis(*run);
        card.DiscardThis(*run);
    }
    ~EquippedCard() { PlayerManager::Instance()->ClearPlayer(); }

    Effect hp, armor, slots;
    ReplaceEffect tier;
    StatEffect endOfWave;
    StatWithMaxEffect capped;
    BurnChanceEffect burn;
    StatGainsModificationEffect gains;
    UpgradeData level1, level2;
    CardBase card;
    UserInfo* info = nullptr;
    RunData* run = nullptr;
};

void BM_EquipAndDiscardCard(benchmark::State& state) {
    EquippedCard c;
    const long long before = AllocationCount();
    for (auto _ : state) {
        c.card.EquipThis(*c.run);
        c.card.DiscardThis(*c.run);
        benchmark::DoNotOptimize(c.run->Effects.GetInt(EffectKey::stat_max_hp));
    }
    state.counters["allocs/equip+discard"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EquipAndDiscardCard);

void BM_ApplyAndUnApplyEffect(benchmark::State& state) {
    EquippedCard c;
    Effect* effects[] = {&c.hp, &c.slots, &c.tier, &c.endOfWave, &c.capped, &c.burn, &c.gains};
    std::size_t i = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        Effect* e = effects[i];
        e->Apply(*c.run);
        e->UnApply(*c.run);
        i = (i + 1) % std::size(effects);
    }
    state.counters["allocs/apply+unapply"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplyAndUnApplyEffect);

} // namespace
