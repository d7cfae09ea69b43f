#pragma once
// Compares a frame written as PNG with a committed golden image, pixel by pixel within a
// tolerance. With ZV_UPDATE_GOLDEN set in the environment it rewrites the golden image
// instead (and skips the test), for when the art or the drawing changes on purpose.
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace zv::testing_support {

// A pixel differs when any channel differs by more than channelTolerance; the test fails
// when more than maxDifferingShare of the pixels differ.
inline void ExpectMatchesGoldenPng(const std::filesystem::path& actual, const std::filesystem::path& golden,
                                   int channelTolerance, double maxDifferingShare) {
    namespace fs = std::filesystem;
    if (std::getenv("ZV_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    SDL_Surface* a = IMG_Load(actual.c_str());
    SDL_Surface* g = IMG_Load(golden.c_str());
    ASSERT_NE(a, nullptr) << "no frame at " << actual;
    ASSERT_NE(g, nullptr) << "no golden image at " << golden << " (run with ZV_UPDATE_GOLDEN=1 to make it)";
    SDL_Surface* ac = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* gc = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(g);
    const bool sameSize = ac->w == gc->w && ac->h == gc->h;
    long differing = 0;
    for (int y = 0; sameSize && y < ac->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(ac->pixels) + y * ac->pitch;
        const auto* pg = static_cast<const Uint8*>(gc->pixels) + y * gc->pitch;
        for (int x = 0; x < ac->w * 4; x += 4)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(pa[x + c]) - int(pg[x + c])) > channelTolerance) {
                    ++differing;
                    break;
                }
    }
    const int w = ac->w, h = ac->h, gw = gc->w, gh = gc->h;
    SDL_FreeSurface(ac);
    SDL_FreeSurface(gc);
    ASSERT_TRUE(sameSize) << "frame " << w << "x" << h << ", golden " << gw << "x" << gh;
    const double share = double(differing) / double(w * h);
    EXPECT_LE(share, maxDifferingShare) << differing << " pixels differ; the frame is at " << actual;
}

} // namespace zv::testing_support
