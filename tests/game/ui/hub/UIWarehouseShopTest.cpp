// The shop keeper's side of the hub, driven by the pointer where a player clicks: offers,
// prices, rerolls and free rerolls, locks, buying with its refusals, combining and recycling.
#include <algorithm>

#include "game/flow/teach/TeachContent.h"
#include "game/flow/teach/TeachManager.h"
#include "tests/game/ui/hub/HubWorld.h"

namespace hub::test {
namespace {

// Helpers that go through the buttons and not the hub's methods, so they need the shop open. Slots
// are numbered 0 to 3 and keep their number after a purchase.
class WarehouseShop : public HubWorld {
protected:
    // The rerolls' prices as the button shows them, paying each.
    std::vector<int> RerollPrices(int count) {
        std::vector<int> prices;
        for (int i = 0; i < count; ++i) {
            // The price is read before the tap, which pays it and puts the next one on the button.
            // The run needs enough gold for the whole count, or a refused reroll would repeat a
            // price.
            prices.push_back(Hub->RerollPrice());
            Tap(Hub->RefreshButton());
            Settle();
        }
        return prices;
    }
    // Opens the info panel on slot i with a click, as the player does.
    void ClickSlot(int i) {
        Tap(Slot(i));
        Settle();
    }
    int OfferNumber(int slot) const { return Slot(slot)->ShopItemData().Card->CardNumber; }
};

TEST_F(WarehouseShop, TheWaveEndGivesFourOffersAndTheShopSlidesThemIn) {
    WaveEnd(0);
    ASSERT_EQ(Hub->ShopItems().size(), 4u);
    // ShopItems loses an offer once it is bought, while TempShopItems keeps all four in slot order
    // with a bought mark. Right after a roll both hold four.
    EXPECT_EQ(Hub->TempShopItems().size(), 4u);
    EXPECT_EQ(KeeperShop.size(), 4u) << "the shop keeper shows the four offers";
    EXPECT_FALSE(Hub->IsShowItemsPanel());
    // The wave's end only prepares the offers. The slots stay at scale 0 until the keeper opens.
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalScale().x, 0);
    OpenShop();
    EXPECT_TRUE(Hub->IsShowItemsPanel());
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalRotationZ(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Slot(i)->ShopItemData().Card, Hub->ShopItems()[static_cast<std::size_t>(i)].Card);
        // The wave value counts from 1, so the wave ended with index 0 gives 1.
        EXPECT_EQ(Slot(i)->ShopItemData().WaveValue, 1);
    }
    EXPECT_EQ(Hub->RefreshText->GetText(), "Reroll - 2");
}

// The first run's tutorial teaches the shop once its offers are in front of the player: the
// hub tells it which keeper opened.
TEST_F(WarehouseShop, AKeepersOffersTellTheTutorialWhichKeeperOpened) {
    ClientStaticConfig config;
    config.EnableTeaching = true;
    ClientStaticConfig::SetInstance(config);
    // Each logic waits for one keeper's event and then writes 1 to its own local value, index 0
    // for the shop and index 1 for the level keeper. The two values thus tell which event came.
    const auto doc = TeachContent::Json::parse(R"({"AutoStartTeach": true, "teachLogics": [
        {"name": "Shop", "mCondition": [{"Type": "WaitEvent", "m_Name": "ShopNPC"}],
         "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}]},
        {"name": "Level", "mCondition": [{"Type": "WaitEvent", "m_Name": "LevelNPC"}],
         "mStep": [{"Type": "Local", "m_Index": 1, "m_Value": 1}]}]})");
    ASSERT_NE(TeachContent::Build(doc), nullptr);
    Frame();
    TeachManager* teach = TeachManager::Instance();
    ASSERT_NE(teach, nullptr);
    WaveEnd(0);
    EXPECT_EQ(teach->LocalTeachData[0], 0) << "a wave's end opens no keeper";
    OpenShop();
    EXPECT_EQ(teach->LocalTeachData[0], 1);
    // The shop's event must leave the level keeper's logic waiting.
    EXPECT_EQ(teach->LocalTeachData[1], 0);
    Hub->HideItems();
    Settle();
    Hub->ShowItems(NPCType::LevelNPC);
    Frame();
    EXPECT_EQ(teach->LocalTeachData[1], 1);
}

TEST_F(WarehouseShop, AClickedOfferShowsItsPriceInTheShopsCurrency) {
    WeaponCard* ten = WeaponPriced(10);
    ASSERT_NE(ten, nullptr) << "the content has a weapon of base price 10";
    // In the health shop cases the price at wave 10 is 10 + 10 + 10 x 10 x 0.1 = 30, and a
    // twentieth of it, 1.5, rounds up to 2. A maximum health of 3 leaves 2 to spend and pays it; a
    // maximum of 2 leaves 1, so the price turns red.
    struct Case {
        int HpShop;
        int Wave;
        int Currency; // gold, or the maximum health under the health shop
        const char* Shown;
        bool Red;
    } cases[] = {
        {0, 5, 25, "20", false}, // 10 + 5 + 10 x 5 x 0.1
        {0, 5, 19, "20", true},
        // The health shop: a twentieth of 30, rounded up, paid from the maximum health, one
        // point of which is never for sale.
        {1, 10, 3, "2", false},
        {1, 10, 2, "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown + std::string(c.Red ? " red" : " white"));
        Run->UpdateEffectValue(EffectKey::hp_shop, c.HpShop);
        // Under the health shop the gold is set well above the price, so a red price there can
        // come only from the maximum health.
        Run->Gold = c.HpShop > 0 ? 100 : c.Currency;
        if (c.HpShop > 0) Run->UpdateEffectValue(EffectKey::stat_max_hp, c.Currency);
        // The panel is opened directly with a chosen card and wave, as rolled offers would not
        // give a known price. The last argument is the box item a card comes from, and a shop card
        // has none.
        Hub->ShowCardInfor(ten, c.Wave, UIWarehouse::MENU_SHOP, nullptr);
        EXPECT_EQ(Hub->ShopBuyText->GetText(), c.Shown);
        EXPECT_EQ(Hub->ShopBuyText->GetColor(), c.Red ? (zv::Color{1, 0, 0, 1}) : zv::Color::White());
        EXPECT_EQ(Hub->PriceIcon->Sprite().Path,
                  c.HpShop > 0 ? ItemService::Instance()->StatMaxHpSprite : "sprites/ui/hud/materials.png");
    }
}

TEST_F(WarehouseShop, BuyingTakesTheMaterialsGreysTheSlotListsTheWeaponAndStoresTheRun) {
    Run->Gold = 500;
    WaveEnd(0);
    OpenShop();
    // An offer to buy: a weapon where there is one, so the list shows it.
    int pick = 0;
    // The last weapon among the offers is picked. Without one, pick stays 0 and the weapon flag
    // turns the expectations below to the item list.
    for (int i = 0; i < 4; ++i)
        if (dynamic_cast<WeaponCard*>(Slot(i)->ShopItemData().Card)) pick = i;
    CardBase* card = Slot(pick)->ShopItemData().Card;
    const bool weapon = dynamic_cast<WeaponCard*>(card) != nullptr;
    const std::size_t weapons = Run->Weapons.size(), items = Run->Items.size();
    ClickSlot(pick);
    ASSERT_TRUE(Hub->IsShowInforPanel());
    EXPECT_EQ(Hub->ShownCard(), card);
    EXPECT_EQ(Hub->ClickedSlot(), Slot(pick));
    // Read while the panel is open, since buying closes it and the gold check needs the price that
    // was shown.
    const int price = Hub->CardPrice();
    EXPECT_EQ(price, ItemService::GetValue(1, card->CardPrice(), true, weapon));
    Tap(Hub->BuyButton());
    Settle();
    EXPECT_EQ(Run->Gold, 500 - price);
    EXPECT_EQ(Run->Weapons.size(), weapons + (weapon ? 1 : 0));
    EXPECT_EQ(Run->Items.size(), items + (weapon ? 0 : 1));
    EXPECT_EQ(Hub->ShopItems().size(), 3u) << "a bought offer leaves the shop at once";
    EXPECT_TRUE(Slot(pick)->ShopItemData().IsBought);
    // The bought offer keeps its place here, so the index still matches the slot although
    // ShopItems is one shorter.
    EXPECT_TRUE(Hub->TempShopItems()[static_cast<std::size_t>(pick)].IsBought);
    EXPECT_FALSE(Slot(pick)->ItemBtn()->IsInteractable());
    EXPECT_FLOAT_EQ(Slot(pick)->Icon->GetColor().a, UIWarehouseItem::USED_ALPHA);
    EXPECT_FALSE(Hub->IsShowInforPanel());
    if (weapon) {
        // The number of weapons before the purchase is also the index of the slot the new weapon
        // fills.
        UIItemBase* last = Hub->UIWeaponList->Items[weapons].Get();
        EXPECT_EQ(last->propertyBase(), card) << "the weapon list shows the new weapon";
    }
    const std::string stored = StoredSnapshot();
    ASSERT_FALSE(stored.empty()) << "the buy stores the run";
    auto save = SaveManager::Deserialize<GameSave>(stored);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Gold, 500 - price);
    // The fourth element of a saved offer is its bought mark. The saved list is indexed by slot,
    // so a resumed run can grey the right one.
    EXPECT_TRUE(std::get<3>(save->ShopItems[static_cast<std::size_t>(pick)]));
    // A greyed slot takes no click.
    Tap(Slot(pick));
    EXPECT_FALSE(Hub->IsShowInforPanel());
}

TEST_F(WarehouseShop, ShopAndLevelUpRerollsHaveTheirOwnPriceSequences) {
    // Wave counts from 0 here, so 4 is wave 5. Shop lists the four prices expected in a row, of
    // which free rerolls turn the first ones to 0: two free ones at wave 1 give 0, 0, and then the
    // usual 2, 3.
    struct Case {
        int Wave;
        int FreeRerolls;
        std::vector<int> Shop;
    } cases[] = {
        {0, 0, {2, 3, 4, 5}},
        {4, 0, {7, 9, 11, 13}},
        {0, 2, {0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.Wave + 1) + ", free " + std::to_string(c.FreeRerolls));
        // The previous case leaves the shop open, so it is closed before the next wave's end rolls
        // new offers.
        Hub->HideItems();
        Settle();
        Run->UpdateEffectValue(EffectKey::free_rerolls, c.FreeRerolls);
        Run->LockedShopItems.clear();
        Run->Gold = 1000;
        // A pending level is needed for the level keeper's reroll, which is refused without one.
        Service->UpgradesToProcess = {2};
        WaveEnd(c.Wave);
        OpenShop();
        // Only half of the shop's prices are used here. The other half is checked after the level
        // keeper's rerolls, which shows that those did not move the shop's sequence.
        EXPECT_EQ(RerollPrices(2), std::vector<int>(c.Shop.begin(), c.Shop.begin() + 2));
        // The level keeper's reroll starts its own sequence, untouched by the shop's.
        Hub->HideItems();
        Settle();
        Hub->ShowItems(NPCType::LevelNPC);
        Settle();
        // The second argument is the price before this one, and the first reroll passes the wave
        // number in its place. The free rerolls don't reach this sequence: it starts at this price
        // in the third case too.
        const int first = ItemService::GetRerollPrice(c.Wave + 1, c.Wave + 1);
        EXPECT_EQ(RerollPrices(2), (std::vector<int>{first, ItemService::GetRerollPrice(c.Wave + 1, first)}));
        Hub->HideItems();
        Settle();
        OpenShop();
        EXPECT_EQ(RerollPrices(2), std::vector<int>(c.Shop.begin() + 2, c.Shop.end()));
        // The gold must fall by exactly the six prices. For wave 1 without free rerolls the shop's
        // part is 2 + 3 + 4 + 5 = 14, and with two free ones 0 + 0 + 2 + 3 = 5.
        EXPECT_EQ(Run->Gold, 1000 - (c.Shop[0] + c.Shop[1] + c.Shop[2] + c.Shop[3]) - first -
                                 ItemService::GetRerollPrice(c.Wave + 1, first));
    }
}

TEST_F(WarehouseShop, ALockedOfferStaysFirstWithItsWaveValueOverARerollAndTheNextWave) {
    Run->Gold = 1000;
    WaveEnd(0);
    OpenShop();
    ClickSlot(2);
    // Kept as a copy, because slot 2 gets another offer with the reroll while the locked one moves
    // to slot 0.
    const ShopItem locked = Slot(2)->ShopItemData();
    // The lock button sits on the info panel and acts on the slot clicked last, here slot 2.
    Tap(Hub->LockButton());
    EXPECT_TRUE(Slot(2)->GetLockState());
    EXPECT_EQ(Slot(2)->LockTip->Alpha(), 1);
    EXPECT_EQ(Hub->LockIcon->Sprite().Path, ItemService::Instance()->LockSprite);
    ASSERT_TRUE(Run->LockedShopItems.contains(locked.Card->CardNumber));
    Hub->Cancle();
    Settle();
    Tap(Hub->RefreshButton());
    Settle();
    EXPECT_EQ(Slot(0)->ShopItemData().Card, locked.Card);
    EXPECT_EQ(Slot(0)->ShopItemData().WaveValue, 1);
    EXPECT_TRUE(Slot(0)->GetLockState());
    // The next wave's roll keeps it too, at the price of the wave it was first offered in.
    Hub->HideItems();
    Settle();
    // Index 3 is wave 4, so the three fresh offers carry wave value 4 beside the locked one's 1.
    WaveEnd(3);
    EXPECT_EQ(Slot(0)->ShopItemData().Card, locked.Card);
    EXPECT_EQ(Slot(0)->ShopItemData().WaveValue, 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Slot(i)->ShopItemData().WaveValue, 4);
    OpenShop();
    ClickSlot(0);
    // The price is worked out with wave 1 although wave 4 has ended, so locking holds the price as
    // well as the card.
    EXPECT_EQ(Hub->CardPrice(), ItemService::GetValue(1, locked.Card->CardPrice(), true,
                                                      dynamic_cast<WeaponCard*>(locked.Card) != nullptr));
}

// Every refusal plays its sound, shows its hint and changes nothing: no gold, no card, no
// offer, no stored run.
TEST_F(WarehouseShop, ARefusedActionShowsItsHintAndChangesNothing) {
    WeaponCard* pistol = Weapon("Pistol", 1);
    WeaponCard* sabre = Weapon("Sabre", 1);
    WeaponCard* pistol3 = Weapon("Pistol", 3);
    // Arrange brings about a single reason for refusal on an open shop, and Act presses the
    // button. What must stay unchanged is recorded between the two.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::function<void()> Act;
        bool CloseSound;
        const char* Hint;
    } cases[] = {
        {"reroll without the gold", [this] { Run->Gold = 1; }, [this] { Tap(Hub->RefreshButton()); }, false,
         "Txt_Warehouse_GoldTip"},
        {"level reroll with no level pending",
         [this] {
             // Enough gold for the reroll, so the missing level is the only thing that can refuse
             // it.
             Run->Gold = 100;
             Service->UpgradesToProcess.clear();
             Hub->HideItems();
             Settle();
             Hub->ShowItems(NPCType::LevelNPC);
             Settle();
         },
         [this] { Tap(Hub->RefreshButton()); }, true, "Txt_Warehouse_RewardTip"},
        {"four offers locked",
         [this] {
             // The gold covers the reroll here too. It is refused because four locked offers leave
             // no slot to roll.
             Run->Gold = 100;
             for (int i = 0; i < 4; ++i)
                 Slot(i)->UpdateLockState();
         },
         [this] { Tap(Hub->RefreshButton()); }, true, "Txt_Warehouse_LockTip"},
        {"buy without the materials",
         [this, pistol] {
             Run->Gold = 0;
             Hub->ShowCardInfor(pistol, 1, UIWarehouse::MENU_SHOP, nullptr);
             Settle();
         },
         [this] { Tap(Hub->BuyButton()); }, true, "Txt_Warehouse_GoldTip"},
        {"buy with the weapon slots full and no copy to join",
         [this, pistol, sabre] {
             // The only slot holds a Sabre, so the Pistol has neither room nor a copy to combine
             // with, while the gold is enough.
             Run->Gold = 100;
             Run->UpdateEffectValue(EffectKey::weapon_slot, 1);
             Run->AddWeapon(sabre, false);
             Hub->ShowCardInfor(pistol, 1, UIWarehouse::MENU_SHOP, nullptr);
             Settle();
         },
         [this] { Tap(Hub->BuyButton()); }, true, "Txt_Warehouse_WeaponTip"},
        {"buy a ranged weapon while ranged weapons are barred",
         [this, pistol] {
             Run->Gold = 100;
             Run->UpdateEffectValue(EffectKey::no_ranged_weapons, 1);
             Hub->ShowCardInfor(pistol, 1, UIWarehouse::MENU_SHOP, nullptr);
             Settle();
         },
         [this] { Tap(Hub->BuyButton()); }, true, "Txt_Warehouse_BuyTip"},
        {"buy a weapon above the highest tier",
         [this, pistol3] {
             // The gold covers the card, so the refusal comes from tier 3 lying above the limit of
             // 2.
             Run->Gold = 500;
             Run->UpdateEffectValue(EffectKey::max_weapon_tier, 2);
             Hub->ShowCardInfor(pistol3, 1, UIWarehouse::MENU_SHOP, nullptr);
             Settle();
         },
         [this] { Tap(Hub->BuyButton()); }, true, "Txt_Warehouse_BuyTip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Effects, weapons and locks set by one case would refuse the next one for the wrong
        // reason, so each starts from a fresh run with offers rolled anew.
        Run->Reset(false);
        Run->AddCharacter(Data->AllCharacter[0].get());
        Run->LockedShopItems.clear();
        Service->UpgradesToProcess = {2};
        Hub->HideItems();
        Settle();
        WaveEnd(0);
        OpenShop();
        c.Arrange();
        // The stored run and the last sound are cleared after the arranging, so whatever is found
        // later was caused by the refused action itself.
        zv::Store::Instance().DeleteKey("GameSave");
        ClearUiSound();
        const int gold = Run->Gold;
        const std::size_t weapons = Run->Weapons.size(), items = Run->Items.size();
        const std::vector<ShopItem> offers = Hub->ShopItems();
        const int reroll = Hub->RerollPrice();
        c.Act();
        EXPECT_EQ(Hint(), zv::Localization::Translate(c.Hint));
        EXPECT_EQ(Hub->HandleTip->GetColor().r, 1);
        // Only the reroll without gold leaves the button's click sound as the last one; the other
        // refusals end on the close sound.
        EXPECT_EQ(UiSound(), c.CloseSound ? Sfx->CloseSound : Sfx->ClickSound);
        EXPECT_EQ(Run->Gold, gold);
        EXPECT_EQ(Run->Weapons.size(), weapons);
        EXPECT_EQ(Run->Items.size(), items);
        EXPECT_EQ(Hub->ShopItems().size(), offers.size());
        EXPECT_EQ(Hub->RerollPrice(), reroll);
        EXPECT_TRUE(StoredSnapshot().empty());
        // A reroll brings its offers only once the slots have shrunk, so the cards are compared
        // after that time. An earlier look would miss a roll that was wrongly started.
        Settle();
        for (std::size_t i = 0; i < offers.size(); ++i)
            EXPECT_EQ(Hub->ShopItems()[i].Card, offers[i].Card) << "no roll came after the refusal";
    }
    // The hint fades out over 2 s.
    Frames(130);
    EXPECT_EQ(Hub->HandleTip->GetColor().a, 0);
}

TEST_F(WarehouseShop, BuyingTheLastOfferGivesAFreeReroll) {
    struct Case {
        // With 0 the next reroll costs 2, and emptying the shop makes it free without changing the
        // counter. With 1 it is free already, so emptying the shop adds one to the counter and the
        // player loses nothing.
        int FreeRerolls; // at the wave end: 1 makes the first reroll free
        int FreeAfter;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FreeRerolls);
        Hub->HideItems();
        Settle();
        Run->Reset(false);
        Run->AddCharacter(Data->AllCharacter[0].get());
        Run->UpdateEffectValue(EffectKey::free_rerolls, c.FreeRerolls);
        // Room and gold for four purchases whatever the roll gives, since a refused one would
        // leave the shop with an offer.
        Run->UpdateEffectValue(EffectKey::weapon_slot, 20);
        Run->Gold = 5000;
        WaveEnd(0);
        OpenShop();
        ASSERT_EQ(Hub->RerollPrice(), c.FreeRerolls > 0 ? 0 : 2);
        const int before = Hub->FreeRerolls();
        for (int i = 0; i < 4; ++i) {
            // Bought slots stay in place, so the index goes on naming the next offer although
            // ShopItems shrinks.
            ClickSlot(i);
            Tap(Hub->BuyButton());
            Settle();
        }
        ASSERT_TRUE(Hub->ShopItems().empty());
        EXPECT_EQ(Hub->RerollPrice(), 0);
        EXPECT_EQ(Hub->ShopRerollPrice(), 0);
        EXPECT_EQ(Hub->FreeRerolls(), before + c.FreeAfter);
        EXPECT_EQ(Hub->RefreshText->GetText(), "Reroll - 0");
    }
}

TEST_F(WarehouseShop, ACopyBoughtIntoFullSlotsCombinesUnlessTheTierIsBarred) {
    WeaponCard* sabre = Weapon("Sabre", 1);
    // Joining two Sabres of tier 1 makes one of tier 2. A limit of 99 allows that, while a limit
    // of 1 bars it, and the purchase is then refused for lack of a slot.
    for (const int maxTier : {99, 1}) {
        SCOPED_TRACE(maxTier);
        Run->Reset(false);
        Run->Gold = 500;
        // The Pistol and the Sabre fill both slots, so the second Sabre can come in only by
        // combining.
        Run->UpdateEffectValue(EffectKey::weapon_slot, 2);
        Run->UpdateEffectValue(EffectKey::max_weapon_tier, maxTier);
        Run->AddWeapon(Weapon("Pistol", 1), false);
        Run->AddWeapon(sabre, false);
        Hub->ShowCardInfor(sabre, 1, UIWarehouse::MENU_SHOP, nullptr);
        Settle();
        const int queued = Audio->WaitingSounds();
        // The button's own press, so the queued sound is seen before the next frame plays it.
        Hub->ShopBuyCard();
        if (maxTier == 99) {
            ASSERT_EQ(Run->Weapons.size(), 2u);
            // The bought copy never takes a slot: the owned Sabre's place holds the next tier and
            // the count stays at 2.
            EXPECT_EQ(Run->Weapons[1], Weapon("Sabre", 2));
            EXPECT_EQ(Audio->WaitingSounds(), queued + 1) << "the combine sound";
        } else {
            EXPECT_EQ(Run->Weapons.size(), 2u);
            EXPECT_EQ(Run->Weapons[1], sabre);
            EXPECT_EQ(Hint(), zv::Localization::Translate("Txt_Warehouse_WeaponTip"));
        }
        Hub->Cancle();
        Settle();
    }
}

TEST_F(WarehouseShop, AWeaponClickedInTheListRecyclesOrCombinesFromTheInfoPanel) {
    WeaponCard* sabre = WeaponPriced(10);
    ASSERT_NE(sabre, nullptr) << "the content has a tier-1 weapon of base price 10";
    RunData::GameWave = 4; // after wave 5 of 20
    // The same card is added twice, which makes the two copies that combining needs.
    Run->AddWeapon(sabre, false);
    Run->AddWeapon(sabre, false);
    WaveEnd(4);
    OpenShop();
    Tap(Hub->SwitchButton());
    Settle();
    ASSERT_TRUE(Hub->IsShowWeapons());
    Tap(Hub->UIWeaponList->Items[0].Get());
    Settle();
    ASSERT_EQ(Hub->CurrentMenu(), UIWarehouse::MENU_WEAPON);
    EXPECT_TRUE(Hub->IsShowCombineBtn()) << "two copies can combine";
    EXPECT_EQ(Hub->RecycleText->GetText(), "Recycle(+2)");
    const int gold = Run->Gold;
    Tap(Hub->RecycleButton());
    Settle();
    EXPECT_EQ(Run->Gold, gold + 2);
    // One copy is left and moves up to the first slot, so the next tap on Items[0] opens it.
    ASSERT_EQ(Run->Weapons.size(), 1u);
    EXPECT_FALSE(Hub->IsShowInforPanel());
    Tap(Hub->UIWeaponList->Items[0].Get());
    Settle();
    EXPECT_FALSE(Hub->IsShowCombineBtn()) << "one copy does not combine";
    // A second copy, then the combine from the list: stored, so a resumed run keeps it.
    Run->AddWeapon(sabre, false);
    // The copy is added straight to the run, so the list is refreshed before its second slot is
    // tapped. Closing the panel next clears the one opened on the single copy.
    Hub->UIWeaponList->UpdateWeaponList();
    Hub->Cancle();
    Settle();
    Tap(Hub->UIWeaponList->Items[1].Get());
    Settle();
    // Recycling and the wave's end came before, so the key is deleted to show that the combine
    // itself stores the run.
    zv::Store::Instance().DeleteKey("GameSave");
    Tap(Hub->CombineButton());
    Settle();
    ASSERT_EQ(Run->Weapons.size(), 1u);
    // Both copies give way to a single card, the one that HigherLevelCard names.
    EXPECT_EQ(Run->Weapons[0], sabre->HigherLevelCard);
    EXPECT_EQ(Hub->UIWeaponList->Items[0]->propertyBase(), sabre->HigherLevelCard);
    EXPECT_FALSE(StoredSnapshot().empty());
}

TEST_F(WarehouseShop, ABoxItemIsTakenOnceOrRecycledForItsShownValue) {
    PropCard* boots = Prop("SturdyBoots");
    auto* box = reinterpret_cast<PickupItem*>(&Saves->Owner()); // stands for a lying box item
    WaveEnd(0);
    Hub->ShowCardInfor(boots, 0, UIWarehouse::MENU_BOX, box);
    Settle();
    const std::size_t items = Run->Items.size();
    Tap(Hub->TakeButton());
    // The second tap comes without a Settle, while the panel still belongs to the same box item.
    // It must neither add the card again nor report the item as used twice.
    Tap(Hub->TakeButton());
    EXPECT_EQ(Run->Items.size(), items + 1);
    EXPECT_EQ(Used, std::vector<PickupItem*>{box});
    EXPECT_FALSE(StoredSnapshot().empty());
    // The box item leaves the player's reach: its card's panel closes.
    Hub->HideCardInfor(boots);
    Settle();
    EXPECT_FALSE(Hub->IsShowInforPanel());

    // Emptied so the recycling half counts its own use of the same box item.
    Used.clear();
    Hub->ShowCardInfor(boots, 0, UIWarehouse::MENU_BOX, box);
    Settle();
    const int value = UIWarehouse::RecycleValue(boots);
    EXPECT_EQ(Hub->RecycleText->GetText(), "Recycle(+" + std::to_string(value) + ")");
    const int gold = Run->Gold;
    Tap(Hub->RecycleButton());
    Tap(Hub->RecycleButton()); // the panel is on its way out: nothing more
    EXPECT_EQ(Run->Gold, gold + value);
    EXPECT_EQ(Used, std::vector<PickupItem*>{box});
    // Recycling pays gold only. The count still holds the one card taken in the first half.
    EXPECT_EQ(Run->Items.size(), items + 1);
}

} // namespace
} // namespace hub::test
