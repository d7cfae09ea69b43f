// The local player's movement by the stick, and what moving and standing earn it.
#include "game/rules/effects/StatEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

class PlayerMovement : public PlayerRig {};

TEST_F(PlayerMovement, TheStickMovesThePlayerAtItsSpeedExceptWhileWaiting) {
    Local->Effects.SetInt(EffectKey::stat_speed, 50);
    FirstPlayerController* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrentStats.speed, 600);
    struct Case {
        MatchState state;
        zv::Vec2 stick;
        bool moves;
    };
    for (const Case& c : {Case{MatchState::Wait, {3, 0}, false}, Case{MatchState::Playing, {3, 0}, true},
                          Case{MatchState::Shoping, {-0.2f, 0}, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Play(c.state);
        Stick = c.stick;
        p->Rigidbody->SetPosition({0, 0});
        Frames(1); // the new velocity takes hold from the next physics step
        const float x0 = p->Position().x;
        Frames(30);
        const float travelled = p->Position().x - x0;
        if (c.moves) {
            // Half a second at 600 units per second, whatever the stick's length.
            EXPECT_NEAR(std::abs(travelled), 300.0f, 25.0f);
            EXPECT_EQ(p->CurrentMoveState, MoveState::Move);
            EXPECT_EQ(p->FaceRight, c.stick.x > 0);
        } else {
            EXPECT_NEAR(travelled, 0.0f, 0.01f);
            EXPECT_EQ(p->CurrentMoveState, MoveState::Idle);
        }
    }
    Stick = {};
    Frames(2);
    EXPECT_EQ(p->CurrentMoveState, MoveState::Idle);
    EXPECT_EQ(p->SkeletonAniamtion->LastAnimationName(), "Idle");
}

TEST_F(PlayerMovement, MovingAndStandingBonusesSwitchWithTheStickWhileAWaveIsFought) {
    ListEntry<StatEffect>(EffectKey::temp_stats_while_moving, "stat_armor", 5);
    ListEntry<StatEffect>(EffectKey::temp_stats_while_not_moving, "stat_dodge", 10);
    // The gold entry of a list is paid per second, never added as a stat.
    ListEntry<StatEffect>(EffectKey::temp_stats_while_moving, "percent_materials", 0);
    OwnWeapon("gun", AttackType::SHOOT, 60);
    FirstPlayerController* p = MakePlayer();
    Frames(2);
    ASSERT_EQ(p->CurrentWeapons.size(), 1u);
    auto armor = [&] { return Local->mTempStats.GetStat(EffectKey::stat_armor); };
    auto dodge = [&] { return Local->mTempStats.GetStat(EffectKey::stat_dodge); };

    Frames(3); // outside a wave nothing switches
    EXPECT_EQ(armor(), 0);
    EXPECT_EQ(dodge(), 0);

    Play(MatchState::Playing);
    struct Step {
        zv::Vec2 stick;
        int armor, dodge;
        bool switches;
    };
    for (const Step& s : {Step{{}, 0, 10, true}, Step{{1, 0}, 5, 0, true}, Step{{0, -1}, 5, 0, false},
                          Step{{}, 0, 10, true}}) {
        p->CurrentWeapons[0]->CurrentCooldown = 100;
        Stick = s.stick;
        Frames(2);
        EXPECT_EQ(armor(), s.armor);
        EXPECT_EQ(dodge(), s.dodge);
        // Every switch brings a weapon's wait down to its authored cooldown.
        EXPECT_EQ(p->CurrentWeapons[0]->CurrentCooldown, s.switches ? 60.0f : 100.0f);
    }
}

TEST_F(PlayerMovement, PercentMaterialsPaysOrTakesGoldPerSecond) {
    FirstPlayerController* p = MakePlayer();
    std::vector<std::pair<std::string, int>> tips;
    zv::Subscription sub = EventHelper::onStatAddTips.Add(
        [&](RunData*, std::string_view stat, int v) { tips.emplace_back(std::string(stat), v); });
    struct Case {
        int value;
        int maxValue; // 0: a plain entry
        int gold;
        int after;
    };
    const Case cases[] = {
        {5, 0, 10, 11},       // 0.5 is raised to the least payment of 1
        {-5, 0, 100, 95},     // a negative share takes gold
        {50, 10, 1000, 1010}, // capped by the entry's maximum
    };
    auto* list = Local->Effects.GetList<StatEffect>(EffectKey::temp_stats_while_moving);
    for (const Case& c : cases) {
        list->clear();
        if (c.maxValue > 0)
            ListEntry<StatEffect, StatWithMaxEffect>(EffectKey::temp_stats_while_moving, "percent_materials",
                                                     c.value)
                ->MaxValue = c.maxValue;
        else
            ListEntry<StatEffect>(EffectKey::temp_stats_while_moving, "percent_materials", c.value);
        Local->Gold = c.gold;
        tips.clear();
        p->HandleGoldStat(EffectKey::temp_stats_while_moving);
        EXPECT_EQ(Local->Gold, c.after) << c.value << " on " << c.gold;
        EXPECT_EQ(tips.size(), c.value > 0 ? 1u : 0u);
    }

    // Standing through a wave pays the standing list once per whole second.
    ListEntry<StatEffect>(EffectKey::temp_stats_while_not_moving, "percent_materials", 10);
    Local->Gold = 100;
    Play(MatchState::Playing);
    Frames(55);
    EXPECT_EQ(Local->Gold, 100);
    Frames(10);
    EXPECT_EQ(Local->Gold, 110);
    Frames(60);
    EXPECT_EQ(Local->Gold, 121);
    EventHelper::onStatAddTips.Remove(sub);
}

} // namespace
