// The HUD over a local player in the game-like scene: the materials pop in scaled time, the
// bonus group, the experience bar, the health display the player writes, and the point the
// coins of a cleared arena fly to.
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/EventHelper.h"
#include "tests/game/ui/hud/HudWorld.h"

namespace hud::test {
namespace {

class HudBank : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        ASSERT_NE(MakePlayer(), nullptr);
        Bank = OpenHud();
        ASSERT_NE(Bank, nullptr);
    }
    float CounterScale() const { return Bank->MaterialTransform()->LocalScale().x; }
    std::string Materials() const { return Bank->MaterialsValue->GetText(); }

    UIPlayerBank* Bank = nullptr;
};

TEST_F(HudBank, StartsWithItsGroupsHiddenAndTheRunsNumbers) {
    EXPECT_EQ(Bank->HealthCanvas->Alpha(), 0);
    EXPECT_EQ(Bank->LevelCanvas->Alpha(), 0);
    EXPECT_EQ(Bank->BonusGoldCanvas->Alpha(), 0);
    EXPECT_EQ(Bank->LevelText->GetText(), "LV.0");
    EXPECT_EQ(Materials(), std::to_string(Run->Gold));
    Bank->SetPlayerPageState(1);
    EXPECT_EQ(Bank->PlayerInfor->Alpha(), 1);
    EXPECT_EQ(Bank->HealthCanvas->Alpha(), 1);
    Bank->SetHealthAndExSlderState(0);
    EXPECT_EQ(Bank->HealthCanvas->Alpha(), 0);
    EXPECT_EQ(Bank->LevelCanvas->Alpha(), 0);
    EXPECT_EQ(Bank->PlayerInfor->Alpha(), 1);
}

TEST_F(HudBank, GoldPopsTheCounterWhichShrinksBackInScaledTime) {
    const int gold = Run->Gold;
    Run->AddGold(5);
    EXPECT_EQ(Materials(), std::to_string(gold + 5));
    EXPECT_FLOAT_EQ(CounterScale(), UIPlayerBank::POP_SCALE);

    // Frozen while the game stands still.
    zv::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(CounterScale(), UIPlayerBank::POP_SCALE);
    zv::Time::SetTimeScale(1);

    Frames(20);
    EXPECT_GT(CounterScale(), 1.0f);
    Run->AddGold(3);
    EXPECT_EQ(Materials(), std::to_string(gold + 8));
    EXPECT_FLOAT_EQ(CounterScale(), UIPlayerBank::POP_SCALE);

    // 0.7 s of scaled time brings it back to (at or just below) 1, and there it stays.
    Frames(43);
    EXPECT_NEAR(CounterScale(), 1.0f, 1.0f / 60.0f);
    const float settled = CounterScale();
    Frames(10);
    EXPECT_EQ(CounterScale(), settled);
    EXPECT_EQ(Bank->MaterialTransform()->LocalScale(), (zv::Vec3{settled, settled, settled}));
}

TEST_F(HudBank, BonusGoldShowsItsGroupOnlyWhilePositive) {
    const struct {
        int Value;
        float Alpha;
    } cases[] = {{12, 1}, {0, 0}, {3, 1}, {-4, 0}};
    for (const auto& c : cases) {
        Run->SetBonusGold(c.Value);
        EXPECT_EQ(Bank->BonusGoldCanvas->Alpha(), c.Alpha) << c.Value;
        if (c.Value > 0) {
            EXPECT_EQ(Bank->BonusGoldLabel->GetText(), std::to_string(c.Value));
        }
    }
}

TEST_F(HudBank, ExperienceAboveTheNeedLeavesTheBarFullThenShowsTheRemainder) {
    EventHelper::DispatchOnXPAdded(30, 20);
    EXPECT_EQ(Bank->LevelSlider->FillAmount(), 1.0f);
    EventHelper::DispatchOnXPAdded(5, 20);
    EXPECT_FLOAT_EQ(Bank->LevelSlider->FillAmount(), 0.25f);
    Run->CurrentLevel = 3;
    EventHelper::DispatchLocalPlayerLevelUp();
    EXPECT_EQ(Bank->LevelText->GetText(), "LV.3");
}

TEST_F(HudBank, TheLocalPlayerWritesItsHealthNeverBelowZero) {
    FirstPlayerController* p = Player.Get();
    p->UpdateHealthUI(30, 120);
    EXPECT_FLOAT_EQ(Bank->HealthSlider->FillAmount(), 0.25f);
    EXPECT_EQ(Bank->HealthValue->GetText(), "30 / 120");
    p->UpdateHealthUI(-7, 120);
    EXPECT_EQ(Bank->HealthSlider->FillAmount(), 0.0f);
    EXPECT_EQ(Bank->HealthValue->GetText(), "0 / 120");
}

TEST_F(HudBank, TheCoinsOfAClearedArenaFlyUnderTheCounterWhateverTheWindowShape) {
    // The camera shows the canvas' reference height, so 120 canvas units under the counter
    // are 120 world units under the counter's own world point in any window (120 window
    // pixels would be 60 units in a window of twice the size).
    for (zv::Vec2 window : {zv::Vec2{640, 1136}, zv::Vec2{1280, 2272}, zv::Vec2{1136, 640}}) {
        zv::UiSystem::SetScreenSize(window);
        Frames(1);
        const auto* counter = zv::RectTransform::Of(Bank->MaterialTransform()->Owner());
        const zv::Vec2 under =
            Camera.ScreenToWorld(counter->ScreenPosition(), zv::Rect{0, 0, window.x, window.y});
        const zv::Vec2 world = Bank->GetAssetsWorldPos();
        EXPECT_NEAR(world.x, under.x, 0.5f) << window.x;
        EXPECT_NEAR(under.y - world.y, UIPlayerBank::ASSETS_DROP, 0.5f) << window.x;
    }
}

} // namespace
} // namespace hud::test
