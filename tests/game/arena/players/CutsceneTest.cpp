// The landing, take-off and end-of-wave poses of a player character.
#include "game/rules/cards/CharacterCard.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

class PlayerCutscene : public PlayerRig {};

TEST_F(PlayerCutscene, ACutsceneWithItsAnimationAndOneWithoutBothReachTheirEnd) {
    FirstPlayerController* p = MakePlayer();
    struct Case {
        MoveState state;
        float seconds;
        bool animated;
    };
    // The hero's skeleton has the landing animations but no take-off.
    for (const Case& c :
         {Case{MoveState::CutsceneEnd, 1.2f, true}, Case{MoveState::CutsceneStart, 0.6f, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The landing case leaves its own state behind. Without this reset the second case could
        // not show that a missing animation keeps the player in Idle.
        p->CurrentMoveState = MoveState::Idle;
        // A duration comes back even when the skeleton lacks the animation, so a caller that waits
        // for it still goes on after 0.6 s.
        const float d = p->PlayCutscene(c.state, 1);
        EXPECT_NEAR(d, c.seconds, 1e-4f);
        const std::string& anim = p->SkeletonAniamtion->LastAnimationName();
        if (c.animated) {
            // There are two landing animations and either may be played.
            EXPECT_TRUE(anim == "End_Hand" || anim == "End_02_Hand") << anim;
            EXPECT_EQ(p->CurrentMoveState, c.state);
        } else {
            EXPECT_EQ(anim, "Idle");
            EXPECT_EQ(p->CurrentMoveState, MoveState::Idle);
        }
        // The run flow waits the returned time.
        bool done = false;
        zv::Timers::Instance().After(d, [&] { done = true; });
        // The limit of 120 frames is two seconds, enough for the longer wait of 1.2 s, or 72
        // frames.
        EXPECT_TRUE(FramesUntil([&] { return done; }, 120));
        if (c.animated) {
            EXPECT_TRUE(p->SkeletonAniamtion->IsCompleted());
        }
    }
}

TEST_F(PlayerCutscene, TheCleanUpCheersAliveAndFallsDead) {
    FirstPlayerController* p = MakePlayer();
    p->CleanUp();
    EXPECT_EQ(p->SkeletonAniamtion->LastAnimationName(), "Win_02_Hand");
    EXPECT_EQ(p->CurrentMoveState, MoveState::CutsceneWin);
    EXPECT_FALSE(Bar->Shown);

    // A second player is made because the first has already been through its clean-up.
    FirstPlayerController* q = MakePlayer();
    q->TakeDamage(1000, nullptr, false, false, nullptr, 1, true);
    q->CleanUp();
    EXPECT_EQ(q->SkeletonAniamtion->LastAnimationName(), "Failed_Hand");
}

TEST_F(PlayerCutscene, TheBodyShowsTheDisplayOfItsCharacter) {
    auto card = std::make_unique<CharacterCard>();
    card->ID = 2;
    // The card is assigned before the player is made, and its ID of 2 is the display index
    // expected below.
    PlayerManager::Instance()->GetMyPlayer()->Card = card.get();
    FirstPlayerController* p = MakePlayer();
    Frames(1);
    EXPECT_EQ(p->SkeletonAniamtion->SlotDisplayIndex("Body"), 2);
    // The card belongs to this test and dies with it, so the shared player must not keep the
    // pointer.
    PlayerManager::Instance()->GetMyPlayer()->Card = nullptr;
}

} // namespace
