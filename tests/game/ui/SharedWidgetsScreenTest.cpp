// The fixture screen of the shared widgets from its asset, driven by pointer, wheel and keys.
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

using zv::Vec2;

class SharedWidgetsScreen : public GameUiTest {
protected:
    // The tab bar's rule: the clicked tab shows state 1, the others 0.
    void WireTabs(zv::GameObject& screen) {
        m_Tabs = {Find<UISelectButton>(screen, "Tabs/TabA"), Find<UISelectButton>(screen, "Tabs/TabB")};
        for (UISelectButton* tab : m_Tabs)
            tab->Owner().GetComponent<zv::Button>()->OnClick.Add([this, tab] {
                for (UISelectButton* other : m_Tabs)
                    other->SetState(other == tab ? 1 : 0);
            });
        m_Tabs[0]->SetState(1);
        m_Tabs[1]->SetState(0);
    }
    std::vector<UISelectButton*> m_Tabs;
};

TEST_F(SharedWidgetsScreen, TabClickSelectsItAndDeselectsTheOther) {
    zv::GameObject* screen = OpenFixture();
    ASSERT_NE(screen, nullptr);
    WireTabs(*screen);
    zv::HeadlessDriver driver;
    driver.RunFrames(1);
    driver.ScriptTap(1, Centre(m_Tabs[1]->GetRectTransform()));
    driver.RunFrames(3);

    auto* a = m_Tabs[0];
    auto* b = m_Tabs[1];
    EXPECT_EQ(b->bg->Sprite().Path, "sprites/ui/tab_on.png");
    EXPECT_EQ(a->bg->Sprite().Path, "sprites/ui/tab_off.png");
    EXPECT_EQ(b->text->GetColor(), b->colorText[1]);
    EXPECT_EQ(a->text->GetColor(), a->colorText[0]);
    EXPECT_EQ(b->bg->GetColor(), b->colorBg[1]);
    EXPECT_EQ(a->bg->GetColor(), a->colorBg[0]);
}

TEST_F(SharedWidgetsScreen, ListTakesTheWheelButNotADrag) {
    zv::GameObject* screen = OpenFixture();
    ASSERT_NE(screen, nullptr);
    auto* view = Find<ScrollViewNoDrag>(*screen, "List");
    auto* grid = Find<MyGridLayout>(*screen, "List/Viewport/Content");
    ASSERT_TRUE(view && grid);
    zv::RectTransform* content = view->Content();
    int changes = 0;
    view->OnValueChanged.Add([&](Vec2) { ++changes; });
    zv::HeadlessDriver driver;
    driver.RunFrames(2);
    // Fifteen slots, four a row, the first five apart: 2 + 3 rows.
    EXPECT_FLOAT_EQ(content->Size().y, 16 + 16 + 5 * 112 - 12);
    EXPECT_TRUE(view->VerticalScrollbar()->Owner().ActiveSelf()) << "the list is longer than its view";
    const Vec2 rest = content->AnchoredPosition();
    changes = 0;

    // A drag across the list (starting on a slot) leaves the content where it was.
    const Vec2 from = Centre(view->GetRectTransform());
    driver.ScriptPointer(driver.FramesRun(), zv::PointerPhase::Down, from);
    for (int i = 1; i <= 6; ++i)
        driver.ScriptPointer(driver.FramesRun() + std::uint64_t(i), zv::PointerPhase::Move,
                             from + Vec2{0, -30.0f * float(i)});
    driver.ScriptPointer(driver.FramesRun() + 7, zv::PointerPhase::Up, from + Vec2{0, -180});
    driver.RunFrames(20);
    EXPECT_EQ(content->AnchoredPosition(), rest);
    EXPECT_EQ(changes, 0);

    // One wheel step toward the player moves the content up by the sensitivity.
    zv::UiInput::QueueHover(from);
    driver.RunFrames(1);
    zv::UiInput::QueueWheel({0, -1});
    driver.RunFrames(1);
    EXPECT_NEAR(content->AnchoredPosition().y, rest.y + view->ScrollSensitivity, 0.01f);
    EXPECT_GE(changes, 1);
    driver.RunFrames(30);
    EXPECT_NEAR(content->AnchoredPosition().y, rest.y + view->ScrollSensitivity, 0.01f)
        << "in bounds: it stays";

    // Past the end it springs back (elastic, as authored) within a few smoothing times.
    for (int i = 0; i < 6; ++i)
        zv::UiInput::QueueWheel({0, -1});
    driver.RunFrames(1);
    const float hidden = content->Size().y - view->Viewport()->Size().y;
    EXPECT_GT(content->AnchoredPosition().y, rest.y + hidden + 1);
    driver.RunFrames(60);
    EXPECT_NEAR(content->AnchoredPosition().y, rest.y + hidden, 0.5f);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0, 0.01f);

    // Clamped: a wheel step past the end stops at it in the same frame.
    view->Movement = zv::ScrollRect::MovementType::Clamped;
    zv::UiInput::QueueWheel({0, -3});
    driver.RunFrames(1);
    EXPECT_NEAR(content->AnchoredPosition().y, rest.y + hidden, 0.01f);
}

TEST_F(SharedWidgetsScreen, EscClicksTheTopScreensCloseAndEnterItsConfirm) {
    zv::GameObject* covered = OpenFixture(0);
    zv::GameObject* top = OpenFixture(10);
    ASSERT_TRUE(covered && top);
    int coveredClose = 0, topClose = 0, topConfirm = 0, coveredConfirm = 0;
    Find<zv::Button>(*covered, "Close")->OnClick.Add([&] { ++coveredClose; });
    Find<zv::Button>(*covered, "Confirm")->OnClick.Add([&] { ++coveredConfirm; });
    auto* close = Find<zv::Button>(*top, "Close");
    close->OnClick.Add([&] { ++topClose; });
    Find<zv::Button>(*top, "Confirm")->OnClick.Add([&] { ++topConfirm; });

    zv::HeadlessDriver driver;
    driver.RunFrames(1);
    // Esc held for several frames is one press.
    driver.ScriptKey(1, zv::Key::Escape, true);
    driver.ScriptKey(5, zv::Key::Escape, false);
    driver.ScriptKey(6, zv::Key::Return, true);
    driver.ScriptKey(7, zv::Key::Return, false);
    driver.RunFrames(8);
    EXPECT_EQ(topClose, 1);
    EXPECT_EQ(topConfirm, 1);
    EXPECT_EQ(coveredClose, 0);
    EXPECT_EQ(coveredConfirm, 0);

    // A top screen whose close is switched off leaves the key to the screen under it.
    close->SetInteractable(false);
    driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
    driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
    driver.RunFrames(3);
    EXPECT_EQ(topClose, 1);
    EXPECT_EQ(coveredClose, 1);
}

} // namespace
} // namespace gameui::test
