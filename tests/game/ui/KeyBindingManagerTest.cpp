// Esc and Enter follow the screen manager's own order of the open screens.
#include "engine/ui/widgets/Button.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuBase.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

// Opens three fixture screens as menus, gives them to the screen manager as stack entries or as an
// overlay, and taps Esc after each change to see whose Close button fires. Each screen counts its
// closes in its own variable, and the counts run on through the test, so an unchanged number
// matters as much as a raised one.
class KeysWithScreenManager : public GameUiTest {
protected:
    UIMenuBase* OpenMenu(int sortOrder, int& closes) {
        zv::GameObject* screen = OpenFixture(sortOrder);
        if (!screen) return nullptr;
        Find<zv::Button>(*screen, "Close")->OnClick.Add([&closes] { ++closes; });
        return screen->AddComponent<UIMenuBase>();
    }
    // FramesRun is the number of the next frame to run. After one frame, the press falls in frame
    // 1 and the release in frame 2; running three frames plays both and leaves one over.
    void PressEsc(zv::HeadlessDriver& driver) {
        driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
        driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
        driver.RunFrames(3);
    }
};

TEST_F(KeysWithScreenManager, EscClosesTheCurrentMenuFirst) {
    UIKeyBinding::SetScreenSource({}); // none of the test's own: the screen manager's order
    UIManagers* manager = UIManagers::Create();
    ASSERT_NE(manager, nullptr);
    int menuCloses = 0, overlayCloses = 0, pushedCloses = 0;
    UIMenuBase* menu = OpenMenu(0, menuCloses);
    UIMenuBase* overlay = OpenMenu(10, overlayCloses);
    UIMenuBase* pushed = OpenMenu(5, pushedCloses);
    ASSERT_TRUE(menu && overlay && pushed);
    // Kept inactive until its turn, so it plays no part while the overlay and the stack top are
    // tested.
    pushed->Owner().SetActive(false);
    manager->PushMenu(menu, true);
    manager->AddOverlayMenu(overlay);

    zv::HeadlessDriver driver;
    driver.RunFrames(1);
    PressEsc(driver);
    EXPECT_EQ(overlayCloses, 1) << "the overlay is the current screen";
    EXPECT_EQ(menuCloses, 0);

    manager->RemoveOverlayMenu(overlay, true);
    PressEsc(driver);
    EXPECT_EQ(overlayCloses, 1);
    EXPECT_EQ(menuCloses, 1) << "the stack top once the overlay is gone";

    // A menu pushed over it covers (and here deactivates) it.
    manager->PushMenu(pushed, true);
    PressEsc(driver);
    EXPECT_EQ(pushedCloses, 1);
    EXPECT_EQ(menuCloses, 1);
}

} // namespace
} // namespace gameui::test
