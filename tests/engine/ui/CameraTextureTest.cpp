#include <cstdint>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/content/Content.h"
#include "engine/render/CameraTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/RawImage.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

constexpr Color BACKDROP{0, 0, 1, 1};

// A red 16 x 16 sprite far from where the main camera looks, a camera texture looking at it,
// and a 128 x 128 raw image in the middle of the portrait screen showing that texture.
class CameraTextureTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_Root = zv_test::MakeTempFolder("zv_camera_texture");
        fs::create_directories(m_Root / "sprites");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s, (m_Root / "sprites/red.png").c_str()), 0);
        SDL_FreeSurface(s);
        Content::SetRoot(m_Root);
        GameObject* hero = GameObject::Create("Hero");
        hero->GetTransform().SetPosition({1000, 0, 0});
        SpriteRenderer* sprite = hero->AddComponent<SpriteRenderer>("sprites/red");
        sprite->SetPixelsPerUnit(1);

        // 32 world units tall into 64 pixels: the 16-unit sprite covers the middle 32 x 32.
        m_Camera = GameObject::Create("Preview")->AddComponent<CameraTexture>();
        m_Camera->SetSize(64, 64);
        m_Camera->GetCamera().Position = {1000, 0};
        m_Camera->GetCamera().Size = 16;

        UiCanvas* canvas = MakeScreen();
        GameObject* view = RectTransform::CreateElement("View", &canvas->GetTransform(), {128, 128});
        m_Image = view->AddComponent<RawImage>();
        m_Image->SetCameraTexture(m_Camera);
    }
    void TearDown() override {
        UiTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    // One frame as the game draws it: the world, the camera textures, then the interface.
    void DrawFrame(Renderer& r) {
        r.BeginFrame(BACKDROP);
        m_World.DrawAll(r, m_MainCamera);
        CameraTexture::RenderAll(r, m_World);
        UiRenderer::DrawAll(r);
    }
    // Red pixels of the output inside [x0, x1) x [y0, y1).
    static int Red(Renderer& r, int x0, int y0, int x1, int y1) {
        const int w = x1 - x0, h = y1 - y0;
        std::vector<std::uint8_t> px(std::size_t(w * h * 4));
        SDL_Rect area{x0, y0, w, h};
        SDL_RenderReadPixels(r.Native(), &area, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        int n = 0;
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += px[i] > 200 && px[i + 1] < 50 && px[i + 2] < 50;
        return n;
    }
    static int Blue(Renderer& r, int x, int y) {
        SDL_Rect one{x, y, 1, 1};
        std::uint8_t p[4] = {};
        SDL_RenderReadPixels(r.Native(), &one, SDL_PIXELFORMAT_RGBA32, p, 4);
        return p[0] < 20 && p[1] < 20 && p[2] > 230;
    }
    // The raw image spans 256..384 x 504..632; the sprite, drawn twice as large as in the
    // texture, should fill exactly 288..352 x 536..600 of it.
    void ExpectSpriteInTheImage(Renderer& r, const char* when) {
        EXPECT_EQ(Red(r, 288, 536, 352, 600), 64 * 64) << when;
        EXPECT_EQ(Red(r, 0, 0, 640, 1136), 64 * 64) << when;
        EXPECT_TRUE(Blue(r, 260, 508)) << when << ": the texture's clear corner shows what lies under it";
    }

    fs::path m_Root;
    WorldRenderer m_World;
    Camera2D m_MainCamera;
    CameraTexture* m_Camera = nullptr;
    RawImage* m_Image = nullptr;
};

} // namespace

TEST_F(CameraTextureTest, RawImageShowsWhatTheSecondCameraRenders) {
    Renderer r;
    ASSERT_TRUE(r.CreateOffscreen(640, 1136));
    DrawFrame(r);
    ASSERT_NE(m_Camera->Target(), nullptr);
    EXPECT_EQ(m_Image->GetTexture(), m_Camera->Target());
    EXPECT_EQ(r.CurrentRenderTarget(), nullptr); // drawing went back to the output
    ExpectSpriteInTheImage(r, "first frame");

    // The camera moves: the sprite moves the other way in the picture, 8 units = 32 pixels.
    m_Camera->GetCamera().Position = {1008, 0};
    DrawFrame(r);
    EXPECT_EQ(Red(r, 256, 536, 320, 600), 64 * 64);
    m_Camera->GetCamera().Position = {1000, 0};

    // The texture follows the image's size on the window, whatever size was asked before:
    // a smaller image gets a smaller texture of the same view.
    EXPECT_EQ(m_Camera->Target()->Width(), 128);
    RectTransform* view = RectTransform::Of(m_Image->Owner());
    view->SetSizeWithCurrentAnchors(0, 64);
    view->SetSizeWithCurrentAnchors(1, 64);
    DrawFrame(r);
    EXPECT_EQ(m_Camera->Target()->Width(), 64);
    EXPECT_EQ(m_Camera->Target()->Height(), 64);
    EXPECT_EQ(Red(r, 304, 552, 336, 584), 32 * 32) << "after a resize";
    EXPECT_EQ(Red(r, 0, 0, 640, 1136), 32 * 32) << "after a resize";
    view->SetSizeWithCurrentAnchors(0, 128);
    view->SetSizeWithCurrentAnchors(1, 128);
    // A new backend remakes it.
    ASSERT_TRUE(r.CreateOffscreen(640, 1136));
    DrawFrame(r);
    ExpectSpriteInTheImage(r, "after the backend changed");
    EXPECT_EQ(r.RenderTargetCount(), 1u);

    // Gone with its component: the texture is released and the image shows nothing.
    GameObject::DestroyImmediate(m_Camera);
    EXPECT_EQ(r.RenderTargetCount(), 0u);
    EXPECT_EQ(m_Image->GetTexture(), nullptr);
    DrawFrame(r);
    EXPECT_EQ(Red(r, 0, 0, 640, 1136), 0);
}

// A camera texture outlives the renderer it was first drawn with, or moves to another one,
// without touching what the old renderer freed; disabled, it keeps its last picture.
TEST_F(CameraTextureTest, RenderersComeAndGo) {
    {
        Renderer first;
        ASSERT_TRUE(first.CreateOffscreen(640, 1136));
        DrawFrame(first);
        EXPECT_EQ(first.RenderTargetCount(), 1u);
    }
    Renderer second;
    ASSERT_TRUE(second.CreateOffscreen(640, 1136));
    DrawFrame(second);
    ExpectSpriteInTheImage(second, "in the second renderer");
    EXPECT_EQ(second.RenderTargetCount(), 1u);

    m_Camera->SetEnabled(false);
    m_Camera->GetCamera().Position = {0, 0};
    DrawFrame(second);
    ExpectSpriteInTheImage(second, "while disabled");
    EXPECT_TRUE(CameraTexture::Live().empty());

    // Without a backend nothing is made.
    Renderer bare;
    m_Camera->SetEnabled(true);
    CameraTexture::RenderAll(bare, m_World);
    EXPECT_EQ(bare.RenderTargetCount(), 0u);
}
