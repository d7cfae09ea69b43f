// Damaged input fed to its readers: a stored profile, a stored run snapshot and the client
// configuration, each mutated 10,000 times from a seed. No reading crashes; a refusal is one
// log line; a stored text that is refused is kept aside whole, where the next save cannot
// overwrite it; and whatever the readers accept writes back and reads again unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "tests/game/frame/PersistTestStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TextMutator.h"

namespace {

constexpr int MUTATIONS = 10000;
// Each document's mutations run in this many test cases, to keep each case short under the
// sanitizers.
constexpr int PARTS = 4;

std::size_t Refusals(const zv::Log::Capture& log) {
    std::size_t n = 0;
    for (const zv::Log::Line& line : log.Lines())
        if (line.Level != zv::LogLevel::Info) ++n;
    return n;
}

std::string Shown(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126
                   ? fmt::format("\\x{:02x}", static_cast<unsigned char>(c))
                   : std::string(1, c);
    return out;
}

PlayerSave FilledProfile() {
    PlayerSave p;
    p.PassLevel = 12;
    p.UnlockedLevel = 3;
    p.CurrentPassEx = 5400;
    p.DiamondNumber = 275;
    p.DiamondCollect = 40;
    p.MiddleCurrencyNumber = 6;
    p.HighCurrencyNumber = 1;
    p.passDataValues = {{"stat_max_hp", 2}, {"stat_armor", 1}, {"stat_luck", 3}};
    p.ShowPing = true;
    p.ShowFrameRate = false;
    p.LanguageCode = "de";
    return p;
}

class BadInput : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Store::Instance().OpenInMemory();
    }
    void TearDown() override {
        EngineTest::TearDown();
        zv::Store::Instance().OpenInMemory();
    }

    static GameSave FilledSnapshot() {
        GameSave g;
        g.NumberofWaves = 20;
        g.GameWave = 6;
        g.RebirthNumber = 1;
        g.DifficultyID = 2;
        g.BonusGold = 17;
        g.Gold = 412;
        g.CurrentLevel = 7;
        g.CurrentXp = 30.5f;
        g.ElitesSpawn = {"10#1#6201", "14#2#0"};
        g.Weapons = {4, 4, 11};
        g.Items = {0, 23};
        g.Effects = {{"stat_max_hp", 25}, {"weapon_slot", 6}};
        g.StatsNextWave = {{"stat_armor", 1}};
        g.LevelUpItems = {2, 9};
        g.CurrentCharacterID = 2;
        g.StartingWeapon = 2011;
        g.LockedShopItems = {{0, 5, 6}};
        g.ShopItems = {{0, 5, 6, false}, {1, 12, 5, true}, {1, 3, 6, false}, {0, 7, 6, true}};
        g.BoxItems = {31, 8};
        g.UpgradeCards = {14, 2, 40, -1};
        g.ShopRerollPrice = 9;
        g.UpgradesToProcess = std::vector<int>{7, 8};
        g.GameCombatTime = 412.25f;
        return g;
    }

    // The profile reader on `text` as the start-up finds it in the store; names the outcome.
    std::string ReadProfile(const std::string& text) {
        zv::Store& store = zv::Store::Instance();
        store.DeleteKey(SaveManager::SAVE_BACKUP_KEY);
        store.SetString(SaveData::SAVE_KEY, text);
        SaveManager keeper;
        zv::Log::Capture log;
        keeper.Load();
        const std::size_t refusals = Refusals(log);
        EXPECT_LE(refusals, 1u) << "one line per refusal";
        if (refusals > 0) {
            EXPECT_TRUE(store.HasKey(SaveManager::SAVE_BACKUP_KEY));
            EXPECT_EQ(store.GetString(SaveManager::SAVE_BACKUP_KEY), text)
                << "the damaged text is kept whole";
        } else {
            EXPECT_FALSE(store.HasKey(SaveManager::SAVE_BACKUP_KEY)) << "nothing refused, nothing kept aside";
        }
        // What the keeper holds is a profile that stores and reads back as it is.
        std::vector<std::string> unreadable;
        const std::optional<PlayerSave> again =
            SaveManager::Deserialize<PlayerSave>(SaveManager::Serialize(keeper.state), nullptr, &unreadable);
        EXPECT_TRUE(again && unreadable.empty() && *again == keeper.state);
        if (refusals == 0) return "read";
        // A profile that still reads keeps what it could read; one that does not starts anew.
        return store.GetString(SaveData::SAVE_KEY) == text ? "read in part" : "started anew";
    }

    // The snapshot reader on `text` as the menu finds it in the store; names the outcome.
    std::string ReadSnapshot(const std::string& text) {
        zv::Store& store = zv::Store::Instance();
        store.DeleteKey(SaveManager::GAME_SAVE_BACKUP_KEY);
        store.SetString(SaveData::GAME_SAVE_KEY, text);
        SaveManager keeper;
        zv::Log::Capture log;
        keeper.LoadGameData();
        const std::size_t refusals = Refusals(log);
        EXPECT_LE(refusals, 1u) << "one line per refusal";
        EXPECT_EQ(refusals == 0, keeper.GameSaveData.has_value())
            << "a snapshot is taken or refused, said once";
        if (store.HasKey(SaveManager::GAME_SAVE_BACKUP_KEY)) {
            EXPECT_EQ(store.GetString(SaveManager::GAME_SAVE_BACKUP_KEY), text)
                << "the damaged text is kept whole";
            EXPECT_FALSE(store.HasKey(SaveData::GAME_SAVE_KEY))
                << "a kept-aside snapshot is not offered again";
            return "kept aside";
        }
        if (!keeper.GameSaveData) return "not resumable";
        // The rest phase rebuilds its offers and cards by index.
        EXPECT_GE(keeper.GameSaveData->ShopItems.size(), GameSave::HUB_SLOTS);
        EXPECT_GE(keeper.GameSaveData->UpgradeCards.size(), GameSave::HUB_SLOTS);
        std::vector<std::string> unreadable;
        const std::string written = SaveManager::Serialize(*keeper.GameSaveData);
        const std::optional<GameSave> again =
            SaveManager::Deserialize<GameSave>(written, nullptr, &unreadable);
        EXPECT_TRUE(again && unreadable.empty() && SaveManager::Serialize(*again) == written);
        return "read";
    }

    // The configuration reader on `text`, over a configuration a refusal must leave alone;
    // names the outcome.
    std::string ReadConfig(const std::string& text) {
        ClientStaticConfig out;
        out.TestAD = 4242;
        std::string why;
        zv::Log::Capture log;
        const bool read = ClientStaticConfig::Parse(text, out, &why);
        std::set<std::string> lines;
        for (const zv::Log::Line& line : log.Lines())
            EXPECT_TRUE(lines.insert(line.Text).second) << "logged twice: " << line.Text;
        if (!read) {
            EXPECT_FALSE(why.empty()) << "a refused document says why";
            EXPECT_EQ(out.TestAD, 4242) << "a refused document changes nothing";
            return "refused";
        }
        // The readers index these by position.
        EXPECT_GE(out.OpenMode.size(), ClientStaticConfig::OPEN_MODE_COUNT);
        EXPECT_GE(out.LevelUpCost.size(), ClientStaticConfig::LEVEL_COUNT);
        EXPECT_GE(out.WeaponLevelUpCost.size(), ClientStaticConfig::LEVEL_COUNT);
        return log.Lines().empty() ? "read" : "read in part";
    }

    // n mutations of original from the seed, each fed to read, which names its outcome; stops at
    // the first fault and shows the text that made it. Each of the expected outcomes must come.
    template <class Read>
    void Feed(const std::string& original, std::vector<std::string> tokens, std::uint64_t seed, int n,
              Read read, std::initializer_list<const char*> expected) {
        zv::test::TextMutator mutator(seed, std::move(tokens));
        std::map<std::string, int> outcomes;
        for (int i = 0; i < n; ++i) {
            const std::string text = mutator.Mutate(original);
            ++outcomes[read(text)];
            if (HasFailure()) {
                ADD_FAILURE() << "mutation " << i << " of seed " << seed << ":\n" << Shown(text);
                return;
            }
        }
        for (const char* outcome : expected)
            EXPECT_GT(outcomes[outcome], 0) << "no mutation was " << outcome;
    }
};

class BadProfile : public BadInput, public ::testing::WithParamInterface<int> {};
class BadSnapshot : public BadInput, public ::testing::WithParamInterface<int> {};
class BadConfig : public BadInput, public ::testing::WithParamInterface<int> {};

TEST_P(BadProfile, IsKeptAsideAndRefusedOnceOrReadWhole) {
    const std::string stored = SaveManager::Serialize(FilledProfile());
    Feed(stored, zv::test::TextMutator::XmlTokens(), 1000u + static_cast<std::uint64_t>(GetParam()),
         MUTATIONS / PARTS, [this](const std::string& text) { return ReadProfile(text); },
         {"read", "read in part", "started anew"});
}

TEST_P(BadSnapshot, IsKeptAsideAndRefusedOnceOrReadWhole) {
    const std::string stored = SaveManager::Serialize(FilledSnapshot());
    Feed(stored, zv::test::TextMutator::XmlTokens(), 2000u + static_cast<std::uint64_t>(GetParam()),
         MUTATIONS / PARTS, [this](const std::string& text) { return ReadSnapshot(text); },
         {"read", "kept aside", "not resumable"});
}

TEST_P(BadConfig, IsRefusedWithAReasonOrReadWithItsIndexedListsWhole) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/content/config.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ASSERT_FALSE(s.str().empty());
    std::vector<std::string> tokens = {"{",
                                       "}",
                                       "[",
                                       "]",
                                       ",",
                                       ":",
                                       "\"",
                                       "null",
                                       "[]",
                                       "{}",
                                       "\"\\u0000\"",
                                       "\"\\ud800\"",
                                       "\\",
                                       "[1]",
                                       "[[1]]",
                                       "\"OpenMode\": 1,",
                                       "\"x\": {\"y\": [",
                                       "1e999",
                                       "-0",
                                       "\xc3\x28"};
    for (const std::string& n : zv::test::TextMutator::Numbers())
        tokens.push_back(n);
    Feed(s.str(), tokens, 3000u + static_cast<std::uint64_t>(GetParam()), MUTATIONS / PARTS,
         [this](const std::string& text) { return ReadConfig(text); }, {"read", "read in part", "refused"});
}

// On the store's file the damage is bytes a parser chokes on (a NUL, a stray high byte, a
// broken sequence): what was kept aside is still there, byte for byte, after a restart.
class BadProfileOnDisk : public persist_test::StoreTest {};

TEST_F(BadProfileOnDisk, TheKeptAsideTextSurvivesARestartByteForByte) {
    const std::string stored = SaveManager::Serialize(FilledProfile());
    zv::test::TextMutator mutator(5000u, {std::string(1, '\0'), "\xff", "\xc3\x28", "\xef\xbb\xbf", "\x01"});
    int kept = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string text = mutator.Mutate(stored);
        Store().DeleteKey(SaveManager::SAVE_BACKUP_KEY);
        Store().SetString(SaveData::SAVE_KEY, text);
        {
            SaveManager keeper;
            keeper.Load();
        }
        if (!Store().HasKey(SaveManager::SAVE_BACKUP_KEY)) continue;
        ++kept;
        ASSERT_TRUE(Store().Open(m_Dir / "settings.db"));
        ASSERT_EQ(Store().GetString(SaveManager::SAVE_BACKUP_KEY), text) << "mutation " << i << ":\n"
                                                                         << Shown(text);
    }
    EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BadProfile, ::testing::Range(0, PARTS));
INSTANTIATE_TEST_SUITE_P(Seeds, BadSnapshot, ::testing::Range(0, PARTS));
INSTANTIATE_TEST_SUITE_P(Seeds, BadConfig, ::testing::Range(0, PARTS));

} // namespace
