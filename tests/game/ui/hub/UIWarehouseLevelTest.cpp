// The level keeper's choices and the run snapshot the hub stores and restores from.
#include "tests/game/ui/hub/HubWorld.h"

namespace hub::test {
namespace {

// Works the level keeper through scripted taps and reads the results from the hub, the run record,
// the wave service's queue and the store.
class WarehouseLevel : public HubWorld {
protected:
    void OpenLevels() {
        Hub->ShowItems(NPCType::LevelNPC);
        Settle();
    }
    // Picks the card of slot i with the pointer: the slot, then the pick button.
    void Pick(int i, int after) {
        // The slot's panel must stop moving before the pick button is tapped, because Tap aims at
        // where the element stands at that moment. A small `after` returns while the motion that
        // follows the pick is still under way.
        Tap(Slot(i));
        Settle();
        Tap(Hub->PickButton(), after);
    }
    // Parses the store afresh on each call, so a result taken earlier does not follow later saves.
    std::optional<GameSave> Stored() const { return SaveManager::Deserialize<GameSave>(StoredSnapshot()); }
};

TEST_F(WarehouseLevel, APickAddsTheCardAndTheNextLevelsCardsFollowEvenWhenThePlayerLeaves) {
    // Each entry is one level still owed a pick; three entries give the count "3" below.
    Service->UpgradesToProcess = {2, 3, 4};
    WaveEnd(0);
    EXPECT_EQ(Hub->CanSelectCountText->GetText(), "3");
    ASSERT_EQ(KeeperLevel.size(), 4u);
    OpenLevels();
    const std::array<LevelUpCard*, 4> first = Hub->LevelUpCards();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Slot(i)->LevelUpCardData(), first[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Slot(i)->Mode(), NPCType::LevelNPC);
    }
    const std::size_t owned = Run->LevelUpItems.size();
    // Four frames are enough for the card and the queue to change, but the new cards are checked
    // after Settle because they come with the panel's motion.
    Pick(1, 4);
    EXPECT_EQ(Run->LevelUpItems.size(), owned + 1);
    EXPECT_EQ(Run->LevelUpItems.back(), first[1]);
    EXPECT_EQ(Service->UpgradesToProcess, (std::vector<int>{3, 4}));
    EXPECT_EQ(Hub->CanSelectCountText->GetText(), "2");
    Settle();
    EXPECT_NE(Hub->LevelUpCards(), first) << "the next level's four cards";
    EXPECT_TRUE(Hub->IsShowItemsPanel()) << "shown again while the keeper is open";

    // A pick, and the player walks off within the panel's motion: the roll and the save still come.
    zv::Store::Instance().DeleteKey("GameSave");
    const std::array<LevelUpCard*, 4> second = Hub->LevelUpCards();
    // LevelRolls goes up each time the hub hands the keeper new cards, so the difference shows
    // that leaving causes exactly one roll.
    const int rolls = LevelRolls;
    Pick(0, 3);
    Hub->HideItems();
    Settle();
    EXPECT_FALSE(Hub->IsShowItemsPanel());
    EXPECT_EQ(LevelRolls, rolls + 1);
    EXPECT_NE(Hub->LevelUpCards(), second);
    // The key was deleted before the pick, so a snapshot found here must have been written since.
    auto save = Stored();
    ASSERT_TRUE(save) << "the roll was stored";
    // The queue was {3, 4} before this pick, which took the front entry.
    EXPECT_EQ(save->UpgradesToProcess, (std::vector<int>{4}));
    OpenLevels();
    EXPECT_EQ(Slot(0)->LevelUpCardData(), Hub->LevelUpCards()[0]) << "reopening shows the new cards";

    // The last pick closes the slots, turns the keeper's mark off and is stored at once.
    zv::Store::Instance().DeleteKey("GameSave");
    Pick(2, 2);
    EXPECT_TRUE(Service->UpgradesToProcess.empty());
    save = Stored();
    ASSERT_TRUE(save);
    // A snapshot may leave the list out or store it empty; both mean that no level is waiting.
    EXPECT_TRUE(!save->UpgradesToProcess || save->UpgradesToProcess->empty());
    Settle();
    EXPECT_FALSE(Hub->IsShowItemsPanel());
    // TipPoint keeps the whole history of calls, so this also shows that the earlier picks left
    // the mark alone.
    EXPECT_EQ(TipPoint, std::vector<bool>{false});
    // No level left: a further pick does nothing.
    Hub->HideItems();
    Settle();
    OpenLevels();
    const std::size_t now = Run->LevelUpItems.size();
    Pick(0, 2);
    EXPECT_EQ(Run->LevelUpItems.size(), now);
}

TEST_F(WarehouseLevel, AnotherCardClickedRightAfterAPickDoesNotHoldUpTheNextLevelsCards) {
    // Two levels, so that one is still waiting after the pick and a second set of cards is due.
    Service->UpgradesToProcess = {2, 3};
    WaveEnd(0);
    OpenLevels();
    const std::array<LevelUpCard*, 4> first = Hub->LevelUpCards();
    Pick(0, 2);
    Tap(Slot(3), 2); // within the panel's motion
    Settle();
    // The stray click selects a card without spending the remaining level.
    EXPECT_EQ(Service->UpgradesToProcess, std::vector<int>{3});
    EXPECT_NE(Hub->LevelUpCards(), first);
    EXPECT_EQ(Slot(0)->LevelUpCardData(), Hub->LevelUpCards()[0]);
    EXPECT_TRUE(Hub->IsShowItemsPanel());
}

// A run played on from its snapshot matches the one that never stopped.
TEST_F(WarehouseLevel, ARestoredHubShowsTheStoredOffersAndPlaysOnAsTheRunThatNeverStopped) {
    // Plenty of gold and weapon slots, so that no purchase below is refused for want of either.
    Run->Gold = 5000;
    Run->UpdateEffectValue(EffectKey::weapon_slot, 20);
    Run->UpdateEffectValue(EffectKey::free_rerolls, 1);
    Run->CurrentLevel = 5;
    Service->UpgradesToProcess = {3, 5};
    WaveEnd(2);
    Hub->ShowItems(NPCType::ShopNPC);
    Settle();
    // One reroll (free), one buy: the state to store.
    Tap(Hub->RefreshButton());
    Settle();
    Tap(Slot(1));
    Settle();
    Tap(Hub->BuyButton());
    Settle();
    // Copied now, because the purchases below overwrite the stored snapshot. The offers, cards and
    // prices that follow are copied for the same reason.
    const std::string stored = StoredSnapshot();
    ASSERT_FALSE(stored.empty());
    const std::vector<ShopItem> offers = Hub->TempShopItems();
    const std::array<LevelUpCard*, 4> cards = Hub->LevelUpCards();
    const int shopPrice = Hub->ShopRerollPrice(), lastPrice = Hub->LastRerollPrice(),
              upgradePrice = Hub->UpgradeRerollPrice(), free = Hub->FreeRerolls();

    // Buys what is still on sale in slot order. Both branches of the test use it, so they make the
    // same purchases in the same order: slots 0, 2 and 3.
    auto buyTheRest = [this] {
        for (int i = 0; i < 4; ++i) {
            if (Slot(i)->ShopItemData().IsBought) continue;
            Tap(Slot(i));
            Settle();
            Tap(Hub->BuyButton());
            Settle();
        }
    };
    buyTheRest();
    // The run that never stopped ends here; its snapshot, free rerolls and price are what the
    // restored run must reach.
    const std::string unbroken = StoredSnapshot();
    const int unbrokenFree = Hub->FreeRerolls(), unbrokenPrice = Hub->RerollPrice();
    ASSERT_TRUE(Hub->ShopItems().empty());

    // The break: a new scene's hub over the stored run.
    auto save = SaveManager::Deserialize<GameSave>(stored);
    ASSERT_TRUE(save);
    // An empty string from either check means that the snapshot is accepted.
    ASSERT_EQ(RunData::CheckState(*save), "");
    ASSERT_EQ(RunData::CheckNumbers(*save), "");
    // The run record and the keeper's data are put back before the new hub opens, since its
    // SetData restores from them.
    ASSERT_TRUE(Run->ResumeFromState(*save));
    Saves->GameSaveData = *save;
    // Emptied so that the {3, 5} expected later can only come from the snapshot.
    Service->UpgradesToProcess.clear();
    zv::GameObject::DestroyImmediate(&Hub->Owner());
    // The manager's list is emptied too, so that it keeps no entry for the destroyed hub.
    UIManagers::Instance()->menus.clear();
    Hub = OpenHub();
    ASSERT_NE(Hub, nullptr);
    ASSERT_TRUE(RunData::ResumedFromState);
    // Must run while ResumedFromState is still true, so that the hub takes the stored offers
    // instead of rolling new ones. The flag is then lowered by hand.
    Hub->SetData();
    RunData::ResumedFromState = false;
    EXPECT_EQ(Service->UpgradesToProcess, (std::vector<int>{3, 5})) << "in their stored order";
    EXPECT_EQ(Hub->LevelUpCards(), cards);
    EXPECT_EQ(Hub->ShopRerollPrice(), shopPrice);
    EXPECT_EQ(Hub->LastRerollPrice(), lastPrice);
    EXPECT_EQ(Hub->UpgradeRerollPrice(), upgradePrice);
    EXPECT_EQ(Hub->FreeRerolls(), free);
    EXPECT_EQ(Hub->ShopItems().size(), 3u) << "the bought offer is no longer on sale";
    Hub->ShowItems(NPCType::ShopNPC);
    Settle();
    EXPECT_EQ(Hub->RerollPrice(), shopPrice);
    // All four slots are still shown, though three offers are on sale: slot 1, bought before the
    // break, stays in place with its button disabled.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ShopItem& shown = Slot(i)->ShopItemData();
        EXPECT_EQ(shown.Card, offers[static_cast<std::size_t>(i)].Card);
        EXPECT_EQ(shown.WaveValue, offers[static_cast<std::size_t>(i)].WaveValue);
        EXPECT_EQ(shown.IsBought, i == 1);
        EXPECT_EQ(Slot(i)->ItemBtn()->IsInteractable(), i != 1);
    }
    buyTheRest();
    EXPECT_TRUE(Hub->ShopItems().empty());
    EXPECT_EQ(Hub->FreeRerolls(), unbrokenFree);
    EXPECT_EQ(Hub->RerollPrice(), unbrokenPrice);
    // Compares the whole text, so a difference in any stored field fails the test.
    EXPECT_EQ(StoredSnapshot(), unbroken) << "the same next snapshot";
}

TEST_F(WarehouseLevel, TheWaveEndsWeaponEffectsComeAfterTheOffersAndAreStored) {
    WeaponCard* pistol = Weapon("Pistol", 1);
    Run->AddWeapon(pistol, false);
    // "destroy_weapons" empties the list first, so the upgrade falls back to its stat.
    Run->UpdateEffectValue(EffectKey::destroy_weapons, 1);
    // The effect list stores this local's address, so the object must outlive both wave ends, and
    // the list is cleared before the test returns.
    Effect upgrade;
    upgrade.Key = "stat_luck";
    upgrade.value = 3;
    std::vector<Effect*>* list = Run->Effects.GetList<Effect>(EffectKey::upgrade_random_weapon);
    ASSERT_NE(list, nullptr);
    list->push_back(&upgrade);
    // Read before the wave end, so that the check measures the gain of 3 whatever the starting
    // luck.
    const int luck = Run->Effects.GetInt(EffectKey::stat_luck);
    WaveEnd(0);
    EXPECT_TRUE(Run->Weapons.empty());
    EXPECT_EQ(Run->Effects.GetInt(EffectKey::stat_luck), luck + 3);
    // Without it the weapon takes its next tier.
    Run->UpdateEffectValue(EffectKey::destroy_weapons, 0);
    Run->AddWeapon(pistol, false);
    WaveEnd(1);
    // Still one weapon: the next tier replaces the pistol and is not added beside it.
    ASSERT_EQ(Run->Weapons.size(), 1u);
    EXPECT_EQ(Run->Weapons[0], pistol->HigherLevelCard);
    auto save = SaveManager::Deserialize<GameSave>(StoredSnapshot());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Weapons.size(), 1u);
    list->clear();
}

// A restart or a resume may bring a new run record and a new wave service: the hub keeps
// nothing of the old ones.
TEST_F(WarehouseLevel, TheHubFollowsANewRunRecordAndANewWaveService) {
    Service->UpgradesToProcess = {2};
    WaveEnd(0);
    OpenShop();
    Slot(0)->UpdateLockState();
    ASSERT_EQ(Run->LockedShopItems.size(), 1u);

    UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
    // This assignment destroys the old record, so Run is pointed at the new one before anything
    // else uses it.
    me->RunData = std::make_unique<RunData>(me);
    Run = me->RunData.get();
    Run->Reset(false);
    // The old service goes before the next is created, and the fixture's pointer moves with it
    // because the later checks read the queue through it.
    zv::GameObject::DestroyImmediate(&Service->Owner());
    Service = zv::GameObject::Create("NextService")->AddComponent<MainService>();
    Service->UpgradesToProcess = {4, 5};
    Hub->HideItems();
    Settle();
    WaveEnd(0);
    // Counts the new queue {4, 5}; the old one held a single level.
    EXPECT_EQ(Hub->CanSelectCountText->GetText(), "2");
    OpenShop();
    EXPECT_FALSE(Slot(0)->GetLockState()) << "the old run's lock is gone with it";
    Slot(1)->UpdateLockState();
    // The old run also held one lock, but Run now points at the new record, so this lock was
    // written there.
    EXPECT_EQ(Run->LockedShopItems.size(), 1u);
    Hub->HideItems();
    Settle();
    OpenLevels();
    Pick(0, 2);
    // The pick took level 4 from the new service, and its card is the first in the new run.
    EXPECT_EQ(Service->UpgradesToProcess, std::vector<int>{5});
    EXPECT_EQ(Run->LevelUpItems.size(), 1u);
}

TEST_F(WarehouseLevel, OnlyASingleRunIsStored) {
    // These modes come first because the store is still empty; the single run stores a snapshot
    // that would make their checks fail.
    for (const auto mode : {ServerGameConfig::GameMode::Cooperation, ServerGameConfig::GameMode::Live}) {
        ServerGameConfig::Instance()->mGameMode = mode;
        WaveEnd(0);
        EXPECT_TRUE(StoredSnapshot().empty());
    }
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    WaveEnd(0);
    EXPECT_FALSE(StoredSnapshot().empty());
}

} // namespace
} // namespace hub::test
