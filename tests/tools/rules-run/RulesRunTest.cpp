#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/SaveData.h"
#include "game/rules/content/GameData.h"
#include "game/rules/run/RunData.h"
#include "tests/tools/rules-run/RulesRunContent.h"
#include "tools/rules-run/RulesRun.h"

namespace {

constexpr std::uint64_t kSeed = 7;

class RulesRunTest : public RulesRunContent {
protected:
    static RulesRun::Options Options(int resumeAfter = 0) {
        RulesRun::Options o;
        o.Seed = kSeed;
        o.Character = 1001;
        o.Difficulty = 0;
        o.Waves = 20;
        o.ResumeAfter = resumeAfter;
        return o;
    }

    static std::vector<RulesRun::WaveLine> Play(const RulesRun::Options& options) {
        RulesRun run(options);
        std::vector<RulesRun::WaveLine> lines;
        EXPECT_EQ(run.Run(lines), "");
        return lines;
    }

    static int Entry(const RulesRun::WaveLine& line, const std::string& key) {
        for (const auto& [k, v] : line.Effects)
            if (k == key) return v;
        ADD_FAILURE() << "no entry " << key;
        return 0;
    }
};

} // namespace

// The whole run: every wave pays, settles, shops, levels and saves, and every invariant is
// checked after each of those steps (the run stops at the first breach and names it).
TEST_F(RulesRunTest, TwentyWavesPlayWithEveryInvariantHeld) {
    RulesRun run(Options());
    ASSERT_EQ(run.Start(), "");
    int levelUpsTaken = 0;
    std::size_t ownedBefore = run.Participant()->Items.size() + run.Participant()->Weapons.size();
    float xpBefore = 0.0f;
    int levelBefore = 0;
    int levelAtLastRest = 0;
    for (int wave = 1; wave <= 20; ++wave) {
        RulesRun::WaveLine line;
        ASSERT_EQ(run.PlayWave(line), "") << "wave " << wave;
        EXPECT_EQ(line.Wave, wave);
        EXPECT_GE(line.Gold, 0);
        EXPECT_LE(static_cast<int>(line.Weapons.size()), Entry(line, "weapon_slot"));
        // The wave's coins are experience too: the run never stands still.
        EXPECT_TRUE(line.Level > levelBefore || line.Xp > xpBefore) << "wave " << wave;
        // Every level gained is taken in the same rest phase.
        if (wave < 20) {
            EXPECT_EQ(static_cast<int>(line.LevelUps.size()), line.Level - levelBefore) << wave;
        }
        levelUpsTaken += static_cast<int>(line.LevelUps.size());
        if (wave < 20) levelAtLastRest = line.Level;
        xpBefore = line.Xp;
        levelBefore = line.Level;
        if (wave < 20) {
            EXPECT_EQ(line.Offers.size(), 4u) << wave;
            EXPECT_EQ(run.Stored().GameWave, wave - 1);
            EXPECT_EQ(run.Stored().Gold, line.Gold);
        }
        for (int number : line.Items) {
            const auto* card = [&]() -> const CardBase* {
                for (const auto& p : Data->AllProp)
                    if (p && p->CardNumber == number) return p.get();
                return nullptr;
            }();
            if (card && std::count(card->CardTypes.begin(), card->CardTypes.end(), CardType::Unique)) {
                EXPECT_EQ(std::count(line.Items.begin(), line.Items.end(), number), 1) << number;
            }
        }
    }
    EXPECT_GT(run.Participant()->Items.size() + run.Participant()->Weapons.size(), ownedBefore)
        << "the shop sold nothing";
    // The last wave ends the run: it has no rest phase, so its levels stay untaken.
    EXPECT_EQ(levelUpsTaken, levelAtLastRest);
    EXPECT_GT(levelUpsTaken, 10);
    EXPECT_EQ(run.Participant()->LevelUpItems.size(), static_cast<std::size_t>(levelUpsTaken));
}

// Thrown away after wave 10 and read back from the store file, the run resumes with the very
// state it saved, key by key, and then plays on exactly as the uninterrupted one.
TEST_F(RulesRunTest, ResumedRunEqualsTheUninterruptedOne) {
    const std::vector<RulesRun::WaveLine> straight = Play(Options());

    RulesRun run(Options());
    ASSERT_EQ(run.Start(), "");
    std::vector<RulesRun::WaveLine> lines;
    for (int wave = 1; wave <= 10; ++wave) {
        lines.emplace_back();
        ASSERT_EQ(run.PlayWave(lines.back()), "");
    }
    const GameSave before = run.Stored();
    ASSERT_EQ(run.DiscardAndResume(), "");
    EXPECT_TRUE(RunData::ResumedFromState);
    const GameSave after = run.Snapshot();
    ASSERT_EQ(after.Effects.size(), before.Effects.size());
    for (std::size_t i = 0; i < before.Effects.size(); ++i)
        EXPECT_EQ(after.Effects[i], before.Effects[i]) << std::get<0>(before.Effects[i]);
    EXPECT_EQ(after.Weapons, before.Weapons);
    EXPECT_EQ(after.Items, before.Items);
    EXPECT_EQ(after.LevelUpItems, before.LevelUpItems);
    EXPECT_EQ(after.ShopItems, before.ShopItems);
    EXPECT_EQ(after, before);

    for (int wave = 11; wave <= 20; ++wave) {
        lines.emplace_back();
        ASSERT_EQ(run.PlayWave(lines.back()), "");
    }
    ASSERT_EQ(lines.size(), straight.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].ToJson(), straight[i].ToJson()) << "wave " << i + 1;

    // The same holds for the whole run driven by its options, and another seed plays otherwise.
    EXPECT_EQ(Play(Options(10)), straight);
    RulesRun::Options other = Options();
    other.Seed = kSeed + 1;
    EXPECT_NE(Play(other), straight);
}

// Whatever the seed, the difficulty (elite and horde waves from level 2) and the wave after
// which the run is thrown away and resumed, the resumed run prints what the uninterrupted one
// does: every pending choice, the level-up offers the next roll avoids included, is stored.
TEST_F(RulesRunTest, EveryResumePointOfEverySeedAndDifficultyPlaysOn) {
    for (const std::uint64_t seed : {1u, 5u, 9u, 23u})
        for (const int difficulty : {0, 2, 4}) {
            RulesRun::Options options = Options();
            options.Seed = seed;
            options.Difficulty = difficulty;
            const std::vector<RulesRun::WaveLine> straight = Play(options);
            ASSERT_EQ(straight.size(), 20u);
            for (const int resumeAfter : {1, 5, 13, 19}) {
                options.ResumeAfter = resumeAfter;
                const std::vector<RulesRun::WaveLine> resumed = Play(options);
                ASSERT_EQ(resumed.size(), straight.size());
                for (std::size_t i = 0; i < straight.size(); ++i)
                    EXPECT_EQ(resumed[i].ToJson(), straight[i].ToJson())
                        << "seed " << seed << ", difficulty " << difficulty << ", resumed after "
                        << resumeAfter << ", wave " << i + 1;
            }
        }
}

// Hundreds of waves: harvesting grows past any int (near wave 370) and the gold with it; every
// counter stops at its end instead of wrapping, and every wave prints its own line.
TEST_F(RulesRunTest, HundredsOfWavesStaySound) {
    RulesRun::Options options = Options();
    options.Seed = 3;
    options.Waves = 400;
    const std::vector<RulesRun::WaveLine> lines = Play(options);
    ASSERT_EQ(lines.size(), 400u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].Wave, static_cast<int>(i) + 1);
        ASSERT_GE(lines[i].Gold, 0) << "wave " << i + 1;
    }
    EXPECT_EQ(Entry(lines.back(), "stat_harvesting"), std::numeric_limits<int>::max());
}

// A stored snapshot is outside input: edited in the store file, it is refused with its reason,
// dropped from the store, and nothing indexes out of range.
TEST_F(RulesRunTest, TamperedStoredSnapshotIsRefused) {
    struct Case {
        const char* Name;
        std::string From;
        std::string To;
        const char* Reason;
    };
    const Case cases[] = {
        {"difficulty out of range", "<DifficultyID>0</DifficultyID>", "<DifficultyID>99</DifficultyID>",
         "difficulty 99 does not exist"},
        {"character out of range", "<CurrentCharacterID>0</CurrentCharacterID>",
         "<CurrentCharacterID>4000</CurrentCharacterID>", "character 4000"},
        {"weapon out of range", "<Weapons>\n    <int>", "<Weapons>\n    <int>9999", "weapon 0 names no card"},
        {"integer over a list key", "<Item1>stat_max_hp</Item1>", "<Item1>stats_end_of_wave</Item1>",
         "\"stats_end_of_wave\" is not an integer entry"},
        {"not a snapshot", "<GameSave", "<Broken", "cannot be read"},
    };
    for (const Case& c : cases) {
        RulesRun run(Options());
        ASSERT_EQ(run.Start(), "");
        for (int wave = 1; wave <= 3; ++wave) {
            RulesRun::WaveLine line;
            ASSERT_EQ(run.PlayWave(line), "");
        }
        zv::Store& store = zv::Store::Instance();
        std::string text = store.GetString(SaveData::GAME_SAVE_KEY);
        const std::size_t at = text.find(c.From);
        ASSERT_NE(at, std::string::npos) << c.Name;
        text.replace(at, c.From.size(), c.To);
        store.SetString(SaveData::GAME_SAVE_KEY, text);

        zv::Log::Capture log;
        EXPECT_NE(run.DiscardAndResume(), "") << c.Name;
        EXPECT_TRUE(log.Contains(c.Reason)) << c.Name;
        EXPECT_FALSE(store.HasKey(SaveData::GAME_SAVE_KEY)) << c.Name;
        // The refused snapshot left nothing of itself: the participant is a fresh one.
        ASSERT_NE(run.Participant(), nullptr) << c.Name;
        EXPECT_EQ(run.Participant()->Gold, 30) << c.Name;
        EXPECT_TRUE(run.Participant()->Weapons.empty()) << c.Name;
        EXPECT_FALSE(RunData::ResumedFromState) << c.Name;
        // And a new run starts and plays.
        ASSERT_EQ(run.Start(), "") << c.Name;
        RulesRun::WaveLine line;
        EXPECT_EQ(run.PlayWave(line), "") << c.Name;
    }
}

// The invariant check is what makes the whole run's test mean something: each breach is named.
TEST_F(RulesRunTest, EveryBrokenInvariantIsNamed) {
    const CardBase* unique = nullptr;
    for (const auto& p : Data->AllProp)
        if (p && std::count(p->CardTypes.begin(), p->CardTypes.end(), CardType::Unique)) unique = p.get();
    ASSERT_NE(unique, nullptr) << "the content has no Unique item";

    struct Case {
        const char* Name;
        void (*Break)(RunData&, CardBase*);
        const char* Named;
    };
    const Case cases[] = {
        {"gold", [](RunData& r, CardBase*) { r.Gold = -1; }, "gold is negative"},
        {"slots", [](RunData& r, CardBase*) { r.Effects.SetInt(EffectKey::weapon_slot, 0); },
         "weapons exceed the slots"},
        {"unique",
         [](RunData& r, CardBase* u) {
             r.Items.insert(r.Items.end(), {u, u});
         },
         "owned twice"},
    };
    for (const Case& c : cases) {
        RulesRun run(Options());
        ASSERT_EQ(run.Start(), "");
        EXPECT_EQ(run.CheckInvariants(), "");
        c.Break(*run.Participant(), const_cast<CardBase*>(unique));
        EXPECT_NE(run.CheckInvariants().find(c.Named), std::string::npos)
            << c.Name << ": " << run.CheckInvariants();
    }
}
