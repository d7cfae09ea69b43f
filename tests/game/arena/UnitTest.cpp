/*
 * Checks single units without a spawner: how stats are computed, how movement, knockback and slows
 * combine into a velocity, and how templates build a unit's parts. Most tests spawn a dummy or a
 * tree, set its public fields directly and step a few frames, so the expected numbers follow from
 * simple arithmetic. The later tests cover the match state event and the walls of the arena that
 * the other fixtures build on.
 */
#include "engine/anim/ArmatureComponent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/Neutral.h"
#include "game/arena/effects/BurningParticles.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class Units : public ArenaRig {};

TEST_F(Units, MonsterStatsScaleWithTheWaveTheRunAndEndlessWaves) {
    // This is a reference to the template's stats, so writing through it changes the units spawned
    // below.
    UnitStats& s = StatsOf(DUMMY);
    s.Health = 20;
    s.HealthIncreaseEachWave = 2.5f;
    s.Damage = 2;
    s.DamageIncreaseEachWave = 0.5f;
    s.Speed = 100;
    s.Armor = 1;
    s.ArmorIncreaseEachWave = 0.25f;
    struct Case {
        const char* What;
        // Counted from 0, so the thirtieth wave is 29 and its increases are multiplied by 29.
        int Wave;
        // Percentages: 50 turns health 20 into 30 and damage 2 into 3, and 20 turns speed 100 into
        // 120.
        int EnemyHealth, EnemyDamage, EnemySpeed;
        int Health, Damage, Speed, Armor;
    };
    const Case cases[] = {
        {"first wave", 0, 0, 0, 0, 20, 2, 100, 1},
        // (2.5 * 5 + 20) = 32.5 -> 32 (ties to even); 0.5 * 5 + 2 = 4.5 -> 4; 0.25 * 5 + 1 = 2.25 -> 2
        {"sixth wave", 5, 0, 0, 0, 32, 4, 100, 2},
        {"run effects", 0, 50, 50, 20, 30, 3, 120, 1},
        // wave 30: E = 1.1; h = round(2.5 * 29 + 20) = 92, max = round(3.2 * 92) = 294;
        // damage round(16.5 * 2.1) = 35 (34.65); speed round(100 * 1.11) = 111
        {"thirtieth wave", 29, 0, 0, 0, 294, 35, 111, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RunData::GameWave = c.Wave;
        // Set for each case, zeros included, because the values of the previous case stay in
        // Effects.
        Local->Effects.SetInt(EffectKey::enemy_health, c.EnemyHealth);
        Local->Effects.SetInt(EffectKey::enemy_damage, c.EnemyDamage);
        Local->Effects.SetInt(EffectKey::enemy_speed, c.EnemySpeed);
        Unit* u = Spawn(DUMMY);
        u->InitCurrentStats();
        EXPECT_EQ(u->MaxStats.health, c.Health);
        EXPECT_EQ(u->CurrentStats.health, c.Health);
        EXPECT_EQ(u->CurrentStats.damage, c.Damage);
        EXPECT_EQ(u->CurrentStats.speed, c.Speed);
        // Armor gets the wave increase only: 0.25 * 29 + 1 = 8.25 gives 8, while health and damage
        // of the same wave are scaled further.
        EXPECT_EQ(u->CurrentStats.armor, c.Armor);
        EXPECT_EQ(u->MaxStats.armor, c.Armor);
    }
}

TEST_F(Units, UpdateStatsRoundsTheHealthCoefficientFirst) {
    Unit* u = Spawn(DUMMY);
    u->InitCurrentStats();
    const int max = u->MaxStats.health;
    // The factors fit 1 + coefficient, rounded with ties to even: 2.5 gives 2, 2.0 gives 2 and 1.4
    // gives 1. Rounding after the multiplication would give 2.5 times the maximum in the first
    // case.
    for (auto [coef, times] : {std::pair{1.5f, 2}, std::pair{1.0f, 2}, std::pair{0.4f, 1}}) {
        u->UpdateStats(coef, 0, 0);
        EXPECT_EQ(u->CurrentStats.health, times * max) << coef;
        // The maximum stays as it was, so the three rounds start from the same base and do not
        // build on each other.
        EXPECT_EQ(u->MaxStats.health, max);
    }
}

// Always walks to the right.
class WalkRight : public MovementBehavior {
public:
    // The length of 3 is deliberate: the velocity must come out as 100 and not 300, so only the
    // direction may count.
    zv::Vec2 GetMovement() override { return {3, 0}; }
};

TEST_F(Units, MovementFollowsTheBehaviourAtTheUnitsSpeedAndKnockbackDecays) {
    Unit* u = Spawn(DUMMY, {0, 0});
    u->m_CurrentMoveMentBehavior = u->Owner().AddComponent<WalkRight>();
    u->CurrentStats.speed = 100;
    // Removes the random part of the speed, which would blur the exact velocity below.
    u->m_SpeedRandValue = 0;
    Frames(1);
    EXPECT_EQ(u->CurrentMovement, (zv::Vec2{3, 0}));
    EXPECT_NEAR(u->Rigidbody->Velocity().x, 100, 0.01f);

    // Knockback: 90 % kept each frame, applied at 100 times the stored vector.
    u->CanMove = false;
    // The push goes against the stored vector: y = 10 gives 10 * -100 = -1000. The velocity uses
    // the value from before the decay, since 9 would give -900.
    u->m_KnockbackVector = {0, 10};
    Frames(1);
    EXPECT_NEAR(u->Rigidbody->Velocity().y, -1000, 0.1f) << "a frozen unit still slides";
    EXPECT_NEAR(u->m_KnockbackVector.y, 9, 1e-4f);
    Frames(2);
    EXPECT_NEAR(u->m_KnockbackVector.y, 10 * 0.9f * 0.9f * 0.9f, 1e-4f);

    // Locked: the last movement stays whatever the behaviour says.
    u->CanMove = true;
    u->MoveLocked = true;
    u->CurrentMovement = {0, -1};
    // Clears what is left of the knockback, which would otherwise still slide the unit and spoil
    // the zero velocity checked last.
    u->m_KnockbackVector = {};
    Frames(1);
    EXPECT_EQ(u->CurrentMovement, (zv::Vec2{0, -1}));

    // A negative sum of speeds stands still; it never walks backward.
    u->MoveLocked = false;
    // 100 - 500 is -400, which has to be cut to 0.
    u->BonusSpeed = -500;
    Frames(1);
    EXPECT_EQ(u->Rigidbody->Velocity(), (zv::Vec2{}));
}

TEST_F(Units, SlowsReplaceEachOtherAndDecayTowardZero) {
    Unit* u = Spawn(DUMMY, {0, 0});
    u->CurrentStats.speed = 100;
    // The limit here is -80, so -200 is already past it, yet the first slow is stored whole.
    u->AddDecayingSpeed(-200);
    EXPECT_EQ(u->m_DecayingBonusSpeed, -200) << "beyond -80 % of the speed";
    u->AddDecayingSpeed(-200);
    EXPECT_EQ(u->m_DecayingBonusSpeed, 0) << "a slow while slowed beyond -80 % ends it";
    // The limit is now -320. The first slow starts from 0 and is stored as -200, which is within
    // the limit, so the second one replaces it with -10.
    u->CurrentStats.speed = 400;
    u->AddDecayingSpeed(-200);
    u->AddDecayingSpeed(-200);
    EXPECT_EQ(u->m_DecayingBonusSpeed, -10) << "a second slow while slowed";
    // Six frames at one unit each bring -10 to -4.
    Frames(6);
    EXPECT_NEAR(u->m_DecayingBonusSpeed, -4, 1e-3f) << "one unit a frame at 60 frames a second";
}

TEST_F(Units, BehavioursTakeTheLocalPlayerAsTheirReferencePoint) {
    // The player has to exist before Init, which is where the behaviour picks up its reference.
    Unit* player = MakeLocalPlayer({120, -40});
    Unit* u = Spawn(DUMMY, {0, 0});
    auto* walk = u->Owner().AddComponent<WalkRight>();
    walk->Init(u);
    EXPECT_EQ(walk->m_Parent, u);
    EXPECT_EQ(walk->m_LocalPlayerRef, player->CachedTransform);
}

TEST_F(Units, TheFirstSightingOfAKindFocusesTheCameraOnce) {
    // The sighting is kept in the store under the template's path; 0 marks the kind as not seen
    // yet.
    zv::Store::Instance().SetInt(TREE, 0);
    Neutral* first = Spawn<Neutral>(TREE, {50, 60});
    Frames(1);
    ASSERT_EQ(Flow.Focus.size(), 1u);
    EXPECT_EQ(Flow.Focus[0].first, (zv::Vec2{50, 60}));
    EXPECT_EQ(Flow.Focus[0].second, &StatsOf(TREE));
    EXPECT_EQ(zv::Store::Instance().GetInt(TREE), 1);

    first->Die(nullptr, {}, false);
    Spawn<Neutral>(TREE, {0, 0});
    Frames(1);
    EXPECT_EQ(Flow.Focus.size(), 1u) << "later spawns of the kind do not focus";
}

TEST_F(Units, TemplatesBuildTheirPartsAndCheckTheirFields) {
    Neutral* tree = Spawn<Neutral>(TREE);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->NumberOfHitsBeforeDying, 8);
    EXPECT_FALSE(tree->mirro_sprite_with_movement);
    EXPECT_TRUE(tree->InitSuccess);
    EXPECT_EQ(tree->CachedTransform, &tree->GetTransform());
    EXPECT_TRUE(tree->Rigidbody);
    EXPECT_TRUE(tree->m_Collision2D);
    EXPECT_FALSE(tree->m_Collision2D->IsTrigger()) << "the body collider, not the hurt box";
    EXPECT_TRUE(tree->m_HurtBox);
    EXPECT_TRUE(tree->m_BurningParticles);
    EXPECT_EQ(tree->m_BurningParticles->GetTransform().LocalPosition(), (zv::Vec3{0, 40, 0}));
    EXPECT_EQ(tree->Owner().Layer(), zv::Physics2D::NameToLayer("Neutral"));
    // The armature sits on its own child, which takes its scale; the unit and its colliders keep theirs.
    ASSERT_NE(tree->BoneContainer, nullptr);
    EXPECT_EQ(tree->BoneContainer->GetTransform().Parent(), &tree->GetTransform());
    EXPECT_EQ(&tree->m_ArmatureComponent->Owner(), tree->BoneContainer);
    EXPECT_EQ(tree->BoneContainer->GetTransform().LocalScale(), (zv::Vec3{100, 100, 100}));
    EXPECT_EQ(tree->GetTransform().LocalScale(), (zv::Vec3{1, 1, 1}));
    Unit* dummy = Spawn(DUMMY);
    ASSERT_NE(dummy->BoneContainer, nullptr);
    EXPECT_EQ(dummy->BoneContainer->GetTransform().LocalPosition(), (zv::Vec3{0, 8, 0}));
    EXPECT_EQ(&dummy->m_ArmatureComponent->Owner(), dummy->BoneContainer);

    zv::Log::Capture capture;
    // Both fields have the wrong type, a string for a number and a fraction for a whole number.
    // Each keeps its default, 100 and 8, and the unit is still built.
    UnitTemplate::Register("Prefabs/Bad", nlohmann::ordered_json::parse(
                                              R"({"class": "Neutral", "m_ScaleFactor": "big",
                                                  "fields": {"NumberOfHitsBeforeDying": 2.5}})"));
    zv::GameObject* bad = zv::Prefabs::Instantiate("Prefabs/Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<Neutral>()->m_ScaleFactor, 100);
    EXPECT_EQ(bad->GetComponent<Neutral>()->NumberOfHitsBeforeDying, 8);
    EXPECT_EQ(capture.Lines().size(), 2u) << "one line per field of the wrong type";

    UnitTemplate::Register("Prefabs/Nobody", nlohmann::ordered_json::parse(R"({"class": "Nobody"})"));
    zv::GameObject* nobody = zv::Prefabs::Instantiate("Prefabs/Nobody");
    // Either result will do, no object or one without a Unit, as long as an unknown class yields
    // no unit.
    EXPECT_TRUE(nobody == nullptr || nobody->GetComponent<Unit>() == nullptr);
}

TEST_F(Units, TheMatchStateRaisesItsChangeBeforeItIsStored) {
    ArenaHooks& hooks = ArenaHooks::Instance();
    std::vector<MatchState> seenBefore;
    // Reads the state from inside the event, so it records the value that is about to be replaced.
    zv::Subscription sub = EventHelper::onMatchStateChange.Add(
        [&](MatchState, bool) { seenBefore.push_back(hooks.GetMatchState()); });
    EXPECT_EQ(hooks.GetMatchState(), MatchState::Finish);
    hooks.SetMatchState(MatchState::Playing);
    hooks.SetMatchState(MatchState::Pause);
    hooks.SetMatchState(MatchState::Playing);
    // The callback refers to locals of this test, so it must be gone before they are.
    EventHelper::onMatchStateChange.Remove(sub);
    // The flag is true only for Playing after Pause, which tells a resume from a fresh start.
    const std::vector<std::pair<MatchState, bool>> want = {
        {MatchState::Playing, false}, {MatchState::Pause, false}, {MatchState::Playing, true}};
    EXPECT_EQ(Flow.MatchStateChanges, want);
    EXPECT_EQ(seenBefore,
              (std::vector<MatchState>{MatchState::Finish, MatchState::Playing, MatchState::Pause}));
}

TEST_F(Units, TheRigsArenaHoldsUnitsInsideItsSquare) {
    Unit* u = Spawn(DUMMY, {960, -960});
    for (int i = 0; i < 60; ++i) {
        // Renewed each frame against the decay. The push is 20 * 100 = 2000 per second on each
        // axis, so without walls the unit would end far outside after 60 frames.
        u->m_KnockbackVector = {-20, 20}; // pushed out toward the corner
        Frames(1);
    }
    const zv::Vec2 at = u->Position();
    EXPECT_GT(at.x, 900);
    EXPECT_LE(at.x, ARENA_HALF);
    EXPECT_GE(at.y, -ARENA_HALF);

    for (int i = 0; i < 50; ++i) {
        // The argument is a margin: 1000 - 100 leaves 900 on either side.
        const zv::Vec2 p = ExtensionsStatic::GetRandPos(100);
        EXPECT_TRUE(std::abs(p.x) <= 900 && std::abs(p.y) <= 900);
    }
}

} // namespace
