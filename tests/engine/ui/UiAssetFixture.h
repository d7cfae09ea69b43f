#pragma once
// A clean interface world per test with the interface fixture folder as content (sprites, texts,
// screen assets), Chinese and English terms loaded, and an offscreen renderer to read
// pixels from.
#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/text/Localization.h"
#include "engine/ui/LanguageEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

namespace zv::test {

inline const std::filesystem::path FIXTURES = std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/ui";

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class UiAssetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(FIXTURES);
        for (const char* code : {"zh", "en"}) {
            auto text = Content::LoadText(std::string("texts/") + code + ".json");
            ASSERT_TRUE(text) << code;
            ASSERT_TRUE(Localization::LoadLanguage(code, *text)) << code;
        }
        Localization::SetLanguage("zh");
    }
    void TearDown() override {
        EngineTest::TearDown();
        m_Renderer.reset();
        SpriteImage::ClearCache();
    }

    // An offscreen renderer of the given size reading pictures from the fixtures.
    Renderer& Offscreen(int w = 320, int h = 568) {
        m_Renderer = std::make_unique<Renderer>();
        EXPECT_TRUE(m_Renderer->CreateOffscreen(w, h));
        m_Renderer->SetContentRoot(FIXTURES.string());
        return *m_Renderer;
    }
    // One interface frame drawn over a background colour.
    void Draw(Color clear = Color::Black()) {
        m_Renderer->BeginFrame(clear);
        UiRenderer::DrawAll(*m_Renderer);
    }
    Rgba Pixel(int x, int y) const {
        Uint8 p[4] = {};
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(m_Renderer->Native(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }
    // Window pixel of a canvas point (y up, origin at the centre).
    static Vec2 ScreenOf(const UiCanvas& canvas, Vec2 p) { return canvas.CanvasToScreen().Apply(p); }

    std::unique_ptr<Renderer> m_Renderer;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace zv::test
