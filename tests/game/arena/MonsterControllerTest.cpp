#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "game/arena/HitBox.h"
#include "game/arena/MonsterController.h"
#include "game/arena/Pivot.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

// Records what the monster hands its attack behaviour.
class RecordingAttack : public AttackBehavior {
public:
    std::vector<std::string> Calls;
    // The base call stays because this override does not set the parent itself, and the frame
    // event test expects m_Parent to be the monster.
    void Init(Unit* parent) override {
        AttackBehavior::Init(parent);
        Calls.push_back("Init");
    }
    // Steps are counted apart from Calls, so that the call list stays short enough to compare
    // whole.
    void OnFixUpdate() override { ++FixedSteps; }
    void StartShoot() override { Calls.push_back("StartShoot"); }
    void Shoot() override { Calls.push_back("Shoot"); }
    void AnimationFinished(std::string_view name) override {
        Calls.push_back("Finished " + std::string(name));
    }
    int FixedSteps = 0;
};

class MonsterRig : public ArenaRig {
public:
    static inline const char* FOLLOWER = "Prefabs/Monsters/Follower";
    static inline const char* STAND_IN = "Prefabs/Player/StandIn";

protected:
    void SetUp() override {
        ArenaRig::SetUp();
        // The class is registered and both templates are loaded before the first Spawn, which
        // makes its units from them.
        MonsterController::RegisterTemplateClass();
        LoadTemplate(FOLLOWER);
        LoadTemplate(STAND_IN);
        Player = Spawn(STAND_IN, {0, 0});
        ASSERT_NE(Player, nullptr);
        Player->InitCurrentStats();
        Flow.LocalPlayer = Player;
    }

    // The list of damage texts is shared by all units, so only entries for the player are counted.
    int PlayerHits() const {
        int n = 0;
        for (const TookDamageCall& c : Flow.FloatingTexts)
            if (c.unit == Player) ++n;
        return n;
    }

    Unit* Player = nullptr;
};

} // namespace

TEST_F(MonsterRig, ATouchHurtsWithTheWaveDamageAndKnockbackSwitchesTheTouchOff) {
    // The wave number is static and would otherwise carry over from an earlier test, and the touch
    // damage expected below belongs to wave 0.
    RunData::GameWave = 0;
    // At 40 units the monster already touches the player, so the first hit needs no walking.
    auto* monster = Spawn<MonsterController>(FOLLOWER, {40, 0});
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(monster->m_HitBox, nullptr);
    EXPECT_EQ(monster->m_HitBox->Damage, monster->CurrentStats.damage);
    EXPECT_EQ(monster->m_HitBox->From.Get(), monster);
    Frames(3);
    ASSERT_EQ(PlayerHits(), 1);
    EXPECT_EQ(Flow.FloatingTexts.back().value, 3);

    // Pushed back far harder than it walks: no touch while the push lasts.
    monster->m_KnockbackVector = {30, 0};
    Frames(2);
    EXPECT_TRUE(monster->m_HitBox->ColliderIsDisabled());
    // The push fades below its walk and the box comes back: the player, still touched, is hit again.
    ASSERT_TRUE(FramesUntil([&] { return !monster->m_HitBox->ColliderIsDisabled(); }, 120));
    ASSERT_TRUE(FramesUntil([&] { return PlayerHits() == 2; }, 120));
    // Each touch slows it for a while.
    EXPECT_LT(monster->m_DecayingBonusSpeed, 0);
}

TEST_F(MonsterRig, IdleWalkAndShootFollowTheMovementAndTheAnimation) {
    // It starts 900 units away, so that no touch or knockback disturbs the animation being
    // checked.
    auto* monster = Spawn<MonsterController>(FOLLOWER, {900, 0});
    ASSERT_NE(monster->SkeletonAniamtion, nullptr);
    zv::Armature& armature = *monster->SkeletonAniamtion;
    EXPECT_EQ(armature.LastAnimationName(), "Idle");
    monster->UpdateAnimation({-1, 0});
    EXPECT_EQ(armature.LastAnimationName(), "Walk");
    EXPECT_EQ(monster->m_MoveState, MoveState::Move);
    EXPECT_FLOAT_EQ(armature.TimeScale(), 2);
    // Faces its way: mirrored for a walk to the left, kept for a straight vertical one.
    EXPECT_LT(monster->m_CachedBoneContainerTransform->LocalScale().x, 0);
    monster->UpdateAnimation({0, 1});
    EXPECT_LT(monster->m_CachedBoneContainerTransform->LocalScale().x, 0);
    monster->UpdateAnimation({1, 0});
    EXPECT_GT(monster->m_CachedBoneContainerTransform->LocalScale().x, 0);

    // "Shoot" keeps its animation and facing until it completes, then Idle.
    armature.Play("Shoot", 1);
    // A movement to the left is ignored while "Shoot" plays: neither the clip nor the mirroring
    // may change.
    monster->UpdateAnimation({-1, 0});
    EXPECT_EQ(armature.LastAnimationName(), "Shoot");
    EXPECT_GT(monster->m_CachedBoneContainerTransform->LocalScale().x, 0);
    Frames(60);
    EXPECT_EQ(armature.LastAnimationName(), "Walk"); // Idle at the end of Shoot, Walk on the next movement
    monster->UpdateAnimation({});
    EXPECT_EQ(armature.LastAnimationName(), "Idle");
    // Walk plays at a fixed 2, but Idle plays at the monster's own drawn speed, which lies between
    // 1 and 2.
    EXPECT_FLOAT_EQ(armature.TimeScale(), monster->IdlePlaybackSpeed);
    EXPECT_GE(monster->IdlePlaybackSpeed, 1);
    EXPECT_LE(monster->IdlePlaybackSpeed, 2);
}

TEST_F(MonsterRig, FrameEventsReachTheAttackBehaviour) {
    // Instantiated directly instead of through Spawn, because the attack behaviour has to be in
    // place before Init runs. The stats, Init and the owner loop entry are therefore supplied by
    // hand below.
    zv::GameObject* obj = zv::Prefabs::Instantiate(FOLLOWER);
    ASSERT_NE(obj, nullptr);
    // Behaviours are found at creation; this one is added to a fresh instance and looked up again.
    auto* attack = obj->AddComponent<RecordingAttack>();
    auto* monster = obj->GetComponent<MonsterController>();
    // Must precede Init, which hands the monster to its current behaviour; set later, the recorder
    // would miss its "Init" call.
    monster->m_CurrentAttackBehavior = attack;
    monster->Stats = &StatsOf(FOLLOWER);
    monster->Init();
    // The owner loop ticks only what is in this list, so without the entry neither updates nor
    // fixed steps would reach the monster.
    Loop->Entities.emplace_back(monster);
    EXPECT_EQ(attack->Calls, (std::vector<std::string>{"Init"}));
    EXPECT_EQ(attack->m_Parent, monster);

    monster->SkeletonAniamtion->Play("Shoot", 1);
    Frames(60);
    // One run of the animation gives the start, the shot and the end, each once and in this order.
    EXPECT_EQ(attack->Calls, (std::vector<std::string>{"Init", "StartShoot", "Shoot", "Finished Shoot"}));
    EXPECT_GT(attack->FixedSteps, 0);

    // Dead, it attacks no more and its touch is off; the death frame events still run.
    std::vector<std::string> order;
    // Two listeners make the order visible: death listeners are called from the last added to the
    // first.
    monster->AddUnitDead([&](Unit*, Unit*) { order.push_back("first added"); });
    monster->AddUnitDead([&](Unit*, Unit*) { order.push_back("last added"); });
    int deadActions = 0;
    monster->AddDeadAction([&](Unit*) { ++deadActions; });
    monster->Die(nullptr, {}, false);
    // The second call is deliberate: the lists and counts below hold one entry per listener, so a
    // dead monster does not die again.
    monster->Die(nullptr, {}, false);
    EXPECT_EQ(order, (std::vector<std::string>{"last added", "first added"}));
    EXPECT_TRUE(monster->m_HitBox->ColliderIsDisabled());
    // Taken after the death, so any fixed step still passed on to the behaviour would raise the
    // count during the next sixty frames.
    const int steps = attack->FixedSteps;
    Frames(60);
    EXPECT_EQ(attack->FixedSteps, steps);
    EXPECT_EQ(deadActions, 1);
    EXPECT_FALSE(obj->ActiveSelf());
}

TEST_F(MonsterRig, AGiantCritAddsAShareOfTheHealthLeft) {
    auto* monster = Spawn<MonsterController>(FOLLOWER, {500, 0});
    Local->Effects.SetInt(EffectKey::giant_crit_damage, 50);
    struct Case {
        int health, damage;
        bool crit;
        int expected;
    };
    // The effect is a percentage of the health before the hit, capped by what the plain damage
    // leaves. With 100 health and 30 damage the share is 50 and 70 would be left, so 30 + 50 = 80.
    // With 60 health and 50 damage the share is 30 but only 10 would be left, so the result is 60.
    const Case cases[] = {
        {100, 30, true, 80}, // + min(50, 70)
        {20, 30, true, 30},  // nothing left to add
        {100, 30, false, 30},
        {60, 50, true, 60}, // + min(30, 10)
    };
    for (const Case& c : cases) {
        monster->CurrentStats.health = c.health;
        EXPECT_EQ(monster->GetDamageValue(c.damage, false, c.crit), c.expected)
            << c.health << " " << c.damage;
    }
    // With the share at 0 a crit adds nothing here, even though 70 health would be left.
    Local->Effects.SetInt(EffectKey::giant_crit_damage, 0);
    monster->CurrentStats.health = 100;
    EXPECT_EQ(monster->GetDamageValue(30, false, true), 30);
}

TEST_F(MonsterRig, EachHurtRemovesSpeedDownToTheFloor) {
    auto* monster = Spawn<MonsterController>(FOLLOWER, {500, 0});
    // The pair is the loss per hurt and the floor, both as percentages of the maximum speed. From
    // 300 each hurt takes 30 and the floor is 150, reached at the fifth hurt; the last three
    // change nothing.
    Local->Effects.SetPair(EffectKey::remove_speed, {10, 50});
    monster->MaxStats.speed = monster->CurrentStats.speed = 300;
    std::vector<int> speeds;
    for (int i = 0; i < 8; ++i) {
        monster->OnHurt();
        speeds.push_back(monster->CurrentStats.speed);
    }
    EXPECT_EQ(speeds, (std::vector<int>{270, 240, 210, 180, 150, 150, 150, 150}));
}

TEST_F(MonsterRig, APooledMonsterKeepsItsMovementDrawsAndIsAliveAgainAtInit) {
    auto* monster = Spawn<MonsterController>(FOLLOWER, {500, 0});
    // Kept to show that Init does not draw the idle speed again.
    const float idle = monster->IdlePlaybackSpeed;
    monster->SetBoosted();
    EXPECT_FALSE(monster->TheEnemyCanBeBoosted());
    monster->Die(nullptr, {}, true);
    // Init on the same object stands for reuse from a pool: it has to undo the death, the boost
    // and the switched-off touch.
    monster->Init();
    EXPECT_FALSE(monster->IsDead);
    EXPECT_FALSE(monster->IsBoosted);
    EXPECT_TRUE(monster->TheEnemyCanBeBoosted());
    EXPECT_FALSE(monster->m_HitBox->ColliderIsDisabled());
    EXPECT_EQ(monster->m_MoveState, MoveState::Idle);
    EXPECT_FLOAT_EQ(monster->IdlePlaybackSpeed, idle);
    // The flag refuses a boost by itself, even for a monster that is not boosted.
    monster->CanBeBoosted = false;
    EXPECT_FALSE(monster->TheEnemyCanBeBoosted());
}

TEST_F(MonsterRig, ASpawnRequestRaisesTheGameEvent) {
    auto* monster = Spawn<MonsterController>(FOLLOWER, {500, 0});
    std::vector<std::pair<UnitStats*, zv::Vec2>> asked;
    // The event is static and the listener captures a local list by reference, so it has to be
    // removed before the test ends, or a later event would write to a dead vector.
    auto sub =
        EventHelper::onWantedToSpawnAnEnemy.Add([&](UnitStats* s, zv::Vec2 p) { asked.emplace_back(s, p); });
    monster->OnAttackBehaviorWantedToSpawnAnEnemy(monster->Stats, {7, 8});
    EventHelper::onWantedToSpawnAnEnemy.Remove(sub);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, monster->Stats);
    EXPECT_EQ(asked[0].second, (zv::Vec2{7, 8}));
}

// The ring turns RotationSpeed radians a second, in one direction, and moves its riders.
TEST(PivotRing, TurnsInRadiansAndMovesItsRiders) {
    zv::ResetObjects();
    // Each rider counts its own frames, so the test holds however often it runs.
    struct Rider : zv::Component {
        int Frames = 0;
    };
    // The hook is static and its cast is valid only while each rider really is a Rider, which is
    // why it is cleared at the end.
    Pivot::SetRiderUpdate([](zv::Component& c, float) { ++static_cast<Rider&>(c).Frames; });
    zv::GameObject* obj = zv::GameObject::Create("Pivot");
    auto* pivot = obj->AddComponent<Pivot>();
    pivot->RotationSpeed = std::numbers::pi_v<float> / 2;
    zv::GameObject* riderObj = zv::GameObject::Create("Rider");
    riderObj->GetTransform().SetParent(&obj->GetTransform(), false);
    Rider* rider = riderObj->AddComponent<Rider>();
    pivot->Projectiles.emplace_back(rider);
    // The direction is set by hand so that the sign of the result is known.
    pivot->m_Direction = -1;
    for (int i = 0; i < 60; ++i)
        pivot->OnUpdate(1.0f / 60.0f);
    // Sixty steps of 1/60 second make one second, so the ring turns pi/2 radians. The transform
    // reports that as -90 degrees while m_Rotation stays in radians.
    EXPECT_NEAR(obj->GetTransform().LocalRotationZ(), -90.0f, 0.05f);
    EXPECT_NEAR(pivot->m_Rotation, -std::numbers::pi_v<float> / 2, 1e-3f);
    EXPECT_EQ(rider->Frames, 60);
    Pivot::SetRiderUpdate(nullptr);
    zv::ResetObjects();
}
