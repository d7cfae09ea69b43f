/*
 * Checks how SaveManager keeps the player profile and the snapshot of a run as XML text under the
 * keys "save" and "GameSave". Most tests plant or write a text, load it with a fresh SaveManager
 * and compare the whole record, so the result comes from the store and not from memory. Damaged
 * text is moved to a ".corrupt" key: a profile then starts again or keeps the fields that read,
 * while a snapshot is dropped whole. Later tests cover a store locked by another connection, the
 * component's life in a scene, and a profile passed between two real processes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/StoredSettingsX.h"
#include "tests/game/frame/PersistTestStore.h"

// POSIX leaves the declaration of this variable to the program; RunSelf copies the environment
// from it.
extern char** environ;

namespace {

using persist_test::ReadFixture;
using persist_test::StoreTest;

class SaveManagerTest : public StoreTest {};

// Builds the same record at every call, which lets the reader process compare against it without
// being handed the data. It holds four shop offers and four upgrade cards, the least LoadGameData
// accepts, so a test that shortens either list makes the snapshot unusable. Some tests search for
// its values as text, such as Gold 412 and the two floats.
GameSave FilledSnapshot() {
    GameSave g;
    g.NumberofWaves = 20;
    g.GameWave = 6;
    g.RebirthNumber = 1;
    g.RebirthADCount = 2;
    g.ShopBuyAssetCount = 3;
    g.ShopBuyAssetADCount = 4;
    g.IsEndLessRun = true;
    g.IsMixRun = true;
    g.ShareReviveCount = 5;
    g.DifficultyID = 3;
    g.BonusGold = 17;
    g.Gold = 412;
    g.CurrentLevel = 7;
    g.CurrentXp = 0.1f;
    g.ElitesSpawn = {"10#1#2031", "14#2#0"};
    g.Weapons = {4, 4, 11};
    g.Items = {0, 23};
    // The second key contains characters that are special in XML, so a writer that did not escape
    // them would produce text that cannot be parsed.
    g.Effects = {{"stat_max_hp", 25}, {"burn_<&>\"chance\"", -3}, {"weapon_slot", 6}};
    g.StatsNextWave = {{"stat_armor", 1}, {"stat_armor", 1}};
    g.LevelUpItems = {2, 9};
    g.CurrentCharacterID = 2;
    g.CurrentOtherCharacterID = -1;
    g.StartingWeapon = 2001;
    g.LockedShopItems = {{0, 5, 6}, {1, 12, 5}};
    g.ShopItems = {{0, 5, 6, false}, {1, 12, 5, true}, {1, 3, 6, false}, {0, 7, 6, true}};
    g.BoxItems = {31, 8, 15};
    g.UpgradeCards = {14, 2, 40, -1};
    g.ShopRerollPrice = 9;
    g.UpgradeRerollPrice = 11;
    g.LastRerollPrice = 8;
    g.InitialFreeRerolls = 1;
    g.FreeRerolls = 0;
    g.UpgradesToProcess = std::vector<int>{7, 8};
    g.GameCombatTime = 1.0f / 3.0f;
    return g;
}

// The whole text is compared, so a changed default, element name, element order or indent in
// either record fails here.
TEST_F(SaveManagerTest, NewProfileAndNewSnapshotSerialiseToTheGoldenText) {
    EXPECT_EQ(SaveManager::Serialize(PlayerSave()), ReadFixture("NewPlayerSave.xml"));
    EXPECT_EQ(SaveManager::Serialize(GameSave()), ReadFixture("NewGameSave.xml"));
}

TEST_F(SaveManagerTest, FirstStartStoresANewProfile) {
    SaveManager keeper;
    zv::Log::Capture capture;
    // The keeper is a plain object here, not a component in a scene, so the test calls the loads
    // itself.
    keeper.Load();
    keeper.LoadGameData();

    EXPECT_EQ(Store().GetString("save"), ReadFixture("NewPlayerSave.xml"));
    EXPECT_EQ(capture.Count("Creating new save file"), 1u);
    EXPECT_EQ(keeper.state, PlayerSave());
    // The two records differ on a first start: a missing profile is created and stored at once, a
    // missing snapshot stays missing.
    EXPECT_FALSE(keeper.GameSaveData.has_value());
    EXPECT_FALSE(Store().HasKey("GameSave"));
}

TEST_F(SaveManagerTest, FilledSnapshotRoundTripsThroughTheStore) {
    const GameSave filled = FilledSnapshot();
    SaveManager writer;
    writer.SaveGameData(&filled);
    const std::string text = Store().GetString("GameSave");
    // Shortest text that reads back, else nine digits; the strings escaped.
    EXPECT_NE(text.find("<CurrentXp>0.1</CurrentXp>"), std::string::npos) << text;
    // Seven digits, 0.3333333, would read back as the next lower float, so the longer form is
    // needed to get the same value.
    EXPECT_NE(text.find("<GameCombatTime>0.333333343</GameCombatTime>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Item1>burn_&lt;&amp;&gt;\"chance\"</Item1>"), std::string::npos) << text;
    EXPECT_NE(text.find("<UpgradesToProcess>\n    <int>7</int>\n    <int>8</int>\n  </UpgradesToProcess>"),
              std::string::npos)
        << text;

    // A second keeper has nothing in memory, so whatever it holds after loading came from the
    // stored text.
    SaveManager reader;
    reader.LoadGameData();
    ASSERT_TRUE(reader.GameSaveData.has_value());
    const GameSave& back = *reader.GameSaveData;
    EXPECT_EQ(back.CurrentXp, 0.1f);
    EXPECT_EQ(back.GameCombatTime, 1.0f / 3.0f);
    EXPECT_EQ(back.Effects, filled.Effects);
    EXPECT_EQ(back.ShopItems, filled.ShopItems);
    EXPECT_EQ(back.UpgradesToProcess, filled.UpgradesToProcess);
    EXPECT_EQ(back, filled); // and every other field
    // Writing the loaded record again must give identical text, so repeated loads and saves do not
    // drift.
    EXPECT_EQ(SaveManager::Serialize(back), text);
}

TEST_F(SaveManagerTest, SpecialFloatsAndLongerArraysRoundTrip) {
    GameSave g = FilledSnapshot();
    // A fifth offer and a fifth card show that reading takes the list length from the text and
    // does not cut it to four.
    g.ShopItems.push_back({1, 1, 1, true});
    g.UpgradeCards = {1, 2, 3, 4, 5};
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is really 16777216.
    // 3.4028235e38 is the largest finite float.
    for (float v : {-0.0f, INFINITY, -INFINITY, 1e-10f, 3.4028235e38f, 16777217.0f, -2.5f}) {
        SCOPED_TRACE(v);
        g.CurrentXp = v;
        const auto back = SaveManager::Deserialize<GameSave>(SaveManager::Serialize(g));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->CurrentXp, v);
        // -0.0f == 0.0f is true, so the comparison above would miss a lost minus sign.
        EXPECT_EQ(std::signbit(back->CurrentXp), std::signbit(v));
        EXPECT_EQ(back->ShopItems.size(), 5u);
        EXPECT_EQ(back->UpgradeCards.size(), 5u);
    }
    // NaN is unequal to itself, so it cannot go through the loop's EXPECT_EQ and is checked with
    // isnan.
    g.CurrentXp = NAN;
    const auto back = SaveManager::Deserialize<GameSave>(SaveManager::Serialize(g));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(std::isnan(back->CurrentXp));
}

TEST_F(SaveManagerTest, ProfileWithUnknownAndShuffledElementsLoadsAndDropsTheUnknownAtTheNextSave) {
    // The text mixes unknown elements at the top level, inside the list and inside an entry, puts
    // a Value before its Key, and pads a number with spaces. None of this counts as damage.
    Store().SetString("save", R"(<?xml version="1.0" encoding="utf-16"?>
<PlayerSave xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <LanguageCode>fr</LanguageCode>
  <ShowFrameRate>false</ShowFrameRate>
  <OldMusicVolume>0.5</OldMusicVolume>
  <DiamondNumber> 250 </DiamondNumber>
  <passDataValues>
    <PassDataValue><Value>5</Value><Key>stat_luck</Key><Unused /></PassDataValue>
    <Retired>1</Retired>
    <PassDataValue><Key>stat_armor</Key><Value>-2</Value></PassDataValue>
  </passDataValues>
  <OldShop><Offer>1</Offer></OldShop>
  <PassLevel>9</PassLevel>
</PlayerSave>)");
    SaveManager keeper;
    zv::Log::Capture capture;
    keeper.Load();
    EXPECT_TRUE(capture.Lines().empty());

    // Fields the text does not mention must keep their defaults, so the expected profile starts
    // from a new one.
    PlayerSave expected;
    expected.LanguageCode = "fr";
    expected.ShowFrameRate = false;
    expected.DiamondNumber = 250;
    expected.PassLevel = 9;
    expected.passDataValues = {{"stat_luck", 5}, {"stat_armor", -2}};
    EXPECT_EQ(keeper.state, expected);

    keeper.Save();
    const std::string text = Store().GetString("save");
    // This one search covers both OldMusicVolume and OldShop. They vanish because saving writes
    // the known fields from memory and not the text that was read.
    EXPECT_EQ(text.find("Old"), std::string::npos);
    EXPECT_EQ(text.find("Retired"), std::string::npos);
    EXPECT_EQ(SaveManager::Deserialize<PlayerSave>(text), expected);
}

TEST_F(SaveManagerTest, DamagedProfileIsKeptUnderTheBackupKeyAndANewOneStarts) {
    // The empty string matters as a case of its own: a key that is present but empty is damage and
    // gets backed up, unlike a missing key, which is a first start.
    const char* damaged[] = {
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<PlayerSave>\n  <PassLevel>7</Pass",
        "not a profile at all",
        "<GameSave><Gold>3</Gold></GameSave>", // well-formed, but not a profile
        "",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        Store().SetString("save", text);
        SaveManager keeper;
        zv::Log::Capture capture;
        keeper.Load();

        EXPECT_EQ(keeper.state, PlayerSave());
        // The fallback "<absent>" separates a kept empty text from no backup at all. The passes
        // share one store, so this also shows that a newer backup replaces the older one.
        EXPECT_EQ(Store().GetString("save.corrupt", "<absent>"), text);
        EXPECT_EQ(Store().GetString("save"), ReadFixture("NewPlayerSave.xml"));
        EXPECT_EQ(capture.Count("save.corrupt"), 1u);

        // The next start reads the new profile and leaves the kept text alone.
        SaveManager next;
        next.Load();
        EXPECT_EQ(Store().GetString("save.corrupt", "<absent>"), text);
    }
}

TEST_F(SaveManagerTest, DamagedSnapshotIsKeptAsideAndTheRunCannotBeResumed) {
    // Cutting after 300 characters leaves the XML without its closing tags.
    const std::string damaged = SaveManager::Serialize(FilledSnapshot()).substr(0, 300);
    Store().SetString("GameSave", damaged);
    SaveManager keeper;
    zv::Log::Capture capture;
    keeper.LoadGameData();

    EXPECT_FALSE(keeper.GameSaveData.has_value());
    EXPECT_EQ(Store().GetString("GameSave.corrupt"), damaged);
    // Unlike the profile, the snapshot key is removed and no new record is written in its place.
    EXPECT_FALSE(Store().HasKey("GameSave"));
    EXPECT_EQ(capture.Count("GameSave.corrupt"), 1u);
}

TEST_F(SaveManagerTest, AFieldThatDoesNotReadIsDamageKeptAsideForProfileAndSnapshot) {
    PlayerSave profile;
    profile.DiamondNumber = 4800;
    profile.PassLevel = 9;
    std::string text = SaveManager::Serialize(profile);
    const std::string good = "<DiamondNumber>4800</DiamondNumber>";
    // The thousands separator makes the number unreadable while the XML around it stays
    // well-formed, so the failure lies in one field and not in the document.
    text.replace(text.find(good), good.size(), "<DiamondNumber>4,800</DiamondNumber>");
    Store().SetString("save", text);
    {
        SaveManager keeper;
        zv::Log::Capture capture;
        keeper.Load();
        // What reads is kept; the original survives the next save under the backup key.
        EXPECT_EQ(keeper.state.PassLevel, 9);
        // The unreadable field falls back to its default of 0 while PassLevel still loads. After
        // the save below, "4,800" exists only under the backup key.
        EXPECT_EQ(keeper.state.DiamondNumber, 0);
        EXPECT_EQ(Store().GetString("save.corrupt"), text);
        EXPECT_EQ(capture.Count("DiamondNumber"), 1u); // one line: the keeper names the field
        EXPECT_EQ(capture.Count("save.corrupt"), 1u);
        EXPECT_TRUE(keeper.Save());
        EXPECT_EQ(Store().GetString("save.corrupt"), text);
    }

    std::string snapshot = SaveManager::Serialize(FilledSnapshot());
    // 16 is the length of "<Gold>412</Gold>", so the search text and this count must follow the
    // Gold value in FilledSnapshot. The new text has a letter l in place of the 1.
    snapshot.replace(snapshot.find("<Gold>412</Gold>"), 16, "<Gold>4l2</Gold>");
    Store().SetString("GameSave", snapshot);
    SaveManager keeper;
    zv::Log::Capture capture;
    keeper.LoadGameData();
    // One bad field is enough to reject a snapshot, where a profile would have kept its other
    // fields.
    EXPECT_FALSE(keeper.GameSaveData.has_value());
    EXPECT_EQ(Store().GetString("GameSave.corrupt"), snapshot);
    EXPECT_FALSE(Store().HasKey("GameSave"));
    EXPECT_EQ(capture.Count("GameSave.corrupt"), 1u);
}

TEST_F(SaveManagerTest, WritesThatDoNotReachTheFileAreReportedToTheCaller) {
    SaveManager keeper;
    keeper.Load();
    GameSave snapshot = FilledSnapshot();
    // Another process holds the file's write lock past the store's wait.
    sqlite3* other = nullptr;
    // This has to be the file the fixture's store has open, or the lock would not stand in the way
    // of the saves.
    ASSERT_EQ(sqlite3_open((m_Dir / "settings.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // saves below find the file locked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    keeper.state.DiamondNumber = 30;
    EXPECT_FALSE(keeper.Save());
    EXPECT_FALSE(keeper.SaveGameData(&snapshot));
    EXPECT_FALSE(StoredSettingsX::SetIntArray("SaveGlobalTeachData", {1, 0, 12}));
    // Memory keeps what was asked, so the next save writes it once the file is free.
    EXPECT_EQ(keeper.GameSaveData, snapshot);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No field is set again before this save: the 30 comes from the state that the failed save
    // left in memory.
    EXPECT_TRUE(keeper.Save());
    EXPECT_TRUE(StoredSettingsX::SetIntArray("SaveGlobalTeachData", {1, 0, 12}));
    EXPECT_EQ(SaveManager::Deserialize<PlayerSave>(Store().GetString("save"))->DiamondNumber, 30);
}

TEST_F(SaveManagerTest, SnapshotWithFewerOffersThanTheHubShowsIsTreatedAsAbsent) {
    struct Case {
        std::size_t shopItems, upgradeCards;
        bool resumable;
    };
    // Both lists need at least four entries: {4, 0} fails on the cards alone and {3, 4} on the
    // offers alone, while {6, 5} shows that more than four is accepted.
    const Case cases[] = {{3, 4, false}, {4, 0, false}, {0, 0, false}, {4, 4, true}, {6, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shopItems << " offers, " << c.upgradeCards << " cards");
        GameSave g = FilledSnapshot();
        // Resizing either cuts the four offers of the filled snapshot or pads them with this plain
        // one.
        g.ShopItems.resize(c.shopItems, {0, 1, 1, false});
        g.UpgradeCards.resize(c.upgradeCards, 3);
        Store().SetString("GameSave", SaveManager::Serialize(g));

        SaveManager keeper;
        zv::Log::Capture capture;
        keeper.LoadGameData();
        EXPECT_EQ(keeper.GameSaveData.has_value(), c.resumable);
        // Turning a snapshot down is logged with one line; accepting one logs nothing.
        EXPECT_EQ(capture.Lines().size(), c.resumable ? 0u : 1u);
        if (c.resumable) {
            EXPECT_EQ(*keeper.GameSaveData, g);
        }
    }
}

TEST_F(SaveManagerTest, SnapshotSaveAndDeleteKeepStoreAndMemoryTogether) {
    SaveManager keeper;
    // Deleting must work without a snapshot, both in the store and in memory.
    keeper.DeleteGameData(); // nothing stored: nothing changes
    EXPECT_FALSE(Store().HasKey("GameSave"));

    GameSave first = FilledSnapshot();
    keeper.SaveGameData(&first);
    const std::string stored = Store().GetString("GameSave");
    // A null snapshot is a request to do nothing: it neither clears the stored text nor drops the
    // record in memory.
    keeper.SaveGameData(nullptr);
    EXPECT_EQ(Store().GetString("GameSave"), stored);
    ASSERT_TRUE(keeper.GameSaveData.has_value());
    EXPECT_EQ(*keeper.GameSaveData, first);

    // The hub saves the record it holds again after every change.
    keeper.GameSaveData->Gold = 1;
    // The argument points into the keeper's own GameSaveData, so SaveGameData must not reset or
    // overwrite that member before it has finished reading from the argument.
    keeper.SaveGameData(&*keeper.GameSaveData);
    EXPECT_EQ(SaveManager::Deserialize<GameSave>(Store().GetString("GameSave"))->Gold, 1);

    keeper.DeleteGameData();
    EXPECT_FALSE(Store().HasKey("GameSave"));
    EXPECT_FALSE(keeper.GameSaveData.has_value());
}

TEST_F(SaveManagerTest, PassBoostsAddUpUnderTheirKey) {
    PlayerSave save;
    save.AddPassDatavalueItem("stat_luck", 5);
    save.AddPassDatavalueItem("stat_luck", 5);
    save.AddPassDatavalueItem("stat_armor", 2);
    EXPECT_EQ(save.passDataValues,
              (std::vector<PlayerSave::PassDataValue>{{"stat_luck", 10}, {"stat_armor", 2}}));
    // With two entries of one key (an old profile), the last one takes the boost.
    save.passDataValues.push_back({"stat_luck", 1});
    // The list is now luck 10, armor 2, luck 1. Adding 4 turns the last entry into 5 and leaves
    // the first at 10.
    save.AddPassDatavalueItem("stat_luck", 4);
    EXPECT_EQ(save.passDataValues[0].Value, 10);
    EXPECT_EQ(save.passDataValues[2].Value, 5);
}

TEST_F(SaveManagerTest, KeeperInASceneLoadsOnceSurvivesLoadsAndADuplicateTouchesNothing) {
    PlayerSave stored;
    stored.DiamondNumber = 77;
    Store().SetString("save", SaveManager::Serialize(stored));
    Store().SetString("GameSave", SaveManager::Serialize(FilledSnapshot()));

    zv::GameObject* first = zv::GameObject::Create("SaveManager");
    // Adding the component is enough to load both records; the test makes no call to Load or
    // LoadGameData.
    SaveManager* keeper = first->AddComponent<SaveManager>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(SaveManager::Instance(), keeper);
    EXPECT_EQ(keeper->state.DiamondNumber, 77);
    EXPECT_TRUE(keeper->GameSaveData.has_value());
    EXPECT_EQ(first->GetScene(), zv::SceneManager::KeepAliveScene());

    // A later scene brings a second keeper while the stored texts changed underneath: it must
    // neither read, back up nor rewrite them.
    Store().SetString("save", "damaged");
    zv::GameObject* second = zv::GameObject::Create("SaveManager");
    // The reference turns false once the object is destroyed, which lets the test see the
    // destruction without touching a dead pointer.
    zv::Ref<zv::GameObject> secondRef(second);
    SaveManager* duplicate = second->AddComponent<SaveManager>();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_TRUE(duplicate->IsDuplicate());
    EXPECT_FALSE(second->ActiveSelf()); // out of play at once, gone at the end of the frame
    EXPECT_EQ(SaveManager::Instance(), keeper);
    // The duplicate still holds a new profile, which shows it did not load. Had it loaded,
    // "damaged" would have been moved to the backup key and replaced.
    EXPECT_EQ(duplicate->state, PlayerSave());
    EXPECT_FALSE(duplicate->GameSaveData.has_value());
    EXPECT_EQ(Store().GetString("save"), "damaged");
    EXPECT_FALSE(Store().HasKey("save.corrupt"));

    // The duplicate is only switched off until this pass runs, so its pointers must not be used
    // afterwards.
    zv::RunEndOfFramePass();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SaveManager::Instance(), keeper);

    // Destroying the real keeper clears the instance, so no dead pointer is left for the next
    // test.
    zv::GameObject::DestroyImmediate(first);
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

// One test, three roles: run plainly it starts itself twice as child processes on one store
// file, a writer and then a reader, each with the role in its environment.
constexpr const char* kProcessTest = "SaveManagerProcesses.ProfileWrittenByOneProcessIsReadByTheNext";

// Starts this same executable with only the process test selected and waits for it. Returns the
// child's exit code, or -1 if it could not be started or did not exit normally, for instance after
// a signal. A failed test therefore shows as a nonzero value.
int RunSelf(const std::string& role, const std::string& storeFile, const std::string& home,
            bool quiet = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // Inherited copies of the variables set below are left out, so the child cannot pick up an
        // older value from a duplicate entry.
        if (kv.rfind("ZV_PERSIST_", 0) != 0 && kv.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(kv);
    }
    env.push_back("ZV_PERSIST_ROLE=" + role);
    env.push_back("ZV_PERSIST_STORE=" + storeFile);
    env.push_back("XDG_DATA_HOME=" + home);
    // These pointers refer to the strings inside env, so env must be complete by now and stay
    // unchanged until the spawn.
    std::vector<char*> envp;
    for (auto& kv : env)
        envp.push_back(kv.data());
    envp.push_back(nullptr);

    char self[PATH_MAX] = {};
    // readlink adds no terminating zero; the zeroed buffer and the one byte held back supply it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return -1;
    std::string filter = std::string("--gtest_filter=") + kProcessTest;
    char* argv[] = {self, filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // The child's output is dropped for a run that is expected to fail, so its failure messages do
    // not appear among the real results.
    if (quiet) {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// What is written here must match the expectations in ReaderProcess value for value. The function
// returns void because the ASSERT macros leave it with a plain return.
void WriterProcess(const char* file) {
    ASSERT_TRUE(zv::Store::Instance().Open(file));
    SaveManager keeper;
    keeper.Load();
    keeper.state.DiamondNumber = 321;
    keeper.state.LanguageCode = "fr";
    keeper.state.AddPassDatavalueItem("stat_luck", 5);
    keeper.Save();
    const GameSave snapshot = FilledSnapshot();
    keeper.SaveGameData(&snapshot);
    SaveData::Instance()->SetCurCharacterId(1004);
    ASSERT_TRUE(StoredSettingsX::SetIntArray("SaveGlobalTeachData", {1, 1, 0}));
    // The process ends here without closing anything: each write is already durable.
}

void ReaderProcess(const char* file) {
    ASSERT_TRUE(zv::Store::Instance().Open(file));
    SaveManager keeper;
    zv::Log::Capture capture;
    keeper.Load();
    keeper.LoadGameData();
    // A reader that found no profile would create one and log this line, so a count of zero shows
    // the stored one was found.
    EXPECT_EQ(capture.Count("Creating new save file"), 0u);
    EXPECT_EQ(keeper.state.DiamondNumber, 321);
    EXPECT_EQ(keeper.state.LanguageCode, "fr");
    EXPECT_EQ(keeper.state.passDataValues, (std::vector<PlayerSave::PassDataValue>{{"stat_luck", 5}}));
    ASSERT_TRUE(keeper.GameSaveData.has_value());
    EXPECT_EQ(*keeper.GameSaveData, FilledSnapshot());
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), 1004);
    EXPECT_EQ(StoredSettingsX::GetIntArray("SaveGlobalTeachData"), (std::vector<int>{1, 1, 0}));
}

TEST(SaveManagerProcesses, ProfileWrittenByOneProcessIsReadByTheNext) {
    // In a child the role is set, so it does its part and returns before the code that starts
    // processes. Without this return each child would start further children.
    if (const char* role = std::getenv("ZV_PERSIST_ROLE")) {
        const char* file = std::getenv("ZV_PERSIST_STORE");
        ASSERT_NE(file, nullptr);
        if (std::string(role) == "write")
            WriterProcess(file);
        else
            ReaderProcess(file);
        return;
    }
    zv::Log::SetConsole(false);
    const std::filesystem::path dir = persist_test::FreshFolder();
    const std::string file = (dir / "settings.db").string();

    // The order matters: RunSelf waits for the writer to exit before the reader opens the file.
    EXPECT_EQ(RunSelf("write", file, dir.string()), 0);
    EXPECT_EQ(RunSelf("read", file, dir.string()), 0);
    // A broken reader must fail too, or the pass above would prove nothing.
    ASSERT_TRUE(zv::Store::Instance().Open(file));
    // A default profile replaces the writer's, so the reader's check for 321 diamonds must fail.
    // The store is closed again before the child opens the file.
    zv::Store::Instance().SetString("save", SaveManager::Serialize(PlayerSave()));
    zv::Store::Instance().Close();
    EXPECT_NE(RunSelf("read", file, dir.string(), /*quiet=*/true), 0);

    // The shared store goes back to memory, so nothing has the file open when its folder is
    // removed and later tests do not write to it.
    zv::Store::Instance().OpenInMemory();
    std::filesystem::remove_all(dir);
}

} // namespace
