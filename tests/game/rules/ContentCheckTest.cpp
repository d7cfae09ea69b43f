#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/rules/content/ContentCheck.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/GameStoreData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"

namespace {

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        SignletonsDataBase<GameStoreData>::SetInstance(nullptr);
        SignletonsDataBase<ProgressData>::SetInstance(nullptr);
        SignletonsDataBase<ItemService>::SetInstance(nullptr);
    }
    static void UseRoot(const std::filesystem::path& root) { zv::Content::SetRoot(root); }
    static std::filesystem::path Fixture(const char* name) {
        return std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/rules/records" / name;
    }
};

} // namespace

// The game's own content passes the check: this is the test that names every fault in it.
TEST_F(ContentCheckTest, TheGamesContentHasNoFaults) {
    UseRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    const ContentCheck::Result result = ContentCheck::Run();
    EXPECT_TRUE(result.Ok()) << result.Faults.size() << " faults:\n" << result.Text();
    ASSERT_NE(result.Game, nullptr);
    ASSERT_NE(result.Store, nullptr);
    ASSERT_NE(result.Progress, nullptr);
    ASSERT_NE(result.Items, nullptr);
    EXPECT_GE(result.Game->AllWaveData.size(), 20u);
}

TEST_F(ContentCheckTest, CleanFixturePassesAndLoadsEveryDatabase) {
    UseRoot(Fixture("good"));
    const ContentCheck::Result result = ContentCheck::Run();
    EXPECT_TRUE(result.Ok()) << result.Text();
    ASSERT_NE(result.Store, nullptr);
    EXPECT_EQ(result.Store->PassData.size(), 2u);
}

TEST_F(ContentCheckTest, EveryKindOfFaultIsNamed) {
    UseRoot(Fixture("faulty"));
    const ContentCheck::Result result = ContentCheck::Run();
    const std::string text = result.Text();
    const char* expected[] = {
        // a reference to nothing and one to the wrong type, from the load
        "\"@AllMonsters/9\" names nothing",
        "\"@AllWaveUnitData/0\" is a",
        "GameData/AllWaveUnitData/1 names no monster",
        // positions
        "GameData/AllWeapon/1 is empty",
        "GameData/AllWeapon/2: ID 7 is not its position 2",
        "GameData/AllMonsters/1: ID 5 is not its position 1",
        // the default character and upgrade levels
        "no character has the card number 1001",
        "GameData/AllCharacter/0 (Txt_Char): 2 upgrade levels where 10 can be bought",
        "GameData/AllWeapon/2 (Txt_Gun): 10 upgrade levels are not weapon upgrades, the first level 1",
        // texts: once per key and language, naming the first user
        "text key \"Txt_Gun\" (used by GameData/AllWeapon/0 ItemName) is missing in zh-CN",
        "text key \"Txt_Nowhere\" (used by GameData/AllMonsters/0 UnitInformation) is missing in zh-CN",
        "text key \"Txt_Nowhere\" (used by GameData/AllMonsters/0 UnitInformation) is missing in en",
        // the pass
        "GameStoreData/PassData/1: 1 cells where the first track has 2",
        "GameStoreData/PassData/1/PassItemDatas/0: no weapon has the card number 99",
        "Singletons/ProgressData is missing",
        // an elite that is no monster of the catalogue, and too few for a plan
        "ItemService/Elites/0: monster number 7777 is not among GameData/AllMonsters",
        "ItemService/Elites: 1 elites where a plan draws up to 3",
    };
    for (const char* fragment : expected)
        EXPECT_NE(text.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n" << text;
    std::size_t gunLines = 0;
    for (std::size_t at = text.find("\"Txt_Gun\""); at != std::string::npos;
         at = text.find("\"Txt_Gun\"", at + 1))
        ++gunLines;
    EXPECT_EQ(gunLines, 1u);
    EXPECT_EQ(result.Faults.size(), std::size(expected)) << text;
    // What is loaded is still fit to play: positions restored, the missing database absent.
    ASSERT_NE(result.Game, nullptr);
    EXPECT_EQ(result.Game->AllWeapon[2]->ID, 7); // past the empty slot nothing is renumbered
    EXPECT_EQ(result.Game->AllMonsters[1].ID, 1);
    EXPECT_EQ(result.Progress, nullptr);
}

// At start-up each fault is logged exactly once, and the databases read are the game's.
TEST_F(ContentCheckTest, StartupLogsEachFaultOnceAndKeepsWhatItRead) {
    UseRoot(Fixture("faulty"));
    zv::Log::Capture log;
    const int faults = ContentCheck::CheckAtStartup();
    EXPECT_EQ(faults, 17);
    const char* once[] = {"\"@AllMonsters/9\" names nothing",
                          "GameData/AllWeapon/2: ID 7 is not its position 2",
                          "no character has the card number 1001", "Singletons/ProgressData is missing"};
    for (const char* fragment : once)
        EXPECT_EQ(log.Count(fragment), 1u) << fragment;
    ASSERT_NE(SignletonsDataBase<GameData>::Instance(), nullptr);
    EXPECT_EQ(SignletonsDataBase<GameData>::Instance()->AllMonsters[1].ID, 1);
    EXPECT_NE(SignletonsDataBase<GameStoreData>::Instance(), nullptr);
    // The missing database stays missing for its readers, without a crash.
    EXPECT_EQ(SignletonsDataBase<ProgressData>::Instance(), nullptr);
}
