// The in-run face in the game scene as the game builds it: the run flow loads the HUD and
// hands it to the local player, the floating texts and the stick are the scene's own, the
// player carries its life bar, and the keys walk it.
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/match/GameManager.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hud/HudFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/hud/UIProgressBar.h"
#include "game/ui/menus/UIManagers.h"
#include "tests/game/ui/HudGameScene.h"

namespace {

using HudInGameScene = HudGameScene;

TEST_F(HudInGameScene, TheRunShowsTheHudOverTheLocalPlayerAndTheKeysWalkIt) {
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    UIPlayerBank* bank = UIPlayerBank::Current();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(UIManagers::Instance()->IsOverlayMenu(bank));
    EXPECT_EQ(bank->PlayerInfor->Alpha(), 1); // shown whole at the wave's entry
    FirstPlayerController* player = GameManager::Instance()->LocalPlayer();
    ASSERT_NE(player, nullptr);
    // The player writes its health into the HUD it was handed.
    player->UpdateHealthUI(7, 10);
    EXPECT_EQ(bank->HealthValue->GetText(), "7 / 10");
    ASSERT_NE(TipManager::Current(), nullptr);
    auto* bar = player->Owner().GetComponentInChildren<UIProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsHidden());

    // A hit on the player floats over it.
    const int before = TipManager::Current()->CurrentNumberOfTexts();
    ArenaHooks::Instance().FloatingTexts(player, 3, {}, 0, false, false, false, false, 1, HitType::NORMAL);
    EXPECT_EQ(TipManager::Current()->CurrentNumberOfTexts(), before + 1);

    PlayerUIInput::UIJoystick* stick = PlayerUIInput::UIJoystick::Current();
    ASSERT_NE(stick, nullptr);
    const float x = player->Position().x;
    // The rig runs frames without a driver: its input pass is ours.
    zv::Input::QueueKey(zv::Key::D, true);
    zv::Input::BeginFrame();
    Frames(30);
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{1, 0}));
    EXPECT_GT(player->Position().x, x + 20);
    zv::Input::QueueKey(zv::Key::D, false);
    zv::Input::BeginFrame();
    Frames(1);
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0}));
}

} // namespace
