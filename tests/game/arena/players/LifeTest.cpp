// The local player's health over a wave: set-up, regeneration, healing, death and revive.
#include "game/rules/effects/StatEffect.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

class PlayerLife : public PlayerRig {};

TEST_F(PlayerLife, TheWaveSetUpSetsHealthFromTheRunAndShowsItOnTheHud) {
    struct Case {
        int startWave, startNextWave;
        int health;
    };
    // A next-wave value other than 100 replaces the usual start percentage instead of multiplying
    // it: {30, 80} gives 80% of 50 = 40, not 12. The last case shows the lower bound, where 0%
    // still starts with 1 health.
    const Case cases[] = {
        {100, 100, 50}, {70, 100, 35}, {100, 50, 25}, {30, 80, 40}, {0, 100, 1},
    };
    for (const Case& c : cases) {
        Local->Effects.SetInt(EffectKey::hp_start_wave, c.startWave);
        Local->Effects.SetInt(EffectKey::hp_start_next_wave, c.startNextWave);
        FirstPlayerController* p = MakePlayer(50);
        EXPECT_EQ(p->CurrentStats.health, c.health) << c.startWave << "/" << c.startNextWave;
        // The next-wave rule holds for one wave start only.
        EXPECT_EQ(Local->Effects.GetInt(EffectKey::hp_start_next_wave), 100);
        // Each case needs a new player, since the starting health is set while the player is made.
        DestroyPlayer(p);
    }

    Local->Effects.SetInt(EffectKey::hp_start_wave, 70);
    Local->Effects.SetInt(EffectKey::hit_protection, 2);
    ListEntry<Effect>(EffectKey::stats_next_wave, "stat_armor", 3);
    FirstPlayerController* p = MakePlayer(50);
    // 70% of 50 is 35, and the fill is 35 / 50 = 0.7. The HUD label, the vignette and the life bar
    // must all show the same pair.
    EXPECT_EQ(Label, "35 / 50");
    EXPECT_FLOAT_EQ(Fill, 0.7f);
    ASSERT_FALSE(Vignette.empty());
    EXPECT_EQ(Vignette.back(), (std::pair<float, float>{35, 50}));
    EXPECT_TRUE(Bar->Shown);
    EXPECT_EQ(Bar->Values.back(), (std::pair<float, float>{35, 50}));
    EXPECT_EQ(p->HitProtection, 2);
    // The entry moves into the temporary stats and leaves its list, so it counts for one wave.
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 3);
    EXPECT_TRUE(Local->Effects.GetList<Effect>(EffectKey::stats_next_wave)->empty());
}

TEST_F(PlayerLife, RegenerationTicksAtThePeriodOfItsStatAndStopsAtFullHealth) {
    Local->Effects.SetInt(EffectKey::stat_hp_regeneration, 5);
    FirstPlayerController* p = MakePlayer(100);
    EXPECT_NEAR(p->HealthRegenDuration(), 1.8f, 1e-5f);
    p->CurrentStats.health = 98;
    // Health was written directly, which starts nothing by itself, so the check is called by hand.
    p->CheckHpRegen();
    ASSERT_TRUE(p->HealthRegenRunning());
    // At 60 frames a second, 1.8 s is 108 frames. Nothing has healed after 106, and one tick has
    // come after 110.
    Frames(106);
    EXPECT_EQ(p->CurrentStats.health, 98);
    Frames(4);
    EXPECT_EQ(p->CurrentStats.health, 99);
    // The second tick falls near frame 216 and this wait ends at 218. It fills the last missing
    // point, which also stops the timer.
    Frames(108);
    EXPECT_EQ(p->CurrentStats.health, 100);
    EXPECT_FALSE(p->HealthRegenRunning());
    EXPECT_EQ(HealthTips, (std::vector<int>{1, 1}));
}

TEST_F(PlayerLife, TortureAndDoublingDecideWhatEachTickHealsAndWhatElseMay) {
    struct Case {
        const char* what;
        int torture, regen, doubled, belowHalf;
        int health;
        float period; // 0: no regeneration runs
        int perTick;
        bool otherHealsBlocked;
    };
    // The two doublings multiply. At 40 of 100 both apply and a tick heals 4; at 60 the below-half
    // one drops out and it heals 2. Any torture blocks other heals, even at level 1, where the
    // period still comes from the stat.
    const Case cases[] = {
        {"torture 1 keeps the stat's period", 1, 5, 0, 0, 50, 1.8f, 1, true},
        {"torture 2 heals 2 every second", 2, 0, 0, 0, 50, 1.0f, 2, true},
        {"neither stat nor torture", 0, 0, 0, 0, 50, 0.0f, 0, false},
        {"doubled below half health", 0, 5, 1, 1, 40, 1.8f, 4, false},
        {"doubled above half health", 0, 5, 1, 1, 60, 1.8f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four effects are written in each case because the run keeps them from one case to
        // the next.
        Local->Effects.SetInt(EffectKey::torture, c.torture);
        Local->Effects.SetInt(EffectKey::stat_hp_regeneration, c.regen);
        Local->Effects.SetInt(EffectKey::double_hp_regen, c.doubled);
        Local->Effects.SetInt(EffectKey::double_hp_regen_below_half_health, c.belowHalf);
        FirstPlayerController* p = MakePlayer(100);
        p->CurrentStats.health = c.health;
        p->CheckHpRegen();
        EXPECT_EQ(p->HealthRegenRunning(), c.period > 0);
        // This waits one period and three frames more, enough for exactly one tick. With a period
        // of 0 three frames pass and health must not move.
        Frames(static_cast<int>(c.period * 60) + 3);
        EXPECT_EQ(p->CurrentStats.health, c.health + c.perTick);
        const int before = p->CurrentStats.health;
        p->OnHealingEffect(5, false);
        EXPECT_EQ(p->CurrentStats.health, c.otherHealsBlocked ? before : before + 5);
        DestroyPlayer(p);
    }
}

TEST_F(PlayerLife, AHealTakesOnlyWhatIsMissingAndNeverRemovesHealth) {
    FirstPlayerController* p = MakePlayer(100);
    p->CurrentStats.health = 97;
    // Only 3 points are missing, so the heal of 10 gives 3, and the tip shows the amount gained
    // rather than the amount offered.
    p->OnHealingEffect(10, false);
    EXPECT_EQ(p->CurrentStats.health, 100);
    EXPECT_EQ(HealthTips, std::vector<int>{3});
    // At full health, and above a lowered maximum, a heal does nothing at all.
    p->OnHealingEffect(10, false);
    // Clamping to the maximum here would cut 120 down to 100, so the heal has to stop before it
    // touches the value.
    p->CurrentStats.health = 120;
    p->OnHealingEffect(10, false);
    EXPECT_EQ(p->CurrentStats.health, 120);
    EXPECT_EQ(HealthTips.size(), 1u);

    // The healing event of the hub heals the local player.
    p->CurrentStats.health = 50;
    EventHelper::DispatchOnHealingEffect(2);
    EXPECT_EQ(p->CurrentStats.health, 52);
}

TEST_F(PlayerLife, LifeStealHealsAtMostOncePerTenthOfASecond) {
    FirstPlayerController* p = MakePlayer(100);
    p->CurrentStats.health = 50;
    // Two events in the same moment count as one heal: 50 becomes 51.
    EventHelper::DispatchOnLifeSteal(1);
    EventHelper::DispatchOnLifeSteal(1);
    EXPECT_EQ(p->CurrentStats.health, 51);
    // Five frames are about 0.083 s, still inside the limit, so the event is refused. The refusal
    // must not restart the wait: two frames later, about 0.117 s after the last heal, the next
    // event succeeds.
    Frames(5);
    EventHelper::DispatchOnLifeSteal(1);
    EXPECT_EQ(p->CurrentStats.health, 51);
    Frames(2);
    EventHelper::DispatchOnLifeSteal(1);
    EXPECT_EQ(p->CurrentStats.health, 52);
}

TEST_F(PlayerLife, LoseHpPerSecondCostsHealthThroughInvulnerabilityUntilTheCleanUp) {
    Local->Effects.SetInt(EffectKey::lose_hp_per_second, 3);
    FirstPlayerController* p = MakePlayer(100);
    EXPECT_TRUE(p->LostHpRunning());
    // Ten seconds of invincibility cover both ticks below, so the loss is shown to pass through
    // it.
    p->StartInvincibilityTimer(10);
    // The loss comes once every 60 frames. None has happened after 58, one after 62 and two after
    // 122, taking 3 each time.
    Frames(58);
    EXPECT_EQ(p->CurrentStats.health, 100);
    Frames(4);
    EXPECT_EQ(p->CurrentStats.health, 97);
    Frames(60);
    EXPECT_EQ(p->CurrentStats.health, 94);
    p->CleanUp();
    EXPECT_FALSE(p->LostHpRunning());
    // Two more ticks would fall into this wait if the clean-up had left the timer running.
    Frames(120);
    EXPECT_EQ(p->CurrentStats.health, 94);
}

TEST_F(PlayerLife, ADeathWithRevivesLeftIsHeldUntilTheRunFlowDecides) {
    struct Case {
        const char* what;
        int revives;
        bool revive; // with revives left: revive, or decline and complete the death
    };
    for (const Case& c :
         {Case{"no revive left", 0, false}, Case{"declined", 1, false}, Case{"revived", 1, true}}) {
        SCOPED_TRACE(c.what);
        RunData::RebirthNumber = c.revives;
        FirstPlayerController* p = MakePlayer(100);
        Play(MatchState::Playing);
        std::vector<std::string> log;
        std::function<void()> held;
        // The handler keeps the continuation instead of calling it, taking the part of the run
        // flow that has yet to decide.
        zv::Subscription sub = EventHelper::onPlayerWillDie.Add([&](const std::function<void()>& die) {
            log.push_back("will die");
            held = die;
        });
        p->AddUnitDead([&](Unit* dead, Unit*) { log.push_back(dead == p ? "listener" : "?"); });
        // The player is moved away from the centre so that the return to the origin on revival can
        // be seen.
        p->Rigidbody->SetPosition({300, 40});

        p->TakeDamage(1000, nullptr, false, false, nullptr, 1, true);
        ASSERT_TRUE(p->IsDead);
        if (c.revives == 0) {
            // Without revives the death completes inside TakeDamage, and onPlayerWillDie is not
            // raised.
            EXPECT_EQ(log, std::vector<std::string>{"listener"});
            EXPECT_EQ(p->SkeletonAniamtion->LastAnimationName(), "Failed");
        } else {
            // Two seconds pass to show that no timer completes the held death by itself.
            Frames(120);
            EXPECT_EQ(log, std::vector<std::string>{"will die"});
            EXPECT_TRUE(p->DeathPending());
            EXPECT_NE(p->SkeletonAniamtion->LastAnimationName(), "Failed");
            EXPECT_TRUE(p->Owner().ActiveSelf()) << "the body waits in the arena";
            ASSERT_TRUE(held);
            if (c.revive) {
                p->Rebirth();
                held(); // a continuation left over after the revive changes nothing
                EXPECT_EQ(log, std::vector<std::string>{"will die"});
                EXPECT_FALSE(p->IsDead);
                EXPECT_EQ(p->CurrentStats.health, 100);
                Frames(1);
                EXPECT_NEAR(p->Position().x, 0.0f, 1.0f);
                EXPECT_NEAR(p->Position().y, 0.0f, 1.0f);
                // Untouchable for two seconds, then hit as before.
                EXPECT_EQ(p->TakeDamage(10, nullptr, true, false, nullptr, 1, false),
                          (Unit::DamageResult{0, 0, 0}));
                // Together with the frame above this makes 116 of the 120 frames of protection.
                // Six more bring it to 122, past the end.
                Frames(115);
                EXPECT_TRUE(p->IsInvincible());
                Frames(6);
                EXPECT_FALSE(p->IsInvincible());
                EXPECT_EQ(p->TakeDamage(10, nullptr, false, false, nullptr, 1, false)[1], 10);
            } else {
                // Calling the continuation completes the death: the listeners are told now and the
                // animation changes to "Failed".
                held();
                EXPECT_EQ(log, (std::vector<std::string>{"will die", "listener"}));
                EXPECT_EQ(p->SkeletonAniamtion->LastAnimationName(), "Failed");
            }
        }
        // The handler refers to `log` and `held`, which end with this pass of the loop, so it must
        // be removed before the next one.
        EventHelper::onPlayerWillDie.Remove(sub);
        DestroyPlayer(p);
    }
}

} // namespace
