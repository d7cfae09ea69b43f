// The language settings overlay and the tab bar, as the menu scene builds them: picking a
// language by pointer, the dropdown's selection for stored codes, and the tabs and the
// diamond advert over the simulated ad network.
#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/ui/LanguageEvents.h"
#include "engine/ui/assets/UiLocalizedText.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/frame/EventHelper.h"
#include "game/frame/SaveData.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/menus/MenuSettings.h"
#include "game/ui/menus/Navigation.h"
#include "tests/game/ui/menus/MenuSceneWorld.h"

namespace menus::test {
namespace {

class SettingsAndTabsTest : public MenuSceneWorld {
protected:
    MenuSettings* OpenSettings(zv::HeadlessDriver& driver) {
        Manager->AddOverlayMenu<UIMenuBase>(UIMenuBase::MenuType::MenuSettings);
        driver.RunFrames(30); // the wrapper has popped in
        return Screen<MenuSettings>(UIMenuBase::MenuType::MenuSettings);
    }
    static std::string Caption(const MenuSettings& s) { return s.languageSettings->CaptionText()->GetText(); }
    static std::vector<int> States(const Navigation& nav) {
        std::vector<int> out;
        for (const auto& b : nav.Btns)
            out.push_back(b->images.front()->Sprite().Path == "sprites/ui/tab_on.png" ? 1 : 0);
        return out;
    }
};

TEST_F(SettingsAndTabsTest, PickingALanguageStoresItRaisesTheEventOnceAndRelabelsAtOnce) {
    zv::HeadlessDriver driver;
    Boot(driver);
    Settings->UpdateLanguage("zh-CN");
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    MenuSettings* settings = OpenSettings(driver);
    ASSERT_NE(settings, nullptr);
    zv::Dropdown* dropdown = settings->languageSettings.Get();
    ASSERT_EQ(dropdown->Options().size(), 13u);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(Caption(*settings), "简体中文");
    const std::vector<std::string> names{"简体中文", "English",      "日本語", "Français",  "한국어",
                                         "繁體中文", "Русский язык", "Polski", "Português", "Deutsch",
                                         "Türkçe",   "Italiano",     "Español"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(dropdown->Options()[i].Text, names[i]);

    // An authored label of the page, in Chinese before the pick.
    zv::GameObject* startLabel =
        zv::UiAssetContext::FindPath(page->StartButton[UIChoicePage::START]->Owner(), "Label");
    ASSERT_NE(startLabel, nullptr);
    zv::Text* label = startLabel->GetComponent<zv::Text>();
    EXPECT_EQ(label->GetText(), "开始游戏");
    int eventsRaised = 0, noticesRaised = 0;
    std::string labelAtEvent;
    // What the label reads when the page hears of the change: it has changed already.
    const zv::Subscription event = EventHelper::onLanguageChanged.Add([&] {
        ++eventsRaised;
        labelAtEvent = label->GetText();
    });
    const zv::Subscription notice = zv::LanguageEvents::Changed().Add([&] { ++noticesRaised; });

    Tap(driver, *dropdown);
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_GE(dropdown->Items().size(), 2u);
    zv::Toggle* english = dropdown->Items()[1].Get();
    driver.ScriptTap(driver.FramesRun(), Centre(*english));
    driver.RunFrames(2);
    EXPECT_EQ(labelAtEvent, "Start") << "relabelled within the change itself";
    EXPECT_EQ(label->GetText(), "Start");
    EXPECT_EQ(eventsRaised, 1);
    EXPECT_EQ(noticesRaised, 1);
    EXPECT_EQ(zv::Localization::CurrentLanguage(), "en");
    ASSERT_TRUE(Saves->state.LanguageCode);
    EXPECT_EQ(*Saves->state.LanguageCode, "en");
    EXPECT_EQ(page->LevelName->GetText(), "Stroll") << "the page's own texts follow the event";
    EXPECT_EQ(Caption(*settings), "English");
    EventHelper::onLanguageChanged.Remove(event);
    zv::LanguageEvents::Changed().Remove(notice);

    // Esc closes the overlay.
    driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
    driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
    driver.RunFrames(3);
    EXPECT_FALSE(Manager->IsOverlayMenu(UIMenuBase::MenuType::MenuSettings));
}

TEST_F(SettingsAndTabsTest, TheDropdownShowsTheLanguageInUse) {
    struct Case {
        const char* Stored;
        int Selected;
    };
    // "eo" is the former Spanish code; a code outside the table chose English at start-up.
    for (const Case c : {Case{"fr", 3}, Case{"eo", 12}, Case{"xx", 1}, Case{"es", 12}}) {
        SCOPED_TRACE(c.Stored);
        PlayerSave profile;
        profile.LanguageCode = std::string(c.Stored);
        zv::Store::Instance().SetString("save", SaveManager::Serialize(profile));
        zv::HeadlessDriver driver;
        Boot(driver);
        Settings->ApplyStoredSettings("en-US");
        MenuSettings* settings = OpenSettings(driver);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->languageSettings->Value(), c.Selected);
        Manager->ClearAllScreens();
        zv::GameObject::Destroy(&Saves->Owner());
        zv::GameObject::Destroy(&Manager->Owner());
        driver.RunFrames(1);
    }
}

// The tab bar over the simulated advert network, whose rewarded adverts run to their end.
class TabBarTest : public SettingsAndTabsTest {
protected:
    void SetUp() override {
        SettingsAndTabsTest::SetUp();
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        Sim.Install();
    }
    void TearDown() override {
        SettingsAndTabsTest::TearDown();
        zv::AndroidMessages::Reset();
        Sim.Uninstall();
        zv::SetDevelopmentBuildOverride(std::nullopt);
    }
    zv::sim::AndroidSim Sim;
};

TEST_F(TabBarTest, TabsPushTheirScreensAndAnAdvertPaysDiamonds) {
    ClientStaticConfig::Instance()->PassDataSwitch = false;
    zv::HeadlessDriver driver;
    Boot(driver);
    zv::GameObject* ads = zv::GameObject::Create("Advertising");
    ADMgr* mgr = ads->AddComponent<ADMgr>();
    ads->AddComponent<ADMgrListener>();
    driver.RunFrames(1);
    mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    driver.RunFrames(90); // preloaded
    ClientStaticConfig::Instance()->OrderADReward = {"CSJ"};

    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    Navigation* nav = Screen<Navigation>(UIMenuBase::MenuType::MenuNavigation);
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->Btns.size(), 5u);
    EXPECT_EQ(States(*nav), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(nav->TxtDiamond->GetText(), "0");
    const int stacked = Manager->GetNumMenusInStack();

    // The current tab does nothing; tab 2 only highlights; the pass tab is shut.
    Tap(driver, *nav->Btns[0]);
    EXPECT_EQ(Manager->GetNumMenusInStack(), stacked);
    Tap(driver, *nav->Btns[2]);
    EXPECT_EQ(States(*nav), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(Manager->GetNumMenusInStack(), stacked);
    EXPECT_FALSE(nav->Btns[3]->Owner().GetComponent<zv::Button>()->Interactable());
    nav->OnClickBtns(3);
    EXPECT_EQ(nav->CurSelectIndex, 2);
    EXPECT_EQ(Manager->GetNumMenusInStack(), stacked);
    // Back to the set-up page pushes it anew.
    Tap(driver, *nav->Btns[0]);
    driver.RunFrames(2);
    EXPECT_EQ(Manager->GetNumMenusInStack(), stacked + 1);
    EXPECT_EQ(States(*nav), (std::vector<int>{1, 0, 0, 0, 0}));

    // A rewarded advert watched to its end pays the configured diamonds, shown at once.
    Tap(driver, *nav->AdBtn);
    driver.RunFrames(80);
    EXPECT_EQ(Saves->state.DiamondNumber, ClientStaticConfig::Instance()->AddDiamond);
    EXPECT_EQ(nav->TxtDiamond->GetText(), std::to_string(ClientStaticConfig::Instance()->AddDiamond));
    EXPECT_EQ(SaveData::GetInt(SaveData::WATCH_REWARD_PROGRESS), 1);
}

} // namespace
} // namespace menus::test
