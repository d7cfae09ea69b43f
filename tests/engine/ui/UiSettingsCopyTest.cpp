// A copied element (a second toast, a pooled list row, a dropdown's list) keeps every setting
// of every component kind a screen asset may name: each kind, set away from its defaults,
// is copied and compared whole.
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiLocalizedText.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiShine.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/RectMask.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "tests/support/EngineTest.h"

namespace zv::test {
namespace {

using UiSettingsCopy = EngineTest;

// What settings may point at, outside the copied element.
struct Others {
    Image* Picture = nullptr;
    Text* Label = nullptr;
    Scrollbar* Bar = nullptr;
    // Taken from Picture's object, so handles and scroll content set from it point at the same
    // element that buttons and toggles use as their graphic.
    RectTransform* Rect = nullptr;
};

// One row of the table: how to make a kind at its defaults and how to move it away from them. Kind
// has to match the name in UiKinds, since the test compares the two sets of names at its end.
struct Case {
    std::string Kind;
    std::function<UiBehaviour*(GameObject&)> Make;        // the kind at its defaults
    std::function<void(UiBehaviour&, const Others&)> Set; // away from them; empty: no settings
};

// Builds a Case from a setter written against the concrete type T. The wrapper casts the
// UiBehaviour back down with static_cast, which is valid only for an object of that type, so Set
// must be given a component that the same case's Make returned.
template <class T> Case Of(std::string kind, std::function<void(T&, const Others&)> set) {
    Case c{std::move(kind), [](GameObject& o) -> UiBehaviour* { return o.AddComponent<T>(); }, {}};
    // The wrapper is installed only when there is a setter. RectMask passes an empty one, so its
    // Set stays empty and the test reads that as a kind without settings. An unconditional wrapper
    // would look filled and throw std::bad_function_call when run.
    if (set) c.Set = [set](UiBehaviour& b, const Others& x) { set(static_cast<T&>(b), x); };
    return c;
}

// Shared by the horizontal and vertical groups, which have these fields in common. The four
// paddings all differ, so a copy that swapped two sides would show.
template <class T> void SetLine(T& g) {
    g.Padding = {1, 2, 3, 4};
    g.ChildAlignment = TextAnchor::LowerRight;
    g.Spacing = 5;
    g.ChildControlWidth = false;
    g.ChildForceExpandHeight = false;
}

// Needs one case for each built-in kind. A new setting needs its own line here with a value other
// than its default: the test only demands that the source differ somewhere, so a setting left out
// is compared at its default, where losing it changes nothing.
std::vector<Case> Cases() {
    return {
        Of<UiCanvas>("UiCanvas",
                     [](UiCanvas& c, const Others&) {
                         c.SetSortOrder(7);
                         c.SetReferenceResolution({320, 480});
                     }),
        Of<CanvasGroup>("CanvasGroup",
                        [](CanvasGroup& g, const Others&) {
                            g.SetAlpha(0.5f);
                            g.SetInteractable(false);
                            g.SetIgnoreParentGroups(true);
                        }),
        Of<Image>("Image",
                  [](Image& i, const Others&) {
                      // The colour belongs to the graphic level and the fill settings to Image
                      // itself, so this case covers more than one class level.
                      i.SetColor({1, 0, 0, 1});
                      i.SetSprite("sprites/ui/panel.png");
                      i.SetType(Image::ImageType::Filled);
                      i.SetFillMethod(Image::FillMethod::Radial360);
                      i.SetFillAmount(0.25f);
                      i.FillOrigin = 2;
                      i.FillClockwise = false;
                      i.PreserveAspect = true;
                  }),
        Of<RawImage>("RawImage",
                     [](RawImage& r, const Others&) {
                         r.SetUvRect({0.5f, 0, 0.5f, 1});
                         r.SetRaycastTarget(false);
                     }),
        Of<Text>("Text",
                 [](Text& t, const Others&) {
                     t.SetText("hello");
                     t.SetFontSize(31);
                     t.SetBold(true);
                     t.SetAlignment(TextAnchor::MiddleCenter);
                     t.SetRichText(false);
                     t.SetWrap(false);
                     t.SetLineSpacing(1.5f);
                     t.SetMaxVisibleCharacters(3);
                 }),
        Of<Button>("Button",
                   [](Button& b, const Others& x) {
                       b.PlaysClickSound = false;
                       b.SetInteractable(false);
                       b.SetTargetGraphic(x.Picture);
                       b.TransitionKind = Selectable::Transition::None;
                       b.Colors.Pressed = {0, 1, 0, 1};
                   }),
        Of<Toggle>("Toggle",
                   [](Toggle& t, const Others& x) {
                       t.SetIsOnWithoutNotify(true);
                       t.SetGraphic(x.Picture);
                   }),
        Of<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Others&) { g.AllowSwitchOff = true; }),
        Of<Slider>("Slider",
                   [](Slider& s, const Others& x) {
                       s.SetRange(-5, 5);
                       s.SetWholeNumbers(true);
                       // Set after the range and the whole-number switch: 3 is whole and lies
                       // within -5 to 5, so it already meets both rules.
                       s.SetValueWithoutNotify(3);
                       s.Dir = Slider::Direction::TopToBottom;
                       s.SetHandleRect(x.Rect);
                   }),
        Of<Scrollbar>("Scrollbar",
                      [](Scrollbar& s, const Others& x) {
                          s.Dir = Scrollbar::Direction::BottomToTop;
                          s.SetSize(0.5f);
                          s.SetValueWithoutNotify(0.75f);
                          s.SetHandleRect(x.Rect);
                      }),
        Of<ScrollRect>("ScrollRect",
                       [](ScrollRect& s, const Others& x) {
                           s.Horizontal = false;
                           s.Movement = ScrollRect::MovementType::Clamped;
                           s.Elasticity = 0.3f;
                           s.Inertia = false;
                           s.DecelerationRate = 0.5f;
                           s.ScrollSensitivity = 40;
                           s.VerticalVisibility = ScrollRect::ScrollbarVisibility::AutoHide;
                           s.SetContent(x.Rect);
                           s.SetVerticalScrollbar(x.Bar);
                       }),
        Of<Dropdown>("Dropdown",
                     [](Dropdown& d, const Others& x) {
                         d.SetCaptionText(x.Label);
                         d.AddOptions(std::vector<std::string>{"one", "two"});
                         // Index 1 selects "two", so the options have to be added first.
                         d.SetValueWithoutNotify(1);
                     }),
        Of<InputField>("InputField",
                       [](InputField& f, const Others& x) {
                           f.Type = InputField::ContentType::Custom;
                           // Returns every character as it came, so a validator is present without
                           // altering the text set below.
                           f.Validator = [](const std::u32string&, int, char32_t c) { return c; };
                           f.CharacterLimit = 4;
                           f.CaretWidth = 3;
                           f.SetTextComponent(x.Label);
                           // Two characters, within the limit of 4 set above, so the limit gives
                           // no cause to cut the text.
                           f.SetTextWithoutNotify("12");
                       }),
        Of<LayoutElement>("LayoutElement",
                          [](LayoutElement& e, const Others&) {
                              e.IgnoreLayout = true;
                              e.MinWidth = 10;
                              e.PreferredHeight = 20;
                              e.FlexibleWidth = 1;
                          }),
        Of<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                  [](HorizontalLayoutGroup& g, const Others&) { SetLine(g); }),
        Of<VerticalLayoutGroup>("VerticalLayoutGroup",
                                [](VerticalLayoutGroup& g, const Others&) { SetLine(g); }),
        Of<GridLayoutGroup>("GridLayoutGroup",
                            [](GridLayoutGroup& g, const Others&) {
                                g.Padding = {1, 2, 3, 4};
                                g.CellSize = {50, 60};
                                g.Spacing = {2, 3};
                                g.StartCorner = GridLayoutGroup::Corner::LowerRight;
                                g.StartAxis = GridLayoutGroup::Axis::Vertical;
                                g.ConstraintKind = GridLayoutGroup::Constraint::FixedColumnCount;
                                g.ConstraintCount = 4;
                            }),
        Of<ContentSizeFitter>("ContentSizeFitter",
                              [](ContentSizeFitter& f, const Others&) {
                                  f.HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
                                  f.VerticalFit = ContentSizeFitter::FitMode::MinSize;
                              }),
        Of<RectMask>("RectMask", {}),
        Of<UiShadow>("UiShadow",
                     [](UiShadow& s, const Others&) {
                         s.SetColor({0, 0, 1, 1});
                         s.SetEffectDistance({3, -3});
                         // Red here against the blue passed to SetColor above, so a copy that
                         // confused the two colours would differ from its source.
                         s.SetEffectColor({1, 0, 0, 1});
                         s.SetBlur(2);
                     }),
        Of<UiColorEffect>("UiColorEffect", [](UiColorEffect& e, const Others&) { e.SetGreyAmount(0.5f); }),
        Of<UiDissolve>("UiDissolve",
                       [](UiDissolve& d, const Others&) {
                           d.SetFactor(0.5f);
                           d.SetSoftness(0.2f);
                           d.SetEdgeColor({1, 1, 0, 1});
                           d.Duration = 2;
                           d.Delay = 1;
                           d.Mode = TimeMode::Real;
                       }),
        Of<UiShine>("UiShine",
                    [](UiShine& s, const Others&) {
                        s.Duration = 2;
                        s.LoopDelay = 1;
                        s.Loop = false;
                        s.PlayOnEnable = false;
                        s.Mode = TimeMode::Real;
                        s.Width = 0.5f;
                        s.Rotation = 45;
                        s.ShineColor = {1, 0, 0, 1};
                        s.SetLocation(0.3f);
                    }),
        Of<UiTransition>("UiTransition", [](UiTransition& t, const Others&) { t.SetFactor(0.5f); }),
        Of<UiLocalizedText>("UiLocalizedText",
                            [](UiLocalizedText& l, const Others&) { l.SetTerm("Txt_Title"); }),
    };
}

// Puts the targets on objects of their own, apart from Plain, Source and Copy. A reference to them
// has no counterpart inside the copied element to be redirected to, so the copy should keep
// pointing where the source does.
Others MakeOthers() {
    Others x;
    x.Picture = GameObject::Create("Picture")->AddComponent<Image>();
    x.Label = GameObject::Create("Label")->AddComponent<Text>();
    x.Bar = GameObject::Create("Bar")->AddComponent<Scrollbar>();
    x.Rect = RectTransform::Of(x.Picture->Owner());
    return x;
}

// Makes three components for each case: plain stays at its defaults, source is changed, and copy
// is cloned from source onto a bare object. The copy has to equal the source, and may equal plain
// only when the kind has no settings.
TEST_F(UiSettingsCopy, EveryKindIsCopiedWithAllItsSettings) {
    const Others others = MakeOthers();
    std::set<std::string> covered;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Kind);
        covered.insert(c.Kind);
        UiBehaviour* plain = c.Make(*GameObject::Create("Plain"));
        UiBehaviour* source = c.Make(*GameObject::Create("Source"));
        if (c.Set) {
            c.Set(*source, others);
            // Guards the test itself: if the setter changed nothing that SameSettings looks at, a
            // clone that copied nothing would pass as well.
            EXPECT_FALSE(source->SameSettings(*plain)) << "the case leaves every setting at its default";
        }
        UiBehaviour* copy = source->CloneTo(*GameObject::Create("Copy"));
        ASSERT_NE(copy, nullptr);
        // typeid on the dereferenced pointers gives the runtime types, so a clone made as a base
        // class is caught here even if the settings compared equal.
        EXPECT_TRUE(typeid(*copy) == typeid(*source));
        EXPECT_TRUE(copy->SameSettings(*source));
        // For Image, Set is filled, so the copy must differ from plain; for RectMask it is empty,
        // so the copy must equal both source and plain.
        EXPECT_EQ(copy->SameSettings(*plain), !c.Set);
    }
    // A kind the toolkit registers later needs its case here (kinds that other tests of this
    // program register for themselves are named Test...).
    std::set<std::string> registered;
    // rfind with position 0 matches only at the start of the name, so TestBadge is passed over
    // while a name with Test further in would still count.
    for (const std::string& name : UiKinds::Names())
        if (name.rfind("Test", 0) != 0) registered.insert(name);
    // Equality works both ways: it fails for a registered kind without a case and for a case whose
    // name is not registered.
    EXPECT_EQ(covered, registered);
}

// The comparison sees every class level of a kind (and the kind itself), so a level whose
// settings a copy lost would show.
TEST_F(UiSettingsCopy, SettingsDifferWhereverAnyClassLevelDiffers) {
    // Make builds a component with or without one difference, so each row isolates a single
    // setting, or the type itself.
    struct Change {
        const char* What;
        std::function<UiBehaviour*(GameObject&, bool changed)> Make;
    };
    const Change changes[] = {
        {"the kind",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             // Both components stay at their defaults, so only the type tells them apart. The
             // branches return different pointer types, which is why the lambda has to state
             // UiBehaviour* as its return type.
             if (changed) return o.AddComponent<Toggle>();
             return o.AddComponent<Button>();
         }},
        {"a control's own flag",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* b = o.AddComponent<Button>();
             // Writes true for the unchanged components and false for the changed one, so this row
             // does not rely on what the default is.
             b->SetInteractable(!changed);
             return b;
         }},
        {"a button's own setting",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* b = o.AddComponent<Button>();
             b->PlaysClickSound = !changed;
             return b;
         }},
        {"a graphic's colour",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* i = o.AddComponent<Image>();
             if (changed) i->SetColor({0, 0, 0, 1});
             return i;
         }},
        {"an image's own setting",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* i = o.AddComponent<Image>();
             if (changed) i->SetFillAmount(0.5f);
             return i;
         }},
        {"a layout group's padding",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* g = o.AddComponent<GridLayoutGroup>();
             if (changed) g->Padding.Top = 1;
             return g;
         }},
        {"a grid's own setting",
         [](GameObject& o, bool changed) -> UiBehaviour* {
             auto* g = o.AddComponent<GridLayoutGroup>();
             if (changed) g->ConstraintCount = 3;
             return g;
         }},
    };
    // Two components are built unchanged on separate objects and a third with the change. That the
    // first two compare equal shows that the owner and its name do not count as settings; without
    // that check, a comparison that always said no would pass.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.What);
        UiBehaviour* a = c.Make(*GameObject::Create("A"), false);
        UiBehaviour* same = c.Make(*GameObject::Create("Same"), false);
        UiBehaviour* b = c.Make(*GameObject::Create("B"), true);
        EXPECT_TRUE(a->SameSettings(*same));
        EXPECT_FALSE(a->SameSettings(*b));
        // Asked from both sides because the object on the left runs the comparison: a Button asked
        // about a Toggle and a Toggle asked about a Button may go through different code.
        EXPECT_FALSE(b->SameSettings(*a));
    }
}

} // namespace
} // namespace zv::test
