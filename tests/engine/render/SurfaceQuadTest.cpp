#include "engine/render/SurfaceQuad.h"

#include <cmath>
#include <cstdint>

#include <SDL.h>
#include <gtest/gtest.h>

namespace zv {
namespace {

struct Px {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Px&) const = default;
};

SDL_Surface* MakeSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

Px At(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]}; // RGBA32 is r, g, b, a in memory order
}

void Put(SDL_Surface* s, int x, int y, Px c) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = Uint8(c.r);
    p[1] = Uint8(c.g);
    p[2] = Uint8(c.b);
    p[3] = Uint8(c.a);
}

// A picture whose every texel differs from every other, in colour and (for some) alpha.
SDL_Surface* MakePicture(int w, int h, bool translucent) {
    SDL_Surface* s = MakeSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            const int alpha = !translucent ? 255 : (i % 4 == 0 ? 0 : i % 4 == 1 ? 255 : 60 + 50 * (i % 4));
            Put(s, x, y, {(37 * i + 20) % 256, (91 * i + 50) % 256, (13 * i + 200) % 256, alpha});
        }
    return s;
}

// A backdrop of varied colours under every draw.
SDL_Surface* MakeBackdrop(int w, int h) {
    SDL_Surface* s = MakeSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(s, x, y, {(x * 7) % 256, (y * 11) % 256, (x * y) % 256, 255});
    return s;
}

SDL_Surface* Copy(SDL_Surface* s) {
    return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
}

int Differing(const SDL_Surface* a, const SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (!(At(a, x, y) == At(b, x, y))) ++n;
    return n;
}

// Upright pictures, scaled or not, at fractional places, in part and across the edges, must
// come out exactly as SDL's software renderer draws the same quad as geometry.
TEST(SurfaceQuadTest, UprightQuadsLeaveThePixelsOfSdlsOwnDrawing) {
    constexpr int W = 48, H = 40;
    SDL_Surface* picture = MakePicture(6, 4, true);
    struct Case {
        const char* Name;
        float X0, Y0, X1, Y1; // the top-left and bottom-right corners
        SurfaceUv Uv;
        SurfaceTint Tint;
    };
    const Case cases[] = {
        {"whole texels, scale 1", 5, 7, 11, 11, {}, {}},
        {"fractional place, scale 1", 5.7f, 7.2f, 11.7f, 11.2f, {}, {}},
        {"fractional place, scaled up", 3.6f, 2.3f, 27.9f, 21.7f, {}, {}},
        {"scaled down", 10.2f, 30.5f, 13.4f, 32.9f, {}, {}},
        {"a part of the picture", 20, 5, 36.5f, 18.25f, {1.0f / 6, 0.25f, 5.0f / 6, 1.0f}, {}},
        {"tinted and translucent", 8.5f, 12.5f, 40.5f, 35.5f, {}, {200, 90, 255, 170}},
        {"tinted, scale 1", 30, 30, 36, 34, {}, {120, 255, 60, 255}},
        {"over the left and top edges", -7.3f, -5.8f, 14.2f, 9.9f, {}, {}},
        {"over the right and bottom edges", 33.6f, 27.1f, 60.2f, 52.7f, {}, {}},
        {"over an edge, tinted", 40.2f, 3.3f, 52.9f, 20.1f, {}, {255, 255, 255, 90}},
    };
    for (const Case& c : cases) {
        SDL_Surface* expected = MakeBackdrop(W, H);
        SDL_Surface* actual = Copy(expected);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        ASSERT_NE(sdl, nullptr);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_Color col{c.Tint.R, c.Tint.G, c.Tint.B, c.Tint.A};
        const SDL_Vertex v[4] = {{{c.X0, c.Y0}, col, {c.Uv.U0, c.Uv.V0}},
                                 {{c.X1, c.Y0}, col, {c.Uv.U1, c.Uv.V0}},
                                 {{c.X1, c.Y1}, col, {c.Uv.U1, c.Uv.V1}},
                                 {{c.X0, c.Y1}, col, {c.Uv.U0, c.Uv.V1}}};
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl, texture, v, 4, quad, 6);
        SDL_RenderFlush(sdl);

        const Vec2 corners[4] = {{c.X0, c.Y0}, {c.X1, c.Y0}, {c.X1, c.Y1}, {c.X0, c.Y1}};
        EXPECT_TRUE(DrawSurfaceQuad(*actual, {0, 0, W, H}, *picture, corners, c.Uv, c.Tint));
        SDL_Surface* backdrop = MakeBackdrop(W, H);
        EXPECT_GT(Differing(expected, backdrop), 0) << c.Name << ": SDL drew nothing";
        EXPECT_EQ(Differing(actual, expected), 0) << c.Name;
        SDL_FreeSurface(backdrop);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(actual);
    }
    SDL_FreeSurface(picture);
}

// A mirrored upright quad (its corners running backwards, or its picture's part) is the mirror
// image of the same quad drawn the right way round, every texel included. (SDL's own
// triangles, which draw a mirrored quad, drop the picture's last column and row.)
TEST(SurfaceQuadTest, MirroredUprightQuadsAreTheMirrorImageOfTheStraightOnes) {
    constexpr int W = 40, H = 30;
    SDL_Surface* picture = MakePicture(6, 4, true);
    struct Case {
        const char* Name;
        int X0, Y0, X1, Y1; // the upright quad's top-left and bottom-right corners
        bool Across;        // mirrored across, else down
        bool ByPicture;     // by swapping the picture's part rather than the corners
    };
    const Case cases[] = {
        {"across, scaled up", 12, 4, 31, 26, true, false},
        {"across, scale 1", 3, 3, 9, 7, true, false},
        {"down, scaled up", 6, 5, 29, 28, false, false},
        {"across by the picture's part", 20, 10, 33, 17, true, true},
        {"down by the picture's part, scaled down", 2, 20, 6, 23, false, true},
    };
    for (const Case& c : cases) {
        SDL_Surface* straight = MakeSurface(W, H);
        SDL_FillRect(straight, nullptr, SDL_MapRGBA(straight->format, 30, 60, 90, 255));
        SDL_Surface* mirrored = Copy(straight);
        const float x0 = float(c.X0), y0 = float(c.Y0), x1 = float(c.X1), y1 = float(c.Y1);
        const Vec2 upright[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        EXPECT_TRUE(DrawSurfaceQuad(*straight, {0, 0, W, H}, *picture, upright, {}, {}));
        if (c.ByPicture) {
            const SurfaceUv swapped = c.Across ? SurfaceUv{1, 0, 0, 1} : SurfaceUv{0, 1, 1, 0};
            EXPECT_TRUE(DrawSurfaceQuad(*mirrored, {0, 0, W, H}, *picture, upright, swapped, {}));
        } else {
            const Vec2 backwards[4] = {
                c.Across ? Vec2{x1, y0} : Vec2{x0, y1}, c.Across ? Vec2{x0, y0} : Vec2{x1, y1},
                c.Across ? Vec2{x0, y1} : Vec2{x1, y0}, c.Across ? Vec2{x1, y1} : Vec2{x0, y0}};
            EXPECT_TRUE(DrawSurfaceQuad(*mirrored, {0, 0, W, H}, *picture, backwards, {}, {}));
        }
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= c.X0 && x < c.X1 && y >= c.Y0 && y < c.Y1;
                const int mx = inside && c.Across ? c.X0 + c.X1 - 1 - x : x;
                const int my = inside && !c.Across ? c.Y0 + c.Y1 - 1 - y : y;
                if (!(At(mirrored, x, y) == At(straight, mx, my))) ++differing;
            }
        EXPECT_EQ(differing, 0) << c.Name;
        SDL_FreeSurface(straight);
        SDL_FreeSurface(mirrored);
    }
    SDL_FreeSurface(picture);
}

// A quarter turn at whole pixels shows every texel on exactly one pixel, turned the right way
// round, and leaves every other pixel alone; a mirrored quarter turn likewise, the other way.
TEST(SurfaceQuadTest, QuarterTurnsPutEachTexelOnOnePixel) {
    SDL_Surface* picture = MakePicture(4, 2, false);
    struct Case {
        const char* Name;
        Vec2 Corners[4];
        // Where texel (u, v) lands: origin + u * across + v * down (one pixel steps).
        int OriginX, OriginY, AcrossX, AcrossY, DownX, DownY;
    };
    const Case cases[] = {
        // Turned clockwise on screen: the picture's top row runs down the screen, on the right.
        {"clockwise", {{10, 2}, {10, 6}, {8, 6}, {8, 2}}, 9, 2, 0, 1, -1, 0},
        // Counter-clockwise: its top row runs up the screen, on the left.
        {"counter-clockwise", {{3, 9}, {3, 5}, {5, 5}, {5, 9}}, 3, 8, 0, -1, 1, 0},
        // Mirrored (the corners run the other way round): the top row runs down, on the left.
        {"mirrored", {{3, 2}, {3, 6}, {5, 6}, {5, 2}}, 3, 2, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SDL_Surface* target = MakeBackdrop(12, 12);
        SDL_Surface* before = Copy(target);
        EXPECT_TRUE(DrawSurfaceQuad(*target, {0, 0, 12, 12}, *picture, c.Corners, {}, {}));
        int changed = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (!(At(target, x, y) == At(before, x, y))) ++changed;
        EXPECT_EQ(changed, 8) << c.Name;
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 4; ++u) {
                const int x = c.OriginX + u * c.AcrossX + v * c.DownX;
                const int y = c.OriginY + u * c.AcrossY + v * c.DownY;
                EXPECT_EQ(At(target, x, y), At(picture, u, v)) << c.Name << ": texel " << u << "," << v;
            }
        SDL_FreeSurface(before);
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(picture);
}

// A turned quad covers the pixels whose centres lie inside it, takes the texel under each,
// and draws nothing outside the clip; a quad that is not a parallelogram is refused.
TEST(SurfaceQuadTest, TurnedQuadsCoverTheirAreaWithinTheClip) {
    // Two texels: left red, right blue.
    SDL_Surface* picture = MakeSurface(2, 1);
    Put(picture, 0, 0, {255, 0, 0, 255});
    Put(picture, 1, 0, {0, 0, 255, 255});
    // A square of side 20 turned by 30 degrees about (25, 25); across runs at 30 degrees.
    const float c30 = 0.8660254f, s30 = 0.5f, half = 10;
    const Vec2 across{c30, s30}, down{-s30, c30};
    const Vec2 centre{25, 25};
    const Vec2 corners[4] = {centre - across * half - down * half, centre + across * half - down * half,
                             centre + across * half + down * half, centre - across * half + down * half};
    SDL_Surface* whole = MakeSurface(50, 50);
    SDL_FillRect(whole, nullptr, 0);
    EXPECT_TRUE(DrawSurfaceQuad(*whole, {0, 0, 50, 50}, *picture, corners, {}, {}));
    int covered = 0, wrong = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const Vec2 d = Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre;
            const float s = d.x * across.x + d.y * across.y, t = d.x * down.x + d.y * down.y;
            const Px p = At(whole, x, y);
            if (p.a != 0) ++covered;
            // Well inside: the texel of its half; well outside: untouched.
            const bool inside = std::abs(s) < half - 0.01f && std::abs(t) < half - 0.01f;
            const bool outside = std::abs(s) > half + 0.01f || std::abs(t) > half + 0.01f;
            if (inside && !(p == (s < 0 ? Px{255, 0, 0, 255} : Px{0, 0, 255, 255}))) ++wrong;
            if (outside && p.a != 0) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_NEAR(covered, 400, 4);

    // The same quad clipped: the clip's part is the same, the rest untouched.
    const SDL_Rect clip{20, 10, 12, 25};
    SDL_Surface* clipped = MakeSurface(50, 50);
    SDL_FillRect(clipped, nullptr, 0);
    EXPECT_TRUE(DrawSurfaceQuad(*clipped, clip, *picture, corners, {}, {}));
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (!(At(clipped, x, y) == (in ? At(whole, x, y) : Px{}))) ++differing;
        }
    EXPECT_EQ(differing, 0);

    // Off the surface's corner entirely, and a kite: nothing drawn.
    const Vec2 away[4] = {{-40, -40}, {-20, -45}, {-15, -25}, {-35, -20}};
    EXPECT_TRUE(DrawSurfaceQuad(*clipped, {0, 0, 50, 50}, *picture, away, {}, {}));
    const Vec2 kite[4] = {{10, 10}, {20, 12}, {30, 30}, {12, 20}};
    SDL_Surface* before = Copy(clipped);
    EXPECT_FALSE(DrawSurfaceQuad(*clipped, {0, 0, 50, 50}, *picture, kite, {}, {}));
    EXPECT_EQ(Differing(clipped, before), 0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(clipped);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(picture);
}

} // namespace
} // namespace zv
