/*
 * Checks how description lines are put together from a translated text, its arguments and their
 * signs, and the smaller helpers behind that: the plus operator, the percent mark, the index
 * tables and number formatting. The fixture loads a small English table, so expected strings
 * depend on that table and not on the game's real texts. Most checks run over lists of cases.
 * GetText is the path that joins the pieces: it looks up the key, decorates each argument by its
 * position, colours it by its sign and fills the placeholders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "game/frame/GameText.h"
#include "game/frame/TextService.h"

namespace {

const char* kTexts = R"({
    "Txt_Stats_Name_MaxHP": "Max HP",
    "Txt_Stats_Name_Armor": "Armor",
    "Txt_GameUI_XPGain": "{0} XP gain",
    "Txt_Effect_MaxMoving": "{0} damage, {1} while moving, up to {2}",
    "Txt_GameUI_Reroll": "Reroll",
    "Txt_GameUI_Recycle": "Recycle {x}",
    "Txt_Type_Gun": "Gun"
})";

class TextServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assertion stops a test at once if the table does not parse; otherwise each lookup
        // would fail with a misleading text mismatch.
        ASSERT_TRUE(zv::Localization::LoadLanguage("en", kTexts));
        zv::Localization::SetLanguage("en");
    }
};

TEST_F(TextServiceTest, BuildsDescriptionLines) {
    using S = Sign;
    struct Case {
        const char* name;
        std::string key;
        std::vector<std::string> args;
        // Matched to the arguments by position; it may be shorter than the argument list or empty.
        std::vector<Sign> signs;
        std::string expected;
    };
    const std::string green = "<color=#28D121>", red = "<color=red>", end = "</color>";
    // Take the short sign list with arguments 3, x and 7. Argument 0 becomes +3, then +3%, and is
    // wrapped in green by the one sign given. Argument 1 has no translation and is not decorated,
    // so it stays x. Argument 2 lies past the end of the signs and becomes +7% without colour.
    const std::vector<Case> cases = {
        {"operator key without {0} puts the argument first",
         "stat_max_hp",
         {"5"},
         {S::POSITIVE},
         green + "+5" + end + " Max HP"},
        {"negative keeps its minus and gets the percent",
         "xp_gain",
         {"-10"},
         {S::NEGATIVE},
         red + "-10%" + end + " XP gain"},
        {"operator and percent at 0 and 2, word translated at 1",
         "Txt_Effect_MaxMoving",
         {"3", "stat_armor", "7"},
         {},
         "+3% damage, Armor while moving, up to +7%"},
        {"an untranslated word stays itself",
         "Txt_Effect_MaxMoving",
         {"3", "Tree", "7"},
         {},
         "+3% damage, Tree while moving, up to +7%"},
        {"zero gets a plus", "stat_max_hp", {"0"}, {}, "+0 Max HP"},
        {"a fraction gets no plus", "stat_max_hp", {"1.5"}, {}, "1.5 Max HP"},
        {"short sign list leaves later arguments plain",
         "Txt_Effect_MaxMoving",
         {"3", "x", "7"},
         {S::POSITIVE},
         green + "+3%" + end + " damage, x while moving, up to +7%"},
        {"neutral and other signs colour nothing",
         "Txt_Effect_MaxMoving",
         {"3", "x", "7"},
         {S::NEUTRAL, S::FROM_VALUE, S::FROM_ARG},
         "+3% damage, x while moving, up to +7%"},
        {"placeholders without an argument stay",
         "Txt_Effect_MaxMoving",
         {"3"},
         {},
         "+3% damage, {1} while moving, up to {2}"},
        {"no arguments returns the line",
         "Txt_Effect_MaxMoving",
         {},
         {},
         "{0} damage, {1} while moving, up to {2}"},
        {"empty key is empty whatever the arguments", "[EMPTY]", {"1", "2"}, {S::POSITIVE}, ""},
        {"untranslated operator key still shows its first argument",
         "effect_on_hit",
         {"4"},
         {},
         "+4 effect_on_hit"},
        {"untranslated plain key shows itself", "Txt_Nothing_Here", {"4"}, {}, "Txt_Nothing_Here"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextService::GetText(c.key, c.args, c.signs), c.expected) << c.name;
    }
}

TEST_F(TextServiceTest, OperatorOnlyForNonNegativeIntegers) {
    struct Case {
        const char* value;
        const char* op;
    };
    // The text must parse completely as a 32-bit integer that is not negative. Surrounding spaces
    // and a leading plus are accepted, and -0 counts as zero. 2147483647 is the largest value that
    // fits, so 2147483648 overflows and gets no operator, just like text that is no number.
    const Case cases[] = {
        {"5", "+"},         {" 7 ", "+"},        {"+3", "+"},
        {"0", "+"},         {"-0", "+"},         {"-2", ""},
        {"1.5", ""},        {"abc", ""},         {"", ""},
        {"12a", ""},        {"-", ""},           {"2147483647", "+"},
        {"2147483648", ""}, {"-2147483648", ""}, {"99999999999999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextService::GetOperator(c.value), c.op) << '"' << c.value << '"';

    // The two flags ask for the operator and the percent mark separately. Asking for the operator
    // does not force a plus: -4 comes back unchanged.
    EXPECT_EQ(TextService::GetValue("4", true, true), "+4%");
    EXPECT_EQ(TextService::GetValue("4", false, true), "4%");
    EXPECT_EQ(TextService::GetValue("-4", true, false), "-4");
}

TEST_F(TextServiceTest, IndexTables) {
    // The tables hold argument indices counted from 0, so {0, 4} marks the first and the fifth
    // argument.
    const std::vector<int> zeroFour{0, 4}, zeroOne{0, 1}, zero{0};
    auto ops = TextService::GetNeedingOperator("Txt_Effect_GainStatForEveryStatEffect");
    EXPECT_EQ(std::vector<int>(ops.begin(), ops.end()), zeroFour);
    auto pcts = TextService::GetNeedingPercent("Txt_Effect_GiantCritDamage");
    EXPECT_EQ(std::vector<int>(pcts.begin(), pcts.end()), zeroOne);
    // A key without an entry yields an empty list, so callers need no separate test for unknown
    // keys.
    EXPECT_TRUE(TextService::GetNeedingOperator("not_a_key").empty());
    // Only the listed index matches: this key has its percent on argument 3, while argument 0
    // stays without one.
    EXPECT_TRUE(TextService::ContainsKey(TextService::GetNeedingPercent("Txt_Effect_EveryKilledEnemies"), 3));
    EXPECT_FALSE(
        TextService::ContainsKey(TextService::GetNeedingPercent("Txt_Effect_EveryKilledEnemies"), 0));
    // The sizes pin the tables, so an entry added or lost by accident fails here; change the
    // number together with the table.
    EXPECT_EQ(TextService::keys_needing_operator.size(), 91u);
    EXPECT_EQ(TextService::keys_needing_percent.size(), 85u);
}

TEST_F(TextServiceTest, NumbersUseTheShortGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Seven significant digits are kept. 1234567 fits and prints in full, while 12345678 has eight
    // digits, is rounded and switches to an exponent of at least two digits. Very small values
    // switch too, and negative zero loses its sign.
    const Case cases[] = {{1.5f, "1.5"},
                          {0.1f, "0.1"},
                          {2.0f, "2"},
                          {1234567.0f, "1234567"},
                          {12345678.0f, "1.234568E+07"},
                          {0.00001f, "1E-05"},
                          {-0.0f, "0"},
                          {-0.25f, "-0.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextService::FormatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(TextService::FormatNumber(-12), "-12");
}

TEST_F(TextServiceTest, GameTextFormatsAndTables) {
    // The result is still a format: {0} is left in place for the caller to fill with the price or
    // count.
    EXPECT_EQ(GameText::CoinRefresh(), "Reroll - {0}");
    // The translation is text, not a format: its braces stay.
    EXPECT_EQ(GameText::CardRecycle(), "Recycle {x}(+{0})");
    EXPECT_EQ(GameText::CardTypeName.size(), 20u);
    EXPECT_EQ(GameText::CardTypeName.at(CardType::Elemental), "Txt_Stats_Name_Elemental");
    EXPECT_EQ(GameText::LocalizationEffectName.size(), 35u);
    EXPECT_EQ(GameText::IntToStringLevelText.at(1), "");
    // U+2161 is the Roman numeral two and U+2165 is six, so from level 2 to level 6 the code point
    // rises by one per level.
    EXPECT_EQ(GameText::IntToStringLevelText.at(2), "\u2161");
    EXPECT_EQ(GameText::IntToStringLevelText.at(6), "\u2165");
    EXPECT_EQ(GameText::LevelColorText[3], "<color=#FF000A>{0}</color>");
    EXPECT_EQ(GameText::PassLevel(), "Txt_GameUI_WaveCompleted"); // a missing term reads as itself
}

} // namespace
