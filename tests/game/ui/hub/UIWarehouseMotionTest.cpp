// The hub's slots, weapon list and panels: where they stand and move, Esc and the pointer's
// highlight.
#include "engine/content/Content.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/panels/UIMenuPause.h"
#include "tests/game/ui/hub/HubWorld.h"

namespace hub::test {
namespace {

// X reads where a panel stands along its anchor and Shown whether it is active together with its
// parents. The tests check both, because a panel parked at R must also be inactive and not merely
// out of view.
class WarehouseMotion : public HubWorld {
protected:
    float X(const zv::Ref<zv::RectTransform>& r) const { return r->AnchoredPosition().x; }
    bool Shown(const zv::Ref<zv::RectTransform>& r) const { return r->Owner().ActiveInHierarchy(); }
};

TEST_F(WarehouseMotion, PanelsStartParkedOutOfViewAndSlideInOverThreeTenthsOfASecond) {
    for (const auto* r : {&Hub->CardInforTransform, &Hub->ShopBuyTransform, &Hub->LevelSelectTransform,
                          &Hub->BoxSelectTransform, &Hub->WeaponSynthTransform, &Hub->RecycleTransform}) {
        EXPECT_EQ(X(*r), UIWarehouse::R);
        EXPECT_FALSE(Shown(*r)) << "parked panels are not drawn, whatever the window's shape";
    }
    // The weapon list parks at the negative of R, on the side opposite the other panels, so a
    // shared check against R would not fit it.
    EXPECT_EQ(X(Hub->WeaponsTransform), -UIWarehouse::R);
    EXPECT_FALSE(Shown(Hub->WeaponsTransform));
    EXPECT_EQ(Hub->CancleButton()->Owner().GetComponent<zv::CanvasGroup>()->Alpha(), 0);
    EXPECT_FALSE(Hub->Buttons->ActiveSelf());

    WaveEnd(0);
    OpenShop();
    // The tap runs for only 2 frames here, so the next checks catch the panel partway between R
    // and INFOR_IN_X.
    Tap(Slot(0), 2);
    EXPECT_TRUE(Shown(Hub->CardInforTransform));
    Frames(8); // 0.15 s in
    EXPECT_GT(X(Hub->CardInforTransform), UIWarehouse::INFOR_IN_X);
    EXPECT_LT(X(Hub->CardInforTransform), UIWarehouse::R);
    // These frames carry the slide past its 0.3 s. From then on the position must equal the
    // resting constant exactly, not just come near it.
    Frames(14);
    EXPECT_EQ(X(Hub->CardInforTransform), UIWarehouse::INFOR_IN_X);
    EXPECT_EQ(X(Hub->ShopBuyTransform), UIWarehouse::SIDE_IN_X);
    EXPECT_EQ(Hub->CancleButton()->Owner().GetComponent<zv::CanvasGroup>()->Alpha(), 1);

    // Another card while the panel is in: the side buttons change, the panel stays put.
    Tap(Slot(1), 2);
    // Read straight after the tap and before Settle, since a slide started again from R would have
    // ended by then and gone unnoticed.
    EXPECT_EQ(X(Hub->CardInforTransform), UIWarehouse::INFOR_IN_X);
    Settle();
    EXPECT_EQ(Hub->ShownCard(), Slot(1)->ShopItemData().Card);

    // Leaving the keeper slides the panel out while the slots shrink, all in game time.
    Hub->HideItems();
    // Nine frames are about half of the 0.3 s, so the scale must lie strictly between 0 and 1. It
    // is kept to compare with the value after the freeze.
    Frames(9);
    const float scale = Hub->ItemsTranform->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 0);
    EXPECT_LT(scale, 1);
    EXPECT_GT(X(Hub->CardInforTransform), UIWarehouse::INFOR_IN_X);
    // Frames still run at time scale 0 but game time does not advance. Thirty of them would be
    // enough to finish the motion if it ran on unscaled time.
    zv::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalScale().x, scale) << "stands still with the game";
    // Game time has to run again before Settle, or the shrink could not reach its end.
    zv::Time::SetTimeScale(1);
    Settle();
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(Hub->ItemsTranform->GetTransform().LocalRotationZ(), -90);
    EXPECT_EQ(X(Hub->CardInforTransform), UIWarehouse::R);
    EXPECT_FALSE(Shown(Hub->CardInforTransform));
    EXPECT_FALSE(Shown(Hub->ShopBuyTransform));
}

TEST_F(WarehouseMotion, ARerollsNewOffersComeWhenTheSlotsHaveShrunk) {
    Run->Gold = 100;
    WaveEnd(0);
    OpenShop();
    const CardBase* before = Slot(0)->ShopItemData().Card;
    // Taken as a copy, because the roll replaces the hub's list and the comparison below needs the
    // offers from before it.
    const std::vector<ShopItem> old = Hub->ShopItems();
    Tap(Hub->RefreshButton(), 2);
    Frames(10); // 0.2 s: still shrinking
    // Until the slots have shrunk, both the hub's list and the slot keep the old offers, so the
    // player doesn't see cards change in place.
    EXPECT_EQ(Hub->ShopItems().size(), old.size());
    EXPECT_EQ(Slot(0)->ShopItemData().Card, before);
    Frames(10); // past 0.3 s
    EXPECT_FALSE(Hub->ShopItems().empty());
    bool changed = false;
    // One differing card is enough, since a roll may bring some of the same cards back at the same
    // place.
    for (std::size_t i = 0; i < old.size(); ++i)
        changed = changed || Hub->ShopItems()[i].Card != old[i].Card;
    EXPECT_TRUE(changed);
    Settle();
    EXPECT_TRUE(Hub->IsShowItemsPanel()) << "shown again with the new offers";
}

TEST_F(WarehouseMotion, TheWeaponListShowsOwnedEmptyAndUnusableSlots) {
    // With 4 usable slots and 2 weapons, the six slots of the asset split into 0-1 owned, 2-3
    // empty and 4-5 unusable, which are the three branches below.
    Run->UpdateEffectValue(EffectKey::weapon_slot, 4);
    Run->AddWeapon(Weapon("Pistol", 1), false);
    Run->AddWeapon(Weapon("Sabre", 2), false);
    WaveEnd(0);
    const auto& items = Hub->UIWeaponList->Items;
    ASSERT_EQ(items.size(), 6u) << "the asset's six weapon slots";
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        UIItemBase* slot = items[i].Get();
        zv::Image* icon = slot->Icon.Get();
        if (i < 2) {
            EXPECT_EQ(slot->propertyBase(), Run->Weapons[i]);
            EXPECT_TRUE(icon->Owner().ActiveSelf());
            EXPECT_EQ(icon->Sprite().Path, Run->Weapons[i]->IconPath);
        } else if (i < 4) {
            EXPECT_EQ(slot->propertyBase(), nullptr);
            EXPECT_FALSE(icon->Owner().ActiveSelf()) << "an empty slot";
        } else {
            EXPECT_TRUE(icon->Owner().ActiveSelf());
            EXPECT_EQ(icon->Sprite().Path, ItemService::Instance()->ForkSprite) << "a cross";
            EXPECT_FALSE(icon->RaycastTarget());
        }
        // Levels count from 1 and the level sprites from 0: the Pistol of level 1 takes sprite 0,
        // the Sabre of level 2 takes sprite 1. Empty and unusable slots use sprite 0.
        EXPECT_EQ(slot->BackImage()->Sprite().Path,
                  ItemService::Instance()->GetLevelSprite(true, i < 2 ? Run->Weapons[i]->Level() - 1 : 0));
    }
    // A weapon gone leaves its slot empty: a click on it opens nothing.
    Run->RemoveWeapon(Run->Weapons[1]);
    // The list is refreshed after the run's weapons change, so slot 1 is drawn as empty before it
    // is tapped.
    Hub->UIWeaponList->UpdateWeaponList();
    OpenShop();
    Tap(Hub->SwitchButton());
    Settle();
    Tap(items[1].Get());
    Settle();
    EXPECT_FALSE(Hub->IsShowInforPanel());
}

TEST_F(WarehouseMotion, EscClosesTheInfoPanelThenTheWeaponListThenPauses) {
    // Stands in for the match flow: Pauses counts only the calls that pause, and State follows
    // them, so the menu reads back what it asked for.
    struct PauseStandIn {
        MatchState State = MatchState::Shoping;
        int Pauses = 0;
    } flow;
    PauseFlow hooks;
    hooks.GetMatchState = [&flow] { return flow.State; };
    hooks.GamePause = [&flow](bool pause) {
        flow.Pauses += pause ? 1 : 0;
        flow.State = pause ? MatchState::Pause : MatchState::Shoping;
    };
    UIMenuPause::SetFlow(hooks);
    UIMenuPause* pause = UIMenuPause::CreateFromContent();
    ASSERT_NE(pause, nullptr);
    WaveEnd(0);
    OpenShop();
    Tap(Hub->SwitchButton());
    Settle();
    // The info panel is opened while the weapon list is in. Both must be open, or the order in
    // which Esc closes them could not be told.
    Tap(Slot(0));
    Settle();
    ASSERT_TRUE(Hub->IsShowInforPanel());
    ASSERT_TRUE(Hub->IsShowWeapons());
    // Key down and key up fall on two successive frames, so each call is one press, and the slides
    // end before the next one.
    auto esc = [this] {
        Driver->ScriptKey(Driver->FramesRun(), zv::Key::Escape, true);
        Driver->ScriptKey(Driver->FramesRun() + 1, zv::Key::Escape, false);
        Frames(2);
        Settle();
    };
    esc();
    EXPECT_FALSE(Hub->IsShowInforPanel());
    EXPECT_TRUE(Hub->IsShowWeapons());
    // The press that closed a panel must not reach the pause menu as well.
    EXPECT_EQ(flow.Pauses, 0);
    esc();
    EXPECT_FALSE(Hub->IsShowWeapons());
    EXPECT_EQ(flow.Pauses, 0);
    esc();
    EXPECT_EQ(flow.Pauses, 1) << "nothing of the hub open: the pause";
    // The hooks hold a reference to the local flow, so they are dropped before it goes out of
    // scope.
    UIMenuPause::SetFlow({});
}

TEST_F(WarehouseMotion, SlotsButtonsAndWeaponSlotsLightUpUnderThePointer) {
    Run->AddWeapon(Weapon("Pistol", 1), false);
    WaveEnd(0);
    OpenShop();
    // The weapon list must be in before its slot can be hovered at its screen position.
    Tap(Hub->SwitchButton());
    Settle();
    auto hover = [this](const zv::Component* c) {
        zv::UiInput::QueueHover(zv::RectTransform::Of(c->Owner())->ScreenPosition());
        Frames(2);
    };
    hover(Slot(2));
    EXPECT_TRUE(Slot(2)->IsHovered());
    EXPECT_TRUE(Slot(2)->HoverMark->ActiveSelf());
    hover(Hub->RefreshButton());
    // Moving on to another element must clear the mark of the slot the pointer left.
    EXPECT_FALSE(Slot(2)->HoverMark->ActiveSelf());
    auto* look = Hub->RefreshButton()->Owner().GetComponent<UIButtonLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(Hub->RefreshButton()->Owner().GetComponent<zv::Image>()->Sprite().Path, look->Hover.Path);
    ASSERT_FALSE(Hub->UIWeaponList->Items.empty());
    UIItemBase* weapon = Hub->UIWeaponList->Items[0].Get();
    hover(weapon);
    EXPECT_TRUE(weapon->HoverMark->ActiveSelf());
}

} // namespace
} // namespace hub::test
