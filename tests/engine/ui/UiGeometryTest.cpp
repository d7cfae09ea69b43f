/*
 * Checks where UI elements end up: rectangles worked out from anchors, pivot and size, the scale
 * and screen area of a canvas, world canvases seen through a camera, sibling order and copied
 * subtrees. A test builds a small tree under a canvas, sets a few values, then compares positions
 * or scripts taps through a HeadlessDriver. Canvas y points up from the centre while screen y
 * points down, so a step down the canvas adds to the expected screen y. The tests of the draw list
 * and of a resized parent call UiSystem::UpdateLayout before reading results; others read
 * positions straight after setting them.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {
class UiGeometry : public test::UiTest {};

// Compares the axes separately and without stopping the test, so one failure can report both x and
// y under the same label.
void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}
} // namespace

// The 400 x 200 panel sits centred on the canvas, so its edges lie at x -200 and 200, y -100 and
// 100, and the expected canvas pivots can be read off them directly.
TEST_F(UiGeometry, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    UiCanvas* canvas = MakeScreen();
    GameObject* panel = RectTransform::CreateElement("Panel", &canvas->GetTransform(), {400, 200});
    struct Case {
        const char* Name;
        Vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
        Rect Local;       // relative to the pivot
        Vec2 CanvasPivot; // where the pivot lands on the canvas
    };
    // Size is the anchor span plus SizeDelta: "stretched, inset" spans 400 x 200, and (-20, -40)
    // leaves 380 x 160 around the pivot. Where the anchors meet, SizeDelta is the size itself. The
    // pivot lands at the anchor point plus Position: for the top-left corner, (-200, 100) + (5,
    // -5) = (-195, 95), and with pivot (0, 1) the rectangle hangs below it, from y -50 to 0.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, -50, 100, 50}, {-195, 95}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 30},
         {-200, -30, 400, 30},
         {0, 100}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-10, 0},
         {60, 60},
         {-60, -30, 60, 60},
         {190, 0}},
    };
    for (const Case& c : cases) {
        // The elements of earlier cases stay under the panel; it has no layout group, so they do
        // not push one another around.
        GameObject* obj = RectTransform::CreateElement("E", &panel->GetTransform());
        RectTransform* rt = RectTransform::Of(*obj);
        rt->SetAnchors(c.AnchorMin, c.AnchorMax);
        rt->SetPivot(c.Pivot);
        rt->SetAnchoredPosition(c.Position);
        rt->SetSizeDelta(c.SizeDelta);
        EXPECT_EQ(rt->LocalRect(), c.Local) << c.Name;
        ExpectNear(rt->CanvasPosition(), c.CanvasPivot, c.Name);
        // The Transform follows the anchored position, and setting the local position back works.
        Vec3 lp = obj->GetTransform().LocalPosition();
        // The anchors are unchanged, so 7 more in local x must show as 7 more in the anchored x.
        // The anchored position holds x and y alone, which is why z is checked on the Transform.
        rt->SetLocalPosition({lp.x + 7, lp.y, 3});
        ExpectNear(rt->AnchoredPosition(), c.Position + Vec2{7, 0}, c.Name);
        EXPECT_EQ(obj->GetTransform().LocalPosition().z, 3) << c.Name;
    }
}

TEST_F(UiGeometry, ScaleRotationAndScreenPointsRoundTrip) {
    UiCanvas* canvas = MakeScreen();
    // At twice the reference in both directions the canvas centre falls on (640, 1136), the base
    // of the numbers below.
    UiSystem::SetScreenSize({1280, 2272}); // twice the reference
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    GameObject* slot = RectTransform::CreateElement("Slot", &canvas->GetTransform(), {100, 40});
    RectTransform* rt = RectTransform::Of(*slot);
    rt->SetAnchoredPosition({100, 0});
    slot->GetTransform().SetLocalRotationZ(-90);
    slot->GetTransform().SetLocalScale({1, 1, 0}); // z is kept as set: "idle" reads (0,0,0)
    EXPECT_EQ(slot->GetTransform().LocalScale(), (Vec3{1, 1, 0}));
    // Local +x points down the screen after -90 degrees.
    Vec2 a = (canvas->CanvasToScreen() * rt->LocalToCanvas()).Apply({10, 0});
    // The slot's pivot is 100 units right of the centre, 200 pixels at scale 2. Local (10, 0)
    // turns into (0, -10) on the canvas, 10 units down, which adds 20 pixels to the screen y.
    ExpectNear(a, {640 + 200, 1136 + 20}, "rotated point");
    Vec2 back;
    ASSERT_TRUE(rt->ScreenPointToLocal(a, back));
    ExpectNear(back, {10, 0}, "round trip");
    ExpectNear(rt->ScreenPosition(), {840, 1136}, "pivot on screen");
    // A flattened element converts nothing.
    slot->GetTransform().SetLocalScale({0, 0, 0});
    // With x and y scaled to zero, many local points share one screen point, so there is no
    // inverse and the call has to report failure.
    EXPECT_FALSE(rt->ScreenPointToLocal(a, back));
}

TEST_F(UiGeometry, OverlayFitsTheWindowWhole) {
    UiCanvas* canvas = MakeScreen();
    struct Case {
        Vec2 Screen;
        float Scale;
        Rect Area;
    };
    // The height ratio of the landscape window, about 0.563. Its width ratio is 1136 / 640 =
    // 1.775, so height decides.
    const float k = 640.0f / 1136.0f;
    const Case cases[] = {
        {{640, 1136}, 1, {0, 0, 640, 1136}},
        {{1280, 2272}, 2, {0, 0, 1280, 2272}},
        {{2000, 1136}, 1, {680, 0, 640, 1136}},                    // wide: bars left and right
        {{640, 1500}, 1, {0, 182, 640, 1136}},                     // tall: bars above and below
        {{1136, 640}, k, {(1136 - 640 * k) / 2, 0, 640 * k, 640}}, // landscape
    };
    for (const Case& c : cases) {
        UiSystem::SetScreenSize(c.Screen);
        EXPECT_NEAR(canvas->ScaleFactor(), c.Scale, 1e-5f);
        Rect a = canvas->ScreenRect();
        EXPECT_NEAR(a.x, c.Area.x, 0.01f);
        EXPECT_NEAR(a.y, c.Area.y, 0.01f);
        EXPECT_NEAR(a.w, c.Area.w, 0.01f);
        EXPECT_NEAR(a.h, c.Area.h, 0.01f);
    }
}

// Floating texts and bars over the arena: placed by world point, seen where the camera sees it.
TEST_F(UiGeometry, WorldCanvasFollowsTheCamera) {
    UiCanvas* world = UiCanvas::Create("Tips", UiCanvas::RenderMode::WorldSpace);
    Camera2D cam;
    cam.Position = {100, 50};
    cam.Size = 284; // two pixels per unit on the 1136-pixel-high screen
    // The canvas gets the camera's address, so cam has to live as long as positions are read
    // through it.
    world->SetWorldCamera(&cam);
    Text* tip = UiDefaultControls::CreateText(&world->GetTransform(), "Tip", "+5", {80, 30});
    tip->GetRectTransform().SetWorldPosition({150, 20, 0});
    Vec3 w = tip->GetRectTransform().WorldPosition();
    ExpectNear({w.x, w.y}, {150, 20}, "world position");
    Rect view{0, 0, 640, 1136};
    // The tip is 50 units right of the camera and 30 below it, thus 100 and 60 pixels from the
    // view's centre at this zoom.
    ExpectNear(tip->GetRectTransform().ScreenPosition(), cam.WorldToScreen({150, 20}, view), "on screen");
    cam.Position = {0, 0};
    // No layout pass runs between the move and this read, so the screen position must come from
    // the camera as it is now.
    ExpectNear(tip->GetRectTransform().ScreenPosition(), cam.WorldToScreen({150, 20}, view), "after a move");
    // World canvases are laid out before (under) the overlays.
    UiCanvas* overlay = UiCanvas::Create("Screen");
    // The overlay needs something to draw: the list then holds two entries, the tip's text and
    // this image.
    UiDefaultControls::CreateImage(&overlay->GetTransform(), "Panel", {10, 10});
    UiSystem::UpdateLayout();
    ASSERT_EQ(UiSystem::DrawList().size(), 2u);
    EXPECT_EQ(UiSystem::DrawList()[0].Canvas, world);
}

// Lookups that miss, by name or by an index past the end, give null instead of failing. The order
// goes from A Wrapper C to C A Wrapper, then moving A to index 2 puts it last.
TEST_F(UiGeometry, TreeLookupsAndSiblingOrder) {
    UiCanvas* canvas = MakeScreen();
    RectTransform& root = canvas->GetRectTransform();
    for (const char* n : {"A", "Wrapper", "C"})
        RectTransform::CreateElement(n, &canvas->GetTransform());
    EXPECT_EQ(root.FindChild("Wrapper")->Owner().Name(), "Wrapper");
    EXPECT_EQ(root.FindChild("Nope"), nullptr);
    EXPECT_EQ(root.Child(1)->Owner().Name(), "Wrapper");
    EXPECT_EQ(root.Child(9), nullptr);
    root.FindChild("C")->GetTransform().SetAsFirstSibling();
    root.FindChild("A")->GetTransform().SetSiblingIndex(2);
    std::string order;
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        order += root.Child(i)->Owner().Name() + " ";
    EXPECT_EQ(order, "C Wrapper A ");
}

// References inside the copy must lead to the copy's own parts, while values such as size, text,
// toggle state and the inactive flag carry over. Listeners stay behind: pressing the copy leaves
// originalClicks at 0.
TEST_F(UiGeometry, CopiedSubtreePointsAtItsOwnPartsAndKeepsNoListeners) {
    UiCanvas* canvas = MakeScreen();
    Button* original = UiDefaultControls::CreateButton(&canvas->GetTransform(), "Toast", "hello", {200, 80});
    Toggle* check = UiDefaultControls::CreateToggle(&original->GetTransform(), "Check", "ok");
    check->SetIsOnWithoutNotify(true);
    Text* sub = UiDefaultControls::CreateText(&original->GetTransform(), "Hidden", "x", {10, 10});
    sub->Owner().SetActive(false);
    int originalClicks = 0;
    original->OnClick.Add([&] { ++originalClicks; });

    GameObject* copy = UiTree::Instantiate(original->Owner(), &canvas->GetTransform(), "Toast(1)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Toast(1)");
    Button* b = copy->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TargetGraphic(), copy->GetComponent<Image>()); // not the original's image
    EXPECT_EQ(RectTransform::Of(*copy)->SizeDelta(), (Vec2{200, 80}));
    EXPECT_EQ(copy->GetComponentInChildren<Text>()->GetText(), "hello");
    Toggle* t = RectTransform::Of(*copy)->FindChild("Check")->Owner().GetComponent<Toggle>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsOn());
    EXPECT_NE(t->Graphic(), check->Graphic());
    // The check mark has to be showing too, not just the stored value be true.
    EXPECT_TRUE(t->Graphic()->IsActiveAndEnabled());
    EXPECT_FALSE(RectTransform::Of(*copy)->FindChild("Hidden")->Owner().ActiveSelf());

    int copyClicks = 0;
    b->OnClick.Add([&] { ++copyClicks; });
    b->Press();
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);

    // Components come and go at run time: without its image the copy takes no presses.
    GameObject::DestroyImmediate(copy->GetComponent<Image>());
    HeadlessDriver driver;
    // The copy lies exactly over the original, so the original is switched off to keep it from
    // taking the tap.
    original->Owner().SetActive(false);
    // The button is 80 high and reaches y 40, so 30 is still 10 units inside its top edge.
    Vec2 above = ToScreen(*canvas, {0, 30}); // on the button, clear of its check box
    driver.ScriptTap(0, above);
    driver.RunFrames(3);
    EXPECT_EQ(copyClicks, 1);
    copy->AddComponent<Image>();
    // The first run used frames 0 to 2, so the second tap is scripted for frame 3, the next one to
    // run.
    driver.ScriptTap(3, above);
    driver.RunFrames(3);
    EXPECT_EQ(copyClicks, 2);
}

// Tweens written against the Transform (local y of a toast) move the element as well.
TEST_F(UiGeometry, MovingTheTransformMovesTheElement) {
    UiCanvas* canvas = MakeScreen();
    GameObject* panel = RectTransform::CreateElement("Panel", &canvas->GetTransform(), {400, 200});
    Button* toast = UiDefaultControls::CreateButton(&panel->GetTransform(), "Toast", "hi", {100, 40});
    RectTransform& rt = toast->GetRectTransform();
    rt.SetAnchors({0, 0}, {0, 0}); // anchored at the panel's lower-left corner (-200, -100)
    rt.SetAnchoredPosition({50, 20});
    UiSystem::UpdateLayout();
    // The corner (-200, -100) plus the anchored (50, 20).
    EXPECT_EQ(toast->GetTransform().LocalPosition(), (Vec3{-150, -80, 0}));

    toast->GetTransform().SetLocalPosition({-150, 70, 0}); // local y + 150
    UiSystem::UpdateLayout();
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{50, 170}));
    int clicks = 0;
    toast->OnClick.Add([&] { ++clicks; });
    HeadlessDriver driver;
    // The panel is centred on the canvas and not turned or scaled, so a point local to the panel
    // is the same point on the canvas.
    driver.ScriptTap(0, ToScreen(*canvas, {-150, 70}));
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    // The anchored position still rules when the parent resizes.
    RectTransform::Of(*panel)->SetSizeDelta({600, 200});
    UiSystem::UpdateLayout();
    // The wider panel's left edge moves to -300, and -300 + 50 = -250. Its height is unchanged, so
    // y stays -100 + 170 = 70, which keeps the move made through the Transform.
    EXPECT_EQ(toast->GetTransform().LocalPosition(), (Vec3{-250, 70, 0}));
}
