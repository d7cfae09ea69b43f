/*
 * Exercises the renderer end to end on an offscreen surface: load a texture, begin a frame, draw,
 * save it as a PNG and read the pixels back. The fixture supplies a temporary content folder with
 * one good picture and one broken one, but starts no backend, so each test decides whether and
 * when to create it. Some tests check pixels; others check the texture and text caches, what is
 * logged on failure, and behaviour with no backend. One compares translucent fills with SDL's own
 * renderer, pixel for pixel.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using zv::Color;
using zv::Rect;
using zv::Renderer;
using zv::Vec2;

namespace {

struct Rgba {
    int r, g, b, a;
};

// A content folder holding "sprites/two.png": 4x2 pixels, left half red, right half blue.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        m_Root = zv_test::MakeTempFolder("zv_render");
        fs::create_directories(m_Root / "sprites");
        // Two flat halves make flips, turns and source rectangles readable from a single sampled
        // pixel.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                Uint32 c =
                    x < 2 ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, 0, 0, 255, 255);
                // The pitch is in bytes and may include padding, so the row step in pixels is
                // pitch / 4, not the width.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (m_Root / "sprites/two.png").c_str()), 0);
        SDL_FreeSurface(s);
        std::FILE* junk = std::fopen((m_Root / "sprites/broken.png").c_str(), "wb");
        // The name says PNG but the content is text, so the file opens and then fails to decode.
        std::fputs("not an image", junk);
        std::fclose(junk);
        // No backend exists yet at this point. Tests that need one call CreateOffscreen
        // themselves.
        m_Renderer.SetContentRoot(m_Root.string());
    }
    void TearDown() override { fs::remove_all(m_Root); }

    // Saves the frame, reads the PNG back and returns it (caller frees).
    SDL_Surface* SaveAndLoad() {
        const std::string png = (m_Root / "frame.png").string();
        EXPECT_TRUE(m_Renderer.SavePng(png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return nullptr;
        // A PNG may load in another pixel layout, so it is converted to the 32-bit one that At
        // reads.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    // Needs a surface of four bytes per pixel and a position inside it, because it indexes the
    // pixels directly.
    static Rgba At(SDL_Surface* s, int x, int y) {
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }

    fs::path m_Root;
    Renderer m_Renderer;
};

// A macro rather than a function, so a failure reports the line of the check itself. It calls the
// fixture's static At and therefore works inside RenderFixture tests. The tolerance of 2 absorbs
// rounding in blending and tinting.
#define EXPECT_RGB(s, x, y, R, G, B)                                                                         \
    do {                                                                                                     \
        Rgba px = At(s, x, y);                                                                               \
        EXPECT_NEAR(px.r, R, 2) << "at " << x << "," << y;                                                   \
        EXPECT_NEAR(px.g, G, 2) << "at " << x << "," << y;                                                   \
        EXPECT_NEAR(px.b, B, 2) << "at " << x << "," << y;                                                   \
    } while (0)

} // namespace

TEST_F(RenderFixture, OffscreenFrameWithRectSpritesAndTextIsWrittenAsPng) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(200, 120));
    const zv::Texture* two = m_Renderer.LoadTexture("sprites/two.png");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Width(), 4);
    EXPECT_EQ(two->Height(), 2);

    m_Renderer.BeginFrame({0, 0, 0, 1});
    m_Renderer.FillRect({10, 10, 20, 20}, {0, 1, 0, 1});
    m_Renderer.FillRect({40, 10, 20, 20}, {1, 1, 1, 0.5f}); // half-transparent over black
    // Four texels stretched over 40 pixels give red from x = 70 to 90 and blue from 90 to 110. The
    // flipped copy from 120 to 160 has them the other way round.
    m_Renderer.DrawSprite(two, nullptr, {70, 10, 40, 20});
    m_Renderer.DrawSprite(two, nullptr, {120, 10, 40, 20}, 0, zv::Flip::Horizontal);
    // Only the blue half of the texture, tinted to half brightness.
    Rect blueHalf{2, 0, 2, 2};
    m_Renderer.DrawSprite(two, &blueHalf, {170, 10, 20, 20}, 0, zv::Flip::None, {0.5f, 0.5f, 0.5f, 1});
    // A quarter turn counter-clockwise puts the left (red) half at the bottom.
    m_Renderer.DrawSprite(two, nullptr, {10, 60, 40, 20}, 90.0f);
    Vec2 size = m_Renderer.DrawText("Zervane", 32, {100, 100}, {1, 1, 0, 1}, {0.5f, 0.5f});
    EXPECT_GT(size.x, 60);
    EXPECT_GT(size.y, 20);

    SDL_Surface* s = SaveAndLoad();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 120);
    EXPECT_RGB(s, 2, 2, 0, 0, 0);
    EXPECT_RGB(s, 20, 20, 0, 255, 0);
    EXPECT_RGB(s, 50, 20, 128, 128, 128);
    EXPECT_RGB(s, 75, 20, 255, 0, 0);
    EXPECT_RGB(s, 105, 20, 0, 0, 255);
    EXPECT_RGB(s, 125, 20, 0, 0, 255);
    EXPECT_RGB(s, 155, 20, 255, 0, 0);
    EXPECT_RGB(s, 180, 20, 0, 0, 128);
    // The 40x20 sprite turns about its centre (30, 70) and so covers x 20 to 40 and y 50 to 90,
    // which puts red near y = 85 and blue near y = 55.
    EXPECT_RGB(s, 30, 85, 255, 0, 0);
    EXPECT_RGB(s, 30, 55, 0, 0, 255);

    // The text is yellow inside its centred box and absent outside it.
    int yellow = 0;
    // The text is centred on y = 100 of a 120 pixel surface, so its box can run past the bottom
    // and is clamped to the picture.
    for (int y = int(100 - size.y / 2); y < std::min(s->h, int(100 + size.y / 2)); ++y) {
        for (int x = int(100 - size.x / 2); x < std::min(s->w, int(100 + size.x / 2)); ++x) {
            Rgba px = At(s, x, y);
            // The thresholds pass solid yellow and leave out the dim, smoothed edges of the
            // glyphs.
            if (px.r > 200 && px.g > 200 && px.b < 50) ++yellow;
        }
    }
    EXPECT_GT(yellow, 50);
    EXPECT_RGB(s, int(100 + size.x / 2) + 3, 100, 0, 0, 0);
    SDL_FreeSurface(s);
}

// The offscreen surface takes translucent fills by a path of its own: it must leave exactly the
// pixels SDL's software renderer leaves, drawn over the same picture in the same order, whatever
// the rectangle's rounding, the clip or the colour, and with the sprites drawn between the fills.
TEST_F(RenderFixture, OffscreenFillsLeaveTheSamePixelsAsSdlsOwnFill) {
    constexpr int W = 40, H = 30;
    ASSERT_TRUE(m_Renderer.CreateOffscreen(W, H));
    const zv::Texture* two = m_Renderer.LoadTexture("sprites/two.png");
    ASSERT_NE(two, nullptr);
    // A backdrop of varied colour and alpha.
    m_Renderer.BeginFrame({0.2f, 0.4f, 0.6f, 0.5f});
    m_Renderer.DrawSprite(two, nullptr, {3, 2, 30, 20}, 0, zv::Flip::None, {1, 1, 1, 0.7f});
    SDL_Surface* before = SaveAndLoad();
    ASSERT_NE(before, nullptr);

    // The reference starts as a copy of the saved backdrop, so both sides blend over identical
    // pixels from here on.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(before, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(expected, nullptr);
    // This renderer draws straight into the surface's memory, so the surface has to outlive it.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(sdl, nullptr);
    // SDL's draw blend mode starts as none, which would overwrite pixels instead of blending the
    // fill.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_Surface* picture = IMG_Load((m_Root / "sprites/two.png").c_str());
    ASSERT_NE(picture, nullptr);
    SDL_Texture* twoTexture = SDL_CreateTextureFromSurface(sdl, picture);
    // The texture holds its own copy of the picture, so the surface can go at once.
    SDL_FreeSurface(picture);
    ASSERT_NE(twoTexture, nullptr);

    struct Case {
        Rect Area;
        Rgba Colour;
        const SDL_Rect* Clip;
    };
    const SDL_Rect inner{4, 3, 20, 15};
    const SDL_Rect none{-1, -1, 1, 1}; // how the interface asks for an empty clip
    const Case cases[] = {
        {{-5.5f, 2.25f, 20.7f, 9.9f}, {200, 40, 90, 97}, nullptr},   // off the left edge, fractional
        {{10.9f, 12.1f, 0.4f, 3.0f}, {255, 255, 255, 255}, nullptr}, // thinner than a pixel
        {{30, -4, 50, 60}, {0, 0, 0, 1}, nullptr},                   // past two edges, nearly clear
        {{5, 5, 10, 10}, {10, 20, 30, 0}, nullptr},                  // fully clear
        {{0, 0, W, H}, {90, 250, 10, 200}, &inner},                  // clipped
        {{0, 0, W, H}, {255, 0, 0, 255}, &none},                     // clipped away
        {{2, 20, 36, 8}, {17, 130, 240, 128}, nullptr},
    };
    for (const Case& c : cases) {
        // The same clip goes to both renderers and stays in force for the fill and the sprite
        // after it.
        SDL_RenderSetClipRect(m_Renderer.Native(), c.Clip);
        SDL_RenderSetClipRect(sdl, c.Clip);
        // FillRect takes colours from 0 to 1 and SDL takes bytes; dividing by 255 gives both the
        // same colour, so 97 becomes 97 / 255 here and stays 97 below.
        m_Renderer.FillRect(c.Area, {float(c.Colour.r) / 255.0f, float(c.Colour.g) / 255.0f,
                                     float(c.Colour.b) / 255.0f, float(c.Colour.a) / 255.0f});
        SDL_SetRenderDrawColor(sdl, Uint8(c.Colour.r), Uint8(c.Colour.g), Uint8(c.Colour.b),
                               Uint8(c.Colour.a));
        const SDL_FRect f{c.Area.x, c.Area.y, c.Area.w, c.Area.h};
        SDL_RenderFillRectF(sdl, &f);
        // A sprite between fills: what SDL still holds queued must land before the next fill.
        m_Renderer.DrawSprite(two, nullptr, {8, 6, 12, 6});
        const SDL_FRect d{8, 6, 12, 6};
        // SDL turns clockwise and DrawSprite counter-clockwise, hence the negated zero for an
        // unturned sprite.
        SDL_RenderCopyExF(sdl, twoTexture, nullptr, &d, -0.0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderSetClipRect(m_Renderer.Native(), nullptr);
    // SDL may still hold queued draws, and the reference surface is read directly below, so they
    // have to be carried out first.
    SDL_RenderFlush(sdl);

    SDL_Surface* actual = SaveAndLoad();
    ASSERT_NE(actual, nullptr);
    int differing = 0, changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgba a = At(actual, x, y), e = At(expected, x, y), b = At(before, x, y);
            // Alpha is compared too, and without tolerance: a difference of one in any channel
            // counts.
            if (a.r != e.r || a.g != e.g || a.b != e.b || a.a != e.a) ++differing;
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++changed;
        }
    EXPECT_EQ(differing, 0);
    // Guards against both sides agreeing because nothing was drawn: more than 600 of the 1200
    // pixels must differ from the backdrop.
    EXPECT_GT(changed, W * H / 2);
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
    SDL_FreeSurface(before);
}

TEST_F(RenderFixture, ChineseTextIsDrawn) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(100, 50));
    m_Renderer.BeginFrame({0, 0, 0, 1});
    Vec2 size = m_Renderer.DrawText("开始游戏", 24, {0, 0}, Color::White());
    ASSERT_GT(size.x, 80); // four full-width glyphs, not four empty boxes of a Latin font
    SDL_Surface* s = SaveAndLoad();
    ASSERT_NE(s, nullptr);
    int lit = 0;
    for (int y = 0; y < int(size.y); ++y)
        for (int x = 0; x < int(size.x) && x < 100; ++x)
            lit += At(s, x, y).r > 128;
    EXPECT_GT(lit, 100);
    SDL_FreeSurface(s);
}

TEST_F(RenderFixture, TexturesAreCachedByPathAndBadFilesLogOnce) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(16, 16));
    const zv::Texture* a = m_Renderer.LoadTexture("sprites/two.png");
    // The path is assembled at run time, so an equal pointer shows that the cache goes by the text
    // of the path.
    EXPECT_EQ(m_Renderer.LoadTexture(std::string("sprites/") + "two.png"), a);

    fs::create_directories(m_Root / "sprites/folder.png"); // a folder where a file should be
    zv::Log::Capture log;
    for (const char* bad : {"sprites/missing.png", "sprites/broken.png", "sprites/folder.png"}) {
        EXPECT_EQ(m_Renderer.LoadTexture(bad), nullptr) << bad;
        EXPECT_EQ(m_Renderer.LoadTexture(bad), nullptr) << bad;
        // The second failing load adds no message, because the failure itself is remembered.
        EXPECT_EQ(log.Count(bad), 1u) << bad;
    }
    // One good texture plus three remembered failures.
    EXPECT_EQ(m_Renderer.CachedTextureCount(), 4u);
    m_Renderer.DrawSprite(nullptr, nullptr, {0, 0, 4, 4}); // a failed load draws nothing
}

TEST_F(RenderFixture, AFrameThatCannotBeWrittenWholeIsAFailure) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(16, 16));
    m_Renderer.BeginFrame(Color::Black());
    fs::create_directories(m_Root / "taken.png");
    zv::Log::Capture log;
    // A folder in the way, a missing folder, and a full disk (whose writes fail only when flushed).
    for (const std::string& path : {(m_Root / "taken.png").string(), (m_Root / "no/such/folder.png").string(),
                                    std::string("/dev/full")}) {
        EXPECT_FALSE(m_Renderer.SavePng(path)) << path;
        EXPECT_EQ(log.Count(path), 1u) << path;
    }
    // The failed save must leave the folder that was in its way in place.
    EXPECT_TRUE(fs::is_directory(m_Root / "taken.png"));
    // Earlier failures don't stop the same renderer from saving to a usable path.
    EXPECT_TRUE(m_Renderer.SavePng((m_Root / "frame.png").string()));
    EXPECT_GT(fs::file_size(m_Root / "frame.png"), 0u);
}

TEST_F(RenderFixture, TexturesSurviveABackendChange) {
    // The size is already known here although no GPU texture can exist yet.
    const zv::Texture* two = m_Renderer.LoadTexture("sprites/two.png"); // loaded with no backend at all
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Width(), 4);
    ASSERT_TRUE(m_Renderer.CreateOffscreen(8, 8));
    ASSERT_TRUE(m_Renderer.CreateOffscreen(8, 8)); // and again, so its first handle is stale
    m_Renderer.BeginFrame({0, 0, 0, 1});
    // The pointer from before both backend changes is still the one to draw with; the texture
    // behind it is made afresh.
    m_Renderer.DrawSprite(two, nullptr, {0, 0, 8, 8});
    SDL_Surface* s = SaveAndLoad();
    ASSERT_NE(s, nullptr);
    EXPECT_RGB(s, 1, 4, 255, 0, 0);
    EXPECT_RGB(s, 6, 4, 0, 0, 255);
    SDL_FreeSurface(s);
}

TEST_F(RenderFixture, WithoutABackendEveryDrawIsANoOp) {
    EXPECT_FALSE(m_Renderer.HasBackend());
    EXPECT_EQ(m_Renderer.OutputWidth(), 0);
    const zv::Texture* two = m_Renderer.LoadTexture("sprites/two.png");
    m_Renderer.BeginFrame({1, 0, 0, 1});
    m_Renderer.FillRect({0, 0, 10, 10}, Color::White());
    m_Renderer.DrawSprite(two, nullptr, {0, 0, 10, 10}, 45.0f, zv::Flip::Both);
    // With nothing drawn the reported size is zero, and no line enters the cache.
    EXPECT_EQ(m_Renderer.DrawText("Zervane", 20, {0, 0}, Color::White()), Vec2());
    EXPECT_EQ(m_Renderer.CachedTextCount(), 0u);
    EXPECT_FALSE(m_Renderer.SavePng((m_Root / "none.png").string()));
    EXPECT_FALSE(fs::exists(m_Root / "none.png"));
    m_Renderer.Present();
}

TEST_F(RenderFixture, TextCacheReusesLinesAndDropsStaleOnesWhenFull) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(64, 32));
    m_Renderer.BeginFrame(Color::Black());
    m_Renderer.DrawText("Wave 1", 12, {0, 0}, Color::White());
    m_Renderer.DrawText("Wave 1", 12, {0, 10}, {1, 0, 0, 1}); // colour is not part of the key
    m_Renderer.DrawText("Wave 1", 14, {0, 20}, Color::White());
    // The key includes the font size: two draws at 12 share one entry in spite of their colours,
    // and the draw at 14 adds the second.
    EXPECT_EQ(m_Renderer.CachedTextCount(), 2u);

    // A counter that changes every frame must not grow the cache forever.
    for (int i = 0; i < 1500; ++i) {
        m_Renderer.BeginFrame(Color::Black());
        m_Renderer.DrawText(std::to_string(i), 6, {0, 0}, Color::White());
    }
    EXPECT_LE(m_Renderer.CachedTextCount(), 1024u);
    EXPECT_GE(m_Renderer.CachedTextCount(), 1u);
}

TEST_F(RenderFixture, MissingFontsLogOnceAndDrawNothing) {
    ASSERT_TRUE(m_Renderer.CreateOffscreen(16, 16));
    // The new list replaces the default faces, so no other font is left to fall back on.
    m_Renderer.SetFonts({{(m_Root / "nofont.ttf").string(), 0}});
    zv::Log::Capture log;
    m_Renderer.BeginFrame(Color::Black());
    EXPECT_EQ(m_Renderer.DrawText("a", 12, {0, 0}, Color::White()), Vec2());
    EXPECT_EQ(m_Renderer.DrawText("b", 12, {0, 0}, Color::White()), Vec2());
    // Two different strings fail but leave one message, so the warning is per font set rather than
    // per line of text.
    EXPECT_EQ(log.Count("font"), 1u);
}
