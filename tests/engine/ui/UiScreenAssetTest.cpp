/*
 * Follows a screen from its document to a usable tree: loading by key, building elements and
 * components, binding a controller's pointers, then language changes and live copies. The
 * fixture's Load requests a document and runs one content update, and Open instantiates the result
 * under a canvas, while some tests hand JSON text straight to Parse. Assertions look elements up
 * by slash-separated path and compare their components with the authored values. The fault tests
 * also capture the log, because a failure has to be both returned and reported by name.
 */
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiLocalizedText.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "tests/engine/ui/UiAssetFixture.h"

namespace zv::test {
namespace {

// What a screen's controller would hold, declared by path and type.
struct SampleController {
    Button* Confirm = nullptr;
    UiColorEffect* ConfirmGrey = nullptr;
    Text* Title = nullptr;
    Image* Fill = nullptr;
    RectTransform* Panel = nullptr;
    GameObject* Check = nullptr; // by bare name
    bool BindScreen(UiBinder& b) {
        // ConfirmButton is bound twice because the pointer's type picks the component: the first
        // call yields its Button, the second its UiColorEffect. RectTransform and GameObject
        // pointers go through the same Bind.
        b.Bind("Buttons/ConfirmButton", Confirm)
            .Bind("Buttons/ConfirmButton", ConfirmGrey)
            .Bind("Title", Title)
            .Bind("HealthBar/Fill", Fill)
            .Bind("LockPanel", Panel)
            .Bind("Check", Check);
        return b.Ok();
    }
};

class UiScreenAssets : public UiAssetTest {
protected:
    // Loads by key the way screens are opened: requested now, ready at the next content update.
    std::shared_ptr<UiScreenAsset> Load(std::string_view name) {
        ContentHandle h = UiScreenAsset::LoadAsync(UiScreenAsset::ScreenKey(name));
        // The request is still pending up to here; this update completes it. Without it, Get would
        // be asked before anything was read.
        Content::Update();
        return h.Get<UiScreenAsset>();
    }
    // Creates the canvas on first use and puts the new screen under it. A failed load records a
    // test failure and returns null, so callers assert on the result before using it.
    GameObject* Open(std::string_view name) {
        if (!m_Canvas) m_Canvas = UiCanvas::Create("Canvas");
        auto asset = Load(name);
        EXPECT_TRUE(asset) << name;
        return asset ? asset->Instantiate(&m_Canvas->GetTransform()) : nullptr;
    }
    // Paths start below the given root: "HealthBar/Fill" finds Fill inside HealthBar, and the
    // screen's own name is left out.
    static GameObject& At(GameObject& root, std::string_view path) {
        GameObject* g = UiAssetContext::FindPath(root, path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // Null until Open or a test creates it; tests that instantiate with a null parent never do.
    // GoogleTest makes a new fixture object for each test, so the pointer does not carry over.
    UiCanvas* m_Canvas = nullptr;
};

TEST_F(UiScreenAssets, LoadsByKeyAsynchronouslyThenBuildsTheTree) {
    EXPECT_EQ(UiScreenAsset::ScreenKey("Sample"), "ui/Sample.screen");
    ContentHandle h = UiScreenAsset::LoadAsync("ui/Sample.screen");
    int completed = 0;
    h.OnCompleted([&](const ContentHandle& done) {
        ++completed;
        EXPECT_TRUE(done.Succeeded());
    });
    EXPECT_FALSE(h.IsDone()); // nothing is read before the frame's content update
    Content::Update();
    EXPECT_EQ(completed, 1);
    auto asset = h.Get<UiScreenAsset>();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Name(), "Sample");

    m_Canvas = UiCanvas::Create("Canvas");
    GameObject* screen = asset->Instantiate(&m_Canvas->GetTransform());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "Sample");
    EXPECT_TRUE(screen->ActiveInHierarchy());

    // Geometry and fields as authored.
    RectTransform& bar = *RectTransform::Of(At(*screen, "HealthBar"));
    EXPECT_EQ(bar.AnchoredPosition(), (Vec2{0, 270}));
    EXPECT_EQ(bar.SizeDelta(), (Vec2{480, 40}));
    auto* fill = At(*screen, "HealthBar/Fill").GetComponent<Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Type(), Image::ImageType::Filled);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.65f);
    // Each hex byte is divided by 255: 0x28 is 40, giving a red of about 0.157, 0xD1 is 209, a
    // green of about 0.820, and 0x21 is 33, a blue of about 0.129.
    EXPECT_EQ(fill->GetColor(), (Color{0x28 / 255.0f, 0xD1 / 255.0f, 0x21 / 255.0f, 1}));

    // Effects stand in for their element's graphic; controls keep theirs.
    GameObject& confirm = At(*screen, "Buttons/ConfirmButton");
    auto* grey = confirm.GetComponent<UiColorEffect>();
    ASSERT_NE(grey, nullptr);
    EXPECT_FLOAT_EQ(grey->GreyAmount(), 1);
    // The effect takes the Image's place as the element's graphic, and its Target leads back to
    // that Image. Either link could be wrong alone, so both are checked.
    EXPECT_EQ(RectTransform::Of(confirm)->Graphic(), grey);
    EXPECT_EQ(grey->Target(), confirm.GetComponent<Image>());
    EXPECT_EQ(confirm.GetComponent<Image>()->Sprite().Path, "sprites/badge.png");
    EXPECT_FLOAT_EQ(At(*screen, "LockPanel").GetComponent<UiDissolve>()->Factor(), 0.45f);
    EXPECT_EQ(At(*screen, "Buttons/ColorButton").GetComponent<UiShadow>()->EffectDistance(), (Vec2{10, -10}));

    // References between elements.
    GameObject& colorButton = At(*screen, "Buttons/ColorButton");
    EXPECT_EQ(colorButton.GetComponent<Button>()->TargetGraphic(), colorButton.GetComponent<Image>());
    auto* group = At(*screen, "Options").GetComponent<ToggleGroup>();
    auto* a = At(*screen, "Options/A").GetComponent<Toggle>();
    auto* b = At(*screen, "Options/B").GetComponent<Toggle>();
    ASSERT_TRUE(group && a && b);
    EXPECT_EQ(a->Group(), group);
    EXPECT_EQ(b->Group(), group);
    // This reference crosses elements: the toggle's graphic sits on a child, whereas the button
    // above targets an Image on its own element.
    EXPECT_EQ(a->Graphic(), At(*screen, "Options/A/Check").GetComponent<Image>());
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn());

    // Labels keyed by term show the current language once enabled.
    EXPECT_EQ(At(*screen, "Title").GetComponent<Text>()->GetText(), "竞技场 Arena Ⅱ");
    EXPECT_EQ(At(*screen, "Subtitle").GetComponent<Text>()->GetText(),
              "<color=#FBB20A>Wave</color> 12  <b>Boss</b>");
    EXPECT_FLOAT_EQ(At(*screen, "Curtain").GetComponent<UiTransition>()->Factor(), 0);
}

TEST_F(UiScreenAssets, MissingKeyFailsTheHandle) {
    Log::Capture log;
    ContentHandle h = UiScreenAsset::LoadAsync(UiScreenAsset::ScreenKey("Nowhere"));
    // Starts false and is set only by the callback, so the check below fails both when the
    // callback never ran and when it reported success.
    bool failed = false;
    h.OnCompleted([&](const ContentHandle& done) { failed = !done.Succeeded(); });
    Content::Update();
    EXPECT_TRUE(failed);
    EXPECT_EQ(h.Get<UiScreenAsset>(), nullptr);
}

// Unknown kinds and references to nothing fail the whole asset, each with a line naming
// the asset, and leave nothing half-built behind.
TEST_F(UiScreenAssets, FaultyAssetFailsLoudlyAndLeavesNothing) {
    m_Canvas = UiCanvas::Create("Canvas");
    auto asset = Load("Broken");
    ASSERT_TRUE(asset);
    // Broken loads as an asset, and its faults only show at Instantiate. The capture opens after
    // loading, so the count below covers what building the tree logs.
    Log::Capture log;
    EXPECT_EQ(asset->Instantiate(&m_Canvas->GetTransform()), nullptr);
    // Two lines for two faults: building goes on after the first, so one run reports both.
    EXPECT_EQ(log.Count("UI asset \"Broken\""), 2u);
    EXPECT_TRUE(log.Contains("unknown component kind \"Sparkle\""));
    EXPECT_TRUE(log.Contains("names no element \"Panel/Missing\""));
    EXPECT_EQ(m_Canvas->GetTransform().Children().size(), 0u);

    // Documents without the expected shape are refused when read.
    EXPECT_EQ(UiScreenAsset::Parse("ui/Bad", "{\"name\": \"Bad\""), nullptr);
    // The text above lacks its closing brace and is not valid JSON; this one is valid, but its
    // root is a number where an object is needed.
    EXPECT_EQ(UiScreenAsset::Parse("ui/Bad", "{\"name\": \"Bad\", \"root\": 3}"), nullptr);
    EXPECT_EQ(log.Count("ui/Bad"), 2u);
}

// A field of the wrong type keeps the component's value with one line; the rest is built.
TEST_F(UiScreenAssets, WrongFieldTypesKeepTheirValue) {
    // Three sorts of fault: text where a number belongs, an alignment name that is not recognised,
    // and a colour with five hex digits. The valid text field sits between two of them to show
    // that reading goes on.
    auto asset = UiScreenAsset::Parse("ui/Typos", R"({"name": "Typos", "root": {"children": [
        {"name": "Label", "components": [{"kind": "Text", "fontSize": "big", "text": "ok", "alignment": "Middle"}]},
        {"name": "Tint", "components": [{"kind": "Image", "color": "#12345"}]}]}})");
    ASSERT_TRUE(asset);
    Log::Capture log;
    GameObject* screen = asset->Instantiate(nullptr);
    ASSERT_NE(screen, nullptr);
    Text* t = At(*screen, "Label").GetComponent<Text>();
    // 24 and UpperLeft are what a Text holds before its fields are read.
    EXPECT_EQ(t->FontSize(), 24);
    EXPECT_EQ(t->GetText(), "ok");
    EXPECT_EQ(t->Alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(At(*screen, "Tint").GetComponent<Image>()->GetColor(), Color::White());
    EXPECT_TRUE(log.Contains("\"fontSize\""));
    EXPECT_TRUE(log.Contains("\"alignment\""));
    EXPECT_TRUE(log.Contains("\"color\""));
}

TEST_F(UiScreenAssets, RegisteredKindsAreBuiltAndNamesStayUnique) {
    for (const char* kind : {"Image",
                             "RawImage",
                             "Text",
                             "CanvasGroup",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "Scrollbar",
                             "ScrollRect",
                             "Dropdown",
                             "InputField",
                             "LayoutElement",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "ContentSizeFitter",
                             "RectMask",
                             "UiCanvas",
                             "UiShadow",
                             "UiColorEffect",
                             "UiDissolve",
                             "UiShine",
                             "UiTransition",
                             "UiLocalizedText"})
        EXPECT_TRUE(UiKinds::Has(kind)) << kind;
    Log::Capture log;
    EXPECT_FALSE(UiKinds::Register(
        "Image", [](GameObject&, const UiAssetContext::Json&, UiAssetContext&) { return true; }));
    EXPECT_TRUE(log.Contains("\"Image\""));
    // A game kind joins the registry and is read like the built-in ones.
    static int made = 0;
    // The counter is static so that the builder below can write it without a capture and holds no
    // reference to this test's stack while it stays registered.
    made = 0;
    // The Test prefix matters: UiSettingsCopyTest compares the registered kinds with its own cases
    // and skips names that start with it. Under another prefix this kind would need a case there
    // when both tests run in one process.
    EXPECT_TRUE(
        UiKinds::Register("TestBadge", [](GameObject& o, const UiAssetContext::Json& f, UiAssetContext& ctx) {
            int count = 0;
            ctx.Read(f, "count", count);
            made = count;
            o.AddComponent<Image>();
            return true;
        }));
    auto asset = UiScreenAsset::Parse(
        "ui/Badge", R"({"name": "B", "root": {"components": [{"kind": "TestBadge", "count": 7}]}})");
    ASSERT_TRUE(asset);
    GameObject* screen = asset->Instantiate(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(made, 7);
    EXPECT_NE(screen->GetComponent<Image>(), nullptr);
}

TEST_F(UiScreenAssets, BinderBindsByPathAndFailsLoudlyOnAMissingReference) {
    GameObject* screen = Open("Sample");
    ASSERT_NE(screen, nullptr);
    SampleController c;
    UiBinder ok(*screen, "Sample");
    EXPECT_TRUE(c.BindScreen(ok));
    EXPECT_EQ(c.Confirm, At(*screen, "Buttons/ConfirmButton").GetComponent<Button>());
    EXPECT_NE(c.ConfirmGrey, nullptr);
    EXPECT_EQ(c.Panel, RectTransform::Of(At(*screen, "LockPanel")));
    EXPECT_EQ(c.Check, &At(*screen, "Options/A/Check")); // the first found, depth first
    EXPECT_EQ(c.Title->GetText(), "竞技场 Arena Ⅱ");

    Log::Capture log;
    UiBinder bad(*screen, "Sample");
    Button* nope = nullptr;
    // Starts at a non-null marker that is never dereferenced, so ending as null proves that a
    // failed Bind clears the pointer instead of leaving its old value.
    Button* notAButton = reinterpret_cast<Button*>(1);
    // The first path has no element; the second has one, but without a Button. The chain carries
    // on past the first miss, so MissingCount reaches 2.
    bad.Bind("Buttons/Nope", nope).Bind("Title", notAButton);
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.MissingCount(), 2);
    EXPECT_EQ(nope, nullptr);
    EXPECT_EQ(notAButton, nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Screen \"Sample\" is missing reference \"Buttons/Nope\" (zv::Button)"));
    EXPECT_TRUE(log.Contains("\"Title\" (zv::Button: the element has no such component)"));
}

TEST_F(UiScreenAssets, LocalisedLabelsFollowTheLanguage) {
    GameObject* screen = Open("Sample");
    ASSERT_NE(screen, nullptr);
    Text* title = At(*screen, "Title").GetComponent<Text>();
    Text* locked = At(*screen, "LockPanel/Label").GetComponent<Text>();
    auto* lockedTerm = At(*screen, "LockPanel/Label").GetComponent<UiLocalizedText>();
    // With this component off, its label keeps the old text through the language change, while
    // Title, still enabled, follows it. Enabling it again refreshes the label without another
    // language event.
    lockedTerm->SetEnabled(false);

    LanguageEvents::SetLanguage("en");
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(title->GetText(), "Arena II");
    EXPECT_EQ(locked->GetText(), "锁定 Locked"); // switched off: not refreshed
    lockedTerm->SetEnabled(true);
    EXPECT_EQ(locked->GetText(), "Locked"); // caught up when enabled again

    lockedTerm->SetTerm("Txt_NoSuchTerm");
    EXPECT_EQ(locked->GetText(), "Txt_NoSuchTerm"); // a missing term shows itself
}

// A live screen copied (the toast way): effects wrap the copy's own graphics, references
// point inside the copy, labels keep their term, and a controller binds to the copy.
TEST_F(UiScreenAssets, LiveScreenCopiesWithItsEffectsAndLabels) {
    GameObject* screen = Open("Sample");
    ASSERT_NE(screen, nullptr);
    // The asset authors this amount as 1, so finding 0.5 in the copy shows that the value came
    // from the live screen and not from the document.
    At(*screen, "Buttons/ConfirmButton").GetComponent<UiColorEffect>()->SetGreyAmount(0.5f);
    GameObject* copy = UiTree::Instantiate(*screen, &m_Canvas->GetTransform(), "SampleCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "SampleCopy");

    GameObject& confirm = At(*copy, "Buttons/ConfirmButton");
    auto* grey = confirm.GetComponent<UiColorEffect>();
    ASSERT_NE(grey, nullptr);
    EXPECT_FLOAT_EQ(grey->GreyAmount(), 0.5f);
    EXPECT_EQ(RectTransform::Of(confirm)->Graphic(), grey);
    // Compared with the copy's own Image: a pointer carried over unchanged would still lead to the
    // original screen's Image and fail here.
    EXPECT_EQ(grey->Target(), confirm.GetComponent<Image>());
    EXPECT_EQ(At(*copy, "Options/A").GetComponent<Toggle>()->Group(),
              At(*copy, "Options").GetComponent<ToggleGroup>());
    EXPECT_FLOAT_EQ(At(*copy, "LockPanel").GetComponent<UiDissolve>()->Factor(), 0.45f);

    // The copy is its own: changing the original leaves it alone.
    At(*screen, "Buttons/ConfirmButton").GetComponent<UiColorEffect>()->SetGreyAmount(0);
    EXPECT_FLOAT_EQ(grey->GreyAmount(), 0.5f);

    // A single language change has to reach the copied label too, which shows that its term came
    // along and is still followed.
    LanguageEvents::SetLanguage("en");
    EXPECT_EQ(At(*copy, "Title").GetComponent<Text>()->GetText(), "Arena II");
    SampleController c;
    UiBinder b(*copy, "Sample");
    // Binding works although the root is now named SampleCopy, because the paths begin below it.
    EXPECT_TRUE(c.BindScreen(b));
    EXPECT_EQ(c.Confirm, confirm.GetComponent<Button>());
}

} // namespace
} // namespace zv::test
