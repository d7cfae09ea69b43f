// The lottery drawn offscreen at the reference size, its cursor mid-sweep, compared with its
// golden image.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/hub/UIGameReward.h"
#include "tests/game/ui/menus/RostersWorld.h"
#include "tests/support/GoldenImage.h"

namespace rosters::test {
namespace {

constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.015;
const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class RewardGolden : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        ASSERT_TRUE(
            Driver->EnableFrames(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT));
        Driver->GetRenderer().SetContentRoot(CONTENT.string());
        Driver->SetDrawCallback([](zv::Renderer& r) { zv::UiRenderer::DrawAll(r); });
    }
};

TEST_F(RewardGolden, TheLotteryWithItsCursorMidSweep) {
    Keeper->state.DiamondCollect = 20;
    UIGameReward* reward = nullptr;
    Manager->AddOverlayMenu<UIGameReward>(Kind::UIGameReward, [&](UIGameReward* r) { reward = r; });
    ASSERT_TRUE(Driver->RunUntil([&] { return reward != nullptr; }, 60));
    Frames(2);
    reward->ShowRewardBar();
    reward->ShowLottery();
    ASSERT_TRUE(Driver->RunUntil([&] { return reward->IsSweeping(); }, 60));
    ASSERT_TRUE(Driver->RunUntil([&] { return reward->Cursor->AnchoredPosition().x > -30; }, 120));
    const fs::path actual = fs::path(::testing::TempDir()) / "lottery_sweep.png";
    Driver->CaptureFrame(Driver->FramesRun(), actual.string());
    Frames(1);
    zv::testing_support::ExpectMatchesGoldenPng(actual, GOLDEN / "lottery_sweep.png", CHANNEL_TOLERANCE,
                                                MAX_DIFFERING_SHARE);
}

} // namespace
} // namespace rosters::test
