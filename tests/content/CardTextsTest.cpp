// Every card's description, in every shipped language, as the player reads it: the builder's
// signs and the content's words together make one clean line per effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/rules/content/GameData.h"
#include "game/rules/run/RunData.h"
#include "tools/rules-run/RulesRun.h"

namespace {

// Starts a rules run on the loaded content, then gathers each card's effect text once per language
// as a place and a text. Colour tags are stripped before the fault patterns and the bracket check
// see a text. The language has to be set before the texts are collected, because they are fetched
// as finished strings.
struct Shown {
    std::string Where;
    std::string Text;
};

// Skips null entries and asks each card for two texts, since the step of 3 visits levels 0 and 3
// only. The array name goes into the place, as in "weapon 2011 level 3", so a failure names its
// card.
template <class T>
void Collect(const std::vector<std::unique_ptr<T>>& cards, const char* array, std::vector<Shown>& out) {
    for (const auto& card : cards) {
        if (!card) continue;
        for (int level = 0; level <= 3; level += 3)
            out.push_back({std::string(array) + " " + std::to_string(card->CardNumber) + " level " +
                               std::to_string(level),
                           card->GetEffectsText(level)});
    }
}

} // namespace

TEST(CardTextsTest, EveryCardReadsCleanlyInEveryLanguage) {
    zv::Log::SetConsole(false);
    ASSERT_EQ(RulesRun::LoadContent(std::filesystem::path(ZV_SOURCE_DIR) / "content"), "");
    RulesRun run(RulesRun::Options{});
    ASSERT_EQ(run.Start(), "");
    const GameData& data = *SignletonsDataBase<GameData>::Instance();

    // Read without colours, as the words the player sees.
    const std::regex tags("<[^>]*>");
    // Matched against the stripped text, so signs that only a tag kept apart count as neighbours:
    // "10%<b>%</b>" becomes "10%%" and is caught.
    const std::pair<const char*, std::regex> faults[] = {
        {"a percent sign twice", std::regex("%\\s*%")},
        {"a placeholder left unfilled", std::regex("\\{[0-9]\\}")},
        {"a raw text key", std::regex("Txt_")},
        {"a sign before a sign", std::regex("[+-]\\s*[+-][0-9]")},
        {"an empty line", std::regex("^\\r?\\n|\\n\\r?\\n")},
    };
    // What an amount scales with ("50%[13]", an icon with its share) follows the amount in
    // brackets; written straight after it, "10" and "50%[13]" read as "1050%".
    const std::regex scaling("([0-9]+%)?\\[[0-9]+\\]");
    for (const std::string language : {"zh-CN", "en"}) {
        zv::Localization::SetLanguage(language);
        std::vector<Shown> shown;
        Collect(data.AllCharacter, "character", shown);
        Collect(data.AllWeapon, "weapon", shown);
        Collect(data.AllProp, "item", shown);
        Collect(data.AllLevelUpCards, "level-up card", shown);
        Collect(data.AllDifficulty, "difficulty", shown);
        for (const Shown& s : shown) {
            // Prints the raw text, tags included, whenever the variable is set, whatever its
            // value.
            if (std::getenv("ZV_PRINT_CARD_TEXTS"))
                std::cout << language << " " << s.Where << ": " << s.Text << "\n";
            const std::string plain = std::regex_replace(s.Text, tags, "");
            for (const auto& [what, pattern] : faults)
                EXPECT_FALSE(std::regex_search(plain, pattern))
                    << language << " " << s.Where << " shows " << what << ": " << plain;
            // The optional percentage belongs to the match, so its position is where "50%[13]"
            // begins, not where "[13]" does.
            for (auto it = std::sregex_iterator(plain.begin(), plain.end(), scaling);
                 it != std::sregex_iterator(); ++it) {
                const std::size_t at = static_cast<std::size_t>(it->position());
                // Three bytes are enough for the longer of the two accepted brackets. In "+10
                // (50%[13])" the match is at 5 and this takes "0 (", which passes. A scaling that
                // opens the text has nothing before it and fails.
                const std::string before = plain.substr(at >= 3 ? at - 3 : 0, at >= 3 ? 3 : at);
                const bool bracketed =
                    !before.empty() && (before.back() == '(' || before.ends_with("\xEF\xBC\x88"));
                EXPECT_TRUE(bracketed)
                    << language << " " << s.Where << " glues a scaling to its amount: " << plain;
            }
        }
    }
    RulesRun::UnloadContent();
}
