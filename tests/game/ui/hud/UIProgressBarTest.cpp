// The life bars over the actors: the flash on a drop, and the bars the player and boss
// templates carry.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Image.h"
#include "tests/game/ui/hud/HudWorld.h"

namespace hud::test {
namespace {

// Exercises the life bars at two levels: a bar built alone from its screen template and fed values
// by hand, then the bars found in the spawned player and boss. The first test calls UpdateValue
// and FlashTime directly, so no frame runs between a drop and its check. The second goes through
// the fixture's spawning and frames, and lets damage to the boss reach its bar.
class LifeBars : public HudWorld {
protected:
    static zv::Color ColorOf(UIProgressBar& bar) { return bar.ProgressImage->GetColor(); }
};

TEST_F(LifeBars, OnlyADropAfterTheFirstValueFlashesUntilTheOwnersNextFlashTime) {
    zv::GameObject* actor = zv::GameObject::Create("Actor");
    UIProgressBar* bar = UIProgressBar::Build("ui/BossLifeBar.screen", actor->GetTransform());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsHidden());
    const zv::Color normal = bar->ProgressColor;
    // A flash is recognised only by the bar turning white, so a white normal colour would make the
    // checks below meaningless.
    ASSERT_NE(normal, zv::Color::White());
    EXPECT_EQ(ColorOf(*bar), normal);

    const struct {
        float Current, Max;
        bool Flashes;
    } steps[] = {
        {80, 100, false}, // the first value, below the authored full bar
        {60, 100, true},  {60, 100, false}, {90, 100, false}, {10, 100, true}, {0, 0, true},
    };
    // Each step is judged against the one before: 60 after 80 flashes, 60 again and the rise to 90
    // do not, 10 after 90 does. The last step also has a maximum of 0, which must give an empty
    // bar.
    for (const auto& s : steps) {
        bar->UpdateValue(s.Current, s.Max);
        EXPECT_EQ(ColorOf(*bar) == zv::Color::White(), s.Flashes) << s.Current << " of " << s.Max;
        bar->FlashTime(1.0f / 60.0f);
        EXPECT_EQ(ColorOf(*bar), normal) << s.Current << " of " << s.Max;
    }
    EXPECT_EQ(bar->ProgressImage->FillAmount(), 0.0f);
    bar->Show();
    EXPECT_FALSE(bar->IsHidden());
    bar->Hide();
    EXPECT_TRUE(bar->IsHidden());
}

TEST_F(LifeBars, ThePlayerAndBossTemplatesCarryTheirBars) {
    FirstPlayerController* player = MakePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->LifeBar, nullptr);
    auto* playerBar = player->Owner().GetComponentInChildren<UIProgressBar>(true);
    ASSERT_NE(playerBar, nullptr);
    EXPECT_FALSE(playerBar->IsHidden()); // shown by the wave set-up

    UnitStats* bruteStats = nullptr;
    for (MonsterSettings& m : Data->AllMonsters)
        if (m.Settings.TemplatePath == BRUTE) bruteStats = &m.Settings;
    ASSERT_NE(bruteStats, nullptr);
    Boss* boss = Spawn<Boss>(BRUTE, {300, 0}, bruteStats);
    ASSERT_NE(boss, nullptr);
    auto* bossBar = dynamic_cast<UIProgressBar*>(boss->LifeBar);
    ASSERT_NE(bossBar, nullptr);
    EXPECT_NE(bossBar->ProgressColor, playerBar->ProgressColor);
    EXPECT_TRUE(bossBar->IsHidden());
    Frames(1);
    // The boss bar stays hidden until the first damage.
    boss->TakeDamage(5, nullptr, false, false, nullptr, 1, true);
    EXPECT_FALSE(bossBar->IsHidden());
    EXPECT_LT(bossBar->ProgressImage->FillAmount(), 1.0f);
}

} // namespace
} // namespace hud::test
