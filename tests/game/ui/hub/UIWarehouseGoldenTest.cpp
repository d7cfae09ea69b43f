// The hub drawn offscreen and compared with its golden images: the shop with the info panel
// on a weapon offer and the weapon list open, the level keeper's four cards, and the shop in a
// landscape window, where nothing parked may show beside the portrait layout.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/hub/HubWorld.h"

namespace hub::test {
namespace {

const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class WarehouseGolden : public HubWorld {
protected:
    void Begin(int width, int height) { ASSERT_TRUE(gameui::test::DrawInterface(*Driver, width, height)); }
    void ExpectMatchesGolden(const std::string& name) {
        gameui::test::ExpectFrameMatchesGolden(*Driver, GOLDEN, name);
    }
    // The shop open with one offer locked and the list of three weapons.
    void ShopWithWeapons() {
        Run->Gold = 60;
        Run->AddWeapon(Weapon("Pistol", 1), false);
        Run->AddWeapon(Weapon("Sabre", 2), false);
        Run->AddWeapon(Weapon("Hammer", 3), false);
        Service->UpgradesToProcess = {2, 3};
        WaveEnd(1);
        OpenShop();
        Slot(3)->UpdateLockState();
    }
    void ClickAWeaponOffer() {
        for (int i = 0; i < 4; ++i) {
            if (!dynamic_cast<WeaponCard*>(Slot(i)->ShopItemData().Card)) continue;
            Tap(Slot(i));
            Settle();
            return;
        }
        // No weapon among the offers: the first offer's panel.
        Tap(Slot(0));
        Settle();
    }
};

TEST_F(WarehouseGolden, TheShopWithTheInfoPanelOnAWeaponAndTheWeaponListOpen) {
    Begin(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT);
    ShopWithWeapons();
    Tap(Hub->SwitchButton());
    Settle();
    ClickAWeaponOffer();
    ASSERT_TRUE(Hub->IsShowInforPanel());
    ASSERT_TRUE(Hub->IsShowWeapons());
    ExpectMatchesGolden("hub_shop_weapon_infor");
}

TEST_F(WarehouseGolden, TheLevelKeepersFourCards) {
    Begin(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT);
    Run->Gold = 20;
    Service->UpgradesToProcess = {2, 3};
    WaveEnd(1);
    Hub->ShowItems(NPCType::LevelNPC);
    Settle();
    Tap(Slot(2));
    Settle();
    ASSERT_EQ(Hub->CurrentMenu(), UIWarehouse::MENU_UPGRADE);
    ExpectMatchesGolden("hub_level_cards");
}

TEST_F(WarehouseGolden, ALandscapeWindowShowsNothingParked) {
    Begin(zv::HeadlessDriver::DEFAULT_HEIGHT, zv::HeadlessDriver::DEFAULT_WIDTH);
    ShopWithWeapons();
    ASSERT_FALSE(Hub->IsShowInforPanel());
    ASSERT_FALSE(Hub->IsShowWeapons());
    ExpectMatchesGolden("hub_landscape");
}

} // namespace
} // namespace hub::test
