// A copied screen (a second toast, a pooled list row) keeps the game's components pointing
// into the copy, never back at the original.
#include <functional>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/NetCheck.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "game/ui/menus/UIMenuBase.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

// Copies interface components in three ways and checks what the copies hold: a whole fixture
// screen instantiated beside itself, each registered kind built from empty settings, and the
// game's own kinds filled in by hand. The screen test asks where references land, so it walks
// named paths in the copy and tests each pointer's ancestry. The other two clone a single
// component through its base pointer and let SameSettings judge the result, which makes them only
// as strict as that comparison.
class Copies : public GameUiTest {};

TEST_F(Copies, CopiedScreenPointsIntoItself) {
    zv::GameObject* original = OpenFixture();
    ASSERT_NE(original, nullptr);
    // Written on the live grid before the copy is made, so the 3 expected in the copy later has to
    // travel through Instantiate.
    Find<MyGridLayout>(*original, "List/Viewport/Content")->LineFeedNum = 3;
    // The copy gets the original's parent, making the two siblings. Neither lies inside the other,
    // so ancestry alone tells a pointer into the copy from one into the original.
    zv::GameObject* copy = zv::UiTree::Instantiate(*original, original->GetTransform().Parent(), "Copy");
    ASSERT_NE(copy, nullptr);
    // A null reference counts as outside the copy, so a link that was dropped fails just like one
    // still aimed at the original.
    auto inCopy = [copy](const zv::Component* c) {
        return c && c->Owner().GetTransform().IsChildOf(copy->GetTransform());
    };

    auto* tab = Find<UISelectButton>(*copy, "Tabs/TabA");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(inCopy(tab->bg.Get()));
    EXPECT_TRUE(inCopy(tab->text.Get()));
    // Fatal on a wrong count, because the next line indexes the first element.
    ASSERT_EQ(tab->images.size(), 1u);
    EXPECT_TRUE(inCopy(tab->images[0].Get()));
    // Sprites are plain values with no owner in the tree, so there is no ancestry to test and the
    // count is checked instead.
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

// Kinds that are not copied: the click sound, the safe-area fit, the damage vignette and the
// floating-text manager are plain components, and a toast's line belongs to its screen.
// Screens (UIMenuBase and its kinds) are built from their assets, never copied.
const std::set<std::string> NOT_COPIED = {"ButtonClickSound", "FixScreen", "UIToastItem", "DamageVignette",
                                          "TipManager"};

// Every kind a screen asset may name, the engine's and the game's, copies itself whole.
TEST_F(Copies, EveryRegisteredKindCopiesItsSettings) {
    // The list comes from the registry that the fixture's SetUp fills, so a newly registered kind
    // is tested without an edit here, unless its name is put in NOT_COPIED.
    for (const std::string& name : zv::UiKinds::Names()) {
        if (NOT_COPIED.count(name)) continue;
        SCOPED_TRACE(name);
        zv::GameObject* obj = zv::GameObject::Create("Source");
        // Counts what a bare object already carries, so the scan below looks only at what the kind
        // added. With one component before and three after, it looks at indexes 1 and 2.
        const std::size_t before = obj->ComponentCount();
        zv::UiAssetContext ctx("Copies", *obj);
        // A screen's kind refuses fields it needs (its MenuID) but still adds its component.
        zv::UiKinds::Find(name)(*obj, zv::UiAssetContext::Json::object(), ctx);
        zv::UiBehaviour* source = nullptr; // the kind's component (its element may come with it)
        // The cast gives null for an added component that is no UiBehaviour, and the scan moves
        // on; it ends at the first one that is.
        for (std::size_t i = before; i < obj->ComponentCount() && !source; ++i)
            source = dynamic_cast<zv::UiBehaviour*>(obj->ComponentAt(i));
        // A kind that adds no UiBehaviour stops the whole test here, not just its own turn, so
        // plain-component kinds have to be listed in NOT_COPIED.
        ASSERT_NE(source, nullptr);
        // Screens are left out by type rather than by name, so a new class derived from UIMenuBase
        // needs no entry in the set.
        if (dynamic_cast<UIMenuBase*>(source)) continue;
        zv::UiBehaviour* copy = source->CloneTo(*zv::GameObject::Create("Copy"));
        ASSERT_NE(copy, nullptr);
        // Compares the exact run-time types. A derived kind that merely inherited its base's
        // cloning would hand back a base object, which a non-null check alone would accept.
        EXPECT_TRUE(typeid(*copy) == typeid(*source));
        EXPECT_TRUE(copy->SameSettings(*source));
    }
}

// The game's own kinds, set away from their defaults at every class level, copy whole.
TEST_F(Copies, TheGamesKindsKeepEverySettingInACopy) {
    // These four are what the cases' references point at. They sit on objects of their own, apart
    // from source and copy, and the lambdas capture the pointers by reference, so they must stay
    // in scope while the table is used.
    zv::Image* picture = zv::GameObject::Create("Picture")->AddComponent<zv::Image>();
    zv::Text* label = zv::GameObject::Create("Label")->AddComponent<zv::Text>();
    zv::Button* button = zv::GameObject::Create("Button")->AddComponent<zv::Button>();
    zv::CanvasGroup* group = zv::GameObject::Create("Group")->AddComponent<zv::CanvasGroup>();
    // Make runs twice per case: with set false it returns the component untouched as a baseline,
    // with set true it fills the fields first. Returning the base pointer lets one loop serve all
    // the kinds.
    struct Case {
        const char* Kind;
        std::function<zv::UiBehaviour*(zv::GameObject&, bool set)> Make;
    };
    const Case cases[] = {
        {"UISelectButton",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* b = o.AddComponent<UISelectButton>();
             if (!set) return b;
             b->bg = picture;
             b->text = label;
             // Two background colours against one text colour: lists of unlike length cannot be
             // mixed up in a copy and still match.
             b->colorBg = {{1, 0, 0, 1}, {0, 1, 0, 1}};
             b->colorText = {{0, 0, 1, 1}};
             b->images = {zv::Ref<zv::Image>(picture)};
             b->sprites = {zv::UiSprite{"sprites/ui/tab_off.png", {}, false},
                           zv::UiSprite{"sprites/ui/tab_on.png", {}, false}};
             return b;
         }},
        {"UIButtonLook",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* l = o.AddComponent<UIButtonLook>();
             if (!set) return l;
             l->Control = button;
             l->Target = picture;
             // Each state gets its own path, so a copy that put one state's sprite in another's
             // slot would not equal the source.
             l->Normal.Path = "sprites/ui/a.png";
             l->Hover.Path = "sprites/ui/b.png";
             l->Pressed.Path = "sprites/ui/c.png";
             l->Disabled.Path = "sprites/ui/d.png";
             return l;
         }},
        {"UIKeyBinding",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* k = o.AddComponent<UIKeyBinding>();
             if (!set) return k;
             k->Key = UIKeyBindingType::Confirm;
             k->Target = button;
             return k;
         }},
        {"NetCheck",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* n = o.AddComponent<NetCheck>();
             if (!set) return n;
             n->m_Canvas = group;
             n->m_Back = picture;
             return n;
         }},
        {"ScrollViewNoDrag",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* v = o.AddComponent<ScrollViewNoDrag>();
             if (!set) return v;
             v->ScrollSensitivity = 40; // the scroll view's own settings
             v->SetContent(&label->GetRectTransform());
             v->VerticalScrollbarSpacing = 6;
             v->HorizontalScrollbarSpacing = 2;
             return v;
         }},
        {"MyGridLayout",
         [&](zv::GameObject& o, bool set) -> zv::UiBehaviour* {
             auto* g = o.AddComponent<MyGridLayout>();
             if (!set) return g;
             // Four different numbers, so swapped sides would show; the same goes for the unequal
             // width and height below.
             g->Padding = {1, 2, 3, 4};
             g->CellSize = {20, 30};
             g->LineFeedNum = 5;
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        zv::UiBehaviour* plain = c.Make(*zv::GameObject::Create("Plain"), false);
        zv::UiBehaviour* source = c.Make(*zv::GameObject::Create("Source"), true);
        // Guards the checks that follow. If SameSettings overlooked everything set above, source
        // and plain would compare equal, and the copy's match with its source would prove nothing.
        EXPECT_FALSE(source->SameSettings(*plain));
        zv::UiBehaviour* copy = source->CloneTo(*zv::GameObject::Create("Copy"));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->SameSettings(*source));
        // A clone that only added a fresh component would equal the baseline, and fails here.
        EXPECT_FALSE(copy->SameSettings(*plain));
    }
}

} // namespace
} // namespace gameui::test
