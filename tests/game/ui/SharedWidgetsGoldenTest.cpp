// The fixture screen drawn offscreen at the reference size: one tab selected, the other
// under the mouse, the list scrolled; then the same with the no-network overlay up.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Button.h"
#include "game/ui/NetCheck.h"
#include "game/ui/UISelectButton.h"
#include "tests/game/ui/GameUiTest.h"
#include "tests/support/GoldenImage.h"

namespace gameui::test {
namespace {

// Other SDL or font builds round and hint differently: a channel tolerance, and a small
// share of pixels past it.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.015;

class SharedWidgetsGolden : public GameUiTest {
protected:
    void ExpectMatchesGolden(zv::HeadlessDriver& driver, const std::string& name) {
        const fs::path actual = fs::path(::testing::TempDir()) / (name + ".png");
        driver.CaptureFrame(driver.FramesRun(), actual.string());
        driver.RunFrames(1);
        zv::testing_support::ExpectMatchesGoldenPng(actual, FIXTURES / "golden" / (name + ".png"),
                                                    CHANNEL_TOLERANCE, MAX_DIFFERING_SHARE);
    }
};

TEST_F(SharedWidgetsGolden, FixtureScreenAndTheOverlayMatchTheGoldenImages) {
    auto overlay =
        zv::UiScreenAsset::Parse("ui/NetCheck.screen", ReadFile(CONTENT / "ui/NetCheck.screen.json"));
    ASSERT_TRUE(overlay);
    NetCheck* check = NetCheck::Create(*overlay);
    ASSERT_NE(check, nullptr);
    zv::GameObject* screen = OpenFixture();
    ASSERT_NE(screen, nullptr);
    Find<UISelectButton>(*screen, "Tabs/TabA")->SetState(1);
    Find<UISelectButton>(*screen, "Tabs/TabB")->SetState(0);

    zv::HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT));
    driver.GetRenderer().SetContentRoot(CONTENT.string());
    driver.SetDrawCallback([](zv::Renderer& r) { zv::UiRenderer::DrawAll(r); });
    driver.RunFrames(1);
    zv::UiInput::QueueHover(Centre(*Find<zv::RectTransform>(*screen, "List")));
    driver.RunFrames(1);
    zv::UiInput::QueueWheel({0, -2});
    driver.RunFrames(1);
    zv::UiInput::QueueHover(Centre(*Find<zv::RectTransform>(*screen, "Tabs/TabB")));
    driver.RunFrames(30);
    ExpectMatchesGolden(driver, "shared_widgets");

    zv::Network::SetReachableOverride(false);
    driver.RunFrames(60); // past the blink
    ExpectMatchesGolden(driver, "shared_widgets_offline");
}

} // namespace
} // namespace gameui::test
