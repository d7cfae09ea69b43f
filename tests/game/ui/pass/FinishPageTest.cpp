// The end-of-run page in the "GameFinish" scene as the game builds it: the result line, the
// retry button, the report, the forced advert through the gate, and the pass settlement with its
// bar filling level by level.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "game/adgate/Advertisement.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/DontDestroy.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/GameStoreData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/panels/CardArmature.h"
#include "game/ui/panels/UIGameFinish.h"
#include "game/ui/panels/UISettlement.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/game/ui/AdvertSim.h"
#include "tests/game/ui/KeyPress.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GoldenImage.h"

namespace pass::test {
namespace {

// Loads the end-of-run scene over a prepared run and checks what the page and its settlement panel
// show and store. SetUp builds a single-player run with one character and a 20-wave difficulty, a
// profile keeper that outlives scene loads, and a pass of 30 levels at 100 experience each. Finish
// then writes the outcome and the pass progress, loads the scene and finds the two components, so
// it has to come before the helpers that read Settlement. From there a test advances frames by
// hand and reads the bar, labels and panel scale. Reports and level loads are collected in Events
// and Loads instead of being acted on.
class FinishPage : public zv::test::EngineTest {
protected:
    // The run statics are reset before the character and the difficulty are added, so both land on
    // a fresh run. The base fixture is set up first because the objects created further down need
    // its engine state.
    void SetUp() override {
        EngineTest::SetUp();
        zv::Store::Instance().OpenInMemory();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::SpriteImage::RegisterContentLoaders();
        ClientStaticConfig::ResetInstance();
        RunHooks::Instance().Clear();
        RunData::ResetRunStatics();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        GameManager::GameIsRetry = false;
        GameManager::GameIsWin = true;
        GameManager::GameCombatTime = 0;
        Advertisement::NOAD = false;
        UIKeyBinding::Reset();
        GameScenes::Register();
        zv::Localization::SetLanguage("en");
        Difficulty.ItemName = "Txt_Difficulty_Name_0";
        Difficulty.MaxWave = 20;
        PlayerManager::Instance()->InitMyPlayer();
        GameData* data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        // Character 1 is the run's character, and the first test expects the page's figure to
        // carry this one's ID.
        RunData::Instance()->AddCharacter(data->AllCharacter[1].get());
        RunData::Instance()->SetDifficulty(&Difficulty);
        // Each report is kept as "event:label", for example "GameWin:Single_Normal_Normal", which
        // is the form the tests search for. The lambda holds this fixture, so TearDown has to
        // replace the sink before the fixture is destroyed.
        Reporter::SetSink([this](std::string_view ev, std::string_view label) {
            Events.push_back(std::string(ev) + ":" + std::string(label));
        });
        FlowHooks::Instance().LoadLevel = [this](std::string_view scene) { Loads.emplace_back(scene); };
        zv::GameObject* keep = zv::GameObject::Create("Keep");
        // Finish loads a scene and tests read Keeper afterwards, so the keeper must survive the
        // load or the pointer would dangle.
        zv::DontDestroyOnLoad(keep);
        Keeper = keep->AddComponent<SaveManager>();
        keep->AddComponent<CurrentSettings>();
        UsePass(30, 3000);
    }
    // The sink and the flow hooks point into this fixture, and they are dropped only after the
    // engine has been torn down, so a report made during that step still finds live vectors. The
    // statics and singletons changed by a test are put back so that the next one does not inherit
    // them.
    void TearDown() override {
        gameui::test::UninstallAndroidSim(Sim);
        zv::SceneManager::ClearRegistry();
        EngineTest::TearDown();
        Reporter::SetSink({});
        FlowHooks::Instance().Clear();
        UIKeyBinding::Reset();
        RunHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        GameManager::GameIsRetry = false;
        GameManager::GameCombatTime = 0;
        Advertisement::NOAD = false;
        ClientStaticConfig::ResetInstance();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        SignletonsDataBase<GameStoreData>::SetInstance(nullptr);
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
    }
    // Only the number of levels and the total matter here, so the cells stay default-built. The
    // cost of a level is the total divided by the count: 3000 over 30 gives 100. A test may call
    // this again before Finish to swap in another pass.
    static void UsePass(int levels, float maxEx) {
        auto store = std::make_shared<GameStoreData>();
        store->PassMaxEX = maxEx;
        store->PassData.resize(1);
        store->PassData[0].IsFree = true;
        store->PassData[0].PassItemDatas.resize(static_cast<std::size_t>(levels));
        SignletonsDataBase<GameStoreData>::SetInstance(store);
    }
    // The run's end as the run flow leaves it, then the scene.
    void Finish(bool win, float combat, int passLevel, int passEx) {
        // The outcome and the pass progress go in before the load, because the page settles the
        // run while the scene comes up. By the time the three frames are over, Keeper already
        // holds the new level and experience, while the bar is still near its start.
        GameManager::GameIsWin = win;
        GameManager::GameCombatTime = combat;
        Keeper->state.PassLevel = passLevel;
        Keeper->state.CurrentPassEx = passEx;
        zv::SceneManager::LoadScene(GameScenes::GAME_FINISH);
        Frames(3);
        Page = zv::FindObjectOfType<UIGameFinish>();
        Settlement = zv::FindObjectOfType<UISettlement>();
        ASSERT_NE(Page, nullptr);
        ASSERT_NE(Settlement, nullptr);
    }
    float Fill() const { return Settlement->SliderValue->FillAmount(); }
    std::string Left() const { return Settlement->LvTextLeft->GetText(); }
    std::string Right() const { return Settlement->LvTextRight->GetText(); }
    float PanelScale() const { return Settlement->Content->Owner().GetTransform().LocalScale().x; }
    bool MarkShown() const { return Settlement->LevelUpTip->Alpha() == 1; }
    // Frames until the bar's fill has reached at least f (the fill is shown capped at 1).
    bool UntilFill(float f) const {
        // The bar is checked before each frame, so one that is already full enough costs no time.
        // The small margin absorbs float rounding, and the limit of 240 frames turns a stuck bar
        // into a failure instead of a hang.
        for (int i = 0; i < 240; ++i) {
            if (Fill() >= f - 1e-4f) return true;
            Frame();
        }
        return false;
    }
    static bool FramesUntil(const std::function<bool()>& done, int max) {
        // The condition is asked once more after the loop, so one that comes true on the very last
        // permitted frame still counts.
        for (int i = 0; i < max && !done(); ++i)
            Frame();
        return done();
    }
    static void Press(zv::Key key) { gameui::test::PressKey(key); }

    // SetUp hands the run a pointer to this card, so it is a member and lives as long as the test
    // that uses it.
    DifficultyCard Difficulty;
    SaveManager* Keeper = nullptr;
    UIGameFinish* Page = nullptr;
    UISettlement* Settlement = nullptr;
    std::vector<std::string> Events;
    std::vector<std::string> Loads;
    std::unique_ptr<zv::sim::AndroidSim> Sim;
};

// With 100 experience to a level, 250.6 seconds count as 250, which is two and a half levels:
// level 1 becomes 3 and the bar comes to rest half full. The stored profile has the final values
// at once; the labels catch up as the bar runs.
TEST_F(FinishPage, AWonRunRisesTwoLevelsAndTheMessageStaysUntilClosed) {
    Finish(true, 250.6f, 1, 0);
    EXPECT_EQ(Keeper->state.PassLevel, 3);
    EXPECT_EQ(Keeper->state.CurrentPassEx, 250);
    EXPECT_NE(zv::Store::Instance().GetString("save").find("250"), std::string::npos)
        << "the profile was saved";
    EXPECT_FLOAT_EQ(Settlement->LevelAdd(), 2.5f);
    EXPECT_EQ(Left(), "LV.1");
    EXPECT_EQ(Right(), "LV.2");
    EXPECT_FALSE(MarkShown());

    ASSERT_TRUE(UntilFill(1));
    EXPECT_EQ(Left(), "LV.1") << "a level is counted once the bar's second has run";
    // A level takes about a second of bar, or 60 frames, so 70 leaves a little slack without
    // letting a second level-up slip in.
    ASSERT_TRUE(FramesUntil([this] { return Left() == "LV.2"; }, 70)) << "the first level-up";
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(Right(), "LV.3");
    ASSERT_TRUE(FramesUntil([this] { return Left() == "LV.3"; }, 70)) << "the second";
    EXPECT_EQ(Right(), "LV.4");
    // Reaching level 3 is not the end of the climb: the remaining half level still has to fill
    // before the message may appear.
    EXPECT_FALSE(Settlement->IsMessageShown());
    ASSERT_TRUE(FramesUntil([this] { return Settlement->IsMessageShown(); }, 70));
    EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
    EXPECT_TRUE(Settlement->IsMessageShown());
    EXPECT_EQ(Settlement->TipObject->GetColor(), UISettlement::TIP_COLOR);
    // Four seconds is well past the time at which a panel without a level-up closes itself, so
    // staying open shows that the message holds it.
    Frames(60 * 4);
    EXPECT_TRUE(Settlement->IsMessageShown()) << "the message waits for the player";
    EXPECT_EQ(PanelScale(), 1);
    Press(zv::Key::Escape);
    EXPECT_FALSE(Settlement->IsMessageShown());
    // Escape hides the message at once, but the panel shrinks over several frames before its scale
    // reaches exactly 0.
    Frames(40);
    EXPECT_EQ(PanelScale(), 0);

    EXPECT_EQ(Page->TitleText->GetText(),
              "Run won! - " + zv::Localization::Translate("Txt_Difficulty_Name_0"));
    EXPECT_TRUE(Page->BtnReTry->ActiveSelf());
    EXPECT_NE(std::find(Events.begin(), Events.end(), "GameWin:Single_Normal_Normal"), Events.end());
    EXPECT_EQ(CardArmature::LastAnimation(Page->Armature()), "Win_Hand");
    EXPECT_EQ(CardArmature::BodyIndex(Page->Armature()), GameData::Instance()->AllCharacter[1]->ID);
}

// Forty seconds are 0.4 of a level, so the bar moves without a level-up, no message appears and
// nothing has to be dismissed.
TEST_F(FinishPage, AShortRunGainsNoLevelAndThePanelClosesItself) {
    Finish(true, 40, 1, 0);
    EXPECT_EQ(Keeper->state.PassLevel, 1);
    EXPECT_EQ(Keeper->state.CurrentPassEx, 40);
    EXPECT_EQ(Fill(), 0);
    ASSERT_TRUE(UntilFill(0.4f));
    // Two more frames show that the bar stops at 0.4 and does not merely pass through it.
    Frames(2);
    EXPECT_NEAR(Fill(), 0.4f, 1e-4f);
    EXPECT_EQ(Left(), "LV.1");
    EXPECT_FALSE(Settlement->IsMessageShown());
    Frames(60 * 2);
    EXPECT_EQ(PanelScale(), 1) << "still up before 2.5 s";
    Frames(60);
    Frames(32);
    EXPECT_EQ(PanelScale(), 0);
}

TEST_F(FinishPage, TheLevelsGainedCountOnlyTheWholeSecondsThatAreKept) {
    // 33.5 s on a pass of 33.33 per level: the half second is not kept, so no level is gained
    // that the experience kept could not back (the next run would start below its level).
    UsePass(30, 1000);
    Finish(true, 33.5f, 1, 0);
    EXPECT_EQ(Keeper->state.CurrentPassEx, 33);
    EXPECT_EQ(Keeper->state.PassLevel, 1);
    EXPECT_FLOAT_EQ(Settlement->ExSliderValue(), 0);
    // A level costs 1000 / 30 = 33.33, so the 33 seconds kept give 33 / 33.33 = 0.99. The full
    // 33.5 would have given 1.005 and a level too many.
    EXPECT_NEAR(Settlement->LevelAdd(), 0.99f, 1e-5f);
}

TEST_F(FinishPage, AtTheLastLevelBothSidesShowMaxOnAFullOrangeBar) {
    Finish(true, 90.5f, 30, 2950);
    EXPECT_TRUE(Settlement->IsMaxLevel());
    // The experience still grows by the 90 whole seconds, from 2950 to 3040, but a pass that
    // starts at its last level is not raised.
    EXPECT_EQ(Keeper->state.PassLevel, 30);
    EXPECT_EQ(Keeper->state.CurrentPassEx, 3040);
    EXPECT_EQ(Left(), "LV.Max");
    EXPECT_EQ(Right(), "LV.Max");
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(Settlement->SliderValue->GetColor(), UISettlement::MAX_COLOR);
    Frames(60 * 3 + 32);
    EXPECT_EQ(PanelScale(), 0);
}

TEST_F(FinishPage, ARunThatClimbsPastTheLastLevelEndsTheBarAtMax) {
    // Level 29 of 30 with 50 into it and 250 s of play: the pass reaches 30 on the way and the
    // experience would carry on past it; no level beyond the last is ever shown.
    Finish(true, 250, 29, 2850);
    EXPECT_FALSE(Settlement->IsMaxLevel());
    // 2850 + 250 = 3100 experience is 31 full levels, and as level 1 starts at 0 that makes level
    // 32. The cap applies to what the bar shows, not to this number.
    EXPECT_EQ(Keeper->state.PassLevel, 32) << "the stored level is not capped";
    EXPECT_EQ(Left(), "LV.29");
    EXPECT_EQ(Right(), "LV.30");
    ASSERT_TRUE(FramesUntil([this] { return Settlement->IsMessageShown(); }, 60 * 6));
    EXPECT_EQ(Left(), "LV.Max");
    EXPECT_EQ(Right(), "LV.Max");
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(Settlement->SliderValue->GetColor(), UISettlement::MAX_COLOR);
    EXPECT_TRUE(MarkShown());
    // The stored level is two above the last one, so these extra seconds would reveal a bar that
    // kept on climbing.
    Frames(60 * 3);
    EXPECT_EQ(Left(), "LV.Max") << "the climb ended at the last level";
    EXPECT_EQ(Fill(), 1);
}

// Each case loads the scene again through Finish, which also refreshes Page. Events is emptied
// first so that a label left by an earlier case cannot satisfy the search.
TEST_F(FinishPage, ALostRunNamesItsWaveInRedAndOnlyASingleRunOffersARetry) {
    const struct {
        ServerGameConfig::GameMode Mode;
        const char* Label;
        bool Retry;
    } cases[] = {{ServerGameConfig::GameMode::Single, "GameFail:Single_Normal_Normal", true},
                 {ServerGameConfig::GameMode::Cooperation, "GameFail:Cooperation_Normal_Normal", false},
                 {ServerGameConfig::GameMode::Live, "GameFail:Live_Normal_Normal", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ServerGameConfig::Instance()->mGameMode = c.Mode;
        // The wave counter starts at 0, so 6 is shown as the seventh of the difficulty's 20 waves:
        // "7/20".
        RunData::GameWave = 6;
        Events.clear();
        Finish(false, 10, 1, 0);
        EXPECT_EQ(Page->TitleText->GetText(),
                  "Run lost - " + zv::Localization::Translate("Txt_Difficulty_Name_0") + " 7/20 ");
        EXPECT_EQ(Page->TitleText->GetColor(), UIGameFinish::FAIL_COLOR);
        EXPECT_EQ(Page->BtnReTry->ActiveSelf(), c.Retry);
        EXPECT_NE(std::find(Events.begin(), Events.end(), c.Label), Events.end());
        EXPECT_EQ(CardArmature::LastAnimation(Page->Armature()), "Failed_Hand");
    }
}

// The load hook only records scene names, so the page stays alive after ReTry and the other two
// buttons can be pressed on it in turn.
TEST_F(FinishPage, TheButtonsLeadOnAndTheWayBackPassesTheAdvertGate) {
    Finish(true, 10, 1, 0);
    Page->ReTry();
    EXPECT_TRUE(GameManager::GameIsRetry);
    Page->NewGame();
    // Forced adverts paused: the gate asks for nothing, yet the way back still opens.
    Advertisement::NOAD = true;
    Page->BackMenu();
    Frames(2);
    EXPECT_EQ(Loads, (std::vector<std::string>{"GameLevel", "Menu", "Menu"}));
}

TEST_F(FinishPage, TheEndOfRunAdvertIsAskedThroughTheGate) {
    // The simulated platform is installed before the advert manager is made and initialised, so
    // that the manager has something to talk to.
    Sim = gameui::test::InstallAndroidSim();
    ADMgr* mgr = gameui::test::MakeAdvertManager();
    Frames(1);
    mgr->InitSDK(R"({"GDTInterADMgr":{"SetPOSID":"i1"}})");
    Frames(30);
    ClientStaticConfig::Instance()->OrderADInterstitial = {"GDT"};
    ClientStaticConfig::Instance()->EnableEndGameAD = 4;
    ClientStaticConfig::Instance()->TestAD = 1;
    const auto asked = [this] {
        return std::count_if(Events.begin(), Events.end(),
                             [](const std::string& e) { return e.starts_with("ev_ADInter"); });
    };
    // The paused run comes first and the second differs from it only in this flag. Requests in the
    // second therefore show that the zero in the first came from the pause and not from an
    // incomplete setup.
    Advertisement::NOAD = true;
    Events.clear();
    Finish(true, 10, 1, 0);
    EXPECT_EQ(asked(), 0) << "paused";
    Advertisement::NOAD = false;
    Events.clear();
    Finish(true, 10, 1, 0);
    EXPECT_GT(asked(), 0);
}

TEST_F(FinishPage, TheEndPageMidFillMatchesItsGoldenImage) {
    zv::HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT));
    const std::filesystem::path content = std::filesystem::path(ZV_SOURCE_DIR) / "content";
    driver.GetRenderer().SetContentRoot(content.string());
    driver.SetDrawCallback([](zv::Renderer& r) { zv::UiRenderer::DrawAll(r); });
    Finish(true, 250.6f, 1, 0);
    driver.RunFrames(16); // shown, and the bar a little way into its first level
    // These bounds make sure the picture is taken while the bar is moving; an empty or full bar
    // would make the comparison pointless.
    ASSERT_GT(Fill(), 0);
    ASSERT_LT(Fill(), 1);
    const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / "end_page_fill.png";
    // The capture is requested for the frame about to run, so one more frame has to be run before
    // the file can be compared.
    driver.CaptureFrame(driver.FramesRun(), actual.string());
    driver.RunFrames(1);
    zv::testing_support::ExpectMatchesGoldenPng(
        actual, std::filesystem::path(ZV_TEST_DIR) / "golden" / "end_page_fill.png", 24, 0.015);
}

} // namespace
} // namespace pass::test
