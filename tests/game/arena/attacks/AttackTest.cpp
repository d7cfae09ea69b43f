// The monsters' attacks: volleys aimed, spread and scaled by the wave; the initial cooldown's
// steps; a charge's wind-up, rush and end; a caller's markers in the frame it asks.
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "game/arena/attacks/ChargingAttackBehavior.h"
#include "game/arena/attacks/ShootingAttackBehavior.h"
#include "game/arena/attacks/SpawningAttackBehavior.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

// The fixture loads the three monster templates once per test, so a test can spawn one and reach
// straight into its attack behaviour. Tests either call the behaviour's own steps or run whole
// frames.
class Attacks : public ProjectileRig {
public:
    static inline const char* SHOOTER = "Prefabs/Monsters/Shooter";
    static inline const char* CHARGER = "Prefabs/Monsters/Charger";
    static inline const char* CALLER = "Prefabs/Monsters/Caller";

protected:
    void SetUp() override {
        ProjectileRig::SetUp();
        for (const char* path : {SHOOTER, CHARGER, CALLER})
            LoadTemplate(path);
    }

    // Hands the behaviour back twice: through the reference, which lets B be deduced from the
    // caller's pointer, and as the result, which ASSERT_TRUE can check. Both are null when the
    // spawn fails or the prefab carries another kind of attack, so the test stops before using it.
    template <class B> B* Monster(const char* path, zv::Vec2 at, B*& behaviour) {
        auto* m = Spawn<MonsterController>(path, at);
        behaviour = m ? dynamic_cast<B*>(m->m_CurrentAttackBehavior) : nullptr;
        return behaviour;
    }

    static float AngleOf(const Projectile* p) { return std::atan2(p->m_Velocity.y, p->m_Velocity.x); }

    // One physics step of the behaviour alone.
    static void Step(AttackBehavior& b) {
        zv::Time::BeginFixedStep();
        b.OnFixUpdate();
        zv::Time::EndFixedStep();
    }
};

// The expected offsets run from -spread to +spread in steps of 2 x spread / (number - 1): for 5
// shots and 0.5 that is 1 / 4 = 0.25. A single shot has no such step and takes the aim itself.
TEST_F(Attacks, AVolleyIsSpreadEvenlyAroundTheAimAndAVolleyOfOneFliesStraight) {
    struct Case {
        int number;
        float spread;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {5, 0.5f, {-0.5f, -0.25f, 0, 0.25f, 0.5f}},
        {1, 0.5f, {0}},
        {3, 0, {0, 0, 0}},
    };
    ShootingAttackBehavior* shooting = nullptr;
    ASSERT_TRUE(Monster(SHOOTER, {0, 300}, shooting));
    const float theta = -std::numbers::pi_v<float> / 2; // straight down at the player
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        shooting->NumberProjectiles = c.number;
        shooting->ProjectileSpread = c.spread;
        // No frame runs between the volleys, so earlier shots stay in flight and the new ones
        // follow them: the cases start at index 0, 5 and 6.
        const std::size_t before = Pool->InFlightCount();
        shooting->Shoot();
        ASSERT_EQ(Pool->InFlightCount(), before + c.offsets.size());
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            const Projectile* p = Pool->InFlightAt(before + i);
            EXPECT_NEAR(AngleOf(p), theta + c.offsets[i], 1e-4f) << i;
            EXPECT_NEAR(p->m_Velocity.XY().Length(), 600, 1e-2f);
        }
    }
}

TEST_F(Attacks, EveryShotOfAVolleyHitsWithTheWavesDamageAndEndsAtItsFirstHit) {
    RunData::GameWave = 4; // the fifth wave: 1 + 1 x 4 = 5
    Local->Effects.SetInt(EffectKey::enemy_health, 50);
    ShootingAttackBehavior* shooting = nullptr;
    ASSERT_TRUE(Monster(SHOOTER, {0, 300}, shooting));
    // A player stand-in 200 out along each of the five directions; the local player at the
    // origin stands behind the middle one.
    std::vector<Unit*> inTheWay;
    for (float offset : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
        const float r = -std::numbers::pi_v<float> / 2 + offset;
        Unit* u = Spawn(STAND_IN, zv::Vec2{0, 300} + zv::Vec2{std::cos(r), std::sin(r)} * 200.0f);
        u->InitCurrentStats();
        inTheWay.push_back(u);
    }
    shooting->Shoot();
    EXPECT_EQ(Pool->InFlightAt(0)->GetDamage(), 8); // 5 x 1.5, half to even
    Frames(40);
    for (Unit* u : inTheWay)
        EXPECT_EQ(DamageTo(u), std::vector<int>{8});
    EXPECT_EQ(DamageTo(Player), std::vector<int>{});
    EXPECT_EQ(Pool->InFlightCount(), 0u);
    EXPECT_EQ(Pool->ParkedCount(EnemyShot), 5u);
}

TEST_F(Attacks, AShooterWaitsOutItsInitialCooldownInWholeFramesThenForThePlayerToComeNear) {
    ShootingAttackBehavior* shooting = nullptr;
    ASSERT_TRUE(Monster(SHOOTER, {0, 900}, shooting));
    shooting->InitialCoolDown = 30;
    // Init is run again because it loads the running initial cooldown from the value just changed.
    shooting->Init(shooting->m_Parent);
    // One frame of the ordinary cooldown is left over, so the test also sees it run down to 0
    // after the initial one.
    shooting->m_CurretnCD = 1;
    // 30, 28, 26, ...: each 0.02 s step takes 1.2 frames and the fraction with it.
    int steps = 0;
    // The limit of 100 keeps a cooldown that fails to fall from hanging the test; the count below
    // then reports it.
    while (shooting->m_CurrentInitialCoolDown > 0 && steps < 100) {
        Step(*shooting);
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    // 900 away is out of range: it waits at cooldown 0.
    for (int i = 0; i < 10; ++i)
        Step(*shooting);
    EXPECT_EQ(shooting->m_CurretnCD, 0);
    EXPECT_FALSE(shooting->m_IsShooting);
    // At 400 the player is in range, and as the cooldown is already 0 the very next step begins
    // the shot.
    shooting->m_Parent->CachedTransform->SetPosition({0, 400, 0});
    Step(*shooting);
    EXPECT_TRUE(shooting->m_IsShooting);
}

TEST_F(Attacks, AChargerStandsWhileItWindsUpThenRushesLockedForItsDuration) {
    ChargingAttackBehavior* charging = nullptr;
    ASSERT_TRUE(Monster(CHARGER, {200, 0}, charging));
    Unit* m = charging->m_Parent;
    Frames(2);
    // The monster must be able to move beforehand, or the check after StartShoot would prove
    // nothing.
    ASSERT_TRUE(m->CanMove);
    charging->StartShoot();
    EXPECT_FALSE(m->CanMove);
    // The charge keeps the whole vector to the player, not one of length 1. It is worked out here
    // from the present position, since the monster may have moved during the two frames.
    const zv::Vec2 aim = Player->Position() - m->Position();
    EXPECT_EQ(charging->m_ChargeDirection, aim);
    Frames(5);
    EXPECT_EQ(m->CurrentMovement, (zv::Vec2{}));
    charging->Shoot();
    EXPECT_TRUE(m->CanMove);
    EXPECT_TRUE(m->MoveLocked);
    EXPECT_EQ(m->BonusSpeed, 500);
    // 100 of its own and 500 of the charge: about 100 units in 10 frames.
    const zv::Vec2 from = m->Position();
    Frames(10);
    EXPECT_GT((m->Position() - from).Length(), 80);
    // Now 30 of the charge's 60 frames have passed. At about 10 units a frame that is more than
    // the 200 to the player, so an aim taken afresh would have changed, while the locked one is
    // still the same.
    Frames(20);
    EXPECT_EQ(m->CurrentMovement, aim);
    // This makes 61 frames since the rush began, one beyond its duration, so the lock and the
    // bonus speed must both be gone.
    Frames(31);
    EXPECT_FALSE(m->MoveLocked);
    EXPECT_EQ(m->BonusSpeed, 0);
}

TEST_F(Attacks, AChargerAroundThePlayerAimsWithinItsBoxAndAddsItsChargeToTheNextCooldown) {
    ChargingAttackBehavior* charging = nullptr;
    ASSERT_TRUE(Monster(CHARGER, {200, 0}, charging));
    charging->TargetType = TargetType::RAND_POINT_AROUND_PLAYER;
    ScriptedDraws draws;
    struct Case {
        float x, y;
        zv::Vec2 target;
    };
    // MaxRange 300: x from -60 to +150, y from -150 to +150 around the player.
    const Case cases[] = {{0, 0, {-60, -150}}, {1, 1, {150, 150}}, {0.5f, 0.5f, {45, 0}}};
    for (const Case& c : cases) {
        draws.Values = {c.x, c.y};
        charging->StartShoot();
        // The stored direction is relative to the monster, so its position is added back to get
        // the point aimed at.
        const zv::Vec2 aimed = charging->m_Parent->Position() + charging->m_ChargeDirection;
        EXPECT_NEAR(aimed.x, c.target.x, 1e-3f);
        EXPECT_NEAR(aimed.y, c.target.y, 1e-3f);
    }
    // The wind-up starts with the cooldown at 0 and the player in range; the next one waits
    // its cooldown plus the charge's 60 frames.
    charging->m_CurrentCD = 0;
    draws.Values = {0.5f};
    Step(*charging);
    EXPECT_NEAR(charging->m_CurrentCD, 60 + 60, 1e-3f);
}

TEST_F(Attacks, ACallersMarkersShowInTheFrameItAsksWhereverThePlayerIs) {
    // The caller finds what to spawn by name in this list, so the follower has to be in it before
    // the call.
    GameData::Instance()->AllMonsters.push_back(Follower);
    SpawningAttackBehavior* calling = nullptr;
    ASSERT_TRUE(Monster(CALLER, {300, 300}, calling));
    Frames(1);
    // Half a frame of cooldown is less than the 1.2 frames of one step, so this single step starts
    // the call.
    calling->m_CurrentCD = 0.5f;
    Step(*calling);
    EXPECT_TRUE(calling->m_IsShooting);
    const std::size_t before = Spawner->BirthCount();
    calling->Shoot();
    EXPECT_EQ(Spawner->BirthCount(), before + 3);
    for (std::size_t i = before; i < Spawner->BirthCount(); ++i) {
        const zv::Vec2 at = Spawner->Births()[i]->GetTransform().Position().XY();
        // The markers lie within 50 of the caller, not of the player, who is over 400 away; the
        // extra 0.5 is slack for rounding.
        EXPECT_LE((at - calling->m_Parent->Position()).Length(), 50.5f);
    }
    // The end of the animation, not the shot, clears the shooting state and sets the next
    // cooldown.
    calling->AnimationFinished("Shoot");
    EXPECT_FALSE(calling->m_IsShooting);
    EXPECT_GE(calling->m_CurrentCD, 50);

    SpawningAttackBehavior* lost = nullptr;
    ASSERT_TRUE(Monster(CALLER, {-300, 300}, lost));
    // A name that matches no monster must leave the call without markers instead of failing.
    lost->EnemyToSpawnName = "Nobody";
    Frames(1);
    const std::size_t now = Spawner->BirthCount();
    lost->Shoot();
    EXPECT_EQ(Spawner->BirthCount(), now);
}

} // namespace
