/*
 * Ties the hub to the run flow in both directions. Calls from the hub reach the keepers and box
 * items through UIWarehouseLinks, and calls from the flow reach the hub through the FlowHooks
 * slots. Each hook looks the hub up when it fires, so it may be installed before LoadWarehouse has
 * brought the screen in; until then the hub's part is skipped.
 */
#include "game/ui/hub/UIWarehouseFlow.h"

#include <utility>

#include "engine/content/ContentHandle.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/loot/PickupItem.h"
#include "game/flow/npc/LevelNPC.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/npc/ShopNPC.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/menus/UIManagers.h"

zv::Routine LoadWarehouse() {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) co_return;
    // The callback asks for the manager again instead of capturing the pointer above, since it may
    // run after this frame has suspended.
    zv::ContentHandle load =
        manager->Load<UIWarehouse>(UIMenuBase::MenuType::UIWarehouse, [](UIWarehouse* hub) {
            if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu(hub);
        });
    co_await load;
}

namespace {

// The keepers and box items of the game scene, found at every use: they come and go with it.
UIWarehouseLinks SceneLinks() {
    UIWarehouseLinks links;
    links.SetShopItems = [](const std::vector<ShopItem>& items) {
        if (NPCManager* npcs = NPCManager::Instance())
            if (ShopNPC* shop = npcs->GetNPC<ShopNPC>(NPCType::ShopNPC)) shop->SetItems(items);
    };
    links.SetLevelItems = [](const std::vector<LevelUpCard*>& cards) {
        if (NPCManager* npcs = NPCManager::Instance())
            if (LevelNPC* level = npcs->GetNPC<LevelNPC>(NPCType::LevelNPC)) level->SetItems(cards);
    };
    links.SetLevelTipPoint = [](bool on) {
        if (NPCManager* npcs = NPCManager::Instance())
            if (NPCBase* level = npcs->Find(NPCType::LevelNPC)) level->SetTipPointState(on);
    };
    links.UsePickup = [](PickupItem* item) {
        if (item) item->OnUsed();
    };
    return links;
}

} // namespace

void InstallWarehouseFlow() {
    UIWarehouse::RegisterKind();
    UIWarehouseLinks& links = UIWarehouse::Links();
    // The links are filled as a set, and one entry set beforehand keeps the whole default set out,
    // so a caller that supplies its own must supply each one it needs.
    if (!links.SetShopItems && !links.SetLevelItems && !links.SetLevelTipPoint && !links.UsePickup)
        links = SceneLinks();
    FlowHooks& flow = FlowHooks::Instance();
    // The former hook is moved into the new one and runs after the hub, so earlier listeners keep
    // working. Installing twice over filled slots would nest the hooks and run the hub twice per
    // call.
    flow.SetHubData = [others = std::move(flow.SetHubData)] {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->SetData();
        if (others) others();
    };
    flow.ShowItems = [others = std::move(flow.ShowItems)](NPCType npc) {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->ShowItems(npc);
        if (others) others(npc);
    };
    flow.HideItems = [others = std::move(flow.HideItems)] {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->HideItems();
        if (others) others();
    };
    flow.ShowCardInfor = [others = std::move(flow.ShowCardInfor)](CardBase* card, int price,
                                                                  std::string_view from, PickupItem* item) {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->ShowCardInfor(card, price, from, item);
        if (others) others(card, price, from, item);
    };
    flow.HideCardInfor = [others = std::move(flow.HideCardInfor)](CardBase* card) {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->HideCardInfor(card);
        if (others) others(card);
    };
    flow.ClearAllUI = [others = std::move(flow.ClearAllUI)] {
        if (UIWarehouse* hub = UIWarehouse::Instance()) hub->ClearAllUI();
        if (others) others();
    };
}
