/*
 * Checks how a burn is set, merged, ticked and ended on arena units, with simulated frames in
 * place of real time. A burn starts either directly through ApplyBurning or by a burn roll when a
 * hit box enters the hurt box, and then costs health at half-second ticks. Ticks are observed
 * through the floating texts that the rig collects in Flow, so tests that read them clear that
 * list before the frames they measure. The burn data, its timer and its particles are read
 * straight from the unit's fields.
 */
#include "game/arena/Neutral.h"
#include "game/arena/effects/BurningParticles.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class Burning : public ArenaRig {
protected:
    // Frames (of the given length) at which a burn tick hit the unit, counted from 1.
    std::vector<int> TickFrames(Unit* u, int frames, float dt) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            // Only texts added during this frame are looked at, so a tick is booked to the frame
            // that raised it; a frame with two ticks would list its number twice.
            const std::size_t before = Flow.FloatingTexts.size();
            if (dt == zv::HeadlessDriver::FRAME_TIME)
                Frames(1);
            else
                FrameOf(dt);
            for (std::size_t i = before; i < Flow.FloatingTexts.size(); ++i)
                if (Flow.FloatingTexts[i].unit == u && Flow.FloatingTexts[i].effect_scale == 0.1f)
                    at.push_back(f);
        }
        return at;
    }
};

TEST_F(Burning, ABurnTicksAtItsRateAndEndsAtBothFrameLengths) {
    struct Case {
        const char* What;
        float Dt;
        int Frames;
        std::vector<int> Want;
    };
    // 0.5 s a tick: 30 frames of 1/60 s (give or take one for the float sum), 4 frames of 0.125 s.
    const Case cases[] = {
        {"1/60 s", zv::HeadlessDriver::FRAME_TIME, 200, {30, 60, 90}},
        {"0.125 s", 0.125f, 40, {4, 8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
        Flow.FloatingTexts.clear();
        tree->ApplyBurning(BurningData(1, 3, 3, 0, BurningType::ELEMENTAL));
        ASSERT_TRUE(tree->BurningData);
        EXPECT_TRUE(tree->m_BurningParticles->IsEmitting());

        const std::vector<int> at = TickFrames(tree, c.Frames, c.Dt);
        ASSERT_EQ(at.size(), c.Want.size()) << ::testing::PrintToString(at);
        // 0.125 has an exact binary form, so four frames sum to exactly 0.5 and no slack is
        // allowed; 1/60 is rounded, so a tick may fall one frame off.
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i], c.Want[i], c.Dt == 0.125f ? 0 : 1) << "tick " << i;
        // Three ticks of 3 damage come off the tree's 1000 health.
        EXPECT_EQ(tree->CurrentStats.health, 1000 - 9);
        EXPECT_FALSE(tree->BurningData) << "three ticks spend the burn";
        EXPECT_EQ(tree->m_BurningTimer, 0.0f);
        EXPECT_FALSE(tree->m_BurningParticles->IsEmitting());
        EXPECT_EQ(tree->m_CurrentNumberOfHits, 0) << "burn ticks are no hits";
    }
}

TEST_F(Burning, AHitSetsFireOnItsChanceButAHealingHitNever) {
    Unit* dummy = Spawn(DUMMY, {0, 0});
    HitBox* box = MakeHitBox({500, 500});
    box->Burning_data = BurningData(0.5f, 2, 2, 0, BurningType::ELEMENTAL);
    struct Case {
        const char* What;
        float Roll;
        bool Healing;
        bool Burns;
    };
    const Case cases[] = {
        {"roll under", 0.4f, false, true}, {"roll over", 0.6f, false, false}, {"healing", 0.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the burn left by the row before, since one dummy serves all the rows.
        dummy->Init();
        dummy->InitCurrentStats();
        box->is_healing = c.Healing;
        ScriptedDraws draws;
        // 0.99 keeps the hit from being dodged or critical. The healing row uses up its third
        // value too: the burn roll is taken, but even 0.0 sets no fire.
        draws.Values = {0.99f, 0.99f, c.Roll}; // dodge, crit, burn
        dummy->OnHurtBoxAreaEntered(*box);
        EXPECT_TRUE(draws.Values.empty());
        EXPECT_EQ(static_cast<bool>(dummy->BurningData), c.Burns);
    }
}

TEST_F(Burning, AStrongerBurnMergesFieldByField) {
    struct Case {
        const char* What;
        BurningData Next;
        BurningData Want;
    };
    const BurningData first(0.2f, 3, 3, 0, BurningType::ELEMENTAL);
    // Chance, damage, duration and spread each take the larger value, while the kind follows the
    // larger damage: 2 against the first burn's 3 keeps ELEMENTAL, 4 against 3 switches to
    // ENGINEERING.
    const Case cases[] = {
        {"weaker damage keeps the kind", BurningData(0.5f, 2, 5, 1, BurningType::ENGINEERING),
         BurningData(0.5f, 3, 5, 1, BurningType::ELEMENTAL)},
        {"stronger damage takes the kind", BurningData(0.1f, 4, 1, 0, BurningType::ENGINEERING),
         BurningData(0.2f, 4, 3, 0, BurningType::ENGINEERING)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Unit* dummy = Spawn(DUMMY, {0, 0});
        dummy->ApplyBurning(first);
        // Ten frames, about 0.17 s, move the clock off zero without reaching the first tick at 0.5
        // s, which would use up one unit of duration.
        Frames(10);
        const float clock = dummy->m_BurningTimer;
        dummy->ApplyBurning(c.Next);
        ASSERT_TRUE(dummy->BurningData);
        EXPECT_FLOAT_EQ(dummy->BurningData->Chance, c.Want.Chance);
        EXPECT_FLOAT_EQ(dummy->BurningData->Damage, c.Want.Damage);
        EXPECT_EQ(dummy->BurningData->Duration, c.Want.Duration);
        EXPECT_EQ(dummy->BurningData->Spread, c.Want.Spread);
        EXPECT_EQ(dummy->BurningData->BurningType, c.Want.BurningType);
        EXPECT_EQ(dummy->m_BurningTimer, clock) << "a merge does not restart the clock";
        // The second row tells the two apart: the particles hold a duration of 1 while the unit's
        // merged burn holds 3.
        EXPECT_EQ(dummy->m_BurningParticles->BurningData->Duration, c.Next.Duration)
            << "the fire keeps a copy of the last burn applied";
        EXPECT_EQ(dummy->m_BurningParticles->SpreadActive(), false) << "this fire has no spread area";
    }
}

TEST_F(Burning, ADyingUnitStillTicksForNothingAndAPooledOneBurnsAfresh) {
    Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
    tree->ApplyBurning(BurningData(1, 3, 2, 0, BurningType::ELEMENTAL));
    tree->Die(nullptr, {}, false);
    Flow.FloatingTexts.clear();
    // 31 frames cover the first tick even if rounding delays it by a frame, and stop far short of
    // the second, so the duration drops from 2 to 1.
    Frames(31);
    ASSERT_TRUE(tree->BurningData) << "a burn lives on across the death";
    EXPECT_EQ(tree->BurningData->Duration, 1);
    EXPECT_TRUE(Flow.FloatingTexts.empty()) << "ticks on a dead unit raise nothing";

    // Back from the pool before the old burn ran out: a new burn starts its own clock.
    tree->Init();
    EXPECT_FALSE(tree->BurningData);
    tree->ApplyBurning(BurningData(1, 5, 1, 0, BurningType::ELEMENTAL));
    Frames(31);
    // One tick of the new burn's 5 damage, taken from a full health of 1000.
    EXPECT_EQ(tree->CurrentStats.health, 995);
}

} // namespace
