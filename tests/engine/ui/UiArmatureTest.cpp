// Interface armatures: drawn by their element among the interface's graphics, placed and
// mirrored by the element, faded by canvas groups, and never in the way of a click.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/UiArmature.h"
#include "tests/engine/ui/UiTestScene.h"

namespace zv {
namespace {

class UiArmatureTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        ASSERT_NE(
            m_Factory.LoadSkeletonData("SkeletonData/Monster_Slime/Monster_Slime_ske", "Slime_UI", 0.01f),
            nullptr);
        ASSERT_NE(m_Factory.LoadAtlasData("SkeletonData/Monster_Slime/Monster_Slime_tex", "Slime_UI", 1.0f),
                  nullptr);
        m_Canvas = MakeScreen();
    }
    // An empty element at a canvas point carrying an interface armature at the scale.
    ArmatureComponent* Make(const char* name, Vec2 at, float scale) {
        GameObject* o = RectTransform::CreateElement(name, &m_Canvas->GetTransform(), {0, 0});
        RectTransform::Of(*o)->SetAnchoredPosition(at);
        o->GetTransform().SetLocalScale({scale, scale, 1});
        ArmatureComponent* a = ArmatureComponent::Build(*o, "Slime_UI", ArmatureFlavour::Ui, m_Factory);
        EXPECT_NE(a, nullptr);
        if (a) {
            EXPECT_NE(UiArmature::Attach(*a), nullptr);
        }
        return a;
    }
    // Coloured (non-backdrop) pixels of the output inside the box.
    static int Painted(Renderer& r, int x0, int y0, int x1, int y1) {
        const int w = x1 - x0, h = y1 - y0;
        std::vector<std::uint8_t> px(std::size_t(w * h * 4));
        SDL_Rect area{x0, y0, w, h};
        SDL_RenderReadPixels(r.Native(), &area, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        int n = 0;
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += px[i] + px[i + 1] + px[i + 2] > 30;
        return n;
    }
    void Draw(Renderer& r) {
        r.BeginFrame(Color::Black());
        UiRenderer::DrawAll(r);
    }

    ArmatureFactory m_Factory;
    UiCanvas* m_Canvas = nullptr;
};

TEST_F(UiArmatureTest, AnInterfaceArmatureIsDrawnWhereItsElementStands) {
    Renderer r;
    ASSERT_TRUE(r.CreateOffscreen(640, 1136));
    Draw(r);
    EXPECT_EQ(Painted(r, 0, 0, 640, 1136), 0);

    // Left of the centre, feet at canvas y 0 (window row 568), drawn upwards.
    ArmatureComponent* a = Make("Slot", {-160, 0}, 100);
    Draw(r);
    const int left = Painted(r, 0, 400, 320, 580);
    EXPECT_GT(left, 400);
    EXPECT_EQ(Painted(r, 320, 0, 640, 1136), 0) << "nothing right of the centre";
    EXPECT_LT(Painted(r, 0, 600, 640, 1136), left / 20) << "it stands on its feet, above the element";

    // A mirrored element mirrors the armature about its pivot: the same amount of picture.
    a->Owner().GetTransform().SetLocalScale({-100, 100, 1});
    Draw(r);
    EXPECT_NEAR(Painted(r, 0, 400, 320, 580), left, left / 10);

    // A canvas group above fades it out with the rest of the interface.
    a->Owner().AddComponent<CanvasGroup>()->SetAlpha(0);
    Draw(r);
    EXPECT_EQ(Painted(r, 0, 0, 640, 1136), 0);

    // A world armature is not the interface's to draw.
    GameObject* world = RectTransform::CreateElement("World", &m_Canvas->GetTransform(), {0, 0});
    world->GetTransform().SetLocalScale({100, 100, 1});
    ArmatureComponent* w = ArmatureComponent::Build(*world, "Slime_UI", ArmatureFlavour::World, m_Factory);
    ASSERT_NE(w, nullptr);
    world->AddComponent<UiArmature>();
    Draw(r);
    EXPECT_EQ(Painted(r, 0, 0, 640, 1136), 0);
}

TEST_F(UiArmatureTest, ClicksPassThroughAndAnElementWithAPictureIsLeftAlone) {
    GameObject* back = RectTransform::CreateElement("Button", &m_Canvas->GetTransform(), {200, 200});
    back->AddComponent<Image>();
    back->AddComponent<Button>();
    ArmatureComponent* a = Make("Over", {0, -50}, 100);
    ASSERT_NE(a, nullptr);
    UiSystem::UpdateLayout();
    UiGraphic* hit = UiSystem::Raycast(ToScreen(*m_Canvas, {0, 20}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->Owner(), back) << "the button under the armature takes the press";

    // An element that shows a picture of its own keeps it; the armature is not drawn there.
    GameObject* pictured = RectTransform::CreateElement("Pictured", &m_Canvas->GetTransform(), {50, 50});
    pictured->AddComponent<Image>();
    ArmatureComponent* b = ArmatureComponent::Build(*pictured, "Slime_UI", ArmatureFlavour::Ui, m_Factory);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(UiArmature::Attach(*b), nullptr);
    EXPECT_EQ(UiArmature::Attach(*a), a->Owner().GetComponent<UiArmature>()) << "attached once";
}

} // namespace
} // namespace zv
