// A copied screen (a second toast, a pooled list row) keeps the game's components pointing
// into the copy, never back at the original.
#include "engine/ui/UiTree.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

class Copies : public GameUiTest {};

TEST_F(Copies, CopiedScreenPointsIntoItself) {
    zv::GameObject* original = OpenFixture();
    ASSERT_NE(original, nullptr);
    Find<MyGridLayout>(*original, "List/Viewport/Content")->LineFeedNum = 3;
    zv::GameObject* copy = zv::UiTree::Instantiate(*original, original->GetTransform().Parent(), "Copy");
    ASSERT_NE(copy, nullptr);
    auto inCopy = [copy](const zv::Component* c) {
        return c && c->Owner().GetTransform().IsChildOf(copy->GetTransform());
    };

    auto* tab = Find<UISelectButton>(*copy, "Tabs/TabA");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(inCopy(tab->bg.Get()));
    EXPECT_TRUE(inCopy(tab->text.Get()));
    ASSERT_EQ(tab->images.size(), 1u);
    EXPECT_TRUE(inCopy(tab->images[0].Get()));
    EXPECT_EQ(tab->sprites.size(), 2u);

    auto* view = Find<ScrollViewNoDrag>(*copy, "List");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(inCopy(view->Content()));
    EXPECT_TRUE(inCopy(view->Viewport()));
    EXPECT_TRUE(inCopy(view->VerticalScrollbar()));
    EXPECT_FLOAT_EQ(view->ScrollSensitivity, 40);
    EXPECT_EQ(Find<MyGridLayout>(*copy, "List/Viewport/Content")->LineFeedNum, 3);

    auto* rim = Find<UIButtonLook>(*copy, "Tabs/TabA/Rim");
    ASSERT_NE(rim, nullptr);
    EXPECT_TRUE(inCopy(rim->Control.Get()));
    EXPECT_EQ(rim->Hover.Path, "sprites/ui/tab_hover.png");
    auto* binding = Find<UIKeyBinding>(*copy, "Confirm");
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->Key, UIKeyBindingType::Confirm);
    EXPECT_TRUE(inCopy(binding->TargetButton()));
}

} // namespace
} // namespace gameui::test
