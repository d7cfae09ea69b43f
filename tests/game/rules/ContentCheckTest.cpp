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
        // a key the code names itself, blank in one language and absent in the other
        "text key \"Txt_GameUI_Critical\" (used by the weapon tooltip) is empty in zh-CN",
        "text key \"Txt_GameUI_Critical\" (used by the weapon tooltip) is missing in en",
        // a term a screen asset names, missing in one language
        "text key \"Txt_ScreenOnly\" (used by ui/Badge.screen.json) is missing in en",
        // a key every other language holds, missing from one of the thirteen
        "text key \"Txt_Slime\" (used by texts/zh-CN.json) is missing in ja",
        // the pass
        "GameStoreData/PassData/1: 1 cells where the first track has 2",
        "GameStoreData/PassData/1/PassItemDatas/0: no weapon has the card number 99",
        "Singletons/ProgressData is missing",
        // an elite that is no monster of the catalogue, and too few for a plan
        "ItemService/Elites/0: monster number 7777 is not among GameData/AllMonsters",
        "ItemService/Elites: 1 elites where a plan draws up to 3",
        "ItemService/Sets/0: class 3 is no weapon class",
        // values no rule can use, and too few waves for an endless run
        "GameData/AllWeapon/2 has no stats",
        "GameData/AllDifficulty/0: LevelTime names no wave duration",
        "GameData/AllWaveData: 1 waves where endless runs need at least 20",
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
    EXPECT_EQ(faults, 25);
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

// Every value a rule reads in a range is checked against it: a negative unit count (which the
// coin count would overflow on), chances past [0, 1], intervals and durations that stop
// nothing, ranges that end before they start.
TEST_F(ContentCheckTest, ValuesNoRuleCanUseAreNamed) {
    zv::Log::Capture quiet;
    zv::GraphReport report;
    const std::shared_ptr<GameData> data = GameData::Read(R"({
        "AllMonsters": [{"Nubmer": 6001, "Settings": {"Health": 0, "CoinsDropped": -1,
                                                      "BaseDropChance": 1.5, "AttackCD": 0}}],
        "AllWaveUnitData": [{"UnitData": "@AllMonsters/0", "min_number": -2147483648, "max_number": 3},
                            {"UnitData": "@AllMonsters/0", "min_number": 4, "max_number": 2,
                             "spawn_chance": -0.1}],
        "AllWaveData": [{"GroupsData": [{"spawn_chance": 2.0, "repeating_interval": 0,
                                         "min_wave": 5, "max_wave": 3}]}],
        "AllWeapon": [{"CardNumber": 11, "BaseWeaponPrice": -5,
                       "Stats": {"$kind": "RangedWeaponStats", "critChance": 1.2, "coolDown": 0,
                                 "NbProjectiles": 0, "minRange": 50, "maxRange": 10}}],
        "WeaponEffects": [{"$kind": "ExplodingEffect", "Chance": 1.01},
                          {"$kind": "ChanceStatDamageEffect", "Chance": 300},
                          {"$kind": "BurningEffect", "BurningData": {"Chance": 3}}],
        "AllProp": [{"CardNumber": 3001, "CardTypes": [5], "NumberLimit": 0}],
        "AllDifficulty": [{"LevelTime": [60, 0], "MaxEnemies": 0}]})",
                                                          "Values", report);
    ASSERT_NE(data, nullptr);
    ContentCheck::Texts texts;
    std::vector<ContentCheck::Fault> faults;
    ContentCheck::CheckGameData(*data, texts, faults);
    std::string text;
    for (const ContentCheck::Fault& f : faults)
        text += f.Text + "\n";
    const char* expected[] = {
        "GameData/AllMonsters/0: Health 0 lies outside 1 to",
        "GameData/AllMonsters/0: CoinsDropped -1 lies outside 0 to 10000",
        "GameData/AllMonsters/0: BaseDropChance 1.5 lies outside 0 to 1",
        "GameData/AllMonsters/0: AttackCD 0 lies outside",
        "GameData/AllWaveUnitData/0: min_number -2147483648 lies outside 0 to 10000",
        "GameData/AllWaveUnitData/1: max_number 2 lies outside 4 to 10000",
        "GameData/AllWaveUnitData/1: spawn_chance -0.1 lies outside 0 to 1",
        "GameData/AllWaveData/0/GroupsData/0: spawn_chance 2 lies outside 0 to 1",
        "GameData/AllWaveData/0/GroupsData/0: repeating_interval 0 lies outside 1 to",
        "GameData/AllWaveData/0/GroupsData/0: max_wave 3 lies outside 5 to",
        "GameData/AllWeapon/0: BaseWeaponPrice -5",
        "GameData/AllWeapon/0/Stats: critChance 1.2 lies outside 0 to 1",
        "GameData/AllWeapon/0/Stats: coolDown 0",
        "GameData/AllWeapon/0/Stats: NbProjectiles 0",
        "GameData/AllWeapon/0/Stats: maxRange 10 lies outside 50 to",
        "GameData/WeaponEffects/0: Chance 1.01 lies outside 0 to 1",
        "GameData/WeaponEffects/1: Chance (percent) 300 lies outside 0 to 100",
        "GameData/WeaponEffects/2: BurningData.Chance 3 lies outside 0 to 1",
        "GameData/AllProp/0: NumberLimit 0",
        "GameData/AllDifficulty/0: LevelTime/1 0 lies outside 1 to 3600",
        "GameData/AllDifficulty/0: 2 wave durations where MaxWave numbers 20",
        "GameData/AllDifficulty/0: MaxEnemies 0",
        "GameData/AllWaveData: 1 waves where endless runs need at least 20",
    };
    for (const char* fragment : expected)
        EXPECT_NE(text.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n" << text;
}
