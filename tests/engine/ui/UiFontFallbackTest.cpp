#include <string>

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {
class UiFontFallback : public test::UiTest {};
} // namespace

// Layout measures lines with the faces mixed just as the renderer draws them, so widths,
// alignment and carets hold for Polish and Turkish words that come from the second face.
TEST_F(UiFontFallback, LinesMeasureAsTheyDraw) {
    if (UiFont::FaceWithGlyph(U'ł') != 1) GTEST_SKIP() << "the game's fonts are missing";
    Renderer r;
    ASSERT_TRUE(r.CreateOffscreen(64, 64));
    r.BeginFrame(Color::Black());
    for (const char* line :
         {"Zażółć gęślą jaźń", "Türkçe ağaç ışık", "Punkty: żółw 中文", "开始游戏", "Wave 3"}) {
        for (int px : {18, 31}) {
            const Vec2 drawn = r.DrawText(line, px, {0, 0}, Color::White());
            EXPECT_EQ(UiFont::Measure(line, px), drawn) << line << " at " << px;
            EXPECT_EQ(UiFont::LineHeight(px), drawn.y) << line << " at " << px;
        }
    }
}

// A right-aligned label of Polish words ends at its element's right edge: what layout
// measured is what was drawn.
TEST_F(UiFontFallback, RightAlignedPolishLabelEndsAtTheEdge) {
    if (UiFont::FaceWithGlyph(U'ł') != 1) GTEST_SKIP() << "the game's fonts are missing";
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "Zażółć gęślą", {600, 100}, 40);
    t->SetAlignment(TextAnchor::MiddleRight);
    t->SetColor(Color::White());
    Renderer r;
    ASSERT_TRUE(r.CreateOffscreen(640, 1136));
    r.BeginFrame(Color::Black());
    UiRenderer::DrawAll(r);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(r.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    int left = 640, right = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4] > 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    SDL_FreeSurface(s);
    // The element spans x 20..620; the line's box ends at 620, its ink a pixel or two before.
    const float width = UiFont::Measure("Zażółć gęślą", 40).x;
    EXPECT_NEAR(right, 618, 3);
    EXPECT_NEAR(left, 620 - width, 4);
}
