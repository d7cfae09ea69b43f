// The wave's end in the wave service: the harvesting payout with the pacifist share of the
// monsters left alive, and its growth (or, past the run's waves, its shrinking) a moment later.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/flow/service/ServiceRig.h"

namespace {

class WaveEnd : public ServiceRig {
protected:
    void SetUp() override {
        ServiceRig::SetUp();
        FlowHooks::Instance().ShowHarvestTip = [this](int v, float, float) { Tips.push_back(v); };
        RunData::NumberofWaves = 20;
    }
    void Harvesting(int h, int p) {
        Local->Effects.SetInt(EffectKey::stat_harvesting, h);
        Local->Effects.SetInt(EffectKey::pacifist, p);
    }
    std::vector<int> Tips;
};

} // namespace

TEST_F(WaveEnd, HarvestingPaysItsStatAndThePacifistShareOfTheMonstersLeftAlive) {
    Release(37);
    ASSERT_TRUE(FramesUntil([&] { return Spawner->GetllAllEnemies().size() == 37; }, 60 * 20));
    Spawner->EnemiesRemovedForPerf = 3;
    struct Case {
        int h, p;
        bool horde;
        int paid; // -1: nothing at all, not even a tip
    };
    const Case cases[] = {
        {0, 0, false, -1}, {0, 10, false, 4}, // 40 monsters x 10 % = 4
        {0, 10, true, 2},                     // halved in a horde wave
        {7, 5, false, 9},                     // 7 + 40 x 5 %
        {7, 0, true, 7},                      // the stat's own part is never halved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.p) + (c.horde ? " horde" : ""));
        Local->ElitesSpawn.clear();
        if (c.horde) Local->ElitesSpawn.emplace_back(RunData::GameWave, EliteType::HORDE, 0, nullptr);
        Service->OnWaveEnter();
        Harvesting(c.h, c.p);
        Tips.clear();
        const int gold = Local->Gold;
        const float xp = Local->CurrentXp;
        const int level = Local->CurrentLevel;
        Service->ManageHarvesting();
        EXPECT_EQ(Local->Gold - gold, std::max(0, c.paid));
        EXPECT_EQ(Tips, c.paid < 0 ? std::vector<int>{} : std::vector<int>{c.paid});
        if (c.paid <= 0) {
            EXPECT_EQ(Local->CurrentXp, xp);
            EXPECT_EQ(Local->CurrentLevel, level);
        }
    }
}

TEST_F(WaveEnd, HarvestingGrowsAMomentAfterItsPayoutAndShrinksByATenthPastTheRunsWaves) {
    struct Case {
        int wave, h, p, growth;
        int after; // the stat 0.66 s after the payout
    };
    const Case cases[] = {
        {3, 10, 0, 20, 12},  // + ceil(10 x 20 %)
        {3, 0, 5, 50, 0},    // the pacifist part alone makes nothing grow
        {3, 10, 0, 0, 10},   // no growth stat
        {20, 10, 0, 20, 9},  // endless waves: - ceil(10 x 10 %)
        {25, 25, 0, 20, 22}, // - ceil(2.5)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wave) + " " + std::to_string(c.h));
        RunData::GameWave = c.wave;
        Harvesting(c.h, c.p);
        Local->Effects.SetInt(EffectKey::harvesting_growth, c.growth);
        Service->ManageHarvesting();
        EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_harvesting), c.h) << "not at once";
        Frames(38);
        EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_harvesting), c.h);
        Frames(3);
        EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_harvesting), c.after);
        Frames(60);
        EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_harvesting), c.after) << "once per payout";
    }
}

TEST_F(WaveEnd, TheCleanUpSendsCoinsToTheHudAndConsumablesToThePlayerButInLive) {
    struct Case {
        ServerGameConfig::GameMode mode;
        bool pulled;
    };
    for (const Case& c :
         {Case{ServerGameConfig::GameMode::Single, true}, Case{ServerGameConfig::GameMode::Live, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ServerGameConfig::Instance()->mGameMode = c.mode;
        // A wave of its own: what the last one left is forgotten.
        Service->ClearCache();
        Service->OnWaveEnter();
        FlowHooks::Instance().AssetsWorldPos = [] { return zv::Vec2{-300, 420}; };
        Release(2);
        ASSERT_TRUE(FramesUntil([&] { return Spawner->GetllAllEnemies().size() == 2; }, 60 * 10));
        // One kill's coins, and a garden's fruit, lying far from the player.
        std::vector<Unit*> alive;
        Spawner->GetllAllEnemies(alive);
        alive.front()->GetTransform().SetPosition({700, 700, 0});
        alive.front()->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
        Service->OnStructureWantedToSpawnFruit({-700, -700});
        Frames(1);
        ASSERT_FALSE(Service->Loot().Golds().empty());
        ASSERT_EQ(Service->Loot().Consumables().size(), 1u);

        Service->CleanUpRoom(false, false, false);
        EXPECT_TRUE(Service->Cleaningup());
        EXPECT_TRUE(Spawner->GetllAllEnemies().empty()) << "the one left alive is removed";
        for (const auto& coin : Service->Loot().Golds()) {
            EXPECT_EQ(coin->AttractedBy(), nullptr);
            EXPECT_FLOAT_EQ(coin->AttractedPos.x, -300);
            EXPECT_FLOAT_EQ(coin->AttractedPos.y, 420);
        }
        const PickupLoot* fruit = Service->Loot().Consumables().front().Get();
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->AttractedBy() == &Me->GetTransform(), c.pulled);
        Me->Init();
    }
}
