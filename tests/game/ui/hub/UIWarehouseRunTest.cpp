// The hub in the game scene as the game builds it: a Single run to the end of wave 1, the hub
// loaded with the in-run screens, its offers set up for the rest phase, and the shop used with
// the pointer.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hub/UIWarehouseItem.h"
#include "game/ui/hub/UIWeaponList.h"
#include "game/ui/hud/HudFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/HudGameScene.h"

namespace {

class HubInRun : public HudGameScene {
protected:
    void SetUp() override {
        HudGameScene::SetUp();
        EmptyArena = true;
        zv::GameObject* keep = zv::GameObject::Create("Keep");
        zv::DontDestroyOnLoad(keep);
        keep->AddComponent<SaveManager>();
        Driver = std::make_unique<zv::HeadlessDriver>();
    }
    void TearDown() override {
        Driver.reset();
        HudGameScene::TearDown();
    }
    void Tap(const zv::Component* c) {
        ASSERT_NE(c, nullptr);
        Driver->ScriptTap(Driver->FramesRun(), zv::RectTransform::Of(c->Owner())->ScreenPosition());
        Driver->RunFrames(30);
    }
    std::unique_ptr<zv::HeadlessDriver> Driver;
};

TEST_F(HubInRun, AtTheEndOfWaveOneTheShopSellsRerollsAndStoresTheRun) {
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Shoping, 60 * 30));
    Driver->RunFrames(60 * 3); // the end-of-wave event and the rest phase
    UIWarehouse* hub = UIWarehouse::Instance();
    ASSERT_NE(hub, nullptr) << "the hub loads with the in-run screens";
    EXPECT_TRUE(UIManagers::Instance()->IsOverlayMenu(hub));
    // The wave service asked for the hub's wave-end set-up at the end-of-wave event.
    ASSERT_EQ(hub->ShopItems().size(), 4u);
    ASSERT_EQ(RunData::GameWave, 0);

    Local->Gold = 300;
    FlowHooks::Instance().ShowItems(NPCType::ShopNPC);
    Driver->RunFrames(30);
    ASSERT_TRUE(hub->IsShowItemsPanel());
    UIWarehouseItem* slot = hub->WarehouseItems[0].Get();
    CardBase* card = slot->ShopItemData().Card;
    const bool weapon = dynamic_cast<WeaponCard*>(card) != nullptr;
    Tap(slot);
    ASSERT_TRUE(hub->IsShowInforPanel());
    const int price = ItemService::GetValue(1, card->CardPrice(), true, weapon);
    EXPECT_EQ(hub->ShopBuyText->GetText(), std::to_string(price));
    const std::size_t weapons = Local->Weapons.size();
    Tap(hub->BuyButton());
    EXPECT_EQ(Local->Gold, 300 - price);
    EXPECT_FALSE(slot->ItemBtn()->IsInteractable());
    if (weapon) {
        EXPECT_EQ(hub->UIWeaponList->Items[weapons]->propertyBase(), card);
    }
    EXPECT_FALSE(zv::Store::Instance().GetString("GameSave").empty()) << "the buy stored the run";

    std::vector<int> paid;
    for (int i = 0; i < 3; ++i) {
        const int gold = Local->Gold;
        Tap(hub->RefreshButton());
        paid.push_back(gold - Local->Gold);
    }
    EXPECT_EQ(paid, (std::vector<int>{2, 3, 4}));
}

} // namespace
