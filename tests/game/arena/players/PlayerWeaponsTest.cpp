// The player's weapons: made one per frame at the wave start, ticked last to first, taken
// down one per frame at the clean-up.
#include <algorithm>
#include <cmath>

#include "tests/game/arena/players/PlayerRig.h"

namespace {

// Follows the player's weapons through a wave's life: generation after Init, ticking, and removal
// after CleanUp. Generation and removal are spread over frames, so the tests step the rig frame by
// frame and look at CurrentWeapons in between. The rig's weapon templates record each creation in
// Made, and the weapons write their ticks into WeaponLog, which gives the order of both.
class PlayerWeapons : public PlayerRig {
protected:
    // Gives one name per slot in list order. A null weapon or one without a card becomes "?", so
    // the positions of the others do not shift.
    std::vector<std::string> Names(const PlayerController& p) {
        std::vector<std::string> out;
        for (const WeaponBase* w : p.CurrentWeapons)
            out.push_back(w && w->Card ? w->Card->ItemName : "?");
        return out;
    }
    std::vector<std::string> Logged(const char* prefix) {
        std::vector<std::string> out;
        for (const std::string& line : WeaponLog)
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
};

TEST_F(PlayerWeapons, WeaponsAppearOnePerFrameFromTheirTemplatesAndGoOnePerFrame) {
    OwnWeapon("gun", AttackType::SHOOT);
    OwnWeapon("spear", AttackType::THRUST);
    OwnWeapon("blade", AttackType::SWEEP);
    FirstPlayerController* p = MakePlayer();
    // MakePlayer runs its frame before Init, so no frame has passed since the generation was
    // started.
    EXPECT_TRUE(p->CurrentWeapons.empty());
    for (std::size_t n = 1; n <= 3; ++n) {
        Frames(1);
        EXPECT_EQ(p->CurrentWeapons.size(), n);
    }
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"gun", "spear", "blade"}));
    // SHOOT takes the ranged template, while THRUST and SWEEP share the melee one.
    EXPECT_EQ(Made, (std::vector<std::string>{"Prefabs/Weapons/Ranged", "Prefabs/Weapons/Melee",
                                              "Prefabs/Weapons/Melee"}));
    // Arranged on one ring around a point below the body, each in its own place.
    for (const WeaponBase* w : p->CurrentWeapons) {
        EXPECT_EQ(&w->Owner().GetTransform().Parent()->Owner(), &p->WeaponContainer->Owner());
        const zv::Vec3 at = w->GetTransform().LocalPosition();
        // The ring's centre is at (0, -11) with a radius of 53, so 11 is added to y before
        // measuring: a weapon at (53, -11) gives hypot(53, 0) = 53.
        EXPECT_NEAR(std::hypot(at.x, at.y + 11.0f), 53.0f, 1e-3f);
        EXPECT_EQ(w->OwnerUnit, p);
    }
    EXPECT_NE(p->CurrentWeapons[0]->GetTransform().LocalPosition(),
              p->CurrentWeapons[1]->GetTransform().LocalPosition());

    p->CleanUp();
    EXPECT_EQ(Released, 1) << "the clean-up lets go of the stick";
    // These references are copied before the list shrinks. They must turn false, which shows that
    // the weapons are destroyed and not merely dropped from the list.
    std::vector<zv::Ref<WeaponBase>> kept(p->CurrentWeapons.begin(), p->CurrentWeapons.end());
    for (std::size_t left : {2u, 1u, 0u}) {
        Frames(1);
        EXPECT_EQ(p->CurrentWeapons.size(), left);
    }
    EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const auto& w) { return bool(w); }));
}

TEST_F(PlayerWeapons, ACleanUpDuringTheGenerationEndsIt) {
    OwnWeapon("gun", AttackType::SHOOT);
    OwnWeapon("spear", AttackType::THRUST);
    OwnWeapon("blade", AttackType::SWEEP);
    FirstPlayerController* p = MakePlayer();
    Frames(1);
    p->CleanUp();
    // Five frames would be enough to make the two remaining weapons, so a single entry in Made
    // proves the generation stopped.
    Frames(5);
    EXPECT_TRUE(p->CurrentWeapons.empty());
    EXPECT_EQ(Made.size(), 1u);
}

TEST_F(PlayerWeapons, WeaponsAreTickedLastToFirstAndStepOnlyWhileAWaveIsFought) {
    OwnWeapon("gun", AttackType::SHOOT);
    OwnWeapon("blade", AttackType::SWEEP);
    FirstPlayerController* p = MakePlayer();
    Frames(3);
    ASSERT_EQ(p->CurrentWeapons.size(), 2u);

    // Drops the lines written while the weapons were still appearing, so that the count below is
    // exactly 10 frames * 2 weapons = 20.
    WeaponLog.clear();
    Frames(10);
    EXPECT_TRUE(Logged("step").empty()) << "no targets while waiting";
    const std::vector<std::string> updates = Logged("update");
    ASSERT_EQ(updates.size(), 20u);
    EXPECT_EQ(updates[0], "update blade");
    EXPECT_EQ(updates[1], "update gun");

    Play(MatchState::Playing);
    WeaponLog.clear();
    Frames(10);
    const std::vector<std::string> steps = Logged("step");
    // The number of steps in ten frames is left open; two lines are enough to show the order of
    // one pass.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "step blade");
    EXPECT_EQ(steps[1], "step gun");
}

TEST_F(PlayerWeapons, WithoutItsTemplateABareWeaponHoldsTheCardsSlot) {
    OwnWeapon("gun", AttackType::SHOOT);
    zv::Log::Capture log;
    // Clearing removes the weapon templates the rig registered, but the hero's as well, so that
    // one is loaded again before the player is made.
    zv::Prefabs::Clear();
    LoadTemplate(HERO);
    FirstPlayerController* p = MakePlayer();
    Frames(2);
    ASSERT_EQ(p->CurrentWeapons.size(), 1u);
    EXPECT_EQ(p->CurrentWeapons[0]->Card->ItemName, "gun");
    EXPECT_EQ(log.Count("a bare weapon stands in"), 1u);
}

} // namespace
