// The lottery drawn offscreen at the reference size, its cursor mid-sweep, compared with its
// golden image.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/hub/UIGameReward.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace rosters::test {
namespace {

// ZV_TEST_DIR comes from the build, so the golden images are found from whatever working directory
// the tests run in.
const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class RewardGolden : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        ASSERT_TRUE(gameui::test::DrawInterface(*Driver));
    }
};

TEST_F(RewardGolden, TheLotteryWithItsCursorMidSweep) {
    // 20 diamonds make a full bar; the count is set before the screen opens so that the picture
    // shows it full.
    Keeper->state.DiamondCollect = 20;
    UIGameReward* reward = nullptr;
    Manager->AddOverlayMenu<UIGameReward>(Kind::UIGameReward, [&](UIGameReward* r) { reward = r; });
    ASSERT_TRUE(Driver->RunUntil([&] { return reward != nullptr; }, 60));
    Frames(2);
    reward->ShowRewardBar();
    reward->ShowLottery();
    ASSERT_TRUE(Driver->RunUntil([&] { return reward->IsSweeping(); }, 60));
    // The frame is chosen by the cursor's position and not by a frame count. At its first step
    // past -30 the cursor is within 50 of the centre, where the multiplier is 5.
    ASSERT_TRUE(Driver->RunUntil([&] { return reward->Cursor->AnchoredPosition().x > -30; }, 120));
    gameui::test::ExpectFrameMatchesGolden(*Driver, GOLDEN, "lottery_sweep");
}

} // namespace
} // namespace rosters::test
