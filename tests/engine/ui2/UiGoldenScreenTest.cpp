#include <SDL_image.h>

#include "engine/ui/UiAssetContext.h"
#include "engine/ui/UiScreenAsset.h"
#include "engine/ui/UiTransition.h"
#include "tests/engine/ui2/Ui2Fixture.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

// How far a frame may drift from its golden image (other SDL or font builds round and
// hint differently): a channel tolerance, and a small share of pixels past it.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.015;

class UiGoldenScreen : public Ui2Test {
protected:
    // Saves the frame and compares it with the golden image of that name; with
    // ZV_UPDATE_GOLDEN set it rewrites the golden image instead.
    void ExpectMatchesGolden(const std::string& name) {
        const fs::path actual = fs::path(testing::TempDir()) / (name + ".png");
        const fs::path golden = FIXTURES / "golden" / (name + ".png");
        ASSERT_TRUE(m_Renderer->SavePng(actual.string()));
        if (std::getenv("ZV_UPDATE_GOLDEN")) {
            fs::create_directories(golden.parent_path());
            fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
            GTEST_SKIP() << "golden image rewritten: " << golden;
        }
        SDL_Surface* a = IMG_Load(actual.c_str());
        SDL_Surface* g = IMG_Load(golden.c_str());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(g, nullptr) << "no golden image at " << golden
                              << " (run with ZV_UPDATE_GOLDEN=1 to make it)";
        SDL_Surface* ac = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* gc = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(a);
        SDL_FreeSurface(g);
        ASSERT_EQ(ac->w, gc->w);
        ASSERT_EQ(ac->h, gc->h);
        long differing = 0;
        for (int y = 0; y < ac->h; ++y) {
            const auto* pa = static_cast<const Uint8*>(ac->pixels) + y * ac->pitch;
            const auto* pg = static_cast<const Uint8*>(gc->pixels) + y * gc->pitch;
            for (int x = 0; x < ac->w * 4; x += 4)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(int(pa[x + c]) - int(pg[x + c])) > CHANNEL_TOLERANCE) {
                        ++differing;
                        break;
                    }
        }
        const double share = double(differing) / double(ac->w * ac->h);
        SDL_FreeSurface(ac);
        SDL_FreeSurface(gc);
        EXPECT_LE(share, MAX_DIFFERING_SHARE) << differing << " pixels differ; the frame is at " << actual;
    }
};

// The sample screen from its asset: Chinese and Latin labels, a filled bar with a shine,
// a grey-scale button beside a coloured one with a drop shadow, a dissolving panel, then
// the same screen under the loading curtain half closed.
TEST_F(UiGoldenScreen, SampleScreenMatchesTheGoldenImages) {
    Offscreen(320, 568);
    UiCanvas* canvas = UiCanvas::Create("Canvas");
    ContentHandle h = UiScreenAsset::LoadAsync(UiScreenAsset::ScreenKey("Sample"));
    Content::Update();
    auto asset = h.Get<UiScreenAsset>();
    ASSERT_TRUE(asset);
    GameObject* screen = asset->Instantiate(&canvas->GetTransform());
    ASSERT_NE(screen, nullptr);
    Frame();

    Draw();
    ExpectMatchesGolden("sample_screen");
    // The grey button's blue core shows grey; the coloured one keeps its blue.
    Vec2 greyCore = ScreenOf(*canvas, {-140, 80}), blueCore = ScreenOf(*canvas, {140, 80});
    Rgba grey = Pixel(int(greyCore.x), int(greyCore.y)), blue = Pixel(int(blueCore.x), int(blueCore.y));
    EXPECT_TRUE(Near(grey, {91, 91, 91, 255})) << grey.r << "," << grey.g << "," << grey.b;
    EXPECT_TRUE(Near(blue, {40, 90, 230, 255})) << blue.r << "," << blue.g << "," << blue.b;

    UiAssetContext::FindPath(*screen, "Curtain")->GetComponent<UiTransition>()->SetFactor(0.5f);
    Draw();
    ExpectMatchesGolden("sample_screen_curtain_half");
}

} // namespace
} // namespace zv::test
