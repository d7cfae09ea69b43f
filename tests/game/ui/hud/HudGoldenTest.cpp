// The arena frame with the in-run face over it, drawn offscreen at the reference size and
// compared with its golden image: the HUD, the life bars of the player and of a boss,
// floating numbers rising over a monster and the player, and the stick mid-drag.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/hud/HudWorld.h"

namespace hud::test {
namespace {

const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class HudGolden : public HudWorld {
protected:
    // Outlives the scene: the HUD's vignette points into it until the scene is torn down.
    zv::WorldRenderer world;
};

TEST_F(HudGolden, TheArenaWithTheHudLifeBarsFloatingNumbersAndTheStickMidDrag) {
    ASSERT_TRUE(Driver->EnableFrames(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT));
    Driver->GetRenderer().SetContentRoot(CONTENT.string());
    world.AddArmatureSource<zv::ArmatureComponent, zv::ArmatureQuad>(
        [](const zv::ArmatureComponent& a) { return a.Flavour() == zv::ArmatureFlavour::World; });
    HudScene::Instance().Vignette = [this] { return &world.Vignette(); };
    Driver->SetDrawCallback([this](zv::Renderer& r) {
        world.DrawAll(r, Camera);
        zv::UiRenderer::DrawAll(r, &Camera);
    });

    FirstPlayerController* player = MakePlayer({0, -40});
    ASSERT_NE(player, nullptr);
    Unit* slime = MakeSlime({180, 240});
    ASSERT_NE(slime, nullptr);
    UnitStats* bruteStats = nullptr;
    for (MonsterSettings& m : Data->AllMonsters)
        if (m.Settings.TemplatePath == BRUTE) bruteStats = &m.Settings;
    ASSERT_NE(bruteStats, nullptr);
    Boss* boss = Spawn<Boss>(BRUTE, {-150, 90}, bruteStats);
    ASSERT_NE(boss, nullptr);
    UIPlayerBank* bank = OpenHud();
    ASSERT_NE(bank, nullptr);
    TipManager* tips = TipManager::CreateFromContent();
    ASSERT_NE(tips, nullptr);
    PlayerUIInput::UIJoystick* stick = PlayerUIInput::UIJoystick::CreateFromContent();
    ASSERT_NE(stick, nullptr);
    Frames(1);

    ArenaHooks::Instance().SetMatchState(MatchState::Playing);
    bank->SetPlayerPageState(1);
    Run->AddGold(25);
    Run->SetBonusGold(6);
    player->UpdateHealthUI(14, 20);
    boss->TakeDamage(40, nullptr, false, false, nullptr, 1, true);
    auto hit = ArenaHooks::Instance().FloatingTexts;
    hit(slime, 12, {}, 0, true, false, false, false, 1, HitType::NORMAL);
    hit(boss, 40, {}, 0, false, false, false, false, 1, HitType::GOLD_ON_CRIT_KILL);
    hit(player, 3, {}, 0, false, false, false, false, 1, HitType::NORMAL);
    tips->ShowTip(TipType::Health, 5, player->Position() + zv::Vec2{40, 0}, player);

    const zv::Vec2 press{420, 900};
    const std::uint64_t f = Driver->FramesRun();
    Driver->ScriptPointer(f, zv::PointerPhase::Down, press);
    Driver->ScriptPointer(f + 1, zv::PointerPhase::Move, press + zv::Vec2{20, -20});
    Driver->ScriptPointer(f + 2, zv::PointerPhase::Move, press + zv::Vec2{36, -30});
    Frames(10); // the numbers part way up, the counter mid-pop
    ASSERT_TRUE(stick->IsHeld());
    ASSERT_GT(tips->CurrentNumberOfTexts(), 3);

    gameui::test::ExpectFrameMatchesGolden(*Driver, GOLDEN, "hud_arena");
}

} // namespace
} // namespace hud::test
