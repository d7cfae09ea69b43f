// A player character's stats from its run, its attract circle and the end of its
// invulnerability around the wave's clean-up.
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HurtBox.h"
#include "game/arena/TriggerRelay.h"
#include "game/rules/cards/AppearanceData.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

// Checks how a character's numbers and looks follow the data of its run. The tests write effect
// values or appearance entries into Local, make the player, and read the result from its stats,
// life bar, colliders or sprite layers. Later changes to the run show up only after a
// recalculation, so a test calls UpdatePlayerStats, or CleanUp followed by Init, before it looks
// again.
class PlayerStats : public PlayerRig {};

TEST_F(PlayerStats, ALoweredMaximumKeepsHealthAndRefreshesTheBarOnlyWhenItChanges) {
    Local->Effects.SetInt(EffectKey::stat_armor, 4);
    Local->Effects.SetInt(EffectKey::stat_dodge, 90);
    FirstPlayerController* p = MakePlayer(100);
    EXPECT_EQ(p->CurrentStats.armor, 4);
    EXPECT_FLOAT_EQ(p->CurrentStats.dodge, 0.6f) << "capped by dodge_cap";

    Local->Effects.SetInt(EffectKey::stat_max_hp, 60);
    // Counted right before the recalculation, so that the one added bar value can only come from
    // it.
    const std::size_t shown = Bar->Values.size();
    p->UpdatePlayerStats();
    EXPECT_EQ(p->MaxStats.health, 60);
    // Only the maximum drops. Health stays at 100 above a maximum of 60, and the bar receives
    // exactly that pair.
    EXPECT_EQ(p->CurrentStats.health, 100);
    ASSERT_EQ(Bar->Values.size(), shown + 1);
    EXPECT_EQ(Bar->Values.back(), (std::pair<float, float>{100, 60}));
    p->UpdatePlayerStats();
    EXPECT_EQ(Bar->Values.size(), shown + 1);

    // The cap and the floor of the maximum.
    Local->Effects.SetInt(EffectKey::hp_cap, 50);
    p->UpdatePlayerStats();
    EXPECT_EQ(p->MaxStats.health, 50);
    // The cap of 50 is still set, but a maximum of -5 is already below it, so here the floor of 1
    // decides.
    Local->Effects.SetInt(EffectKey::stat_max_hp, -5);
    p->UpdatePlayerStats();
    EXPECT_EQ(p->MaxStats.health, 1);
    // A resumed run starts at full health.
    p->ResumedGameSetStats();
    EXPECT_EQ(p->CurrentStats.health, 1);
}

TEST_F(PlayerStats, TheAttractCircleGrowsWithPickupRangeDownToThirtyUnits) {
    struct Case {
        int range;
        float radius;
    };
    // The radius is 150 scaled by the range as a percentage: 50 gives 150 * 1.5 = 225 and -50
    // gives 75. A range of -90 would give 15 and is raised to 30.
    for (const Case& c : {Case{0, 150}, Case{50, 225}, Case{-50, 75}, Case{-90, 30}}) {
        Local->Effects.SetInt(EffectKey::pickup_range, c.range);
        FirstPlayerController* p = MakePlayer();
        auto* circle = dynamic_cast<zv::CircleCollider2D*>(p->ItemAttractArea->Collider());
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->Radius(), c.radius) << c.range;
        DestroyPlayer(p);
    }
}

TEST_F(PlayerStats, AnInvulnerabilityEndingDuringTheCleanUpLastsUntilTheNextSetUp) {
    FirstPlayerController* p = MakePlayer();
    Play(MatchState::Playing);
    p->TakeDamage(10, nullptr, true, false, nullptr, 1, false);
    ASSERT_TRUE(p->IsInvincible());
    p->CleanUp();
    // One second is well past the longest invulnerability a hit gives, so the flag seen below is
    // being held by the clean-up and not by a timer still running.
    Frames(60);
    EXPECT_TRUE(p->IsInvincible());
    EXPECT_TRUE(p->m_HurtBox->ColliderIsDisable());
    // The last argument marks damage from the circle, which passes ordinary invulnerability. That
    // it is refused too shows the clean-up state itself blocks it.
    EXPECT_EQ(p->TakeDamage(10, nullptr, false, false, nullptr, 1, true), (Unit::DamageResult{0, 0, 0}))
        << "nothing reaches a character being cleaned up";
    p->Init();
    EXPECT_FALSE(p->IsInvincible());
    EXPECT_FALSE(p->m_HurtBox->ColliderIsDisable());
}

} // namespace

namespace {

TEST_F(PlayerStats, TheRunsAppearanceIsAppliedFromItsEndSoTheEarlierEntryOfAPlaceShows) {
    // The run lists its looks as plain pointers, so this vector keeps them alive through both
    // set-ups of the test.
    std::vector<std::unique_ptr<::AppearanceData>> looks;
    auto look = [&](const char* position, const char* sprite, int depth) {
        auto a = std::make_unique<::AppearanceData>();
        a->Position = position;
        a->SpritePath = sprite;
        a->Depth = depth;
        // The pointer has to be taken before the move below, which leaves the local owner null.
        Local->AppearanceData.push_back(a.get());
        looks.push_back(std::move(a));
    };
    look("Hat", "sprites/looks/hat_a", 3);
    look("Hat", "sprites/looks/hat_b", 5);
    look("Cape", "sprites/looks/hat_b", 1);
    FirstPlayerController* p = MakePlayer();
    zv::SpriteRenderer* hat = p->AppeareanceAt("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_NE(hat->SpritePath().find("hat_a"), std::string::npos) << hat->SpritePath();
    // Going from the end, hat_b is put on first and hat_a then replaces it. The depth of 3 against
    // 5 shows that list order settles the place, not the larger depth.
    EXPECT_EQ(hat->SortingOrder(), 3);
    EXPECT_EQ(&hat->GetTransform().Parent()->Owner(), &p->Body()->Owner());
    ASSERT_NE(p->AppeareanceAt("Cape"), nullptr);

    // The next wave's set-up clears the layers first: what the run no longer lists is gone.
    Local->AppearanceData.resize(1);
    // Only the first entry, hat_a, is left in the list, so the Hat place must be filled again
    // while the Cape place is not.
    p->CleanUp();
    p->Init();
    EXPECT_NE(p->AppeareanceAt("Hat")->SpritePath().find("hat_a"), std::string::npos);
    EXPECT_EQ(p->AppeareanceAt("Cape")->SpritePath(), "");
}

} // namespace
