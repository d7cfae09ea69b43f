// The menu scene's screens drawn offscreen at the reference size and compared with their
// golden images: the set-up page with its preview and the tab bar, the main menu, the
// language list open, and the Co-op ready room with two joined players.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Dropdown.h"
#include "game/ui/menus/MenuSettings.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/UIPlayerInfo.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/menus/MenuSceneWorld.h"

namespace menus::test {
namespace {

const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class MenusGolden : public MenuSceneWorld {
protected:
    void Begin(zv::HeadlessDriver& driver) {
        ASSERT_TRUE(gameui::test::DrawInterface(driver));
        Boot(driver);
    }
    void ExpectMatchesGolden(zv::HeadlessDriver& driver, const std::string& name) {
        gameui::test::ExpectFrameMatchesGolden(driver, GOLDEN, name);
    }
};

TEST_F(MenusGolden, SetUpPageWithThePreviewAndTheTabBar) {
    zv::HeadlessDriver driver;
    Begin(driver);
    ASSERT_NE(OpenPage(driver, true), nullptr);
    driver.RunFrames(30);
    ExpectMatchesGolden(driver, "setup_page");
}

TEST_F(MenusGolden, MainMenu) {
    zv::HeadlessDriver driver;
    Begin(driver);
    Manager->PushMenu<UIMenuBase>(UIMenuBase::MenuType::MenuUI);
    driver.RunFrames(30);
    ASSERT_NE(Screen<MenuUI>(UIMenuBase::MenuType::MenuUI), nullptr);
    ExpectMatchesGolden(driver, "main_menu");
}

TEST_F(MenusGolden, LanguageListOpen) {
    zv::HeadlessDriver driver;
    Begin(driver);
    ASSERT_NE(OpenPage(driver, false), nullptr);
    Manager->AddOverlayMenu<UIMenuBase>(UIMenuBase::MenuType::MenuSettings);
    driver.RunFrames(30);
    MenuSettings* settings = Screen<MenuSettings>(UIMenuBase::MenuType::MenuSettings);
    ASSERT_NE(settings, nullptr);
    Tap(driver, *settings->languageSettings);
    ASSERT_TRUE(settings->languageSettings->IsExpanded());
    driver.RunFrames(2);
    ExpectMatchesGolden(driver, "language_list");
}

TEST_F(MenusGolden, CoopReadyRoomWithTwoJoinedPlayers) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Cooperation;
    zv::HeadlessDriver driver;
    Begin(driver);
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    UIPlayerInfo* room = page->PlayerInfo.Get();
    ASSERT_NE(room, nullptr);
    // Until two have joined, and the second one's armature has stood for a moment.
    for (int f = 0; f < 60 * 12 && PlayerManager::Instance()->players.size() < 3; ++f)
        driver.RunFrames(1);
    ASSERT_EQ(PlayerManager::Instance()->players.size(), 3u);
    driver.RunFrames(10);
    ExpectMatchesGolden(driver, "coop_ready_room");
    PlayerManager::Instance()->players.resize(1);
}

} // namespace
} // namespace menus::test
