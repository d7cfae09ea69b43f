// The fixture screen drawn offscreen at the reference size: one tab selected, the other
// under the mouse, the list scrolled; then the same with the no-network overlay up.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Button.h"
#include "game/ui/NetCheck.h"
#include "game/ui/UISelectButton.h"
#include "tests/game/ui/GameUiTest.h"
#include "tests/game/ui/UiGolden.h"

namespace gameui::test {
namespace {

class SharedWidgetsGolden : public GameUiTest {
protected:
    void ExpectMatchesGolden(zv::HeadlessDriver& driver, const std::string& name) {
        ExpectFrameMatchesGolden(driver, FIXTURES / "golden", name);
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
    ASSERT_TRUE(DrawInterface(driver));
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
