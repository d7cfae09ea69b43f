/*
 * Checks how stored player settings reach the running game and how changes get back to the store.
 * Each test writes a serialized profile under "save", lets a SaveManager load it, and hands that
 * keeper to a CurrentSettings. Results are then compared in up to three places: the live state,
 * the keeper's copy in memory and the profile read back from the store. The profile has to be
 * stored before the keeper loads it, and the settings are applied only after that.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "game/frame/ClientMsgListener.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/SaveManager.h"
#include "tests/game/frame/PersistTestStore.h"

namespace {

class CurrentSettingsTest : public persist_test::StoreTest {
protected:
    // The languages are loaded after the reset, since the choice of language depends on which ones
    // have texts.
    void SetUp() override {
        StoreTest::SetUp();
        zv::Localization::Reset();
        // Texts for some of the offered languages only: "ja" and "pl" have none.
        for (const char* code : {"zh-CN", "en", "fr", "zh-TW", "es", "de", "ko"})
            zv::Localization::LoadLanguage(code, R"({"Txt_A": "a"})");
        ClientMsgListener::Clear();
    }
    // Listeners capture locals of the test body by reference, so none may remain once the test has
    // ended.
    void TearDown() override {
        ClientMsgListener::Clear();
        zv::Localization::Reset();
        StoreTest::TearDown();
    }
    // The profile as the next start would read it.
    PlayerSave StoredProfile() { return *SaveManager::Deserialize<PlayerSave>(Store().GetString("save")); }
};

// Traces the order of choice: a stored code that is offered and has texts wins, otherwise the
// system language decides between "zh-CN" and "en". With system "fr" and stored "pl", the stored
// code has no texts and the system is not Chinese, so "en" is applied and also replaces "pl" in
// the store.
TEST_F(CurrentSettingsTest, StartLanguageFromStoredCodeOrSystemLanguage) {
    struct Case {
        const char* system;
        std::optional<std::string> stored;
        const char* language; // current language afterwards
        std::optional<std::string> storedAfter;
    };
    // "ko" stands for the localisation's own start language, to see when nothing was chosen.
    const Case cases[] = {
        {"zh-TW", std::nullopt, "zh-CN", "zh-CN"},       // traditional Chinese device
        {"zh_CN.UTF-8", std::nullopt, "zh-CN", "zh-CN"}, //
        {"zh-Hant-HK", std::nullopt, "zh-CN", "zh-CN"},  //
        {"zh", std::nullopt, "zh-CN", "zh-CN"},          // generic Chinese
        {"fr", std::nullopt, "en", "en"},                // not French: the player picks it later
        {"ja_JP", std::nullopt, "en", "en"},             //
        {"", std::nullopt, "en", "en"},                  // no system language
        {"zh-CN", std::string(""), "zh-CN", "zh-CN"},    // an empty stored code counts as none
        {"zh-CN", std::string("fr"), "fr", "fr"},        // the stored choice wins
        {"en", std::string("zh-TW"), "zh-TW", "zh-TW"},  //
        {"zh-CN", std::string("xx"), "zh-CN", "zh-CN"},  // not offered: as a first start
        {"fr", std::string("xx"), "en", "en"},           //
        {"zh-CN", std::string("eo"), "es", "es"},        // the former Spanish code
        {"zh-CN", std::string("ja"), "zh-CN", "zh-CN"},  // offered, but no texts: as a first start
        {"fr", std::string("pl"), "en", "en"},           //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "system \"" << c.system << "\", stored " << c.stored.value_or("<none>"));
        // Each row gets a new profile and keeper, so no choice carries over from the row before.
        PlayerSave profile;
        profile.LanguageCode = c.stored;
        Store().SetString("save", SaveManager::Serialize(profile));
        SaveManager keeper;
        keeper.Load();
        // Set just before the settings are applied, because the previous row has left its own
        // language behind.
        zv::Localization::SetLanguage("ko");

        CurrentSettings settings(&keeper);
        settings.ApplyStoredSettings(c.system);

        EXPECT_EQ(zv::Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(keeper.state.LanguageCode, c.storedAfter);
        // Read back from the store, so a fallback that only changed memory would fail here.
        EXPECT_EQ(StoredProfile().LanguageCode, c.storedAfter);
    }
}

TEST_F(CurrentSettingsTest, StartCopiesTheStoredDisplayFlags) {
    PlayerSave profile;
    profile.ShowFrameRate = false;
    profile.ShowPing = true;
    profile.LanguageCode = "de";
    Store().SetString("save", SaveManager::Serialize(profile));
    SaveManager keeper;
    keeper.Load();

    CurrentSettings settings(&keeper);
    settings.ApplyStoredSettings("en");
    EXPECT_FALSE(settings.ShowFrameRate);
    EXPECT_TRUE(settings.ShowPing);
    // Applying a valid profile must leave every stored field as it was.
    EXPECT_EQ(StoredProfile(), profile);

    // Each update has to change both the live flag and the stored one; the flags start out
    // opposite to the new values, so neither check can pass by accident.
    settings.UpdateShowFrameRate(true);
    settings.UpdateShowPing(false);
    EXPECT_TRUE(settings.ShowFrameRate);
    EXPECT_FALSE(settings.ShowPing);
    EXPECT_TRUE(StoredProfile().ShowFrameRate);
    EXPECT_FALSE(StoredProfile().ShowPing);
}

TEST_F(CurrentSettingsTest, PickedLanguageIsStoredOnlyWhenTheMenuOffersIt) {
    SaveManager keeper;
    keeper.Load();
    CurrentSettings settings(&keeper);
    EXPECT_TRUE(settings.UpdateLanguage("es"));
    EXPECT_EQ(zv::Localization::CurrentLanguage(), "es");
    EXPECT_EQ(StoredProfile().LanguageCode, "es");

    // Codes are matched exactly, including case and trailing spaces. "eo" is mapped to "es" when
    // it comes from a stored profile but refused as a pick, and "ja" and "pl" are refused because
    // they have no texts.
    for (const char* refused : {"EN", "zh", "eo", "", "en ", "ja", "pl"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(settings.UpdateLanguage(refused));
        EXPECT_EQ(zv::Localization::CurrentLanguage(), "es");
        EXPECT_EQ(StoredProfile().LanguageCode, "es");
    }
}

TEST_F(CurrentSettingsTest, DiamondChangesAreStoredAndAnnouncedAndAnOverdraftIsRefused) {
    SaveManager keeper;
    keeper.Load();
    int announced = 0;
    bool argumentEmpty = false;
    // The announcement carries no value, so a listener has to read the new balance for itself.
    ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond, [&](const std::any& a) {
        ++announced;
        argumentEmpty = !a.has_value();
    });
    CurrentSettings settings(&keeper);

    EXPECT_TRUE(settings.UpdateCurrency(30));
    EXPECT_EQ(StoredProfile().DiamondNumber, 30);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(argumentEmpty);

    struct Case {
        int change;
        bool accepted;
        int balance;
    };
    // The rows run in order on one keeper, so each balance is the starting point of the next row.
    // INT_MIN on top of INT_MAX would leave -1 and is refused, while -INT_MAX lands exactly on
    // zero and is accepted.
    const Case cases[] = {
        {-50, false, 30}, // would leave -20
        {-31, false, 30},
        {-30, true, 0}, // down to exactly zero is fine
        {-1, false, 0},
        {INT_MAX, true, INT_MAX},
        {1, false, INT_MAX}, // would not fit
        {INT_MIN, false, INT_MAX},
        {-INT_MAX, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = announced;
        // Comparing the raw text shows that a refusal leaves the stored profile exactly as it was.
        const std::string storedBefore = Store().GetString("save");
        zv::Log::Capture capture;
        EXPECT_EQ(settings.UpdateCurrency(c.change), c.accepted);
        EXPECT_EQ(keeper.state.DiamondNumber, c.balance);
        EXPECT_EQ(StoredProfile().DiamondNumber, c.balance);
        EXPECT_EQ(announced, before + (c.accepted ? 1 : 0));
        // A refusal must be logged exactly once, and an accepted change must not log one.
        EXPECT_EQ(capture.Count("refused"), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(Store().GetString("save"), storedBefore);
        }
    }
}

TEST_F(CurrentSettingsTest, SettingsInASceneStartOnceAndADuplicateChangesNothing) {
    PlayerSave profile;
    profile.LanguageCode = "fr";
    profile.ShowFrameRate = false;
    Store().SetString("save", SaveManager::Serialize(profile));

    zv::GameObject* root = zv::GameObject::Create("DontDestroy");
    SaveManager* keeper = root->AddComponent<SaveManager>();
    CurrentSettings* settings = root->AddComponent<CurrentSettings>();
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(CurrentSettings::Instance(), settings);
    // Start is what applies the profile; adding the component only registers the instance.
    zv::RunStartPass();
    EXPECT_EQ(zv::Localization::CurrentLanguage(), "fr");
    EXPECT_FALSE(settings->ShowFrameRate);

    // A later scene's copy starts before its end-of-frame destruction; it must not apply the
    // profile again (here changed to show that).
    keeper->state.LanguageCode = "de";
    zv::GameObject* other = zv::GameObject::Create("Settings");
    // A weak reference, so it can be tested after the object has been destroyed without touching a
    // dangling pointer.
    zv::Ref<zv::GameObject> otherRef(other);
    CurrentSettings* duplicate = other->AddComponent<CurrentSettings>();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_TRUE(duplicate->IsDuplicate());
    EXPECT_FALSE(other->ActiveSelf()); // out of play at once, gone at the end of the frame
    // Gives the duplicate its chance to start. Had it applied the keeper's changed profile, the
    // language would now be "de".
    zv::RunStartPass();
    zv::RunEndOfFramePass();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(CurrentSettings::Instance(), settings);
    EXPECT_EQ(zv::Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(StoredProfile().LanguageCode, "fr");

    // Destroying the root must clear both static instances, or the next scene's components would
    // be taken for duplicates.
    zv::GameObject::DestroyImmediate(root);
    EXPECT_EQ(CurrentSettings::Instance(), nullptr);
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

} // namespace
