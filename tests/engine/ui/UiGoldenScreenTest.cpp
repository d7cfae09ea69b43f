#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/effects/UiTransition.h"
#include "tests/engine/ui/UiAssetFixture.h"
#include "tests/support/GoldenImage.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

// How far a frame may drift from its golden image (other SDL or font builds round and
// hint differently): a channel tolerance, and a small share of pixels past it.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.015;

class UiGoldenScreen : public UiAssetTest {
protected:
    // Saves the frame and compares it with the golden image of that name; with
    // ZV_UPDATE_GOLDEN set it rewrites the golden image instead.
    void ExpectMatchesGolden(const std::string& name) {
        const fs::path actual = fs::path(testing::TempDir()) / (name + ".png");
        const fs::path golden = FIXTURES / "golden" / (name + ".png");
        ASSERT_TRUE(m_Renderer->SavePng(actual.string()));
        zv::testing_support::ExpectMatchesGoldenPng(actual, golden, CHANNEL_TOLERANCE, MAX_DIFFERING_SHARE);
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
