/*
 * Checks how participants enter and leave the roster, and how profile boosts and gain keys change
 * a participant's effects table. Identity is the account number, which decides lookup, duplicates
 * and control; RunData::Instance() follows the local account. Boosts travel from the saved state
 * in SaveManager into the table when the local participant is reset, so that state is filled first
 * and the reset comes after.
 */
#include <gtest/gtest.h>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "tests/game/rules/RunFixture.h"

TEST_F(RunFixture, RosterKeepsIdentitiesUniqueAndFindsTheLocalParticipant) {
    PlayerManager& roster = *PlayerManager::Instance();
    AddParticipant(10001, "a");
    UserInfo* kept = roster.GetPlayer(10001);
    // The number 10001 is taken, so the existing entry comes back and the new one is dropped: the
    // roster stays at two and the name stays "a".
    EXPECT_EQ(roster.AddPlayer(std::make_shared<UserInfo>(10001, "again")), kept);
    EXPECT_EQ(roster.players.size(), 2u);
    EXPECT_EQ(kept->UserName, "a");
    EXPECT_TRUE(roster.ContainsKey(10001));
    EXPECT_EQ(roster.GetPlayer(12345), nullptr);

    // Removing an unknown number leaves the roster as it is.
    roster.RemovePlayer(12345);
    EXPECT_EQ(roster.players.size(), 2u);
    // With the local entry gone, its lookup and RunData::Instance() both answer null, so callers
    // must expect that.
    roster.RemovePlayer(PlayerManager::LOCAL_ACCOUNT_ID);
    EXPECT_EQ(roster.GetMyPlayer(), nullptr);
    EXPECT_EQ(RunData::Instance(), nullptr);
    // Control follows the identity, not the position in the roster.
    EXPECT_FALSE(kept->HasControl());
}

TEST_F(RunFixture, InitMyPlayerLeavesTheLocalParticipantAloneWithAFreshRun) {
    zv::Store::Instance().OpenInMemory();
    SaveData::Instance()->SetPlayerName("Lin");
    AddParticipant(10001, "a");
    AddParticipant(10002, "b");
    Local->AddGold(100);

    // From here the test reads through the roster and RunData::Instance() instead of Local,
    // because the call sets up the local participant anew. The 100 gold added before must not
    // show: the new run starts with 30.
    PlayerManager::Instance()->InitMyPlayer();
    ASSERT_EQ(PlayerManager::Instance()->players.size(), 1u);
    UserInfo* mine = PlayerManager::Instance()->GetMyPlayer();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->AccountID, 10000);
    EXPECT_EQ(mine->UserName, "Lin");
    EXPECT_TRUE(mine->HasControl());
    ASSERT_EQ(RunData::Instance(), mine->RunData.get());
    EXPECT_EQ(RunData::Instance()->Info, mine);
    EXPECT_EQ(RunData::Instance()->Gold, 30);
    EXPECT_EQ(RunData::Instance()->Effects.Count(), 133u);
}

// The profile's permanent boosts reach the local participant's table at its reset, in
// Single mode only; a boost naming a list key cannot replace the list.
TEST_F(RunFixture, ProfileBoostsAtTheLocalResetInSingleMode) {
    zv::Store::Instance().OpenInMemory();
    zv::GameObject* root = zv::GameObject::Create("SaveManager");
    SaveManager* keeper = root->AddComponent<SaveManager>();
    ASSERT_EQ(SaveManager::Instance(), keeper);
    // Boosts for the same key add up, so stat_armor becomes 2 + 1 = 3. stat_links holds a list, so
    // its number is refused. boost_only_key is not in the fresh table, so it is logged and
    // created.
    keeper->state.passDataValues = {{"stat_armor", 2},
                                    {"stat_links", 5},
                                    {"boost_only_key", 3},
                                    {"stat_armor", 1},
                                    // Stored values: the largest int, twice, stops there instead of wrapping.
                                    {"stat_max_hp", std::numeric_limits<int>::max()},
                                    {"stat_max_hp", std::numeric_limits<int>::max()}};
    RunData* ai = AddParticipant(10001, "bot");

    struct Case {
        ServerGameConfig::GameMode mode;
        int armor;
    };
    // Live runs second on purpose for the check: its 0 armor and 10 max HP also show that a reset
    // removes what Single had written.
    for (const Case& c :
         {Case{ServerGameConfig::GameMode::Single, 3}, Case{ServerGameConfig::GameMode::Live, 0}}) {
        ServerGameConfig::Instance()->mGameMode = c.mode;
        // A capture per row, opened before the resets, keeps Single's messages out of the Live
        // check.
        zv::Log::Capture log;
        Local->Reset(false);
        ai->Reset(false);
        EXPECT_EQ(Local->Effects.GetInt("stat_armor"), c.armor);
        EXPECT_EQ(ai->Effects.GetInt("stat_armor"), 0);
        const bool single = c.mode == ServerGameConfig::GameMode::Single;
        EXPECT_EQ(Local->Effects.Has("boost_only_key"), single);
        EXPECT_EQ(Local->Effects.GetInt("stat_max_hp"), single ? std::numeric_limits<int>::max() : 10);
        EXPECT_EQ(log.Contains("boost_only_key:不存在"), single);
        EXPECT_EQ(log.Contains("refused"), single);
        EXPECT_NE(Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links), nullptr);
    }
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    // Switching the mode back does not bring the boosts back; they are applied at a reset.
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 0);
    // Destroys the object at once, so its SaveManager and the boosts in it do not stay around for
    // later tests.
    zv::GameObject::DestroyImmediate(root);
}

// Gain keys that effects create later scale their stat from then on, listed stat or not.
TEST_F(RunFixture, GainKeysCreatedByEffectsScaleTheirStat) {
    Local->UpdateEffectValue("xp_gain", 10);
    EXPECT_EQ(Local->GetStatGain(EffectKey::xp_gain), 1.0f);
    // The key is "gain_" plus the stat's name and holds percent: 50 makes the factor 1.5, so a
    // stored 10 reads as 15.
    Local->UpdateEffectValue("gain_xp_gain", 50);
    EXPECT_EQ(Local->GetStatGain(EffectKey::xp_gain), 1.5f);
    EXPECT_EQ(Local->GetAllStat(EffectKey::xp_gain), 15.0f);

    // The gain key may exist before its stat does: -50 gives a factor of 0.5, and 7 then reads as
    // 3.5.
    Local->UpdateEffectValue("gain_custom_rule", -50);
    Local->UpdateEffectValue("custom_rule", 7);
    EXPECT_EQ(Local->GetAllStat("custom_rule"), 3.5f);
    // Another participant's table has no such gain key, so its reads are unscaled.
    RunData* ai = AddParticipant(10001, "bot");
    ai->UpdateEffectValue("xp_gain", 10);
    EXPECT_EQ(ai->GetAllStat(EffectKey::xp_gain), 10.0f);
}
