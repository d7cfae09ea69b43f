/*
 * Drives bosses through phases, health rules, damage and pooled lives by running the real frame
 * loop and reading their fields. The fixture registers the monster kinds and loads two boss
 * templates; tests then spawn from them and step an exact number of frames, sixty to a second.
 * Phase changes are decided once a second, so totals of 59, 61 or 121 frames land just beside a
 * count. Wave, difficulty and the local player's effects are shared state, set before the spawn or
 * hit that depends on them.
 */
#include <string>

#include "game/arena/MovementBehavior.h"
#include "game/arena/Pivot.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/rules/cards/DifficultyCard.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class CountingAttack : public AttackBehavior {
public:
    int Shots = 0;
    void Shoot() override { ++Shots; }
};

class BossRig : public ArenaRig {
public:
    static inline const char* PREDATOR = "Prefabs/Bosses/Predator";
    static inline const char* RHINO = "Prefabs/Bosses/Rhino";

protected:
    void SetUp() override {
        ArenaRig::SetUp();
        MonsterKinds::RegisterAll();
        LoadTemplate(PREDATOR);
        LoadTemplate(RHINO);
        // Wave 11 cuts a boss's health and wave 12 does not, as the cases below show, so the other
        // tests start with an uncut boss.
        RunData::GameWave = 12;
    }
};

} // namespace

TEST_F(BossRig, PhasesSwitchOnceASecondByHealthOrCount) {
    auto* boss = Spawn<Predator>(PREDATOR, {0, 0});
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->m_BossStates.size(), 3u);
    // Multiplying first keeps the integer division from losing the fraction: 1000 * 4 / 10 is 400.
    // At 40 % the boss stays above the 30 % mark that brings the last phase early.
    boss->CurrentStats.health = boss->MaxStats.health * 4 / 10;
    Frames(59);
    EXPECT_EQ(boss->m_CurrentState, -1);
    Frames(2);
    EXPECT_EQ(boss->m_CurrentState, 0);
    EXPECT_EQ(boss->m_CurrentMoveMentBehavior, boss->m_BossStates[0]->m_MovementBehavior);
    Frames(60);
    EXPECT_EQ(boss->m_CurrentState, 1);
    EXPECT_EQ(boss->m_CurrentMoveMentBehavior, boss->m_BossStates[1]->m_MovementBehavior);
    // Above 30 % the last phase waits for its 90 counts.
    Frames(60 * 80);
    // By now 121 + 4800 = 4921 frames have run, about 82 counts. The 720 frames allowed next reach
    // about 94, so count 90 falls inside the wait.
    EXPECT_EQ(boss->m_CurrentState, 1);
    ASSERT_TRUE(FramesUntil([&] { return boss->m_CurrentState == 2; }, 60 * 12));
    EXPECT_FLOAT_EQ(boss->m_ElapsedTime, 90);
}

TEST_F(BossRig, AtThirtyPercentTheLastPhaseComesAtTheNextCount) {
    auto* boss = Spawn<Predator>(PREDATOR, {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->CurrentStats.health = boss->MaxStats.health * 4 / 10;
    Frames(121);
    ASSERT_EQ(boss->m_CurrentState, 1);
    // Exactly 30 %, so the test also pins that the limit itself counts as low enough.
    boss->CurrentStats.health = boss->MaxStats.health * 3 / 10;
    Frames(60);
    EXPECT_EQ(boss->m_CurrentState, 2);
}

TEST_F(BossRig, HealthIsCutInTheEarlyWavesAndOnTheLastWaveOfADoubleBossRun) {
    DifficultyCard difficulty;
    // Twenty entries make wave 19 the last one, counting from 0. Only there does the double-boss
    // effect cut health to 750; on wave 5 it changes nothing about the 850.
    difficulty.LevelTime.assign(20, 60);
    RunData::Difficulty = &difficulty;
    struct Case {
        int wave;
        bool doubleBoss;
        int health;
    };
    for (const Case c : {Case{11, false, 850}, Case{12, false, 1000}, Case{19, true, 750}, Case{5, true, 850},
                         Case{19, false, 1000}}) {
        RunData::GameWave = c.wave;
        Local->Effects.SetInt(EffectKey::double_boss, c.doubleBoss ? 1 : 0);
        auto* boss = Spawn<Boss>(PREDATOR, {0, 0});
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->MaxStats.health, c.health) << c.wave << " " << c.doubleBoss;
        EXPECT_EQ(boss->CurrentStats.health, c.health) << c.wave;
    }
    RunData::Difficulty = nullptr;
}

TEST_F(BossRig, BossesTakeTheRunsBonusDamageAndATenthOfTheGiantBonus) {
    auto* boss = Spawn<Boss>(PREDATOR, {0, 0});
    ASSERT_NE(boss, nullptr);
    Local->Effects.SetInt(EffectKey::damage_against_bosses, 50);
    const int before = boss->CurrentStats.health;
    // The 50 % bonus makes 7 into 10.5, and the fraction is dropped: 10 health is lost.
    boss->TakeDamage(7, nullptr, false, false, nullptr, 1, true);
    EXPECT_EQ(before - boss->CurrentStats.health, 10);
    Local->Effects.SetInt(EffectKey::giant_crit_damage, 50);
    // A 50 % bonus is 0.5, and a tenth of that is 0.05.
    EXPECT_FLOAT_EQ(boss->GetGiantFactor(), 0.05f);
}

TEST_F(BossRig, TheRhinoFiresEveryFifteenFramesOnlyWhileCharging) {
    auto* rhino = Spawn<RhinoBoss>(RHINO, {0, 0});
    ASSERT_NE(rhino, nullptr);
    EXPECT_EQ(rhino->m_CurrentCharginProjectileBehavior, rhino->CharginShootProjectilesBehavior);
    auto* counting = rhino->Owner().AddComponent<CountingAttack>();
    rhino->m_CurrentCharginProjectileBehavior = counting;
    Frames(60);
    EXPECT_EQ(counting->Shots, 0);
    rhino->MoveLocked = true;
    // One second while charging holds 60 / 15 = 4 volleys; unlocking afterwards must leave the
    // count there.
    Frames(60);
    EXPECT_EQ(counting->Shots, 4);
    rhino->MoveLocked = false;
    Frames(60);
    EXPECT_EQ(counting->Shots, 4);
    // Phase 0 hands the volleys to the second behaviour.
    rhino->OnStateChange(0);
    EXPECT_EQ(rhino->m_CurrentCharginProjectileBehavior, rhino->CharginShootProjectilesBehavior_2);
}

TEST_F(BossRig, APooledBossStartsEachLifeAlike) {
    auto* boss = Spawn<Predator>(PREDATOR, {0, 0});
    ASSERT_NE(boss, nullptr);
    MovementBehavior* own = boss->m_CurrentMoveMentBehavior;
    ASSERT_NE(boss->m_Pivot, nullptr);
    // The first pass checks a fresh spawn; the later ones check what Init restored after a phase
    // had changed the state, the movement and the ring's speed from 2 to 2.5.
    for (int life = 0; life < 3; ++life) {
        EXPECT_EQ(boss->m_CurrentState, -1) << life;
        EXPECT_FLOAT_EQ(boss->m_ElapsedTime, 0) << life;
        EXPECT_EQ(boss->m_CurrentMoveMentBehavior, own) << life;
        EXPECT_FLOAT_EQ(boss->m_Pivot->RotationSpeed, 2) << life;
        Frames(61);
        ASSERT_EQ(boss->m_CurrentState, 0) << life;
        EXPECT_FLOAT_EQ(boss->m_Pivot->RotationSpeed, 2.5f) << life;
        boss->Die(nullptr, {}, false);
        EXPECT_FALSE(boss->m_Pivot->Owner().ActiveSelf());
        boss->IsDead = false;
        boss->Init();
        EXPECT_TRUE(boss->m_Pivot->Owner().ActiveSelf());
    }
}
