// The weapon roster driven by the pointer on the game's content: the line-feed grid of the
// current character's first weapons, the default and stored selection, locked weapons, the
// tier tabs and the upgrade with diamonds.
#include "game/ui/menus/MenuWeapon.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Image.h"
#include "game/frame/SaveData.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/menus/LevelUp.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace rosters::test {
namespace {

// The tests prepare cards and save data before opening the roster, since its slots and default
// selection come from them. A selection has to agree in three places: the roster itself, the
// weapon stored for the character, and Held, the list last handed to the preview.
class MenuWeaponTest : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        // The hook replaces Held instead of adding to it, so Held reflects the latest call alone.
        // It captures the fixture, which is why TearDown has to clear it.
        LevelUp::Preview().ShowWeapon = [this](const std::vector<WeaponCard*>& w) { Held = w; };
        SaveData::Instance()->SetCurCharacterId(1001); // Cudgel, Pistol, Sabre, Pike, Crossbow
    }
    void TearDown() override {
        LevelUp::Preview() = {};
        RostersWorld::TearDown();
    }
    MenuWeapon* Open() {
        MenuWeapon* roster = Push<MenuWeapon>(Kind::MenuWeapon);
        Frames(2);
        return roster;
    }
    // Hidden slots stay in WeaponItems and still hold their old cards, so the active check is what
    // limits the result to what the player sees. The order is that of the slots.
    static std::vector<int> ShownNumbers(const MenuWeapon& roster) {
        std::vector<int> out;
        for (const auto& slot : roster.WeaponItems())
            if (slot && slot->Owner().ActiveSelf()) out.push_back(slot->propertyBase()->CardNumber);
        return out;
    }
    // Gives 0 for a character with no stored weapon.
    static int Stored(int character) { return SaveData::Instance()->GetEquipWeaponId(character); }
    static zv::Vec2 At(const UIItemBase& slot) { return slot.GetRectTransform().AnchoredPosition(); }
    // The tab's state is read from its background picture; a tab without a background counts as
    // not selected.
    static bool Selected(const UISelectButton& tab) {
        return tab.bg && tab.bg->Sprite().Path == "sprites/ui/tab_on.png";
    }

    std::vector<WeaponCard*> Held;
};

TEST_F(MenuWeaponTest, RecommendedWeaponsStandOnTheirOwnRowAndTheFirstIsEquippedAndStored) {
    MenuWeapon* roster = Open();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(ShownNumbers(*roster), (std::vector<int>{2051, 2011, 2111, 2141, 2021}));
    // The line breaks after two slots, the recommended 2051 and 2011. Slots 0 and 1 therefore
    // share a row, and slots 2 to 4 start the next one at the same x as slot 0.
    EXPECT_EQ(roster->WeaponGridLayoutGroup->LineFeedNum, 2);
    const auto& slots = roster->WeaponItems();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(At(*slots[0]).y, At(*slots[1]).y);
    // A smaller y is lower on the screen.
    EXPECT_LT(At(*slots[2]).y, At(*slots[0]).y);
    EXPECT_EQ(At(*slots[2]).y, At(*slots[4]).y);
    EXPECT_EQ(At(*slots[2]).x, At(*slots[0]).x);

    ASSERT_NE(roster->SelectedWeapon(), nullptr);
    EXPECT_EQ(roster->SelectedWeapon()->CardNumber, 2051);
    EXPECT_EQ(Stored(1001), 2051);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(Held.size(), 1u);
    EXPECT_EQ(Held[0]->CardNumber, 2051);
    // Compares pointers: the detail view must show the very card that is selected, not just one
    // with the same number.
    EXPECT_EQ(roster->CurWeaponItem->propertyBase(), roster->SelectedWeapon());

    // The slots fade in one after another.
    Frames(1);
    EXPECT_GT(slots[0]->CanvasGroup->Alpha(), slots[4]->CanvasGroup->Alpha());
    Frames(30);
    EXPECT_FLOAT_EQ(slots[4]->CanvasGroup->Alpha(), 1.0f);

    // Slot 2 holds 2111. The tap alone selects, stores and previews it, with no confirming step.
    Tap(*slots[2]);
    EXPECT_EQ(Stored(1001), 2111);
    EXPECT_EQ(roster->CurWeaponItem->propertyBase()->CardNumber, 2111);
    EXPECT_EQ(Held.back()->CardNumber, 2111);

    // The stored weapon is the one the roster opens on next time.
    Manager->PopMenu(true);
    Frames(2);
    roster = Open();
    EXPECT_EQ(roster->SelectedWeapon()->CardNumber, 2111);
}

TEST_F(MenuWeaponTest, ALockedWeaponIsHiddenAndNeverTheDefault) {
    // False is the locked state of this flag. It has to be set before the roster opens and picks
    // its default.
    Weapon("Pistol", 1)->WeaponDefaultLock = false;
    MenuWeapon* roster = Open();
    ASSERT_NE(roster, nullptr);
    // Without 2051 at the front, the next recommended weapon, 2011, moves up and becomes the
    // default.
    EXPECT_EQ(ShownNumbers(*roster), (std::vector<int>{2011, 2111, 2141, 2021}));
    EXPECT_EQ(roster->SelectedWeapon()->CardNumber, 2011);
    EXPECT_EQ(Stored(1001), 2011);

    // A character whose first weapons are all locked: nothing is selected or stored, though
    // the hidden slots still hold the weapons shown before.
    Manager->PopMenu(true);
    Frames(2);
    SaveData::Instance()->SetCurCharacterId(1003); // EmberWand, Staff
    for (WeaponCard* w : Character(1003)->FirstWeapons)
        w->WeaponDefaultLock = false;
    roster = Open();
    EXPECT_TRUE(ShownNumbers(*roster).empty());
    EXPECT_EQ(roster->SelectedWeapon(), nullptr);
    EXPECT_EQ(Stored(1003), 0);
    // The first opening handed a weapon to the preview, so an empty list here shows that the
    // preview was told to clear itself.
    EXPECT_TRUE(Held.empty());
    EXPECT_FALSE(roster->CurWeaponItem->Owner().ActiveSelf());
    EXPECT_EQ(roster->InforText->GetText(), "");
}

TEST_F(MenuWeaponTest, TheUpgradePanelShowsTheTiersTheWeaponExistsIn) {
    // A sabre of tiers 2 and 3 only: the other two tiers go by another name.
    Weapon("Sabre", 1)->ItemName = "Txt_Weapon_Name_OldSabre";
    // Lookup goes by name and tier together, so after the renaming these two cards can no longer
    // be found as a Sabre.
    Weapon("Sabre", 4)->ItemName = "Txt_Weapon_Name_OldSabre";
    CharacterCard* wayfarer = Character(1001);
    // With tier 2 as the sole first weapon and no recommendations, the roster has to open on that
    // card.
    wayfarer->FirstWeapons = {Weapon("Sabre", 2)};
    wayfarer->RecommendWeapons.clear();
    MenuWeapon* roster = Open();
    ASSERT_NE(roster, nullptr);
    Tap(*Object(roster->Owner(), "Current/Upgrade"));
    ASSERT_TRUE(roster->LevelUpObj->ActiveSelf());
    // Index i stands for tier i + 1, so tiers 2 and 3 are the middle two entries.
    const bool shown[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(roster->Btns[static_cast<std::size_t>(i)]->Owner().ActiveSelf(), shown[i])
            << "tier " << i + 1;
    // Zero-based: the tier 2 card in hand selects tab 1.
    EXPECT_EQ(roster->CurSelectIndex, 1);
    EXPECT_TRUE(Selected(*roster->Btns[1]));
    EXPECT_FALSE(Selected(*roster->Btns[2]));
    const std::string sabre = zv::Localization::Translate("Txt_Weapon_Name_Sabre");
    EXPECT_EQ(roster->ItemName->GetText(), sabre + " Ⅱ");

    Tap(*roster->Btns[2]);
    EXPECT_EQ(roster->CurSelectIndex, 2);
    EXPECT_TRUE(Selected(*roster->Btns[2]));
    EXPECT_FALSE(Selected(*roster->Btns[1]));
    EXPECT_EQ(roster->ItemName->GetText(), sabre + " Ⅲ");
    EXPECT_EQ(roster->HeadIcon->Sprite().Path, Weapon("Sabre", 3)->IconPath);

    // Escape closes the upgrade panel first and leaves the roster as the current menu.
    Press(zv::Key::Escape);
    EXPECT_FALSE(roster->LevelUpObj->ActiveSelf());
    EXPECT_TRUE(Manager->IsMenu(roster));
}

TEST_F(MenuWeaponTest, DiamondsBuyALevelSharedByEveryTierUpToTen) {
    int refreshes = 0;
    ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond,
                                   [&refreshes](const std::any&) { ++refreshes; });
    MenuWeapon* roster = Open();
    ASSERT_NE(roster, nullptr);
    // Exactly the first level's price, so the purchase must end at 0 diamonds.
    SetDiamonds(50);
    Tap(*Object(roster->Owner(), "Current/Upgrade"));
    EXPECT_EQ(roster->TextPrice->GetText(), "Price: 50");
    EXPECT_EQ(roster->TxtLevelUp->GetText(), "Lv0");
    Tap(*Object(roster->Owner(), "LevelUpObj/Panel/Buy"));
    // The key is the item name without a tier. That is why a level bought from the tier 1 card
    // also shows on the tier 3 card below.
    EXPECT_EQ(zv::Store::Instance().GetInt("Txt_Weapon_Name_Pistol_LevelUp"), 1);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(roster->TxtLevelUp->GetText(), "Lv1");
    EXPECT_EQ(Weapon("Pistol", 3)->LevelUp(), 1);
    // The roster behind the panel has to follow the purchase too, both the level on the current
    // slot and its stats text.
    EXPECT_EQ(roster->CurWeaponItem->LevelUpText->GetText(), "Lv1");
    EXPECT_EQ(roster->InforText->GetText(), MenuWeapon::GetStatsText(Weapon("Pistol", 1), 1));

    // 49 does not pay for the next level: the notice shows, and both the diamonds and the level
    // stay as they were.
    SetDiamonds(49);
    Tap(*Object(roster->Owner(), "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(Tips1Toast(), zv::Localization::Translate("Txt_Tips_NoMoney"));
    EXPECT_EQ(Diamonds(), 49);
    EXPECT_EQ(Weapon("Pistol", 1)->LevelUp(), 1);

    // At the top: price 0, the stats of level 10, and the maximum-level notice.
    SaveManager::SaveCardLevelUp("Txt_Weapon_Name_Pistol", 10);
    // The level was written straight to the save, so the panel has to be filled again to show it.
    roster->InitLevelUp(Weapon("Pistol", 1));
    EXPECT_EQ(roster->TextPrice->GetText(), "Price: 0");
    EXPECT_EQ(roster->TxtLevelUp->GetText(), "Lv10");
    EXPECT_EQ(roster->ItemText->GetText(),
              Weapon("Pistol", 1)->GetWeaponStatsText(10) + Weapon("Pistol", 1)->GetEffectsText(10));
    // Plenty of diamonds, so the top level is the one reason left to refuse the purchase.
    SetDiamonds(5000);
    Tap(*Object(roster->Owner(), "LevelUpObj/Panel/Buy"));
    EXPECT_EQ(Tips1Toast(), zv::Localization::Translate("Txt_MenuWeapon_MaxLevelTip"));
    EXPECT_EQ(Diamonds(), 5000);
}

} // namespace
} // namespace rosters::test
