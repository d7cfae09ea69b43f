// The interface's frame once warm: the layout pass over a screen like the HUD's, with a
// countdown whose text changes every second, allocates nothing. The program counts every
// heap allocation through the benchmarks' counting allocation functions, built in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "bench/support/AllocationCounter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {

class SteadyFrame : public test::UiTest {};

TEST_F(SteadyFrame, TheLayoutPassAndATickingCountdownAllocateNothingOnceWarm) {
    UiCanvas* canvas = MakeScreen();
    // A top bar like the HUD's: a row of a bank, a wave label and the countdown, each sized
    // by its text, over a column of stat lines.
    RectTransform* bar =
        RectTransform::Of(*RectTransform::CreateElement("Bar", &canvas->GetTransform(), {600, 80}));
    bar->Owner().AddComponent<HorizontalLayoutGroup>()->Spacing = 8;
    Text* bank = UiDefaultControls::CreateText(&bar->GetTransform(), "Bank", "1250", {100, 40}, 24);
    UiDefaultControls::CreateText(&bar->GetTransform(), "Wave", "Wave 7", {100, 40}, 24);
    Text* countdown = UiDefaultControls::CreateText(&bar->GetTransform(), "Countdown", "", {100, 40}, 32);
    RectTransform* stats =
        RectTransform::Of(*RectTransform::CreateElement("Stats", &canvas->GetTransform(), {200, 10}));
    stats->Owner().AddComponent<VerticalLayoutGroup>()->Spacing = 2;
    stats->Owner().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 8; ++i)
        UiDefaultControls::CreateText(&stats->GetTransform(), "Stat", "Max HP 20", {200, 20}, 18);
    RectTransform* knob =
        RectTransform::Of(*RectTransform::CreateElement("Knob", &canvas->GetTransform(), {40, 40}));
    knob->Owner().AddComponent<Image>();

    // The countdown as the wave shows it: red in its last seconds.
    char text[48];
    const auto tick = [&](int remaining) {
        const int n = remaining <= 6
                          ? std::snprintf(text, sizeof text, "<color=#BB0F12>%d</color>", remaining)
                          : std::snprintf(text, sizeof text, "%d", remaining);
        countdown->SetText(std::string_view(text, static_cast<std::size_t>(n)));
    };
    const auto frame = [&](int i) {
        if (i % 60 == 0) tick(90 - i / 60);
        if (i % 30 == 0) bank->SetText(i % 60 == 0 ? "1250" : "1275");
        // The stick's knob follows the finger every frame; nothing lays it out.
        knob->SetAnchoredPosition({static_cast<float>(i % 17), 0});
        UiSystem::UpdateLayout();
    };
    // Warm: every text has shown each form it takes (both colours, both bank values).
    for (int remaining = 90; remaining >= 1; --remaining) {
        tick(remaining);
        UiSystem::UpdateLayout();
    }
    for (int i = 0; i < 120; ++i)
        frame(i);

    const std::uint64_t runsBefore = UiSystem::LayoutRuns();
    const long long before = AllocationCount();
    for (int i = 0; i < 90 * 60; ++i)
        frame(i);
    EXPECT_EQ(AllocationCount() - before, 0);
    // The groups ran after the texts' changes only, not every frame.
    const std::uint64_t runs = UiSystem::LayoutRuns() - runsBefore;
    EXPECT_GT(runs, 0u);
    EXPECT_LT(runs, 90u * 60u / 4u);
}

} // namespace
