// The menus' character preview: the characters' armature and its body, the weapon objects
// for the kinds of the cards shown, the flourish drawn at 0.3, and which animations hide the
// weapons.
#include <algorithm>
#include <cmath>

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/Transform.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/ui/menus/ShowPlayer.h"
#include "tests/game/ui/menus/MenuSceneWorld.h"

namespace menus::test {
namespace {

// Gives each test a fresh preview and one weapon card per attack type, then drives it through
// ShowWeapon, UpdateSkin and PlayAnimation and reads back what it shows. Every random draw that
// matters is scripted through Random first, because the preview draws while a call runs. Motion is
// measured by running frames on Driver and reading the weapon's transform after each one.
class ShowPlayerTest : public MenuSceneWorld {
protected:
    void SetUp() override {
        MenuSceneWorld::SetUp();
        // The source is a static hook, set before the preview is created. It would outlast this
        // fixture, so TearDown puts an empty one back.
        ExtensionsStatic::SetSkeletonOffsetSource([] { return GameData::Instance()->SkeletonOffset; });
        for (const auto& w : Data().AllWeapon) {
            if (!w) continue;
            // The first card of each attack type wins; the null test on the pointer keeps later
            // ones out.
            if (!Thrust && w->AttackType == AttackType::THRUST) Thrust = w.get();
            if (!Sweep && w->AttackType == AttackType::SWEEP) Sweep = w.get();
            if (!Shoot && w->AttackType == AttackType::SHOOT) Shoot = w.get();
        }
        // A fatal failure here ends SetUp and the test body is skipped, so no test runs with a
        // null card.
        ASSERT_TRUE(Thrust && Sweep && Shoot);
        Preview = ShowPlayer::Create({0, 0, 10});
        ASSERT_TRUE(Preview->Init());
    }
    void TearDown() override {
        // Cleared before the base class tears down, so nothing can reach GameData through the hook
        // during that step.
        ExtensionsStatic::SetSkeletonOffsetSource({});
        MenuSceneWorld::TearDown();
    }
    // An empty reference counts as not showing. ActiveSelf reads the object's own flag, not its
    // parents'.
    bool Showing(const zv::Ref<WeaponBase>& w) const { return w && w->Owner().ActiveSelf(); }

    // The game's own frame, as in the menu scene.
    zv::HeadlessDriver Driver;
    ShowPlayer* Preview = nullptr;
    WeaponCard* Thrust = nullptr;
    WeaponCard* Sweep = nullptr;
    WeaponCard* Shoot = nullptr;
};

TEST_F(ShowPlayerTest, BodyAndWeaponsFollowWhatIsShown) {
    EXPECT_EQ(Preview->LastAnimation(), "Idle");
    ASSERT_GE(Preview->m_Slot, 0);
    for (int body : {3, 0, 5}) {
        Preview->UpdateSkin(body);
        EXPECT_EQ(Preview->BodyIndex(), body);
    }
    // Draws of 0.5 are not below 0.3, so no flourish mixes with the visibility checks.
    Random.Floats = {0.5f, 0.5f, 0.5f};
    Preview->ShowWeapon({Thrust});
    EXPECT_TRUE(Showing(Preview->m_MeleeWeapon));
    EXPECT_FALSE(Showing(Preview->m_RangedWeapon));
    EXPECT_EQ(Preview->m_MeleeWeapon->Card, Thrust);
    Preview->ShowWeapon({Shoot});
    EXPECT_TRUE(Showing(Preview->m_RangedWeapon));
    EXPECT_FALSE(Showing(Preview->m_MeleeWeapon));
    EXPECT_EQ(Preview->ShownWeapon(), Preview->m_RangedWeapon.Get());
    Preview->ShowWeapon({});
    EXPECT_FALSE(Showing(Preview->m_RangedWeapon));
    EXPECT_FALSE(Showing(Preview->m_MeleeWeapon));
    EXPECT_EQ(Preview->ShownWeapon(), nullptr);
}

TEST_F(ShowPlayerTest, AFlourishPlaysBelowADrawOfPointThree) {
    struct Case {
        const char* What;
        WeaponCard* Card;
        float Draw;
        bool Turns, Moves;
    };
    // The limit is strict: 0.3 leaves the ranged weapon still and 0.29 spins it. A thrust weapon
    // moves along x instead of turning, and a sweep weapon does neither even at 0.0.
    const Case cases[] = {
        {"ranged at 0.3 stays still", Shoot, 0.3f, false, false},
        {"ranged below spins", Shoot, 0.29f, true, false},
        {"thrust below jabs", Thrust, 0.1f, false, true},
        {"thrust at 0.5 stays still", Thrust, 0.5f, false, false},
        {"sweep below does nothing more", Sweep, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every draw of the showing reads the same, whoever else draws on the way.
        Random.Script(std::vector<float>(16, c.Draw));
        Preview->ShowWeapon({c.Card});
        WeaponBase* w = Preview->ShownWeapon();
        ASSERT_NE(w, nullptr);
        // The peak over ten frames is kept, not the last value, since a flourish may already be on
        // its way back. Absolute values accept either direction.
        float turned = 0, moved = 0;
        for (int f = 0; f < 10; ++f) {
            Driver.RunFrames(1);
            turned = std::max(turned, std::abs(w->GetTransform().LocalRotationZ()));
            moved = std::max(moved, std::abs(w->GetTransform().LocalPosition().x));
        }
        EXPECT_EQ(turned > 1.0f, c.Turns) << turned;
        EXPECT_EQ(moved > 1.0f, c.Moves) << moved;
        EXPECT_EQ(Preview->LastAnimation(), "Idle");
        // Without this wait, motion left from one case could count in the next.
        Driver.RunFrames(30); // the flourish is over
    }
}

TEST_F(ShowPlayerTest, HandAndWaitAnimationsHideTheWeapons) {
    Random.Floats = {0.9f};
    Preview->ShowWeapon({Sweep});
    ASSERT_TRUE(Showing(Preview->m_MeleeWeapon));
    Preview->PlayAnimation("Win_02_Hand");
    EXPECT_EQ(Preview->LastAnimation(), "Win_02_Hand");
    EXPECT_FALSE(Showing(Preview->m_MeleeWeapon));
    Preview->PlayAnimation("Walk");
    EXPECT_EQ(Preview->LastAnimation(), "Walk");
    EXPECT_TRUE(Showing(Preview->m_MeleeWeapon));
    Preview->PlayAnimation("Wait");
    EXPECT_FALSE(Showing(Preview->m_MeleeWeapon));
    // The one playing already changes nothing, weapons included.
    Preview->m_MeleeWeapon->Owner().SetActive(true);
    // The weapon was switched on by hand, so a replayed "Wait" would hide it again. Its staying
    // visible shows that the call returned early.
    Preview->PlayAnimation("Wait");
    EXPECT_TRUE(Showing(Preview->m_MeleeWeapon));
    // No name: one of the preview's own, drawn uniformly.
    Random.Script({}, {3, 1});
    // The scripted whole-number draws 3 and 1 select "Walk" and then "Wait".
    Preview->PlayAnimation("");
    EXPECT_EQ(Preview->LastAnimation(), "Walk");
    Preview->PlayAnimation("");
    EXPECT_EQ(Preview->LastAnimation(), "Wait");
}

} // namespace
} // namespace menus::test
