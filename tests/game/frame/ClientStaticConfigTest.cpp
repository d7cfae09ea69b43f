/*
 * Checks how the client configuration is read from JSON and shared, with a short check of the
 * server-side one at the end. Parse fills a record from fresh defaults and overwrites the fields
 * whose keys carry usable values; an unusable value costs only its own field and a log line. Text
 * that isn't a JSON object is refused as a whole and leaves the caller's record as it was.
 * SetInstance then copies a parsed record into the one shared object, which the fixture resets
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/Log.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ServerGameConfig.h"
#include "tests/support/EngineTest.h"

namespace {

using Strings = std::vector<std::string>;

class ClientStaticConfigTest : public zv::test::EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    void TearDown() override {
        // One test replaces the contents of the shared instance; without the reset its values
        // would reach later tests that expect the defaults.
        ClientStaticConfig::ResetInstance();
        EngineTest::TearDown();
    }
};

TEST_F(ClientStaticConfigTest, AnEmptyObjectGivesTheDefaults) {
    ClientStaticConfig c;
    c.PauseADNumber = -5; // proves Parse starts from fresh defaults
    ASSERT_TRUE(ClientStaticConfig::Parse("{}", c));

    EXPECT_TRUE(c.EnableADBanner && c.EnableADFullScreen && c.EnableADReward && c.EnableADInterstitial &&
                c.EnableADSplash && c.EnableADNative);
    EXPECT_TRUE(c.OrderADBanner.empty() && c.OrderADFullScreen.empty() && c.OrderADReward.empty() &&
                c.OrderADInterstitial.empty() && c.OrderADSplash.empty() && c.OrderADNative.empty());
    EXPECT_EQ(c.RebirthCount, 3);
    EXPECT_EQ(c.RebirthNeedADCount, 1);
    EXPECT_EQ(c.PauseADNumber, 99);
    EXPECT_EQ(c.CharacterADNumber, 99);
    EXPECT_EQ(c.OpenMode, (std::vector<int>{1, 1, 1}));
    // Round brackets matter here: this is ten entries of 300 each, while braces would make a list
    // of the two numbers 10 and 300.
    EXPECT_EQ(c.LevelUpCost, std::vector<int>(10, 300));
    EXPECT_EQ(c.WeaponLevelUpCost, std::vector<int>(10, 50));
    EXPECT_EQ(c.MetaBannerADInterVal, 60);
    EXPECT_EQ(c.ShopBuyAssetCount, 3);
    EXPECT_TRUE(c.OpenLevelUp);
    EXPECT_FALSE(c.EnableTeaching);
    // The keys that only ride along keep their own defaults.
    EXPECT_TRUE(c.OpenMixMode);
    EXPECT_EQ(c.EnableLoopAD, 2);
    EXPECT_EQ(c.LoopTime, 120);
    EXPECT_EQ(c.OpenMixModeDiff, -1);
    EXPECT_EQ(c.ModeProbability, "100,100,100,100,100,100,0");
}

TEST_F(ClientStaticConfigTest, KnownKeysSetTheirFieldsAndAdapterSectionsAreIgnored) {
    ClientStaticConfig c;
    ASSERT_TRUE(ClientStaticConfig::Parse(R"({
        "OpenMode": [1, 0, 1],
        "SomeAdapterSection": {"SetAppId": "5123", "SetRewardId": "9"},
        "OrderADReward": ["CSJ", "GDT"],
        "PauseADNumber": 5,
        "IDAuthenticateURL": "https://127.0.0.1:9000/IDVerify",
        "ChildrenProtectionDay": ["05-01"]
    })",
                                          c));
    // The middle 0 differs from the default of 1, 1, 1, so the list must have come from the text.
    EXPECT_EQ(c.OpenMode, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(c.OrderADReward, (Strings{"CSJ", "GDT"}));
    EXPECT_EQ(c.PauseADNumber, 5);
    EXPECT_EQ(c.IDAuthenticateURL, "https://127.0.0.1:9000/IDVerify");
    EXPECT_EQ(c.ChildrenProtectionDay, (Strings{"05-01"}));
    // A key that is absent keeps its default even when others are set.
    EXPECT_EQ(c.RebirthCount, 3);
}

TEST_F(ClientStaticConfigTest, BadValuesKeepTheirDefaultsWithALogLine) {
    struct Case {
        const char* json;
        const char* field; // named in the log line
    };
    // The first two rows have the wrong type: a string for a number, and a 0 for a flag, which is
    // not taken as false. The other three lists are too short, with 2 entries of the 3 needed, 9
    // of 10 and none of 10.
    const Case cases[] = {
        {R"({"RebirthCount": "four"})", "RebirthCount"},
        {R"({"EnableADReward": 0})", "EnableADReward"},
        {R"({"OpenMode": [1, 0]})", "OpenMode"},
        {R"({"LevelUpCost": [1, 2, 3, 4, 5, 6, 7, 8, 9]})", "LevelUpCost"},
        {R"({"WeaponLevelUpCost": []})", "WeaponLevelUpCost"},
    };
    const ClientStaticConfig defaults;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.json);
        zv::Log::Capture capture;
        ClientStaticConfig c;
        // A bad value doesn't make the parse fail, so callers learn of it only from the log.
        ASSERT_TRUE(ClientStaticConfig::Parse(tc.json, c));
        EXPECT_EQ(c.RebirthCount, defaults.RebirthCount);
        EXPECT_EQ(c.EnableADReward, defaults.EnableADReward);
        // A short list is refused whole and not topped up: [1, 0] leaves 1, 1, 1 and does not
        // become 1, 0, 1. All five fields are compared in each round, so damage to a neighbouring
        // field would show as well.
        EXPECT_EQ(c.OpenMode, defaults.OpenMode);
        EXPECT_EQ(c.LevelUpCost, defaults.LevelUpCost);
        EXPECT_EQ(c.WeaponLevelUpCost, defaults.WeaponLevelUpCost);
        EXPECT_TRUE(capture.Contains(tc.field));
    }
    // Longer arrays are fine.
    ClientStaticConfig c;
    ASSERT_TRUE(ClientStaticConfig::Parse(R"({"OpenMode": [1, 1, 0, 1]})", c));
    // The length is a minimum: the fourth entry is kept, not cut off.
    EXPECT_EQ(c.OpenMode, (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(ClientStaticConfigTest, TextThatIsNoObjectIsRefusedAndLeavesTheRecordAlone) {
    // The first two texts are not complete JSON; the last two are valid JSON whose top level is
    // not an object. Both kinds must be refused alike.
    for (const char* text : {"", "{", "[1, 2]", "42"}) {
        SCOPED_TRACE(text);
        ClientStaticConfig c;
        // 7 is not the default of 99, so a refusal that had already reset the record would be
        // noticed.
        c.PauseADNumber = 7;
        std::string error;
        EXPECT_FALSE(ClientStaticConfig::Parse(text, c, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.PauseADNumber, 7);
    }
}

TEST_F(ClientStaticConfigTest, TheInstanceHoldsDefaultsUntilReplacedAndStaysTheSameObject) {
    ClientStaticConfig* before = ClientStaticConfig::Instance();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->PauseADNumber, 99);

    ClientStaticConfig parsed;
    ASSERT_TRUE(ClientStaticConfig::Parse(R"({"PauseADNumber": 4})", parsed));
    ClientStaticConfig::SetInstance(parsed);
    // The address must not change, because code may hold on to the pointer from Instance; through
    // it the new values are seen at once.
    EXPECT_EQ(ClientStaticConfig::Instance(), before);
    EXPECT_EQ(before->PauseADNumber, 4);
}

TEST_F(ClientStaticConfigTest, TheBuiltInConfigurationParsesWithoutComplaint) {
    zv::Content::SetRoot(ZV_SOURCE_DIR "/content");
    auto text = zv::Content::LoadText("config");
    ASSERT_TRUE(text.has_value());
    // Starting the capture after the file is loaded means that only lines logged by Parse count as
    // complaints.
    zv::Log::Capture capture;
    ClientStaticConfig c;
    ASSERT_TRUE(ClientStaticConfig::Parse(*text, c));
    EXPECT_TRUE(capture.Lines().empty());
    // These are the smallest lengths Parse accepts, so dropping one entry from the file would put
    // the whole default list in its place.
    EXPECT_EQ(c.OpenMode.size(), 3u);
    EXPECT_EQ(c.LevelUpCost.size(), 10u);
    EXPECT_EQ(c.WeaponLevelUpCost.size(), 10u);
}

TEST(ServerGameConfigTest, StartsAsASingleRunWithBothFlagsOff) {
    ServerGameConfig* cfg = ServerGameConfig::Instance();
    EXPECT_EQ(cfg, ServerGameConfig::Instance());
    EXPECT_EQ(cfg->mGameMode, ServerGameConfig::GameMode::Single);
    EXPECT_FALSE(cfg->OpenManualAim);
    EXPECT_FALSE(cfg->OpenFriendHurt());
    cfg->SetOpenFriendHurt(true);
    // The setter and the public field must agree, since code can read the flag either way.
    EXPECT_TRUE(cfg->mOpenFriendHurt);
    // The instance outlives the test, so the flag is put back; a repeated run in the same process
    // would otherwise fail at the check that it starts off.
    cfg->SetOpenFriendHurt(false);
}

} // namespace
