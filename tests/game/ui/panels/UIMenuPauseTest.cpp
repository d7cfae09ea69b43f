// The pause panel as the game builds it, over a fixture run (two copies of an item, three
// Blade weapons, one of them of tier 3), driven by pointer, keys and focus; the match flow
// is the stand-in of the world.
#include "engine/ui/UiCanvas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UICardList.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

// Fixture whose SetUp fills the run before a panel is opened, so the card list has its cards from
// the start. The tests act through scripted taps, keys and focus changes or direct calls, then
// read the outcome from Flow, Events, the time scale and the positions of the panel's parts.
class UIMenuPauseTest : public PanelsWorld {
protected:
    void SetUp() override {
        PanelsWorld::SetUp();
        // Scene loads join the analytics events in one log, so their order shows.
        PauseFlow flow = Flow.Hooks();
        // Replaces only the load hook and keeps the others. The scene name still goes to
        // Flow.Scenes, so tests can check either record, and no scene is really loaded.
        flow.LoadLevel = [this](std::string_view scene) {
            Flow.Scenes.emplace_back(scene);
            Events.push_back("load:" + std::string(scene));
        };
        UIMenuPause::SetFlow(std::move(flow));
        Run->AddCharacter(Character(0));
        X = Prop("SturdyBoots");
        Run->AddItem(X);
        Run->AddItem(X);
        Run->AddWeapon(Weapon("Sabre", 1), false);
        Run->AddWeapon(Weapon("Sabre", 1), false);
        // Added last, so it comes first in the weapon row. The tests that tap FirstWeapon rely on
        // this order.
        Run->AddWeapon(Weapon("Sabre", 3), false);
    }
    // Builds the panel and runs until its card list is filled.
    UIMenuPause* Start(zv::HeadlessDriver& driver) {
        UIMenuPause* pause = OpenPause();
        // The list takes in one owned card per frame. The run holds six (a character, two copies
        // of the item and three weapons), so eight frames fill it with two to spare.
        if (pause) driver.RunFrames(8);
        return pause;
    }
    // The centre is worked out when the tap is scripted, so a target that is still sliding would
    // be tapped where it stood at that moment.
    void Tap(zv::HeadlessDriver& driver, const zv::UiBehaviour& target) {
        driver.ScriptTap(driver.FramesRun(), Centre(target.GetRectTransform()));
        driver.RunFrames(2);
    }
    // For targets held as plain objects, such as BtnPause. The object must have a RectTransform,
    // as the result is used without a check.
    void TapObject(zv::HeadlessDriver& driver, const zv::GameObject& target) {
        driver.ScriptTap(driver.FramesRun(), Centre(*zv::RectTransform::Of(target)));
        driver.RunFrames(2);
    }
    // Press and release fall on separate frames, so two calls in a row count as two presses. A
    // third frame follows the release before the caller looks at the result.
    void Esc(zv::HeadlessDriver& driver) {
        driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
        driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
        driver.RunFrames(3);
    }
    // Tells open from closed: 0 while the panel is open, CLOSED_Y while it is closed.
    static float ContentY(const UIMenuPause& p) {
        return zv::RectTransform::Of(*p.Content)->AnchoredPosition().y;
    }
    static float DetailX(const UIMenuPause& p) { return p.CardInforTransform->AnchoredPosition().x; }
    // Goes by sibling order and skips inactive children. Null when no weapon is shown.
    static UIItemBase* FirstWeapon(const UIMenuPause& p) {
        for (zv::Transform* child : p.UICardList->WeaponItemParent->GetTransform().Children())
            if (child->Owner().ActiveSelf()) return child->Owner().GetComponent<UIItemBase>();
        return nullptr;
    }

    // The item the run owns twice, so its slot reads "X2".
    PropCard* X = nullptr;
};

TEST_F(UIMenuPauseTest, PauseShowsTheCardsAndTheDetailSlidesInRealTime) {
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(ContentY(*pause), UIMenuPause::CLOSED_Y);
    EXPECT_EQ(DetailX(*pause), UIMenuPause::DETAIL_HIDDEN_X);
    EXPECT_EQ(pause->TitleText->GetText(), zv::Localization::Translate(RunData::Difficulty->ItemName));

    TapObject(driver, *pause->BtnPause);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Flow.State, MatchState::Pause);
    // The content is in place within the tap's two frames, while the detail panel below takes time
    // to slide in.
    EXPECT_EQ(ContentY(*pause), 0.0f);
    ASSERT_NE(pause->UICardList->PropItem(X->CardNumber), nullptr);
    EXPECT_EQ(pause->UICardList->PropItem(X->CardNumber)->CountText->GetText(), "X2");
    UIItemBase* blade3 = FirstWeapon(*pause);
    ASSERT_NE(blade3, nullptr);
    EXPECT_EQ(blade3->propertyBase(), Weapon("Sabre", 3)); // the newest first

    Tap(driver, *blade3);
    EXPECT_TRUE(pause->IsShowInfor());
    // Nine frames with the tap's two, or 0.15 s at 60 frames a second. The ten after them make
    // nineteen, about 0.32 s, just past the end of the slide.
    driver.RunFrames(7); // about 0.15 s in: on its way
    EXPECT_LT(DetailX(*pause), UIMenuPause::DETAIL_HIDDEN_X);
    EXPECT_GT(DetailX(*pause), UIMenuPause::DETAIL_SHOWN_X);
    driver.RunFrames(10); // past 0.3 s of unscaled time, at time scale 0
    EXPECT_EQ(DetailX(*pause), UIMenuPause::DETAIL_SHOWN_X);
    ItemStatsPanel* detail = pause->ItemStatsPanel.Get();
    const std::string name = detail->ItemName->GetText();
    // The last four bytes are a space and the tier numeral, which takes three bytes in UTF-8. A
    // tier 3 card must therefore end in the numeral three.
    EXPECT_EQ(name.substr(name.size() - 4), " \u2162");
    const std::string body = detail->InforText->GetText();
    // With three weapons of the set owned, only the line for three stands plain, directly after
    // its line break. The others are grey, and that includes the line for two, though two are
    // owned as well.
    EXPECT_NE(body.find("\r\n(3) "), std::string::npos) << body;
    for (const char* grey : {"<color=grey>(2) ", "<color=grey>(4) ", "<color=grey>(5) ", "<color=grey>(6) "})
        EXPECT_NE(body.find(grey), std::string::npos) << grey;

    // Another card swaps the content where the panel stands; the same card again hides it.
    UIItemBase* item = pause->UICardList->PropItem(X->CardNumber);
    Tap(driver, *item);
    EXPECT_TRUE(pause->IsShowInfor());
    EXPECT_EQ(pause->ShownItem(), item);
    // Read right after the tap, with no time for a slide, so the panel must have stayed where it
    // was.
    EXPECT_EQ(DetailX(*pause), UIMenuPause::DETAIL_SHOWN_X);
    EXPECT_EQ(detail->ItemName->GetText(), zv::Localization::Translate(X->ItemName));
    Tap(driver, *item);
    EXPECT_FALSE(pause->IsShowInfor());
    driver.RunFrames(20);
    EXPECT_EQ(DetailX(*pause), UIMenuPause::DETAIL_HIDDEN_X);

    // Resuming closes an open detail and gives the state back.
    Tap(driver, *blade3);
    ASSERT_TRUE(pause->IsShowInfor());
    Tap(driver, *pause->ResumeButton);
    EXPECT_FALSE(pause->IsShowInfor());
    // The content is back at once, but the detail still needs its slide, which is why its position
    // is checked only after twenty more frames.
    EXPECT_EQ(ContentY(*pause), UIMenuPause::CLOSED_Y);
    EXPECT_EQ(Flow.State, MatchState::Playing);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    driver.RunFrames(20);
    EXPECT_EQ(DetailX(*pause), UIMenuPause::DETAIL_HIDDEN_X);
}

TEST_F(UIMenuPauseTest, NewGameInSingleAsksThenRetriesTheRun) {
    // The restart question is a screen of the managers, so they must exist before New Game is
    // tapped.
    UIManagers::Create();
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    ASSERT_NE(pause, nullptr);
    pause->GamePause(true);
    Tap(driver, *pause->NewGameButton);
    driver.RunFrames(5);              // the question's screen loads
    EXPECT_TRUE(Flow.Scenes.empty()); // only the question so far
    UIMenuToast* toast = UIManagers::Instance()->GetMenu<UIMenuToast>(UIMenuBase::MenuType::MenuToast);
    ASSERT_NE(toast, nullptr);
    // The question stands over the panel while it is asked.
    EXPECT_LT(pause->Owner().GetComponentInParent<zv::UiCanvas>()->SortOrder(), UIManagers::SORT_ORDER);
    // The buttons of a question lie under an object named after its toast type, so the path is
    // that name, a slash and the button's name.
    zv::GameObject* ok = zv::UiAssetContext::FindPath(
        toast->Owner(), std::string(UIMenuToast::OBJECT_NAMES[static_cast<std::size_t>(ToastType::Tips3)]) +
                            "/" + std::string(UIMenuToast::OK_BUTTON));
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<zv::Button>()->OnClick.Invoke();
    EXPECT_TRUE(Flow.Retry);
    // The pause had set the scale to 0. Confirming must set it back, or the new run would start
    // with time standing still.
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    const std::string character = Character(0)->ItemName + "_" + std::to_string(RunData::Difficulty->Level());
    // The load is asked for first and both analytics events follow it. The second event joins the
    // character's name and the difficulty level with an underscore.
    EXPECT_EQ(Events, (std::vector<std::string>{"load:GameLevel", "GameNewGame:Single_Normal_Normal",
                                                "NewGame:" + character}));
}

TEST_F(UIMenuPauseTest, BackMenuReportsAroundTheLoadAndKeepsTheSnapshot) {
    // Only the presence of this key matters at the end, not its value.
    zv::Store::Instance().SetString(SaveData::GAME_SAVE_KEY, "<GameSave/>");
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    pause->GamePause(true);
    Tap(driver, *pause->BackButton);
    const std::string character = Character(0)->ItemName + "_" + std::to_string(RunData::Difficulty->Level());
    // Leaving a single run reports GameExit before the load and MidGameQuit after it. Outside
    // single mode GameExit comes after the load instead.
    EXPECT_EQ(Events, (std::vector<std::string>{"GameExit:Single_Normal_Normal", "load:Menu",
                                                "MidGameQuit:" + character}));
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(zv::Store::Instance().HasKey(SaveData::GAME_SAVE_KEY));
}

TEST_F(UIMenuPauseTest, OutsideSingleThereIsNoPauseAndNewGameGoesToTheMenu) {
    for (auto mode : {ServerGameConfig::GameMode::Cooperation, ServerGameConfig::GameMode::Live}) {
        // Set before the panel is built, since the pause button is expected to be off once the
        // panel has started.
        ServerGameConfig::Instance()->mGameMode = mode;
        // The log is shared by both passes of the loop, so the first mode's events would otherwise
        // fail the second comparison.
        Events.clear();
        zv::HeadlessDriver driver;
        UIMenuPause* pause = Start(driver);
        ASSERT_NE(pause, nullptr);
        EXPECT_FALSE(pause->BtnPause->ActiveSelf());
        Esc(driver);
        zv::Input::QueueFocus(false);
        driver.RunFrames(2);
        EXPECT_EQ(Flow.State, MatchState::Playing);
        EXPECT_TRUE(Flow.Calls.empty());
        // Starts from a scale other than 1, so the check below shows that NewGame really resets
        // it.
        zv::Time::SetTimeScale(0.5f);
        // No question is asked in these modes: the load and the exit event are in the log as soon
        // as the call returns.
        pause->NewGame();
        EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
        const std::string label = mode == ServerGameConfig::GameMode::Live ? "Live" : "Cooperation";
        EXPECT_EQ(Events, (std::vector<std::string>{"load:Menu", "GameExit:" + label + "_Normal_Normal"}));
    }
}

TEST_F(UIMenuPauseTest, PauseIsRefusedWhenFinishedUnderTheReviveOfferAndWhenPausedAlready) {
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    ASSERT_NE(pause, nullptr);

    Flow.State = MatchState::Finish;
    TapObject(driver, *pause->BtnPause);
    EXPECT_EQ(Flow.State, MatchState::Finish);
    EXPECT_EQ(ContentY(*pause), UIMenuPause::CLOSED_Y);

    // The revive offer stopped time; neither the button nor Esc may take that over.
    Flow.State = MatchState::Playing;
    Flow.ReviveOpen = true;
    // Time is stopped as the offer would stop it. A pause followed by a resume would leave the
    // scale at 1, so the check for 0 catches a wrongly accepted Esc.
    zv::Time::SetTimeScale(0);
    TapObject(driver, *pause->BtnPause);
    Esc(driver);
    EXPECT_EQ(Flow.State, MatchState::Playing);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Flow.Calls.empty());
    Flow.ReviveOpen = false;
    zv::Time::SetTimeScale(1);

    // A second pause changes nothing, so the resume goes back to the state before the first.
    Flow.State = MatchState::Shoping;
    // Starts from Shoping rather than Playing, so a resume that always went to Playing would fail.
    // If the second call saved the state again, it would save Pause and the resume would lead back
    // there.
    pause->GamePause(true);
    pause->GamePause(true);
    EXPECT_EQ(Flow.Calls, (std::vector<std::string>{"pause"}));
    pause->GamePause(false);
    // A second resume is ignored too, so the calls hold one pause and one resume.
    pause->GamePause(false);
    EXPECT_EQ(Flow.State, MatchState::Shoping);
    EXPECT_EQ(Flow.Calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(UIMenuPauseTest, EscPausesAndResumesAndLosingFocusPausesASingleRun) {
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    ASSERT_NE(pause, nullptr);
    Esc(driver);
    EXPECT_EQ(Flow.State, MatchState::Pause);
    EXPECT_EQ(ContentY(*pause), 0.0f);
    Esc(driver);
    EXPECT_EQ(Flow.State, MatchState::Playing);
    EXPECT_EQ(ContentY(*pause), UIMenuPause::CLOSED_Y);

    struct Case {
        MatchState state;
        bool pauses;
    };
    // Losing focus pauses only from Playing and Shoping. Wait and Finish must keep their state.
    for (const Case& c : {Case{MatchState::Playing, true}, Case{MatchState::Shoping, true},
                          Case{MatchState::Wait, false}, Case{MatchState::Finish, false}}) {
        Flow.State = c.state;
        zv::Input::QueueFocus(false);
        driver.RunFrames(1);
        // Focus is back before the check, so this also shows that regaining it doesn't resume the
        // run.
        zv::Input::QueueFocus(true);
        driver.RunFrames(1);
        EXPECT_EQ(pause->IsPaused(), c.pauses) << static_cast<int>(c.state);
        EXPECT_EQ(Flow.State, c.pauses ? MatchState::Pause : c.state);
        if (c.pauses) {
            // Resumes through Esc, so the next case starts unpaused and the state before the pause
            // is seen to return.
            Esc(driver);
            EXPECT_EQ(Flow.State, c.state);
        }
    }
}

} // namespace
} // namespace panels::test

namespace panels::test {
namespace {

TEST_F(UIMenuPauseTest, EscFindsThePanelBesideTheManagersScreensButNotUnderTheRestartQuestion) {
    UIKeyBinding::SetScreenSource({}); // the game's own order of screens
    UIManagers::Create();
    zv::HeadlessDriver driver;
    UIMenuPause* pause = Start(driver);
    ASSERT_NE(pause, nullptr);
    Esc(driver);
    EXPECT_EQ(Flow.State, MatchState::Pause);

    pause->NewGame();
    driver.RunFrames(5);
    Esc(driver);
    // Esc must not resume the run behind the question, so the state stays at Pause until the
    // question is cancelled.
    EXPECT_EQ(Flow.State, MatchState::Pause); // the question is up
    UIMenuToast* toast = UIManagers::Instance()->GetMenu<UIMenuToast>(UIMenuBase::MenuType::MenuToast);
    ASSERT_NE(toast, nullptr);
    zv::GameObject* cancel = zv::UiAssetContext::FindPath(
        toast->Owner(), std::string(UIMenuToast::OBJECT_NAMES[static_cast<std::size_t>(ToastType::Tips3)]) +
                            "/" + std::string(UIMenuToast::CANCEL_BUTTON));
    ASSERT_NE(cancel, nullptr);
    cancel->GetComponent<zv::Button>()->OnClick.Invoke();
    // Cancelling gives the canvas its own order back, and the next Esc reaches the panel again.
    EXPECT_EQ(pause->Owner().GetComponentInParent<zv::UiCanvas>()->SortOrder(), UIMenuPause::SORT_ORDER);
    Esc(driver);
    EXPECT_EQ(Flow.State, MatchState::Playing);
    EXPECT_TRUE(Flow.Scenes.empty());
}

} // namespace
} // namespace panels::test
