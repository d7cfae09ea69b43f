// The character roster driven by the pointer on the game's content: selecting, upgrading
// with diamonds, the maximum level, and the unlock by rewarded adverts from the simulated
// ad networks.
#include "game/ui/menus/LevelUp.h"
#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/RawImage.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/MenuWeapon.h"
#include "game/ui/menus/Navigation.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace rosters::test {
namespace {

// Drives the character roster by tapping its slots and buttons, then reads the outcome from the
// labels, the stored level and the diamond count. The base fixture counts diamond messages and
// replaces the two preview callbacks, so a selection is seen as the skin ids and weapons it hands
// over. Purchases are tried on both sides of their limits: enough diamonds and too few, the last
// level and one more tap after it. The advert fixture adds the advert manager over simulated
// networks, all started before the roster opens.
constexpr const char* WAYFARER = "Txt_Character_Name_Wayfarer"; // 1001, unlocked from the start
constexpr int ASTRA = 1003;                                     // locked from the start

class LevelUpTest : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        // The count shows that a purchase announces the new balance once and that a refused one
        // announces nothing.
        m_Diamond = ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond,
                                                   [this](const std::any&) { ++DiamondRefreshes; });
        // Set before a roster opens, because opening already selects a character and calls both
        // callbacks.
        LevelUp::Preview().UpdateSkin = [this](int id) { Skins.push_back(id); };
        LevelUp::Preview().ShowWeapon = [this](const std::vector<WeaponCard*>& w) { Held = w; };
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are dropped before the test object goes
        // away.
        LevelUp::Preview() = {};
        RostersWorld::TearDown();
    }
    LevelUp* Open() {
        LevelUp* roster = Push<LevelUp>(Kind::MenuLevelUp);
        Frames(2); // the slots draw at their first frame
        return roster;
    }
    UIItemBase* SlotOf(LevelUp& roster, int cardNumber) {
        // GoogleTest's ASSERT macros need a function returning void, so a missing slot is only
        // recorded as a failure here and null goes back to the caller.
        UIItemBase* slot = roster.GetCharacter(cardNumber);
        EXPECT_NE(slot, nullptr) << cardNumber;
        return slot;
    }
    zv::GameObject& Part(LevelUp& roster, std::string_view path) { return *Object(roster.Owner(), path); }
    std::string TextOf(const zv::Ref<zv::Text>& t) const { return t ? t->GetText() : "<none>"; }
    // Reads the store directly, which proves what was saved and not just what the roster displays.
    // A character that was never upgraded has no entry and reads as 0.
    static int StoredLevel() { return zv::Store::Instance().GetInt(std::string(WAYFARER) + "_LevelUp", 0); }

    int DiamondRefreshes = 0;
    std::vector<int> Skins;
    std::vector<WeaponCard*> Held;
    ClientMsgHandle m_Diamond;
};

TEST_F(LevelUpTest, OpensOnTheCurrentCharacterAndDrivesThePreview) {
    LevelUp* roster = Open();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->RoleItems().size(), Data->AllCharacter.size());
    ASSERT_NE(roster->SelectedCharacter(), nullptr);
    EXPECT_EQ(roster->SelectedCharacter()->CardNumber, 1001);
    EXPECT_EQ(TextOf(roster->CharacterName), "Wayfarer");
    // Exactly one entry: opening applies the current skin once.
    EXPECT_EQ(Skins, (std::vector<int>{Character(1001)->ID}));
    // No stored weapon: the first of the first weapons, the recommended ones first.
    ASSERT_EQ(Held.size(), 1u);
    EXPECT_EQ(Held[0]->CardNumber, 2051);
    EXPECT_FALSE(roster->LevelUpObj->ActiveSelf());
    // The effect text types in over a second; the tags stay whole, so the text is the card's.
    zv::Text& infor = *roster->InforText;
    EXPECT_EQ(infor.GetText(), LevelUp::GetStatsText(Character(1001), 0));
    ASSERT_GT(infor.VisibleCharacterTotal(), 10);
    // At 60 frames a second, the 2 frames from opening and these 24 make about 0.43 s, so the text
    // is partly shown. The next 40 bring it to 66 frames, or 1.1 s, past the end of the typing.
    Frames(24);
    EXPECT_GT(infor.MaxVisibleCharacters(), 0);
    EXPECT_LT(infor.MaxVisibleCharacters(), infor.VisibleCharacterTotal());
    Frames(40);
    EXPECT_TRUE(infor.MaxVisibleCharacters() < 0 ||
                infor.MaxVisibleCharacters() >= infor.VisibleCharacterTotal());

    // Another unlocked character becomes the current one at once.
    Tap(*SlotOf(*roster, 1002));
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), 1002);
    EXPECT_EQ(Skins.back(), Character(1002)->ID);
}

// Both rosters show the set-up page's camera picture of the character as it is drawn: a tint on
// the picture would darken the character.
TEST_F(LevelUpTest, TheRostersShowThePreviewUntinted) {
    LevelUp* characters = Open();
    ASSERT_NE(characters, nullptr);
    ASSERT_TRUE(characters->RawImage);
    EXPECT_EQ(characters->RawImage->GetColor(), (zv::Color{1, 1, 1, 1}));
    MenuWeapon* weapons = Push<MenuWeapon>(Kind::MenuWeapon);
    ASSERT_NE(weapons, nullptr);
    ASSERT_TRUE(weapons->RawImage);
    EXPECT_EQ(weapons->RawImage->GetColor(), (zv::Color{1, 1, 1, 1}));
}

TEST_F(LevelUpTest, DiamondsBuyALevelAndTooFewChangeNothing) {
    LevelUp* roster = Open();
    ASSERT_NE(roster, nullptr);
    SetDiamonds(300);
    Navigation* tabs = nullptr;
    Manager->AddOverlayMenu<Navigation>(Kind::MenuNavigation, [&tabs](Navigation* n) { tabs = n; });
    // The overlay is handed over through a callback that may come some frames later, so the loop
    // waits for it, but for no more than 30 frames.
    for (int i = 0; i < 30 && !tabs; ++i)
        Frames(1);
    ASSERT_NE(tabs, nullptr);
    // SetDiamonds sends no change message, as the count of 1 after the purchase shows, so the tab
    // bar is refreshed by hand before it is read.
    tabs->ChangeDiamond({});
    EXPECT_EQ(tabs->TxtDiamond->GetText(), "300");
    Tap(Part(*roster, "CharacterInfo/Unlocked/Upgrade"));
    ASSERT_TRUE(roster->LevelUpObj->ActiveSelf());
    EXPECT_EQ(TextOf(roster->TextPrice), "Price: 300");
    EXPECT_EQ(TextOf(roster->InforTextLv1), "Lv0");
    EXPECT_EQ(TextOf(roster->InforTextLv2), "Lv1");

    Tap(Part(*roster, "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(DiamondRefreshes, 1);
    // Nothing refreshes the tab bar by hand this time; the message sent by the purchase has to
    // reach it.
    EXPECT_EQ(tabs->TxtDiamond->GetText(), "0");
    EXPECT_EQ(TextOf(roster->InforTextLv1), "Lv1");
    EXPECT_EQ(TextOf(SlotOf(*roster, 1001)->LevelUpText), "Lv1");
    EXPECT_EQ(Tips1Toast(), "");

    SetDiamonds(299);
    // A refusal must come before anything is taken: the level, the balance and the message count
    // all stay as they were.
    Tap(Part(*roster, "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(Tips1Toast(), zv::Localization::Translate("Txt_Tips_NoMoney"));
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(Diamonds(), 299);
    EXPECT_EQ(DiamondRefreshes, 1);

    // Once the toast is gone, Esc closes the panel and the roster stays.
    Frames(240);
    Press(zv::Key::Escape);
    EXPECT_FALSE(roster->LevelUpObj->ActiveSelf());
    EXPECT_TRUE(Manager->IsMenu(roster));
}

TEST_F(LevelUpTest, LevelNineBuysTheLastLevelAndTenIsTheTop) {
    // Costs are indexed by the current level, so entry 9 prices the step from 9 to 10. The balance
    // is set to the same 777, which also proves that having exactly the price is enough.
    ClientStaticConfig::Instance()->LevelUpCost[9] = 777;
    SaveManager::SaveCardLevelUp(WAYFARER, 9);
    LevelUp* roster = Open();
    ASSERT_NE(roster, nullptr);
    SetDiamonds(777);
    Tap(Part(*roster, "CharacterInfo/Unlocked/Upgrade"));
    EXPECT_EQ(TextOf(roster->TextPrice), "Price: 777");
    EXPECT_EQ(TextOf(roster->InforTextLv1), "Lv9");
    EXPECT_EQ(TextOf(roster->InforTextLv2), "Lv10");
    EXPECT_EQ(TextOf(roster->InforText2), LevelUp::GetStatsText(Character(1001), 10));

    Tap(Part(*roster, "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(StoredLevel(), 10);
    EXPECT_EQ(Diamonds(), 0);
    // There is no level after 10, so the price drops to 0 and both columns show the same level.
    EXPECT_EQ(TextOf(roster->TextPrice), "Price: 0");
    EXPECT_EQ(TextOf(roster->InforTextLv1), "Lv10");
    EXPECT_EQ(TextOf(roster->InforTextLv2), "Lv10");

    // With plenty of diamonds only the level limit can refuse this tap, and the toast must say so.
    SetDiamonds(5000);
    Tap(Part(*roster, "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(Tips1Toast(), zv::Localization::Translate("Txt_MenuWeapon_MaxLevelTip"));
    EXPECT_EQ(StoredLevel(), 10);
    EXPECT_EQ(Diamonds(), 5000);
}

// The roster over the advert manager and the simulated networks, one rewarded network cached.
class LevelUpAdvertTest : public LevelUpTest {
protected:
    void SetUp() override {
        LevelUpTest::SetUp();
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        // Installed before the manager exists, so the SDK start-up below already meets the
        // simulated networks.
        Sim.Install();
        zv::GameObject* root = zv::GameObject::Create("Advertising");
        Mgr = root->AddComponent<ADMgr>();
        root->AddComponent<ADMgrListener>();
        Frames(1);
        Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
        Frames(15);
        // The order names just the network configured above, so each rewarded request goes to it.
        ClientStaticConfig::Instance()->OrderADReward = {"CSJ"};
        ClientStaticConfig::Instance()->CharacterADNumber = 2;
    }
    void TearDown() override {
        // The world is torn down while the simulation is still installed, so anything that calls
        // it during destruction still finds it.
        LevelUpTest::TearDown();
        zv::AndroidMessages::Reset();
        Sim.Uninstall();
        zv::SetDevelopmentBuildOverride(std::nullopt);
    }
    zv::sim::AndroidSim Sim;
    ADMgr* Mgr = nullptr;
};

TEST_F(LevelUpAdvertTest, TwoWatchedAdvertsUnlockALockedCharacterAndMakeItCurrent) {
    LevelUp* roster = Open();
    ASSERT_NE(roster, nullptr);
    // The same slot is kept to the end, so the last lock check shows that the open roster updates
    // it in place.
    UIItemBase* astra = SlotOf(*roster, ASTRA);
    ASSERT_TRUE(astra->LockSprite && astra->LockSprite->ActiveSelf());

    Tap(*astra);
    EXPECT_EQ(roster->SelectedCharacter(), Character(ASTRA));
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), 1001) << "selecting a locked character stores nothing";
    EXPECT_TRUE(Part(*roster, "CharacterInfo/Locked").ActiveSelf());
    EXPECT_FALSE(Part(*roster, "CharacterInfo/Unlocked").ActiveSelf());
    EXPECT_EQ(TextOf(roster->LockProgressTxt), "0/2");

    // The first advert only moves the progress to 1 of 2; it must neither unlock the character nor
    // make it current.
    Tap(Part(*roster, "CharacterInfo/Locked/WatchAD"));
    Frames(75); // watched to the end, then the network loads the next one
    EXPECT_EQ(Character(ASTRA)->GetADPro(), 1);
    EXPECT_EQ(TextOf(roster->LockProgressTxt), "1/2");
    EXPECT_TRUE(Character(ASTRA)->IsLock());
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), 1001);

    // The second advert reaches the configured 2, which unlocks the character and makes it current
    // without another tap on its slot.
    Tap(Part(*roster, "CharacterInfo/Locked/WatchAD"));
    Frames(75);
    EXPECT_EQ(Character(ASTRA)->GetADPro(), 2);
    EXPECT_FALSE(Character(ASTRA)->IsLock());
    // Under this key a stored 1 means unlocked, despite the LOCK in its name.
    EXPECT_EQ(zv::Store::Instance().GetInt("Txt_Character_Name_Astra_LOCK"), 1);
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), ASTRA);
    EXPECT_FALSE(astra->LockSprite->ActiveSelf());
    EXPECT_TRUE(Part(*roster, "CharacterInfo/Unlocked").ActiveSelf());
    // One report for each advert watched, and none added by the unlock itself.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "RewardAD_Buy_Character:"), 2);
}

} // namespace
} // namespace rosters::test
