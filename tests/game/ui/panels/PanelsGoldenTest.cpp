// The pause panel with a tier-3 weapon's detail open, and the stats panel, drawn offscreen at
// the reference size and compared with their golden images.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/panels/UICardList.h"
#include "game/ui/panels/UIItemBase.h"
#include "game/ui/panels/UIPlayerAttributes.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

// The reference images lie in the test folder given by the build, so the working directory does
// not matter.
const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class PanelsGolden : public PanelsWorld {
protected:
    // Hooks the interface drawing up to the driver; both tests call it before they open a screen.
    void Begin(zv::HeadlessDriver& driver) { ASSERT_TRUE(gameui::test::DrawInterface(driver)); }
    void ExpectMatchesGolden(zv::HeadlessDriver& driver, const std::string& name) {
        gameui::test::ExpectFrameMatchesGolden(driver, GOLDEN, name);
    }
};

TEST_F(PanelsGolden, PausePanelWithATierThreeWeaponsDetail) {
    // These cards are what the picture shows, repeated ones included, so a change to them or to
    // their order can call for a new golden image.
    Run->AddCharacter(Character(0));
    Run->AddItem(Prop("SturdyBoots"));
    Run->AddItem(Prop("SturdyBoots"));
    Run->AddItem(Prop("Whetstone"));
    Run->AddWeapon(Weapon("Sabre", 1), false);
    Run->AddWeapon(Weapon("Sabre", 1), false);
    Run->AddWeapon(Weapon("Pistol", 2), false);
    Run->AddWeapon(Weapon("Sabre", 3), false);
    zv::HeadlessDriver driver;
    Begin(driver);
    UIMenuPause* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    driver.RunFrames(10);
    pause->GamePause(true);
    driver.RunFrames(1);
    UIItemBase* blade3 = nullptr;
    // Finds the slot by its card instead of its position, skipping empty slots. The two tier-1
    // Sabres are other cards, so they do not match.
    for (const auto& slot : pause->UICardList->WeaponItemList())
        if (slot && slot->propertyBase() == Weapon("Sabre", 3)) blade3 = slot.Get();
    ASSERT_NE(blade3, nullptr);
    // The tap is set for the current frame count, so it takes place in the RunFrames call that
    // follows, at the slot's centre.
    driver.ScriptTap(driver.FramesRun(), Centre(blade3->GetRectTransform()));
    driver.RunFrames(40); // the detail has slid in
    // Stops here when the tap missed, which says more than a picture that differs.
    ASSERT_TRUE(pause->IsShowInfor());
    ExpectMatchesGolden(driver, "pause_panel_detail");
}

TEST_F(PanelsGolden, StatsPanel) {
    // The values mix positive, negative and zero, with maximum health at 120 above its cap of 100,
    // so one picture covers the different ways a stat can stand.
    Run->UpdateEffectValue("stat_max_hp", 120);
    Run->UpdateEffectValue("hp_cap", 100);
    Run->UpdateEffectValue("stat_armor", -3);
    Run->UpdateEffectValue("stat_attack_speed", 12);
    Run->UpdateEffectValue("stat_dodge", 15);
    Run->UpdateEffectValue("stat_luck", 0);
    Run->UpdateEffectValue("stat_speed", -5);
    Run->UpdateEffectValue("stat_harvesting", 8);
    zv::HeadlessDriver driver;
    Begin(driver);
    zv::GameObject* screen = Open("PlayerAttributes");
    ASSERT_NE(screen, nullptr);
    driver.RunFrames(1);
    // The stats are set before the page is shown, and two frames pass before the comparison.
    screen->GetComponent<UIPlayerAttributes>()->ShowPage(true);
    driver.RunFrames(2);
    ExpectMatchesGolden(driver, "stats_panel");
}

} // namespace
} // namespace panels::test
