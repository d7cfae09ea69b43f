/*
 * Gives rendering tests a temporary content folder and a renderer, and reads drawn pixels back for
 * comparison. SetUp points both Content and the renderer at the same folder, so pictures have to
 * be written through WritePng or WriteSolid before anything loads them. After drawing, ReadFrame
 * or PixelAt fetches colours from the native SDL renderer, and Near compares them with a small
 * allowance. The renderer is only a member here; SetUp gives it a content root and nothing more.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteImage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace zv::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A content folder of small solid pictures, written once per test into a temporary folder.
class WorldFixture : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Root = zv_test::MakeTempFolder("zv_world");
        std::filesystem::create_directories(m_Root);
        Content::SetRoot(m_Root);
        m_Renderer.SetContentRoot(m_Root.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // A w x h picture; the left half in `left`, the right half in `right`.
    void WritePng(const std::string& name, int w, int h, Rgba left, Rgba right) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                // An odd width gives the extra column to the right: w = 5 puts columns 0 and 1 in
                // `left`, 2 to 4 in `right`.
                const Rgba c = x < w / 2 ? left : right;
                row[x * 4 + 0] = Uint8(c.r);
                row[x * 4 + 1] = Uint8(c.g);
                row[x * 4 + 2] = Uint8(c.b);
                row[x * 4 + 3] = Uint8(c.a);
            }
        }
        // `name` may contain subfolders, as in "sprites/a.png".
        std::filesystem::create_directories((m_Root / name).parent_path());
        ASSERT_EQ(IMG_SavePNG(s, (m_Root / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    void WriteSolid(const std::string& name, int w, int h, Rgba c) { WritePng(name, w, h, c, c); }

    // The frame drawn so far, RGBA.
    std::vector<std::uint8_t> ReadFrame() {
        const int w = m_Renderer.OutputWidth(), h = m_Renderer.OutputHeight();
        // Rows are packed without padding, so pixel (x, y) starts at byte (y * w + x) * 4.
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        SDL_RenderReadPixels(m_Renderer.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        return px;
    }
    Rgba PixelAt(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        std::uint8_t p[4] = {};
        SDL_RenderReadPixels(m_Renderer.Native(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path m_Root;
    Renderer m_Renderer;
};

// Alpha is not compared. The tolerance is inclusive and per channel: by default 252 matches 255,
// 251 does not.
inline bool Near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Lets gtest print colours in failure messages.
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace zv::test
