// The main menu and the ready room: the mode buttons the configuration opens, the daily reset
// of the rewarded-advert count, the simulated matching, and the Co-op and Live rooms on the
// headless clock, to the automatic start into the game scene.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/core/Timers.h"
#include "engine/store/Store.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/EventHelper.h"
#include "game/frame/SaveData.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunExtensions.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/MixModeTips.h"
#include "game/ui/menus/UIPlayerInfo.h"
#include "game/ui/menus/UIPlayerItem.h"
#include "tests/game/ui/menus/MenuSceneWorld.h"

namespace menus::test {
namespace {

// 2026-03-04 12:00:00 UTC.
constexpr std::int64_t NOON_MS = 1'772'625'600'000;

class MenuUITest : public MenuSceneWorld {
protected:
    void SetUp() override {
        MenuSceneWorld::SetUp();
        // Local dates are read in a fixed zone, so the day does not depend on the machine.
        const char* tz = std::getenv("TZ");
        m_Tz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        zv::Device::SetUtcNowOverride(NOON_MS);
    }
    void TearDown() override {
        if (m_Tz)
            setenv("TZ", m_Tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        MenuSceneWorld::TearDown();
    }
    MenuUI* OpenMenu(zv::HeadlessDriver& driver) {
        Manager->PushMenu<UIMenuBase>(UIMenuBase::MenuType::MenuUI);
        driver.RunFrames(3);
        return Screen<MenuUI>(UIMenuBase::MenuType::MenuUI);
    }
    static std::vector<bool> ModesShown(const MenuUI& menu) {
        std::vector<bool> out;
        for (const auto& b : menu.ModeBtns)
            out.push_back(Shown(b.Get()));
        return out;
    }
    static int Watched() { return SaveData::GetInt(SaveData::WATCH_REWARD_PROGRESS); }
    static int MaxHp() { return RunExtensions::GetEffect<int>(RunData::Instance()->Effects, "stat_max_hp"); }

    std::optional<std::string> m_Tz;
};

TEST_F(MenuUITest, ModeButtonsFollowTheConfigurationAndTheAdvertCountResetsDaily) {
    ClientStaticConfig::Instance()->OpenMode = {1, 0, 1};
    SaveData::SetInt(SaveData::WATCH_REWARD_PROGRESS, 5);
    zv::HeadlessDriver driver;
    Boot(driver);
    MenuUI* menu = OpenMenu(driver);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ModesShown(*menu), (std::vector<bool>{true, false, true}));

    // A first start: no stored day, so today is stored and the count starts over.
    EXPECT_EQ(SaveData::GetText(SaveData::LAST_FIRST_LOGIN_TIME), "2026-03-04");
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(menu->ADProgress->GetText(), "0/99");

    // The same day again keeps the count; the limit pauses the forced adverts at 99 of 99.
    struct Case {
        int Count;
        bool Paused;
    };
    for (const Case c : {Case{98, false}, Case{99, true}, Case{120, true}, Case{0, false}}) {
        SaveData::SetInt(SaveData::WATCH_REWARD_PROGRESS, c.Count);
        Advertisement::NOAD = !c.Paused;
        menu->Init();
        EXPECT_EQ(Watched(), c.Count);
        EXPECT_EQ(Advertisement::NOAD, c.Paused) << c.Count;
    }

    // The next day (and any other text, the clock set back included) starts a new count.
    SaveData::SetInt(SaveData::WATCH_REWARD_PROGRESS, 99);
    zv::Device::SetUtcNowOverride(NOON_MS + 13 * 3600 * 1000);
    menu->Init();
    EXPECT_EQ(SaveData::GetText(SaveData::LAST_FIRST_LOGIN_TIME), "2026-03-05");
    EXPECT_EQ(Watched(), 0);
    EXPECT_FALSE(Advertisement::NOAD);
    SaveData::SetInt(SaveData::WATCH_REWARD_PROGRESS, 3);
    zv::Device::SetUtcNowOverride(NOON_MS - 24 * 3600 * 1000);
    menu->Init();
    EXPECT_EQ(SaveData::GetText(SaveData::LAST_FIRST_LOGIN_TIME), "2026-03-03");
    EXPECT_EQ(Watched(), 0);

    // A rewarded advert completed while the menu shows updates the count at once.
    EventHelper::DispatchWatchRewardAD();
    EXPECT_EQ(menu->ADProgress->GetText(), "1/99");
}

TEST_F(MenuUITest, CoopMatchesThenFillsTheRoomAndStartsTheGameOnce) {
    // Matching for 3 + 0.5 * 4 = 5 s; joiners after 2, 1 + 0.25 * 4 = 2 and 1 + 1 * 4 = 5 s.
    Random.Floats = {0.5f, 0.25f, 0.25f, 0.0f, 1.0f, 0.5f};
    zv::HeadlessDriver driver;
    Boot(driver);
    MenuUI* menu = OpenMenu(driver);
    ASSERT_NE(menu, nullptr);
    Tap(driver, *menu->ModeBtns[1]);
    EXPECT_EQ(ServerGameConfig::Instance()->mGameMode, ServerGameConfig::GameMode::Cooperation);
    EXPECT_FALSE(Shown(menu->Btns.Get()));
    EXPECT_NE(std::find(Events.begin(), Events.end(), "GameClick:Cooperation"), Events.end());

    // The matching counter shows the whole seconds waited.
    std::vector<std::string> shown{menu->TxtMatching->GetText()};
    while (!Manager->IsMenu(Screen<UIChoicePage>(UIMenuBase::MenuType::MenuChoicePage)) &&
           shown.size() < 600) {
        driver.RunFrames(1);
        if (shown.back() != menu->TxtMatching->GetText()) shown.push_back(menu->TxtMatching->GetText());
    }
    driver.RunFrames(3);
    const std::vector<std::string> counted{"Matching players... 0 s", "Matching players... 1 s",
                                           "Matching players... 2 s", "Matching players... 3 s",
                                           "Matching players... 4 s", "Matching players... 5 s"};
    EXPECT_EQ(shown, counted);
    UIChoicePage* page = Screen<UIChoicePage>(UIMenuBase::MenuType::MenuChoicePage);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Manager->IsOverlayMenu(UIMenuBase::MenuType::MenuNavigation)) << "no tab bar outside Single";

    UIPlayerInfo* room = page->PlayerInfo.Get();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->Players.size(), 4u);
    EXPECT_EQ(room->NetWorkTime->GetText(), "(29)");
    EXPECT_TRUE(Shown(room->Players[0].Get())) << "the local player stands in the first slot";
    EXPECT_EQ(room->Players[0]->PlayerName->GetText(), "You");
    EXPECT_FALSE(room->Players[0]->IsReady());
    EXPECT_FALSE(Shown(room->Players[1].Get()));

    // Joiners arrive one by one, each ready at once, in the slot after the last.
    std::vector<float> joined;
    float t = 0;
    for (int f = 0; f < 60 * 12 && joined.size() < 3; ++f) {
        driver.RunFrames(1);
        t += 1.0f / 60;
        if (Shown(room->Players[joined.size() + 1].Get())) joined.push_back(t);
    }
    ASSERT_EQ(joined.size(), 3u);
    for (float at : {joined[0], joined[1] - joined[0], joined[2] - joined[1]}) {
        EXPECT_GE(at, 1.0f - 0.05f);
        EXPECT_LE(at, 5.0f + 0.05f);
    }
    EXPECT_EQ(PlayerManager::Instance()->players.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(room->Players[i]->IsReady());
        EXPECT_EQ(room->Players[i]->PlayerName->GetText(), PlayerManager::Instance()->players[i]->UserName);
    }
    EXPECT_TRUE(Scenes.empty()) << "the local player is not ready yet";

    // The start button only marks ready; with every slot ready the room starts, once.
    Tap(driver, *page->StartButton[UIChoicePage::START]);
    driver.RunFrames(2);
    EXPECT_TRUE(room->Players[0]->IsReady());
    EXPECT_FALSE(Shown(page->BackBtn.Get()));
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    EXPECT_EQ(RunData::Difficulty, Data().AllDifficulty.back().get()) << "the hardest difficulty";
    EXPECT_NE(std::find(Events.begin(), Events.end(), "EnterGame:Cooperation_Normal_Normal"), Events.end());
    driver.RunFrames(60 * 31);
    page->AutoGameStart();
    EXPECT_EQ(Scenes.size(), 1u);
    PlayerManager::Instance()->players.resize(1);
}

TEST_F(MenuUITest, LiveCountsToItsMaximumAndMultipliesHealthOnce) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    UIPlayerInfo* room = page->PlayerInfo.Get();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(Shown(room->TxtPlayerNums.Get()));
    const int hp = MaxHp();
    ASSERT_GT(hp, 0);
    // The item every Live run carries, under its number.
    ASSERT_FALSE(Data().AllProp.empty());
    Data().AllProp.back()->CardNumber = UIChoicePage::LIVE_ITEM;

    // Pressing start again and again marks ready each time but adds the Live rules once.
    for (int i = 0; i < 3; ++i) {
        Tap(driver, *page->StartButton[UIChoicePage::START]);
        page->SetReady();
    }
    EXPECT_EQ(MaxHp(), hp * UIChoicePage::LIVE_HP_FACTOR);
    int items = 0;
    for (const CardBase* c : RunData::Instance()->Items)
        items += c && c->CardNumber == UIChoicePage::LIVE_ITEM;
    EXPECT_EQ(items, 1);

    // The counter climbs in steps of 1 to 4 and stops at 100; then the room starts.
    std::vector<int> counts{room->PlayerNums};
    for (int f = 0; f < 60 * 29 && Scenes.empty(); ++f) {
        driver.RunFrames(1);
        if (room->PlayerNums != counts.back()) counts.push_back(room->PlayerNums);
    }
    ASSERT_GT(counts.size(), 25u);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_GE(counts[i] - counts[i - 1], 1);
        EXPECT_LE(counts[i] - counts[i - 1], 4);
    }
    EXPECT_EQ(counts.back(), 100);
    EXPECT_EQ(room->TxtPlayerNums->GetText(), "100/100");
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    EXPECT_EQ(MaxHp(), hp * UIChoicePage::LIVE_HP_FACTOR) << "the start adds nothing more";
    EXPECT_EQ(PlayerManager::Instance()->players.size(), 1u) << "Live only counts";
}

TEST_F(MenuUITest, SingleModeLeavesTheRoomIdle) {
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    UIPlayerInfo* room = page->PlayerInfo.Get();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(Shown(room->NetWorkTime.Get()));
    driver.RunFrames(60 * 6);
    for (const auto& slot : room->Players)
        EXPECT_FALSE(Shown(slot.Get()));
    EXPECT_EQ(PlayerManager::Instance()->players.size(), 1u);
    EXPECT_TRUE(Scenes.empty());
}

TEST_F(MenuUITest, TheMixedRunDialogSpendsTicketsThatAdvertsEarn) {
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    zv::GameObject* panel = zv::GameObject::Create("MixModeTips");
    auto* tips = panel->AddComponent<MixModeTips>();
    zv::GameObject* a = zv::RectTransform::CreateElement("Tickets", &panel->GetTransform());
    zv::GameObject* b = zv::RectTransform::CreateElement("Adverts", &panel->GetTransform());
    tips->TxtTicketsNum = a->AddComponent<zv::Text>();
    tips->TxtTicketsAdNum = b->AddComponent<zv::Text>();
    SaveData::Instance()->SetMixModeAdNum(1);
    tips->Show(page);
    EXPECT_EQ(tips->TxtTicketsNum->GetText(), "x1");
    EXPECT_EQ(tips->TxtTicketsAdNum->GetText(), "(1/3)");
    tips->OnClickEnterGame();
    EXPECT_EQ(SaveData::Instance()->MixModeTicket(), 0);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    tips->Show(page);
    tips->OnClickEnterGame();
    EXPECT_EQ(SaveData::Instance()->MixModeTicket(), 0) << "without a ticket nothing happens";
    EXPECT_TRUE(panel->ActiveSelf());
    tips->OnClickBack();
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace menus::test
