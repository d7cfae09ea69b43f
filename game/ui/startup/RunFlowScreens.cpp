#include "game/ui/startup/RunFlowScreens.h"

#include "engine/content/ContentHandle.h"
#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraFollow.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/menus/UIManagers.h"

namespace {

constexpr float DARK_SECONDS = 0.5f;
constexpr float CLEAR_SECONDS = 1.3f;

// The HUD, loaded as a screen of its own; the reward bar and the hub join it once they exist.
zv::Routine SpawnUI(MainService& service) {
    UIManagers* screens = UIManagers::Instance();
    if (!screens) co_return;
    zv::Ref<MainService> owner(&service);
    zv::ContentHandle hud =
        screens->Load<UIPlayerBank>(UIMenuBase::MenuType::UIGamePlayerUI, [owner](UIPlayerBank* bank) {
            if (MainService* s = owner.Get(); s && s->Player) s->Player->SetPlayerBank(bank->ForPlayer());
            if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu(bank);
        });
    co_await hud;
}

} // namespace

void RunFlowScreens::Build() {
    HudScene::BuildSceneParts();
    HudScene& hud = HudScene::Instance();
    hud.MainRenderCamera = []() -> const zv::Camera2D* {
        GameManager* flow = GameManager::Instance();
        const zv::CameraFollow* camera = flow ? flow->MainRenderCamera.Get() : nullptr;
        return camera ? &camera->Camera() : nullptr;
    };
    hud.LocalPlayerReferences = []() -> PlayerReferences* {
        GameManager* flow = GameManager::Instance();
        return flow ? flow->LocalPlayerReferences() : nullptr;
    };

    FlowHooks& hooks = FlowHooks::Instance();
    hooks.SpawnUI = SpawnUI;
    hooks.SetPlayerPageState = [](int state) {
        if (UIPlayerBank* bank = UIPlayerBank::Current()) bank->SetPlayerPageState(static_cast<float>(state));
    };
    hooks.ShowHarvestTip = [](int value, float x, float y) {
        TipManager* tips = TipManager::Instance();
        GameManager* flow = GameManager::Instance();
        if (tips && flow) tips->ShowTip(TipType::Harvest, value, {x, y}, flow->LocalPlayer());
    };
    // Until the rest phase has its hub and its portal, it leads straight on to the next wave
    // the way the portal's passage goes: take-off, half a second to dark, the player parked,
    // the screen clear again after 1.3 s, the next wave.
    hooks.OpenRestPhase = [] {
        GameManager* flow = GameManager::Instance();
        if (!flow) return;
        zv::Ref<GameManager> ref(flow);
        flow->GoNextLevel([ref] {
            zv::Timers::Instance().After(
                DARK_SECONDS,
                [ref] {
                    GameManager* g = ref.Get();
                    if (!g) return;
                    g->ReadEnterNextLevel();
                    zv::Timers::Instance().After(
                        CLEAR_SECONDS,
                        [ref] {
                            if (GameManager* again = ref.Get()) again->CompleteWork();
                        },
                        g);
                },
                ref.Get());
        });
    };
}
