#include <cstdint>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"

using zv::Color;
using zv::Renderer;

namespace {

struct Px {
    int r, g, b, a;
};

// What is drawn into at (x, y): the current target or the output.
Px At(Renderer& r, int x, int y) {
    SDL_Rect one{x, y, 1, 1};
    std::uint8_t p[4] = {};
    SDL_RenderReadPixels(r.Native(), &one, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

void ExpectRgb(Px p, int r, int g, int b, const char* where) {
    EXPECT_NEAR(p.r, r, 2) << where;
    EXPECT_NEAR(p.g, g, 2) << where;
    EXPECT_NEAR(p.b, b, 2) << where;
}

class RenderTarget : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(m_R.CreateOffscreen(40, 20));
    }
    Renderer m_R;
};

} // namespace

// Drawing into a target, then the target onto the output: what the target holds shows
// where it is drawn, its transparent parts let the output through, and the output's size
// comes back when drawing returns to it.
TEST_F(RenderTarget, DrawnIntoThenShownOnTheOutput) {
    const zv::Texture* t = m_R.CreateRenderTarget(10, 10);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsRenderTarget());
    m_R.BeginFrame({0, 0, 1, 1});
    ASSERT_TRUE(m_R.SetRenderTarget(t));
    EXPECT_EQ(m_R.CurrentRenderTarget(), t);
    EXPECT_EQ(m_R.OutputWidth(), 10);
    EXPECT_EQ(m_R.Viewport().h, 10);
    EXPECT_EQ(At(m_R, 9, 9).a, 0); // made clear
    m_R.FillRect({0, 0, 5, 10}, {1, 0, 0, 1});
    ASSERT_TRUE(m_R.SetRenderTarget(nullptr));
    EXPECT_EQ(m_R.OutputWidth(), 40);
    m_R.DrawSprite(t, nullptr, {20, 0, 20, 20});
    ExpectRgb(At(m_R, 25, 10), 255, 0, 0, "the target's red half");
    ExpectRgb(At(m_R, 35, 10), 0, 0, 255, "its clear half shows the output");
    ExpectRgb(At(m_R, 5, 10), 0, 0, 255, "outside it");

    // Clear fills the target, alpha included; a new frame draws into the output even when a
    // pass forgot to switch back.
    m_R.SetRenderTarget(t);
    m_R.Clear({0, 1, 0, 1});
    EXPECT_EQ(At(m_R, 9, 9).a, 255);
    m_R.BeginFrame(Color::Black());
    EXPECT_EQ(m_R.CurrentRenderTarget(), nullptr);
    m_R.DrawSprite(t, nullptr, {0, 0, 10, 10});
    ExpectRgb(At(m_R, 5, 5), 0, 255, 0, "after the next frame began");
}

// Resizing keeps the pointer and clears; a backend change remakes every target (empty) under
// the same pointer; releasing forgets it and unknown pointers are ignored.
TEST_F(RenderTarget, ResizeBackendChangeAndRelease) {
    const zv::Texture* t = m_R.CreateRenderTarget(8, 8);
    ASSERT_NE(t, nullptr);
    m_R.SetRenderTarget(t);
    m_R.Clear({1, 0, 0, 1});
    ASSERT_TRUE(m_R.ResizeRenderTarget(t, 16, 4));
    EXPECT_EQ(m_R.CurrentRenderTarget(), t); // still drawn into, at the new size
    EXPECT_EQ(m_R.OutputWidth(), 16);
    EXPECT_EQ(At(m_R, 15, 3).a, 0);
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->Height(), 4);

    ASSERT_TRUE(m_R.CreateOffscreen(20, 20));
    EXPECT_EQ(m_R.CurrentRenderTarget(), nullptr);
    ASSERT_TRUE(m_R.SetRenderTarget(t));
    m_R.Clear({0, 1, 0, 1});
    m_R.SetRenderTarget(nullptr);
    m_R.BeginFrame(Color::Black());
    m_R.DrawSprite(t, nullptr, {0, 0, 16, 4});
    ExpectRgb(At(m_R, 8, 2), 0, 255, 0, "a target drawn after the backend changed");

    zv::Log::Capture log;
    EXPECT_EQ(m_R.CreateRenderTarget(0, 8), nullptr);
    EXPECT_EQ(m_R.CreateRenderTarget(8, -1), nullptr);
    EXPECT_EQ(log.Count("not drawable"), 2u);
    EXPECT_FALSE(m_R.ResizeRenderTarget(t, 0, 4));
    EXPECT_EQ(t->Width(), 16);

    Renderer other;
    ASSERT_TRUE(other.CreateOffscreen(4, 4));
    EXPECT_FALSE(other.SetRenderTarget(t)); // not that renderer's
    EXPECT_FALSE(other.ResizeRenderTarget(t, 2, 2));
    other.ReleaseRenderTarget(t);
    EXPECT_EQ(m_R.RenderTargetCount(), 1u);

    m_R.SetRenderTarget(t);
    m_R.ReleaseRenderTarget(t);
    EXPECT_EQ(m_R.RenderTargetCount(), 0u);
    EXPECT_EQ(m_R.CurrentRenderTarget(), nullptr);
    EXPECT_EQ(m_R.OutputWidth(), 20);

    // Made with no backend, a target gets its GPU side when first drawn into.
    Renderer bare;
    const zv::Texture* later = bare.CreateRenderTarget(4, 4);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(bare.SetRenderTarget(later));
    ASSERT_TRUE(bare.CreateOffscreen(4, 4));
    EXPECT_TRUE(bare.SetRenderTarget(later));
}
