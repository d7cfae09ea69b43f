/*
 * Checks the stored forms behind SaveData, StoredSettingsX and the card helpers of SaveManager. A
 * test goes through one class and then looks at the raw store, or plants raw values in the store
 * and reads them through the class, so key names and value formats are checked as well as round
 * trips. Integer arrays take two keys, the text and its digest, and must be changed as a pair. The
 * card tests pin the rules by which a new level or endless record replaces the stored one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/StoredSettingsX.h"
#include "tests/game/frame/PersistTestStore.h"

namespace {

using persist_test::StoreTest;

class SaveDataTest : public StoreTest {};

TEST_F(SaveDataTest, FreshStoreReadsTheDefaultsAndSettersWriteTheNamedKeys) {
    SaveData& data = *SaveData::Instance();
    EXPECT_EQ(data.CurCharacterId(), 1001);
    EXPECT_EQ(data.MixModeTicket(), 1);
    EXPECT_EQ(data.MixModeAdNum(), 0);
    EXPECT_EQ(data.NewDifficulty(), 0);
    EXPECT_EQ(data.PlayerName(), "");
    EXPECT_EQ(data.IdentityCard(), "");
    EXPECT_FALSE(data.IsRealNameOK());
    EXPECT_EQ(data.GetEquipWeaponId(1001), 0);
    EXPECT_EQ(data.GetDifficultyMaxLevel(2), 0);
    EXPECT_EQ(SaveData::GetInt(SaveData::FIRST_PLAY_GAME_INPUT_CANVAS), 1);
    // An absent card value reads as -1, not 0, so a first result of 0 still counts as progress.
    EXPECT_EQ(SaveData::GetCardInt("Hero", SaveData::CARD_LEVEL), -1);
    EXPECT_EQ(SaveData::GetCardInt("Hero", SaveData::CARD_END_LESS_DIFF), -1);

    data.SetCurCharacterId(1003);
    data.SetMixModeTicket(0);
    data.SetPlayerName("Nox");
    data.SetIsRealNameOK(true);
    data.SetEquipWeaponId(1003, 2007);
    data.SetDifficultyMaxLevel(4, 12);

    // Other code reads these keys by name, so the names themselves matter.
    EXPECT_EQ(Store().GetInt("CurCharacterId"), 1003);
    // The fallback of 1 equals the default ticket count, so a write of 0 that was skipped would
    // show up here as 1.
    EXPECT_EQ(Store().GetInt("MixModeTicket", 1), 0);
    EXPECT_EQ(Store().GetString("PlayerName"), "Nox");
    EXPECT_EQ(Store().GetInt("RealName"), 1);
    EXPECT_EQ(Store().GetInt("EquipWeaponId_1003"), 2007);
    EXPECT_EQ(Store().GetInt("DifficultyMaxLevel_4"), 12);
    EXPECT_EQ(data.GetEquipWeaponId(1003), 2007);
    EXPECT_EQ(data.GetEquipWeaponId(1001), 0);

    data.SetIsRealNameOK(false);
    // With -1 as the fallback, a written 0 is told apart from a missing key: clearing the flag
    // stores 0 and does not delete the key.
    EXPECT_EQ(Store().GetInt("RealName", -1), 0);
    Store().SetInt("RealName", 5); // any count above zero passed the check
    EXPECT_TRUE(data.IsRealNameOK());
}

TEST_F(SaveDataTest, IntArrayIsStoredAsTextWithItsDigestAndReadBack) {
    EXPECT_TRUE(StoredSettingsX::SetIntArray("Flags", {1, 0, 12}));
    EXPECT_EQ(Store().GetString("Flags"), "1|0|12");
    EXPECT_EQ(Store().GetString("FlagsMD5"), "8CACCC49434EEA22C8C433B4A9C9F635");
    EXPECT_TRUE(StoredSettingsX::HasKey("Flags"));
    EXPECT_EQ(StoredSettingsX::GetIntArray("Flags"), (std::vector<int>{1, 0, 12}));

    // The second write has to renew the digest too; with the old digest the read would give {0}.
    EXPECT_TRUE(StoredSettingsX::SetIntArray("Flags", {-7}));
    EXPECT_EQ(StoredSettingsX::GetIntArray("Flags"), (std::vector<int>{-7}));
}

// An empty array is refused with false and leaves no keys. Reading an absent array gives an empty
// vector, which callers can tell from the {0} of a damaged one.
TEST_F(SaveDataTest, EmptyOrNeverWrittenArraysStoreAndReadNothing) {
    EXPECT_FALSE(StoredSettingsX::SetIntArray("Flags", {}));
    EXPECT_FALSE(Store().HasKey("Flags"));
    EXPECT_FALSE(Store().HasKey("FlagsMD5"));
    EXPECT_TRUE(StoredSettingsX::GetIntArray("Flags").empty());
}

TEST_F(SaveDataTest, ArrayEditedBehindItsDigestReadsAsSingleZero) {
    struct Case {
        const char* what;
        const char* text;
        const char* digest; // nullptr: keep the one the write made
    };
    const Case cases[] = {
        {"text changed", "1|1|12", nullptr},
        {"digest changed", nullptr, "00000000000000000000000000000000"},
        {"digest deleted", nullptr, ""},
    };
    // Writing the array anew restores a matching pair, so a pass is not affected by the damage
    // done in the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StoredSettingsX::SetIntArray("SaveGlobalTeachData", {1, 0, 12}));
        if (c.text) Store().SetString("SaveGlobalTeachData", c.text);
        // A null digest leaves the stored one in place, while an empty string stands for deleting
        // the key.
        if (c.digest) {
            if (*c.digest)
                Store().SetString("SaveGlobalTeachDataMD5", c.digest);
            else
                Store().DeleteKey("SaveGlobalTeachDataMD5");
        }
        zv::Log::Capture capture;
        EXPECT_EQ(StoredSettingsX::GetIntArray("SaveGlobalTeachData"), (std::vector<int>{0}));
        EXPECT_TRUE(capture.Lines().empty()); // a mismatch is silent
    }
}

TEST_F(SaveDataTest, SignedTextThatIsNotNumbersReadsAsZerosWithOneLine) {
    // Written by hand with a matching digest (an empty text's digest, here).
    Store().SetString("Flags", "");
    Store().SetString("FlagsMD5", "D41D8CD98F00B204E9800998ECF8427E");
    zv::Log::Capture capture;
    // The result is the same {0} as for a digest mismatch; the logged line is what tells the two
    // apart.
    EXPECT_EQ(StoredSettingsX::GetIntArray("Flags"), (std::vector<int>{0}));
    EXPECT_EQ(capture.Count("Flags"), 1u);
}

TEST_F(SaveDataTest, CardProgressKeys) {
    SaveManager::UpdateLockState("Hero", 1);
    EXPECT_EQ(Store().GetInt("Hero_LOCK"), 1);
    EXPECT_EQ(SaveManager::GetLockState("Hero"), 1);
    EXPECT_EQ(SaveManager::GetLockState("Other"), 0);

    SaveManager::SaveCardLevelUp("Sword", 3);
    EXPECT_EQ(Store().GetInt("Sword_LevelUp"), 3);

    // Never lowered; 0 beats the absent -1.
    SaveManager::UpdateCharacterMaxLevel("Hero", 0);
    // The fallback -5 is neither 0 nor -1, so the check passes only if the 0 was really written.
    EXPECT_EQ(Store().GetInt("Hero_Level", -5), 0);
    SaveManager::UpdateCharacterMaxLevel("Hero", 2);
    SaveManager::UpdateCharacterMaxLevel("Hero", 1);
    EXPECT_EQ(Store().GetInt("Hero_Level"), 2);
}

TEST_F(SaveDataTest, EndlessRecordPrefersDifficultyThenWave) {
    struct Case {
        int diff, wave;
        int expectDiff, expectWave;
    };
    // Each starts from a stored record of difficulty 2, wave 30.
    const Case cases[] = {
        {1, 45, 2, 30}, // a lower difficulty never replaces a higher one
        {2, 30, 2, 30}, {2, 29, 2, 30}, {2, 31, 2, 31}, {3, 5, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.diff << " wave " << c.wave);
        Store().SetInt("Hero_EndLessDiff", 2);
        Store().SetInt("Hero_EndLessLevel", 30);
        // The wave comes before the difficulty here, the reverse of the order in Case. For {3, 5}
        // the stored wave drops from 30 to 5, because the higher difficulty wins before waves are
        // compared.
        SaveManager::UpdateEndLessMaxLevel("Hero", c.wave, c.diff);
        EXPECT_EQ(Store().GetInt("Hero_EndLessDiff"), c.expectDiff);
        EXPECT_EQ(Store().GetInt("Hero_EndLessLevel"), c.expectWave);
    }
    // A first record on a fresh card is always taken.
    SaveManager::UpdateEndLessMaxLevel("Fresh", 1, 0);
    EXPECT_EQ(Store().GetInt("Fresh_EndLessDiff", -9), 0);
    EXPECT_EQ(Store().GetInt("Fresh_EndLessLevel", -9), 1);
}

} // namespace
