/*
 * Places a walker and a player by hand and checks the movement vector each behaviour answers with.
 * Init ties a behaviour to the walker and takes the local player as its reference point, so the
 * fixture names that player before any test calls it. GetMovement is then called directly, without
 * running frames, and several behaviours return the plain offset to their target, which lets tests
 * compare exact vectors. The patrol test also needs a spawn zone with an outline, and the wanderer
 * test switches the game mode.
 */
#include <cmath>
#include <set>

#include "game/arena/FollowPlayerMovementBehavior.h"
#include "game/arena/FollowRandPosAroundPlayerMovementBehavior.h"
#include "game/arena/PatrolEdgesOfMapMovementBehavior.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/StayInRangeFromPlayerMovementBehavior.h"
#include "game/arena/TargetRandPosAroundPlayerMovementBehavior.h"
#include "game/arena/TargetRandPosMovementBehavior.h"
#include "game/frame/ServerGameConfig.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class MovementRig : public ArenaRig {
protected:
    void SetUp() override {
        ArenaRig::SetUp();
        Player = Spawn(DUMMY, {0, 0});
        Walker = Spawn(DUMMY, {0, 0});
        Flow.LocalPlayer = Player;
    }
    void TearDown() override {
        // The configuration is a shared instance, so a test that switched to Live would otherwise
        // change the behaviour of the tests after it.
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        ArenaRig::TearDown();
    }

    template <class B> B* Make() {
        auto* b = zv::GameObject::Create("Behaviour")->AddComponent<B>();
        return b;
    }
    // Writes the transform directly, so the new position counts at the next GetMovement without a
    // frame in between.
    void Place(Unit* u, zv::Vec2 at) { u->CachedTransform->SetPosition({at, 0}); }

    Unit* Player = nullptr;
    Unit* Walker = nullptr;
};

} // namespace

TEST_F(MovementRig, AFollowerStandsStillOnlyWithinFiveUnits) {
    auto* follow = Make<FollowPlayerMovementBehavior>();
    follow->Init(Walker);
    struct Case {
        zv::Vec2 at;
        bool moves;
    };
    // The limit itself belongs to moving: 4.9 units away stands still, exactly 5 walks.
    for (const Case& c : {Case{{4.9f, 0}, false}, Case{{5, 0}, true}, Case{{300, 400}, true}}) {
        Place(Walker, c.at);
        const zv::Vec2 v = follow->GetMovement();
        EXPECT_EQ(v.SqrLength() > 0, c.moves) << c.at.x;
        if (c.moves) {
            // The player is at the origin, so c.at points from player to walker and a negative
            // product means walking back toward the player.
            EXPECT_LT(zv::Vec2::Dot(v, c.at), 0); // toward the player
        }
    }
}

TEST_F(MovementRig, AHoveringOffsetLiesInItsSquareOrOnItsCircle) {
    for (bool within : {true, false}) {
        float largest = 0;
        for (int i = 0; i < 200; ++i) {
            // Init draws the offset, so every sample needs a behaviour and an Init of its own.
            auto* hover = Make<FollowRandPosAroundPlayerMovementBehavior>();
            hover->RangeAroundPlayer = 200;
            hover->AllowWithin = within;
            hover->Init(Walker);
            EXPECT_EQ(hover->m_Actual, 200);
            const zv::Vec2 o = hover->m_DistanceFormPlayer.XY();
            if (within) {
                EXPECT_LE(std::max(std::fabs(o.x), std::fabs(o.y)), 200);
            } else {
                EXPECT_NEAR(o.Length(), 200, 0.01f);
            }
            // Tells the two shapes apart: a square of half side 200 reaches about 283 at its
            // corners, while a circle stays at 200.
            largest = std::max(largest, o.Length());
        }
        if (within) {
            EXPECT_GT(largest, 200); // the square's corners are reached only within
        }
        if (!within) {
            EXPECT_NEAR(largest, 200, 0.01f);
        }
    }
    // It keeps its place round the player: a target reached is standing still.
    auto* hover = Make<FollowRandPosAroundPlayerMovementBehavior>();
    hover->Init(Walker);
    // Ten units beside its place round the player still counts as having arrived.
    Place(Walker, hover->m_DistanceFormPlayer.XY() + zv::Vec2{10, 0});
    EXPECT_EQ(hover->GetMovement(), (zv::Vec2{}));
}

TEST_F(MovementRig, AKeeperOfDistanceBacksAwayClosesInAndStandsOnThePlayer) {
    auto* keep = Make<StayInRangeFromPlayerMovementBehavior>();
    keep->Init(Walker);
    EXPECT_GE(keep->m_ActualTargetRange, 200);
    EXPECT_LT(keep->m_ActualTargetRange, 400);
    // Init draws the range from 200 up to but not including 400; fixing it at 300 makes the
    // positions below unambiguous.
    keep->m_ActualTargetRange = 300;
    Place(Walker, {100, 0});
    EXPECT_GT(keep->GetMovement().x, 0); // away
    Place(Walker, {600, 0});
    EXPECT_LT(keep->GetMovement().x, 0); // closer
    // Five units off the wanted 300 is near enough to stand, which keeps the walker from jittering
    // about the exact distance.
    Place(Walker, {305, 0});
    EXPECT_EQ(keep->GetMovement(), (zv::Vec2{}));
    Place(Walker, {0, 0});
    // On top of the player there is no direction to back away in, so the answer is zero.
    EXPECT_EQ(keep->GetMovement(), (zv::Vec2{}));
}

TEST_F(MovementRig, ATargetWithinTenIsReplacedInTheSameFrame) {
    auto* seek = Make<TargetRandPosAroundPlayerMovementBehavior>();
    seek->Init(Walker);
    Place(Walker, {500, 500});
    // Exactly 10 units from the walker, so the limit counts as reached. The same call must draw a
    // new target and already head for it, with no frame of standing still.
    seek->m_CurrentTarget = {510, 500, 0};
    const zv::Vec2 v = seek->GetMovement();
    const zv::Vec2 fresh = seek->m_CurrentTarget.XY();
    EXPECT_NE(fresh, (zv::Vec2{510, 500}));
    EXPECT_EQ(v, (fresh - zv::Vec2{500, 500}));
    // The new target lies round the player, within its drawn range (plus the border's push).
    EXPECT_LE(fresh.Length(), static_cast<float>(seek->m_Actual) + 1);
    // An unreached target is kept.
    seek->m_CurrentTarget = {520, 500, 0};
    // At 20 units the target is kept, and the result is the plain offset, not a unit vector.
    EXPECT_EQ(seek->GetMovement(), (zv::Vec2{20, 0}));
}

TEST_F(MovementRig, AWandererRedrawsAtTheOriginAndLeavesAShrinkingLiveCircle) {
    auto* wander = Make<TargetRandPosMovementBehavior>();
    wander->Init(Walker);
    Place(Walker, {100, 100});
    // The origin counts as no target: drawn anew.
    wander->GetMovement();
    EXPECT_NE(wander->CurrentTarget().XY(), (zv::Vec2{}));

    // Live mode: a target outside the safe circle is replaced by one inside it.
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    // The hooks stand for a safe circle of radius 200 round the origin, with a fixed point as its
    // random draw so that the result can be computed.
    ArenaHooks::Instance().IsInLiveModeCircleArea = [](zv::Vec2 p) { return p.Length() < 200; };
    ArenaHooks::Instance().GetRandPosInLiveModeCircleArea = [] { return zv::Vec2{50, 60}; };
    wander->SetCurrentTarget({700, 0, 0});
    // The target at 700 lies outside the circle and is replaced by (50, 60); from (100, 100) that
    // gives (-50, -40).
    EXPECT_EQ(wander->GetMovement(), (zv::Vec2{50, 60} - zv::Vec2{100, 100}));
    // Inside, it is kept.
    wander->SetCurrentTarget({150, 0, 0});
    EXPECT_EQ(wander->GetMovement(), (zv::Vec2{50, -100}));
}

// The patrol walks round the outline, corner after corner, about m_Actual inside it.
TEST_F(MovementRig, ThePatrolWalksTheOutlineCornerAfterCorner) {
    auto* zone = zv::GameObject::Create("SpawnZone")->AddComponent<SpawnZone>();
    zone->SetOutline({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}});
    auto* patrol = Make<PatrolEdgesOfMapMovementBehavior>();
    // Without randomization the patrol keeps 200 from the border, so on this square its corners
    // lie at 800 on both axes.
    patrol->EdgeRandomization = 0;
    patrol->EdgeDistance = 200;
    patrol->DetectionRange = 100;
    patrol->Init(Walker);
    // The path stays at least 680 from the centre, far outside the detection range of 100, so the
    // round is not broken off by a chase.
    Place(Player, {0, 0});
    Place(Walker, {-700, -800});
    std::vector<zv::Vec2> corners;
    zv::Vec2 at = Walker->Position();
    // The cap ends the loop if the patrol gets stuck. A round is about 6400 units, some 320 steps
    // of 20, so five corners fit easily.
    for (int i = 0; i < 4000 && corners.size() < 5; ++i) {
        const zv::Vec2 v = patrol->GetMovement();
        ASSERT_GT(v.SqrLength(), 0);
        // A step is at most 20 units and never longer than the way left, so the walker does not
        // overshoot its target.
        at += v.Normalized() * std::min(v.Length(), 20.0f);
        Place(Walker, at);
        // Never nearer the border than asked, never in the middle.
        EXPECT_GE(zone->DepthOf(at), 199) << at.x << "," << at.y;
        EXPECT_LE(zone->DepthOf(at), 320) << at.x << "," << at.y;
        // The signs of the position choose the corner of its own quadrant: (-700, -800) is
        // compared with (-800, -800).
        const zv::Vec2 c{std::copysign(800.0f, at.x), std::copysign(800.0f, at.y)};
        // A corner is noted only when it differs from the last one, since the walker spends
        // several steps near it.
        if ((at - c).Length() < 11 && (corners.empty() || corners.back() != c)) corners.push_back(c);
    }
    ASSERT_EQ(corners.size(), 5u);
    std::set<std::pair<float, float>> distinct;
    for (std::size_t i = 0; i < 4; ++i)
        distinct.insert({corners[i].x, corners[i].y});
    EXPECT_EQ(distinct.size(), 4u); // each corner once a round
    // The fifth corner closes the round, which shows that the order repeats.
    EXPECT_EQ(corners[4], corners[0]);

    // A player that comes near is chased.
    Place(Player, at + zv::Vec2{50, 0});
    // Fifty units is inside the detection range, so the patrol heads straight for the player.
    EXPECT_EQ(patrol->GetMovement(), (zv::Vec2{50, 0}));
    EXPECT_TRUE(patrol->m_DetectedPlayer);
}

// A boss's phase behaviours are initialised at every spawn: the reference point they were
// first given stays, whoever the run flow reports as the local player later.
TEST_F(MovementRig, ALaterInitKeepsTheFirstReferencePoint) {
    auto* follow = Make<FollowPlayerMovementBehavior>();
    // Init without a player has to work and leave the reference empty, so that a later Init can
    // still fill it.
    Flow.LocalPlayer = nullptr;
    follow->Init(Walker);
    EXPECT_EQ(follow->m_LocalPlayerRef, nullptr) << "no player yet: nothing to follow";

    Flow.LocalPlayer = Player;
    follow->Init(Walker);
    ASSERT_EQ(follow->m_LocalPlayerRef, Player->CachedTransform) << "an unset reference is taken later";

    Unit* other = Spawn(DUMMY, {100, 0});
    // Neither another player nor none at all may replace a reference that is already set.
    for (Unit* reported : {other, static_cast<Unit*>(nullptr)}) {
        Flow.LocalPlayer = reported;
        follow->Init(Walker);
        EXPECT_EQ(follow->m_LocalPlayerRef, Player->CachedTransform);
        EXPECT_EQ(follow->m_Parent, Walker);
    }
}
