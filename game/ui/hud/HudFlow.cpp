/*
 * Connects the in-run screens to the flow of a run by filling slots in FlowHooks and HudScene. At
 * the start of a run the spawn slot runs a chain of routines that loads the HUD, then the hub,
 * then whatever was installed before. The other slots look up the live screen at the moment they
 * are called, act on it if there is one, and pass the call on to the function they replaced.
 */
#include "game/ui/hud/HudFlow.h"

#include <functional>
#include <utility>

#include "engine/content/ContentHandle.h"
#include "engine/render/CameraFollow.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/ui/hub/UIGameReward.h"
#include "game/ui/hub/UIWarehouseFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/menus/UIManagers.h"

namespace {

bool s_Installed = false;

zv::Routine LoadHud(MainService& service) {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) co_return;
    zv::Ref<MainService> keep(&service);
    zv::ContentHandle load =
        manager->Load<UIPlayerBank>(UIMenuBase::MenuType::UIGamePlayerUI, [keep](UIPlayerBank* bank) {
            if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu(bank);
            if (MainService* s = keep.Get())
                if (FirstPlayerController* player = s->Player) player->SetPlayerBank(bank->ForPlayer());
        });
    co_await load;
}

// The HUD first, the hub over it, then whatever another screen loads; the chain is held by
// value in the routine.
zv::Routine SpawnChain(std::function<zv::Routine(MainService&)> others, MainService& service) {
    co_await LoadHud(service);
    co_await LoadWarehouse();
    if (others) co_await others(service);
}

} // namespace

void InstallHudFlow() {
    FlowHooks& flow = FlowHooks::Instance();
    // Once per process, and again after the slots were dropped (tests).
    if (s_Installed && flow.SpawnUI) return;
    // The flag alone does not block a new installation: once SpawnUI is empty again, the slots are
    // filled anew.
    s_Installed = true;
    InstallWarehouseFlow();
    HudScene& scene = HudScene::Instance();
    // The GameManager is looked up at every call, so the slot can outlive one scene and still read
    // the camera of the next; none is returned while there is no manager or no follow camera.
    scene.MainRenderCamera = []() -> const zv::Camera2D* {
        GameManager* game = GameManager::Instance();
        const zv::CameraFollow* follow = game ? game->MainRenderCamera.Get() : nullptr;
        return follow ? &follow->Camera() : nullptr;
    };
    scene.LocalPlayerReferences = []() -> PlayerReferences* {
        GameManager* game = GameManager::Instance();
        return game ? game->LocalPlayerReferences() : nullptr;
    };

    // The old function is moved into the capture before the slot is assigned, so the new function
    // wraps it rather than losing it. The same pattern serves the slots below, and it is why a
    // second installation would stack the wrappers.
    flow.SpawnUI = [others = std::move(flow.SpawnUI)](MainService& service) {
        return SpawnChain(others, service);
    };
    // The reward bar loads with the HUD and stands over it.
    UIGameReward::InstallFlow();
    flow.SetPlayerPageState = [others = std::move(flow.SetPlayerPageState)](int state) {
        if (UIPlayerBank* bank = UIPlayerBank::Current()) bank->SetPlayerPageState(static_cast<float>(state));
        if (others) others(state);
    };
    flow.ShowHarvestTip = [others = std::move(flow.ShowHarvestTip)](int value, float x, float y) {
        if (TipManager* tips = TipManager::Instance()) {
            GameManager* game = GameManager::Instance();
            // The tip is shown even when there is no local player; the player is then passed as
            // null.
            tips->ShowTip(TipType::Harvest, value, {x, y}, game ? game->LocalPlayer() : nullptr);
        }
        if (others) others(value, x, y);
    };
    flow.SceneDestroyed = [others = std::move(flow.SceneDestroyed)] {
        // The cached manager belongs to the ending scene; dropping it makes the next
        // TipManager::Instance() search again.
        TipManager::ClearInstance();
        if (others) others();
    };
}
