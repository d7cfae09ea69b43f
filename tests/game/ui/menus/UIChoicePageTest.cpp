// The run set-up page of the menu scene, booted headless and driven by pointer: difficulty
// selection by arrows and swipes, the starting weapon's filters and order, the saved run, a
// Single start, and the stored character that names no card.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/GameSave.h"
#include "game/frame/SaveData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/roster/UserInfo.h"
#include "game/ui/menus/Navigation.h"
#include "game/ui/menus/OnTouchEvent.h"
#include "game/ui/menus/ShowPlayer.h"
#include "tests/game/ui/menus/MenuSceneWorld.h"

namespace menus::test {
namespace {

// Runs the page from stored state to scene load. A test puts records, a character or a saved run
// into the store, boots the scene, opens the page, and then taps, swipes or calls the page
// directly. Results are read from the page, from the shared RunData and from the Scenes and Events
// lists, which record what was asked for. Whatever has to be found at start-up must be stored
// before Boot; a later change of mode or snapshot needs another page->Init().
class UIChoicePageTest : public MenuSceneWorld {
protected:
    // Difficulties 0 to `last` unlocked: each earlier one won to its last wave.
    static void UnlockUpTo(int last) {
        // With last = 2 this writes full records for 0 and 1, which opens 2 and leaves it without
        // a record. With last = 0 nothing is written.
        for (int level = 0; level < last; ++level)
            SaveData::Instance()->SetDifficultyMaxLevel(level,
                                                        Data().AllDifficulty[std::size_t(level)]->MaxWave);
    }
    static WeaponCard* WeaponNumbered(int number) {
        for (const auto& w : Data().AllWeapon)
            if (w && w->CardNumber == number) return w.get();
        return nullptr;
    }
    // Keeps the order, which the callers compare as well as the content. Entries must not be null.
    static std::vector<int> Numbers(const std::vector<WeaponCard*>& weapons) {
        std::vector<int> out;
        for (const WeaponCard* w : weapons)
            out.push_back(w->CardNumber);
        return out;
    }
    // Index 0 is the arrow to the previous difficulty, 1 the arrow to the next.
    static bool Arrow(const UIChoicePage& page, int i) { return Shown(page.LevelBtns[std::size_t(i)].Get()); }
};

TEST_F(UIChoicePageTest, PointerBootSelectsBySwipeAndStartsASingleRun) {
    // Character and records go in before Boot, so the page opens on them.
    SaveData::Instance()->SetCurCharacterId(1002);
    UnlockUpTo(2);
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(Screen<Navigation>(UIMenuBase::MenuType::MenuNavigation), nullptr) << "the tab bar came along";
    EXPECT_TRUE(Manager->IsOverlayMenu(UIMenuBase::MenuType::MenuNavigation));

    // The last unlocked difficulty, whatever lies beyond it.
    EXPECT_EQ(page->CurLevelIndex, 2);
    EXPECT_EQ(page->m_SelectDifficulty, Data().AllDifficulty[2].get());
    // The run's difficulty follows the page's selection at once, before Start is pressed.
    EXPECT_EQ(RunData::Difficulty, Data().AllDifficulty[2].get());
    EXPECT_EQ(page->LevelName->GetText(), "Onslaught");
    // Only 0 and 1 were won, so the newly opened difficulty 2 has nothing to show.
    EXPECT_EQ(page->LevelMax->GetText(), "No record yet");
    EXPECT_TRUE(Arrow(*page, 0));
    EXPECT_TRUE(Arrow(*page, 1));

    const zv::Vec2 touch = Centre(*page->OnTouchEvent);
    // The limit of 50 is exclusive in both directions: 50 and -50 leave the index at 2, while 51
    // moves it to 1.
    Swipe(driver, touch, 50);
    EXPECT_EQ(page->CurLevelIndex, 2) << "a swipe of exactly 50 does nothing";
    Swipe(driver, touch, -50);
    EXPECT_EQ(page->CurLevelIndex, 2);
    Swipe(driver, touch, 51);
    EXPECT_EQ(page->CurLevelIndex, 1) << "to the right: the previous difficulty";
    Swipe(driver, touch, 51);
    EXPECT_EQ(page->CurLevelIndex, 0);
    EXPECT_FALSE(Arrow(*page, 0)) << "the first difficulty hides the arrow to the previous one";
    EXPECT_TRUE(Arrow(*page, 1));
    // UnlockUpTo stored MaxWave for this difficulty, which the page reads as a clear.
    EXPECT_EQ(page->LevelMax->GetText(), "Cleared");
    // At the first difficulty a further swipe is ignored; the selection does not wrap round to the
    // last.
    Swipe(driver, touch, 51);
    EXPECT_EQ(page->CurLevelIndex, 0);

    // The arrow to the next one, up to the last difficulty (locked ones can be looked at).
    const int count = int(Data().AllDifficulty.size());
    // Starting from index 0, count - 1 taps land exactly on the last difficulty.
    for (int i = 1; i < count; ++i)
        Tap(driver, *page->LevelBtns[1]);
    EXPECT_EQ(page->CurLevelIndex, count - 1);
    EXPECT_FALSE(Arrow(*page, 1));
    EXPECT_TRUE(Arrow(*page, 0));
    EXPECT_TRUE(Shown(page->LockLevel.Get())) << "a locked difficulty cannot be started";
    EXPECT_FALSE(Shown(page->StartButton[UIChoicePage::START].Get()));
    // Walks back to index 1, an unlocked one that can be started. With six difficulties, i runs 5,
    // 4, 3, 2, so four taps lead from 5 to 1.
    for (int i = count - 1; i > 1; --i)
        Tap(driver, *page->LevelBtns[0]);
    ASSERT_EQ(page->CurLevelIndex, 1);
    EXPECT_FALSE(Shown(page->LockLevel.Get()));

    Tap(driver, *page->StartButton[UIChoicePage::START]);
    RunData* run = RunData::Instance();
    ASSERT_NE(run, nullptr);
    // Pointers are compared from here on: run, player and page must share the one card object, not
    // equal copies.
    const CharacterCard* bastion = run->CurrentCharacter;
    ASSERT_NE(bastion, nullptr);
    EXPECT_EQ(bastion->CardNumber, 1002);
    EXPECT_EQ(PlayerManager::Instance()->GetMyPlayer()->Card, bastion);
    EXPECT_EQ(RunData::Difficulty, Data().AllDifficulty[1].get());
    ASSERT_NE(run->StartingWeapon, nullptr);
    EXPECT_EQ(run->StartingWeapon->CardNumber, 2061) << "the recommended weapon comes first";
    // The starting weapon must be in the run's list once; a start that added it twice would show
    // here.
    EXPECT_EQ(std::count(run->Weapons.begin(), run->Weapons.end(), run->StartingWeapon), 1);
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    // Searched for rather than compared as a whole list, because other events may be recorded
    // around it.
    EXPECT_NE(std::find(Events.begin(), Events.end(), "EnterGame:Single_Normal_Normal"), Events.end());
    EXPECT_EQ(page->StartButton[UIChoicePage::START]->Owner().GetComponentInChildren<zv::Text>()->GetText(),
              "Loading");
    // A second press while the scene loads asks for nothing more.
    page->GameStart();
    // GameStart was called directly, past the button, so the method itself has to turn down the
    // second request.
    EXPECT_EQ(Scenes.size(), 1u);
}

TEST_F(UIChoicePageTest, StartingWeaponsAreFilteredAndTheRecommendedComeFirst) {
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    RunData* run = RunData::Instance();
    // This is the run's own card, so changing its lists below changes what GetFirstWeapons works
    // from.
    CharacterCard* hero = run->CurrentCharacter;
    ASSERT_NE(hero, nullptr);
    // Weapons 1 and 3 melee (3 of tier 2), weapon 2 ranged.
    WeaponCard* w1 = nullptr;
    WeaponCard* w2 = nullptr;
    WeaponCard* w3 = nullptr;
    for (const auto& w : Data().AllWeapon) {
        if (!w) continue;
        const bool melee = !w->IsRangedWeapon();
        if (!w1 && melee && w->Level() == 1) w1 = w.get();
        if (!w2 && !melee && w->Level() == 1) w2 = w.get();
        // A different name from w1, once that is found, makes the two melee weapons separate items
        // and not two tiers of one.
        if (!w3 && melee && w->Level() == 2 && (!w1 || w->ItemName != w1->ItemName)) w3 = w.get();
    }
    ASSERT_TRUE(w1 && w2 && w3);
    // This order is the base order: recommended weapons move to the front in the order of their
    // own list, and the rest keep their places.
    hero->FirstWeapons = {w1, w2, w3};
    const int n1 = w1->CardNumber, n2 = w2->CardNumber, n3 = w3->CardNumber;

    struct Case {
        const char* What;
        std::vector<std::string> Recommended;
        const char* Rule;
        int Value;
        std::vector<int> Offered;
    };
    // In the second case "x" is no number and 99999 is no first weapon, so only n2 moves up,
    // giving n2, n1, n3. The tier limits are inclusive: a minimum of 2 keeps the tier 2 weapon,
    // and a maximum of 1 keeps both of tier 1.
    const Case cases[] = {
        {"recommended 3 and 1", {std::to_string(n3), std::to_string(n1)}, nullptr, 0, {n3, n1, n2}},
        {"texts that name no first weapon are passed over",
         {"x", "99999", std::to_string(n2)},
         nullptr,
         0,
         {n2, n1, n3}},
        {"no melee", {}, "no_melee_weapons", 1, {n2}},
        {"no ranged", {}, "no_ranged_weapons", 1, {n1, n3}},
        {"tier 2 and up", {}, "min_weapon_tier", 2, {n3}},
        {"tier 1 at most", {}, "max_weapon_tier", 1, {n1, n2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        hero->RecommendWeapons = c.Recommended;
        // All cases share one run, so every rule goes back to neutral first: 99 lets any of these
        // tiers through and 0 switches the other three off. Otherwise "no melee" would still hold
        // in "no ranged" and leave nothing.
        run->UpdateEffectValue("max_weapon_tier", 99);
        for (const char* rule : {"no_melee_weapons", "no_ranged_weapons", "min_weapon_tier"})
            run->UpdateEffectValue(rule, 0);
        if (c.Rule) run->UpdateEffectValue(c.Rule, c.Value);
        EXPECT_EQ(Numbers(page->GetFirstWeapons()), c.Offered);
    }

    // Live leaves out the weapons of its exclusion list.
    hero->RecommendWeapons = {};
    // The last case left the maximum at 1, which would drop n3 from the Live result expected
    // below.
    run->UpdateEffectValue("max_weapon_tier", 99);
    // The list is text. With all rules neutral, the absence of n2 can only come from it.
    Data().LimitWeaponIds = std::to_string(n2);
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    EXPECT_EQ(Numbers(page->GetFirstWeapons()), (std::vector<int>{n1, n3}));
    // A character without first weapons starts without one.
    hero->FirstWeapons.clear();
    EXPECT_TRUE(page->GetFirstWeapons().empty());
}

TEST_F(UIChoicePageTest, ASavedRunOffersContinueInSingleAndRestartStartsOver) {
    GameSave save;
    save.CurrentCharacterID = 0;
    // Written as stored text before Boot, so that the save manager loads it the way it would at a
    // real start.
    zv::Store::Instance().SetString("GameSave", SaveManager::Serialize(save));
    zv::HeadlessDriver driver;
    Boot(driver);
    ASSERT_TRUE(Saves->GameSaveData.has_value());
    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Shown(page->StartButton[UIChoicePage::START].Get()));
    EXPECT_TRUE(Shown(page->StartButton[UIChoicePage::CONTINUE].Get()));
    EXPECT_TRUE(Shown(page->StartButton[UIChoicePage::RESTART].Get()));

    // The same snapshot in Live: the start button only, and the snapshot stays.
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    // Init works the buttons out again from the current mode and snapshot, without opening the
    // page anew.
    page->Init();
    EXPECT_TRUE(Shown(page->StartButton[UIChoicePage::START].Get()));
    EXPECT_FALSE(Shown(page->StartButton[UIChoicePage::CONTINUE].Get()));
    EXPECT_FALSE(Shown(page->StartButton[UIChoicePage::RESTART].Get()));
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    // Back in Single, the restart button returns for the tap below, which also needs the snapshot
    // to have survived Live.
    page->Init();

    // Restart asks first; OK throws the saved run away and starts a new one.
    Tap(driver, *page->StartButton[UIChoicePage::RESTART]);
    // Gives the question time to come up before its OK button is looked up and tapped.
    driver.RunFrames(30);
    EXPECT_TRUE(Scenes.empty()) << "nothing happens before the answer";
    EXPECT_TRUE(zv::Store::Instance().HasKey("GameSave"));
    auto* toast = Manager->GetMenu<UIMenuBase>(UIMenuBase::MenuType::MenuToast);
    ASSERT_NE(toast, nullptr);
    zv::GameObject* ok = zv::UiAssetContext::FindPath(toast->Owner(), "Tips3/OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(Shown(ok));
    Tap(driver, *ok);
    // Both copies must go: the stored text and the one already loaded. A leftover in either could
    // offer the run again.
    EXPECT_FALSE(zv::Store::Instance().HasKey("GameSave"));
    EXPECT_FALSE(Saves->GameSaveData.has_value());
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    // Restart reports the same event as a fresh start; Continue reports LoadGame instead.
    EXPECT_NE(std::find(Events.begin(), Events.end(), "EnterGame:Single_Normal_Normal"), Events.end());
}

TEST_F(UIChoicePageTest, AStoredCharacterThatNamesNoCardFallsBackToTheDefault) {
    SaveData::Instance()->SetCurCharacterId(4242);
    zv::HeadlessDriver driver;
    Boot(driver);
    // Capturing starts after Boot, so the message about 4242 has to come from opening the page.
    zv::Log::Capture log;
    UIChoicePage* page = OpenPage(driver, false);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_SelectCharacter, nullptr);
    EXPECT_EQ(page->m_SelectCharacter->CardNumber, 1001);
    EXPECT_EQ(RunData::Instance()->CurrentCharacter, page->m_SelectCharacter);
    EXPECT_TRUE(log.Contains("4242"));
    EXPECT_EQ(SaveData::Instance()->CurCharacterId(), 4242) << "the page writes no stored value";
    // The preview shows the character's body.
    ASSERT_NE(page->CurShowPlayer.Get(), nullptr);
    // The body is chosen by the card's ID, not by its CardNumber.
    EXPECT_EQ(page->CurShowPlayer->BodyIndex(), page->m_SelectCharacter->ID);
}

TEST_F(UIChoicePageTest, EscGoesBackToTheMainMenuAndClearsTheOverlays) {
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Manager->IsOverlayMenu(UIMenuBase::MenuType::MenuNavigation));
    // Pressed on the coming frame and released on the next; the four frames run below cover both
    // and the menu change.
    driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
    driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
    driver.RunFrames(4);
    EXPECT_TRUE(Manager->menuOverlays.empty());
    EXPECT_EQ(Manager->GetCurrentMenu(), Manager->GetMenu<UIMenuBase>(UIMenuBase::MenuType::MenuUI));
    // The page object still exists after it is left, and its preview is switched off rather than
    // destroyed.
    EXPECT_FALSE(page->CurShowPlayer->Owner().ActiveSelf()) << "the preview is put away";
}

TEST_F(UIChoicePageTest, ContinueResumesTheSavedRunWithItsCharacter) {
    zv::HeadlessDriver driver;
    Boot(driver);
    UIChoicePage* page = OpenPage(driver, true);
    ASSERT_NE(page, nullptr);
    // A run of the fourth character, saved in its rest phase.
    RunData* run = RunData::Instance();
    CharacterCard* saved = Data().AllCharacter[3].get();
    // The run is emptied and refilled before GetState, since the snapshot is taken from what the
    // run holds at that moment.
    run->Reset(false);
    run->AddCharacter(saved);
    run->SetDifficulty(Data().AllDifficulty[0].get());
    GameSave snapshot = run->GetState({}, {}, 0, 0, 0, 0, 0);
    Saves->SaveGameData(&snapshot);
    // The snapshot was saved after the page opened, so Init has to run again before Continue
    // appears.
    page->Init();
    ASSERT_TRUE(Shown(page->StartButton[UIChoicePage::CONTINUE].Get()));
    // Makes the checks after the tap meaningful: the saved character can only arrive there through
    // Continue.
    EXPECT_NE(page->m_SelectCharacter, saved) << "the page shows the stored current character";

    Tap(driver, *page->StartButton[UIChoicePage::CONTINUE]);
    // Continue replaces the choice everywhere: on the page, in the run, on the player and in the
    // preview.
    EXPECT_EQ(page->m_SelectCharacter, saved);
    EXPECT_EQ(RunData::Instance()->CurrentCharacter, saved);
    EXPECT_EQ(PlayerManager::Instance()->GetMyPlayer()->Card, saved);
    EXPECT_EQ(page->CurShowPlayer->BodyIndex(), saved->ID);
    EXPECT_EQ(Scenes, (std::vector<std::string>{"GameLevel"}));
    EXPECT_NE(std::find(Events.begin(), Events.end(), "LoadGame:Single_Normal_Normal"), Events.end());
    // Unlike Restart, resuming keeps the stored snapshot.
    EXPECT_TRUE(zv::Store::Instance().HasKey("GameSave")) << "the run goes on from it";
}

} // namespace
} // namespace menus::test
