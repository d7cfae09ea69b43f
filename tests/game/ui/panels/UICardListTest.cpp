// The owned-card list of the pause panel's layout over the local participant's cards.
#include "game/ui/panels/UICardList.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

class UICardListTest : public PanelsWorld {
protected:
    UICardList* OpenList() {
        m_Screen = Open("PausePanel");
        return m_Screen ? Find<UICardList>(*m_Screen, "Content/Panel/List") : nullptr;
    }
    // The cards of the active weapon slots in sibling order (the first shown first).
    static std::vector<const CardBase*> WeaponRow(const UICardList& list) {
        std::vector<const CardBase*> out;
        for (zv::Transform* child : list.WeaponItemParent->GetTransform().Children())
            if (child->Owner().ActiveSelf())
                if (auto* slot = child->Owner().GetComponent<UIItemBase>())
                    out.push_back(slot->propertyBase());
        return out;
    }
    static int ActiveChildren(const zv::GameObject& parent) {
        int n = 0;
        for (zv::Transform* child : parent.GetTransform().Children())
            n += child->Owner().ActiveSelf() ? 1 : 0;
        return n;
    }
    zv::GameObject* m_Screen = nullptr;
};

TEST_F(UICardListTest, ListsTheOwnedCardsOnePerFrameNewestWeaponFirst) {
    PropCard* x = Prop("SturdyBoots");
    Run->AddCharacter(Character(0));
    Run->AddItem(x);
    Run->AddItem(x);
    WeaponCard* a = Weapon("Sabre", 1);
    WeaponCard* b = Weapon("Sabre", 1);
    WeaponCard* c = Weapon("Sabre", 3);
    for (WeaponCard* w : {a, b, c})
        Run->AddWeapon(w, false);
    Run->AddLevelUpItem(Data->AllLevelUpCards[0].get());

    UICardList* list = OpenList();
    ASSERT_NE(list, nullptr);
    Frame();
    EXPECT_FALSE(list->ItemTemplate->Owner().ActiveSelf());
    EXPECT_EQ(list->ItemTemplate->CountText->GetText(), "");
    // The character first, at the end of the first frame.
    EXPECT_EQ(ActiveChildren(*list->PropItemParent), 1);
    EXPECT_EQ(ActiveChildren(*list->WeaponItemParent), 0);
    Frames(2); // the two copies of the item
    EXPECT_EQ(ActiveChildren(*list->PropItemParent), 2);
    ASSERT_NE(list->PropItem(x->CardNumber), nullptr);
    EXPECT_EQ(list->PropItem(x->CardNumber)->CountText->GetText(), "X2");
    Frames(3);
    EXPECT_EQ(WeaponRow(*list), (std::vector<const CardBase*>{c, b, a}));
    Frames(3); // nothing more: level-up cards have no slot
    EXPECT_EQ(ActiveChildren(*list->PropItemParent), 2);
    EXPECT_EQ(list->WeaponItemList().size(), 3u);
}

TEST_F(UICardListTest, FollowsTheCardsGainedAndLost) {
    UICardList* list = OpenList();
    Frames(2);
    PropCard* x = Prop("Whetstone");
    Run->AddItem(x);
    EXPECT_EQ(list->PropItem(x->CardNumber)->CountText->GetText(), ""); // a single copy shows no count
    Run->AddItem(x);
    Run->AddItem(x);
    EXPECT_EQ(list->PropItem(x->CardNumber)->CountText->GetText(), "X3");

    // A discarded item counts down and its slot goes with the last copy.
    Run->RemoveItem(x);
    EXPECT_EQ(list->PropItem(x->CardNumber)->CountText->GetText(), "X2");
    Run->RemoveItem(x);
    EXPECT_EQ(list->PropItem(x->CardNumber)->CountText->GetText(), "");
    Run->RemoveItem(x);
    EXPECT_EQ(list->PropItem(x->CardNumber), nullptr);
    EXPECT_EQ(list->PropItemCount(x->CardNumber), 0);

    // Combining two weapons into the next tier: two slots go, one comes, first in the row.
    WeaponCard* t1 = Weapon("Pistol", 1);
    WeaponCard* t2 = Weapon("Pistol", 2);
    Run->AddWeapon(Weapon("Sabre", 1), false);
    Run->AddWeapon(t1, false);
    Run->AddWeapon(t1, false);
    Frame();
    Run->RemoveWeapon(t1);
    Run->RemoveWeapon(t1);
    Run->AddWeapon(t2, false);
    Frame();
    const std::vector<const CardBase*> row = WeaponRow(*list);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], t2);
    EXPECT_EQ(row[1], Weapon("Sabre", 1));
    EXPECT_EQ(list->WeaponItemList().size(), 2u);
}

TEST_F(UICardListTest, TheWheelScrollsALongList) {
    for (int i = 0; i < 10; ++i) {
        Run->AddWeapon(Weapon("Sabre", 1), false);
        Run->AddWeapon(Weapon("Pistol", 1), false);
        Run->AddItem(Data->AllProp[static_cast<std::size_t>(i)].get());
    }
    UICardList* list = OpenList();
    zv::HeadlessDriver driver;
    driver.RunFrames(30);
    m_Screen->GetComponent<UIMenuPause>()->GamePause(true); // the list shows in the open panel
    driver.RunFrames(1);
    auto* view = list->Owner().GetComponent<ScrollViewNoDrag>();
    ASSERT_NE(view, nullptr);
    const float before = view->Content()->AnchoredPosition().y;
    zv::UiInput::QueueHover(Centre(list->GetRectTransform()));
    driver.RunFrames(1);
    zv::UiInput::QueueWheel({0, -3});
    driver.RunFrames(10);
    EXPECT_GT(view->Content()->AnchoredPosition().y, before);
}

} // namespace
} // namespace panels::test
