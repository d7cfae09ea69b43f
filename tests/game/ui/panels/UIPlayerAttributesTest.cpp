// The stats panel from its screen asset over the local participant's stats.
#include "game/ui/panels/UIPlayerAttributes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Text.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

// Fixture that opens the stats panel over the run's stats. Tests set stats with UpdateEffectValue
// and read the rows back after ShowPage or UpdateStats, the two calls they use to refresh the
// values.
class UIPlayerAttributesTest : public PanelsWorld {
protected:
    // Runs one frame after opening, so the panel has started before a test reads it. Null when the
    // screen or its component isn't there.
    UIPlayerAttributes* Panel() {
        zv::GameObject* screen = Open("PlayerAttributes");
        UIPlayerAttributes* p = screen ? screen->GetComponent<UIPlayerAttributes>() : nullptr;
        Frame();
        return p;
    }
};

TEST_F(UIPlayerAttributesTest, RowsShowTruncatedValuesCapsAndSignColours) {
    Run->UpdateEffectValue("stat_max_hp", 120);
    Run->UpdateEffectValue("hp_cap", 100);
    Run->UpdateEffectValue("stat_dodge", 50);
    Run->UpdateEffectValue("dodge_cap", 60);
    Run->UpdateEffectValue("stat_armor", -3);
    Run->UpdateEffectValue("stat_luck", 0);
    // 79 x (1 - 0.9): a fraction on either side of zero.
    Run->UpdateEffectValue("stat_attack_speed", 79);
    // 79 x 0.1 = 7.9 must show as "7" and -7.9 as "-7". Rounding would give 8 and -8, and rounding
    // down would give -8 for the second, so the pair pins the cut toward zero.
    Run->UpdateEffectValue("gain_stat_attack_speed", -90);
    Run->UpdateEffectValue("stat_range", -79);
    Run->UpdateEffectValue("gain_stat_range", -90);
    UIPlayerAttributes* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->ShowPage(true);

    const zv::Color green = UIPlayerAttributes::POSITIVE_COLOR, red = UIPlayerAttributes::NEGATIVE_COLOR,
                    white = UIPlayerAttributes::ZERO_COLOR;
    struct Case {
        PlayerPropertyType row;
        const char* shown;
        zv::Color color;
    };
    // The cap appears after the bar only when the value is above it: 120 over 100 gives "120|100",
    // while 50 under 60 stays "50". The colour follows the sign of the value, capped or not.
    const Case cases[] = {
        {PlayerPropertyType::MaxHealth, "120|100", green}, // past its cap
        {PlayerPropertyType::Dodge, "50", green},          // under its cap
        {PlayerPropertyType::Armor, "-3", red},
        {PlayerPropertyType::Lucky, "0", white},
        {PlayerPropertyType::AttackSpeed, "7", green}, // 7.9
        {PlayerPropertyType::Range, "-7", red},        // -7.9, toward zero
    };
    for (const Case& c : cases) {
        const int row = static_cast<int>(c.row);
        ASSERT_NE(panel->ValueText(c.row), nullptr) << row;
        EXPECT_EQ(panel->ValueText(c.row)->GetText(), c.shown) << row;
        EXPECT_EQ(panel->ValueText(c.row)->GetColor(), c.color) << row;
        EXPECT_EQ(panel->LabelOf(c.row)->GetColor(), c.color) << row;
    }

    Run->UpdateEffectValue("stat_dodge", 75);
    // The open panel is refreshed by this call. The dodge of 75 is now past its cap of 60, so the
    // row gains the cap.
    panel->UpdateStats();
    EXPECT_EQ(panel->ValueText(PlayerPropertyType::Dodge)->GetText(), "75|60");
}

TEST_F(UIPlayerAttributesTest, LabelsDrawTheBracketedIndexAsTheStatsIcon) {
    UIPlayerAttributes* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The number in the translated format's brackets becomes the index of a sprite tag, and the
    // stat's name follows it.
    EXPECT_EQ(panel->LabelOf(PlayerPropertyType::MaxHealth)->GetText(),
              "<sprite=9>   " + zv::Localization::Translate("Txt_Stats_Name_MaxHP"));
    EXPECT_EQ(panel->LabelOf(PlayerPropertyType::Armor)->GetText(),
              "<sprite=0>   " + zv::Localization::Translate("Txt_Stats_Name_Armor"));
    // The icon table holds each row's icon at its bracketed index.
    ASSERT_GE(zv::Text::IconTable().size(), 16u);
    // The size check above keeps these lookups in range. Index 9 here must match the sprite=9 of
    // the label, or the row would show another stat's icon.
    EXPECT_EQ(zv::Text::IconTable()[9].Path, "sprites/ui/stats/max_hp.png");
    EXPECT_EQ(zv::Text::IconTable()[0].Path, "sprites/ui/stats/armor.png");
    // A format without an index keeps its text.
    EXPECT_EQ(UIPlayerAttributes::LabelText("[x]  {0}", "A"), "[x]  A");
}

TEST_F(UIPlayerAttributesTest, HiddenUntilShownAndTakesInputOnlyWhileShown) {
    UIPlayerAttributes* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto* canvas = panel->Owner().GetComponent<zv::CanvasGroup>();
    EXPECT_EQ(canvas->Alpha(), 0.0f);
    EXPECT_FALSE(canvas->BlocksRaycasts());
    EXPECT_EQ(panel->ValueText(PlayerPropertyType::Speed)->GetText(), "0");
    Run->UpdateEffectValue("stat_speed", 12);
    // Showing the page also refreshes the rows, so the speed set just before appears with no
    // UpdateStats call. The opacity changes within the call as well, with no frame needed.
    panel->ShowPage(true);
    EXPECT_EQ(canvas->Alpha(), 1.0f);
    EXPECT_TRUE(canvas->BlocksRaycasts());
    EXPECT_EQ(panel->ValueText(PlayerPropertyType::Speed)->GetText(), "12");
    panel->ShowPage(false);
    EXPECT_EQ(canvas->Alpha(), 0.0f);
}

} // namespace
} // namespace panels::test
