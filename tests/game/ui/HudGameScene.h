#pragma once
// The game scene as the game's scene table builds it, over the run flow's rig: the screen
// manager, the HUD's hand-over and scene parts, then the run flow's parts.
#include "engine/core/SceneManager.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hud/HudFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/menus/UIManagers.h"
#include "tests/game/flow/FlowRig.h"

class HudGameScene : public FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        RegisterGameUiKinds();
        zv::SceneManager::RegisterScene(SCENE, [this](zv::Scene&) {
            if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
            if (!UIManagers::Instance()) UIManagers::Create();
            InstallHudFlow();
            HudScene::BuildSceneParts();
            Parts = GameLevel::Build();
            // An empty arena: the wave runs out without a fight.
            if (EmptyArena) Parts.Director->SpawnGroup = [](const WaveGroupData&, bool) {};
        });
    }

    // Set before the scene loads: the director releases no monster.
    bool EmptyArena = false;
};
