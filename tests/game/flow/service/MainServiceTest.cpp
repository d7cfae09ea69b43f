// The wave service over a wave: kills through the damage intake drop coins under the cap,
// the player walks over them, gold, experience and levels follow; the on-kill effects, the
// stat reloads, the structures' cooldowns and the stacking timer.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/flow/service/ServiceRig.h"

namespace {

// Adds what the wave tests share on top of the rig: a stick that chases coins, a single kill that
// leaves the rest of a group alive, and the summed worth of the coins on the ground.
class WaveService : public ServiceRig {
protected:
    // Steers the stick toward the nearest lying coin.
    void SteerToCoins() {
        // Takes the stick's place until another function is set, so a test that wants the player
        // to stop has to put its own back. The answer is the plain offset to the coin, not a unit
        // vector, and zero when nothing lies there.
        PlayerHooks::Instance().JoystickInput = [this]() -> zv::Vec2 {
            const zv::Vec3 me = Me->GetTransform().Position();
            zv::Vec2 best{};
            // A squared distance can't be negative, so -1 marks that no coin has been measured yet
            // and the first one found is taken whatever its distance.
            float bestD = -1;
            for (const auto& ref : Service->Loot().Golds()) {
                const PickupLoot* coin = ref.Get();
                if (!coin) continue;
                const zv::Vec3 d = coin->CachedTransform().Position() - me;
                const float dd = d.x * d.x + d.y * d.y;
                if (bestD < 0 || dd < bestD) {
                    bestD = dd;
                    best = {d.x, d.y};
                }
            }
            return best;
        };
    }
    // Kills one living monster through the damage intake; false when none lives.
    bool KillOne() {
        std::vector<Unit*> alive;
        Spawner->GetllAllEnemies(alive);
        for (Unit* u : alive)
            if (u && !u->IsDead) {
                u->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
                return true;
            }
        return false;
    }
    // Sums values, not coins, because a coin grown past the cap stands for several: one coin of 3
    // counts like three of 1.
    int TotalCoinValue() const {
        int total = 0;
        for (const auto& ref : Service->Loot().Golds())
            if (const PickupLoot* coin = ref.Get()) total += coin->Value;
        return total;
    }
};

} // namespace

TEST_F(WaveService, KilledMonstersCoinsTakenByWalkingMakeGoldExperienceAndLevels) {
    // 34 kills at 2 coins each are worth 68, enough to pass the cap of 50 lying coins: kill 25 can
    // bring the count to 50, kill 26 to 52, and later ones add to coins already there.
    constexpr int N = 34;
    Release(N);
    int killed = 0;
    std::size_t mostCoins = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            killed += KillAll();
            mostCoins = std::max(mostCoins, Service->Loot().Golds().size());
            return killed == N;
        },
        3000));
    // Past 50 coins kills grow lying coins instead: never more than 50 plus one kill's coins.
    EXPECT_LE(mostCoins, 52u);
    EXPECT_LE(Service->Loot().MadeCount(), 52u);
    // The cap loses nothing: 68 in value lies there although no more than 52 coins were made.
    EXPECT_EQ(TotalCoinValue(), 2 * N);
    EXPECT_TRUE(std::any_of(Service->Loot().Golds().begin(), Service->Loot().Golds().end(),
                            [](const auto& c) { return c.Get() && c->Value > 1; }));

    Play(MatchState::Playing);
    SteerToCoins();
    ASSERT_TRUE(FramesUntil([&] { return Service->Loot().Golds().empty(); }, 6000));
    Stick = {};
    // SteerToCoins would go on chasing, and the coins of the two kills further down could be
    // collected before their values are read.
    PlayerHooks::Instance().JoystickInput = [this] { return Stick; };

    EXPECT_EQ(Local->Gold, 30 + 2 * N);
    // CurrentXp holds what is left after the levels were paid for, so adding back the need of each
    // reached level must return the whole 68 the coins gave.
    int xp = static_cast<int>(Local->CurrentXp);
    std::vector<int> levels;
    for (int l = 1; l <= Local->CurrentLevel; ++l) {
        xp += Local->GetXPNeeded(l);
        levels.push_back(l);
    }
    EXPECT_EQ(xp, 2 * N);
    ASSERT_GE(Local->CurrentLevel, 2);
    EXPECT_EQ(Service->UpgradesToProcess, levels);
    // Each level is worth one point of maximum health on top of 100 and one heal of 1, which the
    // rig records in Heals.
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_max_hp), 100 + Local->CurrentLevel);
    EXPECT_EQ(std::count(Heals.begin(), Heals.end(), 1), Local->CurrentLevel);

    // Materials left from an earlier wave double the next coins, one by one.
    Local->SetBonusGold(3);
    Release(2);
    killed = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            killed += KillAll();
            return killed == 2;
        },
        3000));
    std::vector<int> values;
    for (const auto& ref : Service->Loot().Golds())
        values.push_back(ref->Value);
    std::sort(values.begin(), values.end());
    // Two kills drop four coins of 1; the three bonus units raise three of them to 2, for 7 in
    // all, and no bonus is left.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(Local->BonusGold, 0);
}

TEST_F(WaveService, OnDeathProjectilesKeepTheirStatsPerEffectUntilAReload) {
    // Keeps the address and the damage of each shot: the address tells whether the same stats
    // object came back, the damage what it held at that moment.
    std::vector<std::pair<const RangedWeaponStats*, int>> shots;
    WeaponService::Arena().ManageSpecialSpawnProjectile = [&](Unit* from, Unit*, const RangedWeaponStats& s,
                                                              bool, EntitySpawnerManager*,
                                                              float) -> Projectile* {
        EXPECT_EQ(from, Me);
        shots.emplace_back(&s, s.damage);
        return nullptr;
    };
    std::vector<std::unique_ptr<ProjectileEffect>> effects;
    for (auto [count, damage] : {std::pair{2, 5}, std::pair{1, 9}}) {
        auto e = std::make_unique<ProjectileEffect>();
        e->Key = "projectiles_on_death";
        e->value = count;
        e->WeaponStats = std::make_unique<RangedWeaponStats>();
        e->WeaponStats->damage = damage;
        // The list stores plain pointers, so the effects vector has to own them through every
        // kill.
        Local->Effects.GetList<ProjectileEffect>(EffectKey::projectiles_on_death)->push_back(e.get());
        effects.push_back(std::move(e));
    }
    Release(3);
    int killed = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (Spawner->LivingEnemyCount() < 3) return false;
            std::vector<Unit*> alive;
            Spawner->GetllAllEnemies(alive);
            alive[0]->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
            ++killed;
            return true;
        },
        3000));
    // One kill fires 2 + 1 shots: indexes 0 and 1 from the first effect (damage 5), 2 from the
    // second (damage 9). The next kill therefore starts at 3, the one after at 6.
    ASSERT_EQ(shots.size(), 3u);
    // The second effect fires with its own stats, not the first one's of the same index.
    EXPECT_EQ(shots[0].second, shots[1].second);
    EXPECT_LT(shots[0].second, shots[2].second);

    // The next kill reuses them: a changed template shows only once they are built again.
    effects[0]->WeaponStats->damage = 50;
    ASSERT_TRUE(KillOne());
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_EQ(shots[3].first, shots[0].first);
    EXPECT_EQ(shots[3].second, shots[0].second);
    EXPECT_EQ(shots[5].first, shots[2].first);

    // A stat change reloads: the next kill builds them again.
    Local->AddState(EffectKey::stat_armor, 1);
    ASSERT_TRUE(KillOne());
    ASSERT_EQ(shots.size(), 9u);
    // The template's 50 shows now. Damage is compared, not the address, since a newly built object
    // may land where the old one was.
    EXPECT_GT(shots[6].second, shots[0].second);
}

TEST_F(WaveService, GoldReloadsStatsOncePerThirtyCrossedWithAMaterialsLink) {
    // A reload empties the on-death projectile stats: a template changed before each kill
    // shows in the shot only when its stats were built again.
    auto e = std::make_unique<ProjectileEffect>();
    e->Key = "projectiles_on_death";
    e->value = 1;
    e->WeaponStats = std::make_unique<RangedWeaponStats>();
    Local->Effects.GetList<ProjectileEffect>(EffectKey::projectiles_on_death)->push_back(e.get());
    int shot = -1;
    WeaponService::Arena().ManageSpecialSpawnProjectile = [&](Unit*, Unit*, const RangedWeaponStats& s, bool,
                                                              EntitySpawnerManager*, float) -> Projectile* {
        shot = s.damage;
        return nullptr;
    };
    GainStatForEveryStatEffect link;
    link.Key = "stat_max_hp";
    link.StatScaled = "materials";
    Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links)->push_back(&link);
    Service->OnWaveEnter();
    ASSERT_TRUE(Service->UpdateStatsOnGoldChanged());

    Release(6);
    ASSERT_TRUE(FramesUntil([&] { return Spawner->LivingEnemyCount() == 6; }, 3000));
    e->WeaponStats->damage = 10;
    ASSERT_TRUE(KillOne());
    const int first = shot;
    // The first change reloads (no step was stored yet); 59 -> 60 reloads; 60 -> 89 does not;
    // back to 59 reloads again.
    struct Step {
        int gold;
        bool reloads;
    };
    // Whole thirties are what counts: 59 / 30 = 1, 60 / 30 = 2, 89 / 30 = 2, then 1 again.
    const Step steps[] = {{59, true}, {60, true}, {89, false}, {59, true}};
    int damage = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.gold);
        const int before = shot;
        // Each step raises the template by 100 whether a reload is due or not. With 10 giving
        // first, the shots are first + 100, first + 200, first + 200 again because 310 goes unseen
        // at 89 gold, then first + 400.
        e->WeaponStats->damage = damage += 100;
        if (s.gold > Local->Gold)
            Local->AddGold(s.gold - Local->Gold);
        else
            Local->RemoveGold(Local->Gold - s.gold);
        ASSERT_TRUE(KillOne());
        if (s.reloads)
            EXPECT_EQ(shot, first + damage - 10);
        else
            EXPECT_EQ(shot, before);
    }
    // The link lives on this function's stack, so it must leave the list before the test ends.
    Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links)->clear();
}

TEST_F(WaveService, DeathExplosionsAddUpIntoOneBlastShapedByTheFirst) {
    std::vector<std::pair<const ExplodingEffect*, int>> blasts;
    WeaponService::Arena().Explode = [&](Unit* from, const ExplodingEffect& effect, zv::Vec2, int damage,
                                         float, float, float, const BurningData*, bool healing,
                                         std::span<Unit* const>) {
        EXPECT_EQ(from, Me);
        EXPECT_FALSE(healing);
        blasts.emplace_back(&effect, damage);
    };
    std::vector<std::unique_ptr<ItemExplodingEffect>> effects;
    for (int damage : {10, 4}) {
        auto e = std::make_unique<ItemExplodingEffect>();
        e->Chance = 0.5f;
        e->WeaponStats = std::make_unique<WeaponStats>();
        e->WeaponStats->damage = damage;
        Local->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_death)->push_back(e.get());
        effects.push_back(std::move(e));
    }
    Release(2);
    // Both have to be alive before they are listed, because the second pointer is used for the
    // kill after the clean-up.
    ASSERT_TRUE(FramesUntil([&] { return Spawner->LivingEnemyCount() == 2; }, 3000));
    std::vector<Unit*> alive;
    Spawner->GetllAllEnemies(alive);
    alive[0]->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].first, effects[0].get());
    // 10 + 4: the damage adds up, while the effect passed on is the first one.
    EXPECT_EQ(blasts[0].second, 14);

    // Once the arena is being cleaned up a death gives nothing but the linked stats' reset.
    Service->CleanUpRoom(false, false, false);
    // Counted after the clean-up, so that the comparison covers the second death alone.
    const std::size_t coins = Service->Loot().Golds().size();
    alive[1]->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
    EXPECT_EQ(blasts.size(), 1u);
    EXPECT_EQ(Service->Loot().Golds().size(), coins);
}

TEST_F(WaveService, CooldownReductionScalesWithTheStatsAndNeverGoesBelowTwo) {
    struct Case {
        int engineering;
        int scale; // percent of the stat
        float base;
        float expected;
    };
    // The value is stat times percent: 50 at 100% is 0.5. In the last row 6 / (1 + 4) = 1.2 and a
    // base of 1 both come out as 2.
    const Case cases[] = {
        {50, 100, 60, 40},  // 1 / (1 + 0.5)
        {50, 100, 61, 40},  // truncated
        {-50, 100, 60, 90}, // a negative value lengthens it: 1 + 0.5
        {0, 100, 60, 60},   {400, 100, 6, 2}, {0, 100, 1, 2},
    };
    StatEffect reduction;
    reduction.Key = "stat_engineering";
    const std::vector<Effect*> list{&reduction};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Local->Effects.SetInt(EffectKey::stat_engineering, c.engineering);
        reduction.value = c.scale;
        EXPECT_FLOAT_EQ(Service->ApplyCooldownReduction(c.base, list), c.expected);
        EXPECT_FLOAT_EQ(ArenaHooks::Instance().ApplyCooldownReduction(c.base, list), c.expected);
    }
}

TEST_F(WaveService, StackingTimerAddsEveryFiveSecondsOfGameTimeForEveryParticipant) {
    StatEffect stack;
    stack.Key = "stat_armor";
    stack.value = 2;
    Local->Effects.GetList<StatEffect>(EffectKey::temp_stats_stacking)->push_back(&stack);
    Service->OnWaveEnter();
    // At 60 frames a second 299 frames stay just short of five seconds, and two more pass it.
    Frames(299);
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 0);
    Frames(2);
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 2);
    // Time standing still stacks nothing.
    zv::Time::SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 2);
    zv::Time::SetTimeScale(1);
    // One overlong frame stacks once.
    FrameOf(12);
    // 12 seconds hold two full periods, yet the sum goes from 2 to 4, not to 6.
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 4);
    // Entering a wave drops what was stacked.
    Service->OnWaveEnter();
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 0);
    Local->Effects.GetList<StatEffect>(EffectKey::temp_stats_stacking)->clear();
}

TEST_F(WaveService, AnAIParticipantsStatChangeReloadsItsOwnBody) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Cooperation;
    AIPlayerController* ai = MakeAIPlayer({500, 500});
    const int before = ai->MaxStats.health;
    const int mine = Me->MaxStats.health;
    // Both directions are checked: +20 on the AI's run leaves the local body as it was, and +5 on
    // the local one leaves the AI's.
    ai->Run()->AddState(EffectKey::stat_max_hp, 20);
    EXPECT_EQ(ai->MaxStats.health, before + 20);
    EXPECT_EQ(Me->MaxStats.health, mine);

    Local->AddState(EffectKey::stat_max_hp, 5);
    EXPECT_EQ(Me->MaxStats.health, mine + 5);
    EXPECT_EQ(ai->MaxStats.health, before + 20);
}

TEST_F(WaveService, LiveIsWonWhenTheLastOpponentFallsInTheLastWave) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    AIPlayerController* first = MakeAIPlayer({500, 500});
    AIPlayerController* second = MakeAIPlayer({-500, 500});
    // One death is counted by hand beforehand: the first Die below makes two, which isn't enough,
    // and the second makes three.
    Service->AddAIPlayerDead();
    RunData::GameWave = 2;

    // One opponent killed by the other: it counts, but drops nothing.
    first->Die(second, {}, false);
    EXPECT_FALSE(Service->IsRunWon());
    EXPECT_TRUE(Service->Loot().Golds().empty());
    // With no coins to drop, the size check below would pass as 0 == 0.
    ASSERT_GT(second->Stats->CoinsDropped, 0);
    // The last one, killed by the local player's side: three times its coins, and the run is won.
    second->Die(nullptr, {}, false);
    EXPECT_EQ(Service->Loot().Golds().size(), static_cast<std::size_t>(3 * second->Stats->CoinsDropped));
    EXPECT_TRUE(Service->IsRunWon());
    // The win starts the clean-up within the same call; no frame runs in between.
    EXPECT_TRUE(Service->Cleaningup());
}
