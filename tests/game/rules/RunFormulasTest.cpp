/*
 * Pins the run's numeric rules to worked values: armor, regeneration, endless scaling, damage, the
 * level curve and the life-steal roll. The formula tables call the local run directly, while
 * damage first writes the percent stat that the calculation reads. Life steal replaces the global
 * random source with a fixed roll, then checks who was healed and by which route.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/rules/weapons/WeaponStats.h"
#include "tests/game/rules/RunFixture.h"

namespace {

// Each row is computed the way the rules compute it, in single precision.
struct FormulaCase {
    const char* name;
    int arg;
    float expected;
};

} // namespace

TEST_F(RunFixture, RunFormulasInSinglePrecision) {
    // The rows from 0 up fit 15 / (15 + armor): 5 gives 15 / 20 = 0.75. Negative armor mirrors
    // this around 1: -5 gives 2 - 0.75 = 1.25, so the result stays below 2.
    const FormulaCase armor[] = {
        {"armor", 0, 1.0f},  {"armor", 1, 0.9375f},        {"armor", 5, 0.75f},  {"armor", 10, 0.6f},
        {"armor", 15, 0.5f}, {"armor", 30, 10.0f / 30.0f}, {"armor", -5, 1.25f}, {"armor", -15, 1.5f},
    };
    for (const auto& c : armor)
        EXPECT_FLOAT_EQ(Local->GetArmorCoef(c.arg), c.expected) << c.arg;
    EXPECT_EQ(Local->GetArmorCoef(0), 1.0f);

    // The positive rows fit 45 / (4n + 5): 1 gives 45 / 9 = 5 and 10 gives 45 / 45 = 1. Zero and
    // below give the fixed 99.
    const FormulaCase regen[] = {
        {"regen", 0, 99.0f},      {"regen", -3, 99.0f}, {"regen", 1, 5.0f},
        {"regen", 3, 2.6470588f}, {"regen", 5, 1.8f},   {"regen", 10, 1.0f},
    };
    for (const auto& c : regen)
        EXPECT_FLOAT_EQ(Local->GetHpRegenerationTime(c.arg), c.expected) << c.arg;
    EXPECT_NEAR(Local->GetHpRegenerationTime(2), 3.4615f, 1e-4f);

    // With n waves past 20 the rows fit 0.01 x n x (n + 1): wave 30 gives 1.1. Past wave 35 this
    // is also multiplied by 1 + (wave - 35) / 10: wave 40 gives 4.2 x 1.5 = 6.3.
    const FormulaCase endless[] = {
        {"wave", 1, 0.0f},  {"wave", 20, 0.0f},   {"wave", 21, 0.02f}, {"wave", 22, 0.06f},
        {"wave", 25, 0.3f}, {"wave", 30, 1.1f},   {"wave", 35, 2.4f},  {"wave", 36, 2.992f},
        {"wave", 40, 6.3f}, {"wave", 50, 23.25f},
    };
    for (const auto& c : endless)
        EXPECT_FLOAT_EQ(Local->GetEndLessFactor(c.arg), c.expected) << c.arg;
    RunData::GameWave = 29; // the 30th wave
    // An argument of -1 takes the current wave from GameWave, which counts from 0.
    EXPECT_FLOAT_EQ(Local->GetEndLessFactor(-1), 1.1f);
    RunData::GameWave = 0;
    EXPECT_EQ(Local->GetEndLessFactor(-1), 0.0f);

    // Damage scaling: the percent bonus, never below 1, truncated.
    struct DmgCase {
        int percent;
        float value;
        int expected;
    };
    // 10 with 25 percent is 12.5 and becomes 12; with -200 percent it would be -10 and is raised
    // to 1.
    for (const DmgCase& c : {DmgCase{0, 0.4f, 1}, DmgCase{25, 10.0f, 12}, DmgCase{-200, 10.0f, 1},
                             DmgCase{0, 7.9f, 7}, DmgCase{50, 3.0f, 4}}) {
        Local->UpdateEffectValue("stat_percent_damage", c.percent);
        EXPECT_EQ(Local->GetDmg(c.value), c.expected) << c.percent << " " << c.value;
    }
    // The temporary layer of the percent bonus counts too.
    Local->UpdateEffectValue("stat_percent_damage", 0);
    Local->mTempStats.AddStat("stat_percent_damage", 100);
    EXPECT_EQ(Local->GetDmg(5.0f), 10);

    // The level curve: completing level L needs (L + 3) squared.
    EXPECT_EQ(Local->GetXPNeeded(1), 16);
    EXPECT_EQ(Local->GetXPNeeded(2), 25);
    EXPECT_EQ(Local->GetNextLevelXPNeeded(), 16);
}

// A scripted random source for the life-steal roll.
class FixedRoll : public zv::Random {
public:
    explicit FixedRoll(float r) : m_R(r) {}
    // Ignores the bounds, so the test alone decides the roll. The override would hide the base's
    // other Range overloads without the using line.
    float Range(float, float) override { return m_R; }
    using zv::Random::Range;

private:
    float m_R;
};

TEST_F(RunFixture, LifeStealHealsTheLocalPlayerByEventAndAnAIBodyDirectly) {
    RunData* ai = AddParticipant(10001, "bot");
    int body = 0;
    // The address serves only as an identity to compare; no controller lives there, so it must not
    // be dereferenced.
    auto* aiBody = reinterpret_cast<PlayerController*>(&body);
    PlayerManager::Instance()->GetPlayer(10001)->PlayerController = aiBody;
    std::vector<int> aiSteals;
    RunHooks::Instance().AILifeSteal = [&](PlayerController* p, int v) {
        EXPECT_EQ(p, aiBody);
        aiSteals.push_back(v);
    };
    EventRecorder events;
    WeaponStats stats;

    FixedRoll zero(0.0f);
    zv::Random::SetGlobal(&zero);
    Local->ManageLifeSteal(stats); // life steal 0 never heals, even on a roll of 0
    stats.lifeSteal = 0.25f;
    Local->ManageLifeSteal(stats);
    ai->ManageLifeSteal(stats);
    FixedRoll high(0.25f);
    zv::Random::SetGlobal(&high);
    Local->ManageLifeSteal(stats); // the roll must stay below the chance
    // The fixed rolls are locals, so the global source has to let go of them before they go out of
    // scope.
    zv::Random::SetGlobal(nullptr);

    EXPECT_EQ(events.Take(), (std::vector<std::string>{"lifesteal(1)"}));
    EXPECT_EQ(aiSteals, (std::vector<int>{1}));
}
