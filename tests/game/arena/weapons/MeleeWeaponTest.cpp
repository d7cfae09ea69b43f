// Melee weapons: the thrust and the sweep, their reach, the alternating kinds, the hit box
// while the blade is out, what a blade hit causes, and a pause halfway.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/weapons/MeleeWeaponShootingBehavior.h"
#include "game/frame/EventHelper.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "tests/game/arena/weapons/WeaponRig.h"

namespace {

// Runs single attacks of a melee weapon and checks how far the blade goes and when its hit box is
// live. OneBlade gives the player one weapon card, builds the player and hands back the weapon. A
// test then zeroes the cooldown, waits for the attack to start and lets Follow step through it,
// recording the blade's path as it goes. Tests that loop over several cases take the player and
// its weapons down after each one, since OneBlade builds a new player every time.
class Melee : public WeaponRig {
protected:
    MeleeWeapon* OneBlade(AttackType kind, int range, bool alternate = false, bool onReturn = false) {
        WeaponCard* card = OwnWeapon(kind, 4, 60, range);
        // The cast holds only for the melee kinds, whose cards carry MeleeWeaponStats. The flags
        // are set before MakePlayer, so the weapon is built from a finished card.
        auto& stats = static_cast<MeleeWeaponStats&>(*card->Stats);
        stats.AlternateAttackType = alternate;
        stats.DealDmgOnReturen = onReturn;
        m_Card = card;
        FirstPlayerController* p = MakePlayer();
        return p ? WeaponAt<MeleeWeapon>(*p, 0) : nullptr;
    }
    zv::Transform& SpriteOf(MeleeWeapon& w) { return w.weaponSprite->GetTransform(); }
    // Frames until the running attack ends, recording the farthest forward reach and
    // whether the hit box was on while the blade came back.
    struct Swing {
        float reach = -1e9f;
        bool onWhileReturning = false;
        bool offAtTheEnd = false;
    };
    // Needs an attack that is already running: otherwise the loop is skipped and the reach stays
    // at -1e9. The limit of 240 frames keeps an attack that never ends from hanging the test.
    Swing Follow(MeleeWeapon& w) {
        Swing s;
        float last = 0;
        bool returning = false;
        for (int i = 0; i < 240 && w.IsShooting(); ++i) {
            Frames(1);
            const float x = SpriteOf(w).LocalPosition().x;
            // The blade counts as returning from the first frame on which it falls back from a
            // positive position, and stays so. With x at 0, -5, 40, 150, 120, the dip to -5 does
            // not count because the position before it was 0, while 120 does.
            if (x < last && last > 0) returning = true;
            if (returning && x > 0 && !w.Hitbox->ColliderIsDisabled()) s.onWhileReturning = true;
            s.reach = std::max(s.reach, x);
            last = x;
        }
        s.offAtTheEnd = w.Hitbox->ColliderIsDisabled();
        return s;
    }
    // The card of the latest OneBlade call, not owned here, for tests that add effects or stats to
    // it afterwards.
    WeaponCard* m_Card = nullptr;
};

TEST_F(Melee, ASweepReachesThreeQuartersOfItsDistanceAndAThrustTheFullRange) {
    struct Case {
        AttackType kind;
        int range;
        float targetAt;
        float reach;
    };
    // A sweep of range 300 at a target 100 away works with a distance of 250 and goes out 0.75 *
    // 250 = 187.5. At range 450 and a target at 400 it is 0.75 * 400 = 300. The thrust goes its
    // full 150 although the target is only 60 away.
    for (const Case c : {Case{AttackType::SWEEP, 300, 100, 187.5f}, Case{AttackType::SWEEP, 450, 400, 300.0f},
                         Case{AttackType::THRUST, 150, 60, 150.0f}}) {
        SCOPED_TRACE(c.range);
        MeleeWeapon* w = OneBlade(c.kind, c.range);
        ASSERT_NE(w, nullptr);
        // The weapon sits at (0, -30).
        Unit* target = Target({c.targetAt, -30});
        w->CurrentCooldown = 0;
        ASSERT_TRUE(FramesUntil([&] { return w->IsShooting(); }, 10));
        EXPECT_FLOAT_EQ(w->DistanceCache(), c.targetAt);
        EXPECT_FLOAT_EQ(Follow(*w).reach, c.reach);
        EXPECT_FLOAT_EQ(SpriteOf(*w).LocalPosition().x, 0.0f) << "back at rest";
        EXPECT_FLOAT_EQ(SpriteOf(*w).LocalRotationZ(), 0.0f);
        // An old target left in place could be picked by the next case's weapon, so it goes
        // together with the player. The frame at the end gives the destroyed objects time to
        // disappear.
        zv::GameObject::Destroy(&target->Owner());
        zv::GameObject::Destroy(&Flow.LocalPlayer->Owner());
        Flow.LocalPlayer = nullptr;
        Local->Weapons.clear();
        Frames(1);
    }
    EXPECT_FLOAT_EQ(MeleeWeaponShootingBehavior::SweepDistance(300, 100), 250.0f);
    EXPECT_FLOAT_EQ(MeleeWeaponShootingBehavior::SweepDistance(450, 400), 400.0f);
}

TEST_F(Melee, AlternatingWeaponsSwitchKindAfterEveryAttackAndTheSweepRangeHasNoMargin) {
    struct Case {
        AttackType kind;
        bool alternate;
        std::vector<AttackType> order;
    };
    const AttackType S = AttackType::SWEEP, T = AttackType::THRUST;
    for (const Case& c : {Case{S, true, {S, T, S}}, Case{S, false, {S, S, S}}, Case{T, true, {T, S, T}}}) {
        MeleeWeapon* w = OneBlade(c.kind, 200, c.alternate);
        ASSERT_NE(w, nullptr);
        std::vector<AttackType> seen;
        for (int i = 0; i < 3; ++i) {
            // The kind is read before Shoot, which switches it for the next attack. With a range
            // of 200 a sweep reports 200 and a thrust 200 + 50 = 250.
            seen.push_back(w->NextAttackType);
            EXPECT_EQ(w->GetMaxRange(), w->NextAttackType == S ? 200 : 250);
            w->Shoot();
        }
        EXPECT_EQ(seen, c.order);
        zv::GameObject::Destroy(&Flow.LocalPlayer->Owner());
        Flow.LocalPlayer = nullptr;
        Local->Weapons.clear();
        Frames(1);
    }
}

TEST_F(Melee, TheBladeHurtsOnTheWayBackOnlyWhenItsStatsSaySo) {
    for (const bool onReturn : {false, true}) {
        SCOPED_TRACE(onReturn);
        MeleeWeapon* w = OneBlade(AttackType::THRUST, 150, false, onReturn);
        ASSERT_NE(w, nullptr);
        // The target stands 100 away and the thrust goes out to 150, so the blade passes it going
        // out and again coming back. With the return live, that second pass must not add a hit.
        Unit* target = Target({100, -30});
        Flow.FloatingTexts.clear();
        w->CurrentCooldown = 0;
        ASSERT_TRUE(FramesUntil([&] { return w->IsShooting(); }, 10));
        const Swing s = Follow(*w);
        EXPECT_EQ(s.onWhileReturning, onReturn);
        EXPECT_TRUE(s.offAtTheEnd);
        const auto hits = std::count_if(Flow.FloatingTexts.begin(), Flow.FloatingTexts.end(),
                                        [&](const TookDamageCall& c) { return c.unit == target; });
        EXPECT_EQ(hits, 1) << "one hit per attack, the way back included";
        zv::GameObject::Destroy(&Flow.LocalPlayer->Owner());
        Flow.LocalPlayer = nullptr;
        Local->Weapons.clear();
        Frames(1);
    }
}

TEST_F(Melee, ABladeHitStealsLifeExplodesAndLeavesItsIgnoreListEmpty) {
    MeleeWeapon* w = OneBlade(AttackType::THRUST, 150);
    ASSERT_NE(w, nullptr);
    auto blast = std::make_unique<ExplodingEffect>();
    blast->Chance = 1;
    m_Card->Effects.push_back(Keep(std::move(blast)));
    m_Card->Stats->lifeSteal = 1;
    // The effect and the life steal were added after the weapon was built, so its stats are set up
    // again. The false leaves the cooldown as it is.
    w->InitWeaponStats(Flow.LocalPlayer, false);
    int stolen = 0;
    zv::Subscription sub = EventHelper::onLifeSteal.Add([&](int v) { stolen += v; });
    Target({100, -30});
    w->CurrentCooldown = 0;
    ASSERT_TRUE(FramesUntil([&] { return w->IsShooting(); }, 10));
    Follow(*w);
    EventHelper::onLifeSteal.Remove(sub);
    EXPECT_EQ(stolen, 1) << "one life-steal roll per hit, won at 1";
    EXPECT_EQ(Pool->CreatedExplosions(), 1) << "the card's exploding effect went off once, in the intake";
    EXPECT_TRUE(w->Hitbox->IgnoredObjects.empty()) << "the ignore list empties with the hit box";
}

TEST_F(Melee, APauseFreezesAnAttackHalfwayAndItResumesWithTheGame) {
    MeleeWeapon* w = OneBlade(AttackType::THRUST, 150);
    ASSERT_NE(w, nullptr);
    Target({100, -30});
    w->CurrentCooldown = 0;
    ASSERT_TRUE(FramesUntil([&] { return w->IsShooting(); }, 10));
    // Eight frames bring the blade out without finishing the attack, so there is a movement for
    // the pause to hold.
    Frames(8);
    ASSERT_TRUE(w->IsShooting());
    const zv::Vec3 held = SpriteOf(*w).LocalPosition();
    zv::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(SpriteOf(*w).LocalPosition(), held);
    EXPECT_TRUE(w->IsShooting());
    // The checks made during the pause are EXPECTs, which do not end the test, so the time scale
    // is set back to 1 even when one of them fails.
    zv::Time::SetTimeScale(1);
    EXPECT_TRUE(FramesUntil([&] { return !w->IsShooting(); }, 120));
}

} // namespace
