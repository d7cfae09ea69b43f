// The diamond bar and its lottery in the game scene as the game builds it: the run flow loads
// the screen with the HUD, the diamonds picked up fill the bar, and at a wave's end a full bar
// opens the lottery, whose advert (from the simulated networks) or decline pays and leads into
// the rest phase.
#include <cmath>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteImage.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/npc/NPCManager.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/DontDestroy.h"
#include "game/frame/SaveManager.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/hub/UIGameReward.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hud/HudFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/panels/UIMenuPause.h"
#include "tests/game/flow/FlowRig.h"
#include "tests/game/ui/AdvertSim.h"
#include "tests/game/ui/HudGameScene.h"
#include "tests/game/ui/KeyPress.h"

namespace {

// Loads the real game scene over an empty arena, so the tests see the bar, the wave's end and the
// rest phase follow one another as in play. A test calls WithAdverts first if it needs a network,
// then Start, then drives the lottery by hand or lets the wave run out.
class RewardInGameScene : public HudGameScene {
protected:
    void SetUp() override {
        HudGameScene::SetUp();
        EmptyArena = true;
        // Texts, sound and sprite loaders have to stand before LoadLevel builds the screen;
        // English is fixed because the language would otherwise be left to the surroundings.
        zv::Localization::LoadFromContent();
        zv::Localization::SetLanguage("en");
        zv::AudioClip::RegisterContentLoaders();
        zv::SpriteImage::RegisterContentLoaders();
        UIKeyBinding::Reset();
        zv::GameObject* keep = zv::GameObject::Create("Keep");
        // Start loads a scene after SetUp has run, and an ordinary object would go with the old
        // scene. The save and the settings therefore sit on one that outlives the load.
        zv::DontDestroyOnLoad(keep);
        Keeper = keep->AddComponent<SaveManager>();
        keep->AddComponent<CurrentSettings>();
    }
    void TearDown() override {
        // The simulator goes before the scene is torn down. Tests that never called WithAdverts
        // come through here as well, with Sim still null.
        gameui::test::UninstallAndroidSim(Sim);
        UIKeyBinding::Reset();
        HudGameScene::TearDown();
    }
    // One rewarded network, filling as the desktop build's script has it or not at all.
    void WithAdverts(bool fill = true) {
        Sim = gameui::test::InstallAndroidSim();
        // The fill is scripted before the manager exists, so the network's first request already
        // meets the refusal.
        if (!fill) Sim->Csj().SetFill("CSJRewardADMgr", false, "no fill");
        ADMgr* mgr = gameui::test::MakeAdvertManager();
        // One frame lets the new manager start before InitSDK, and the 15 after it give the
        // simulated network time to answer its initialisation and first load.
        Frames(1);
        mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
        Frames(15);
        // The order in which networks are asked for a rewarded advert; with a single entry there
        // is no second network to fall back on.
        ClientStaticConfig::Instance()->OrderADReward = {"CSJ"};
    }
    // Loads the level with the given number of diamonds already collected and an empty purse, and
    // waits until play begins. It returns a value, so it can use EXPECT but not ASSERT; a null
    // result has to be checked by the caller.
    UIGameReward* Start(int collected) {
        // Set before LoadLevel so that the screen finds the count when it is built.
        Keeper->state.DiamondCollect = collected;
        Keeper->state.DiamondNumber = 0;
        LoadLevel();
        EXPECT_TRUE(UntilState(MatchState::Playing));
        UIGameReward* reward = UIGameReward::Current();
        EXPECT_NE(reward, nullptr);
        if (reward) {
            EXPECT_TRUE(UIManagers::Instance()->IsOverlayMenu(reward));
        }
        return reward;
    }
    // The shop keeper dropped in, the portal stands in the arena and the hub shows its buttons.
    static bool KeepersAndPortalShown() {
        // Every link may still be null while the phase is being set up, and that counts as not
        // shown yet. This lets the function be polled from the first frame on.
        NPCManager* keepers = NPCManager::Instance();
        NPCBase* shop = keepers ? keepers->GetNPC<NPCBase>(NPCType::ShopNPC) : nullptr;
        MapMananger* map = MapMananger::Instance();
        EnterNextLevel* portal = map ? map->EnterNextLevel.Get() : nullptr;
        UIWarehouse* hub = UIWarehouse::Instance();
        // The keeper exists before it has come down, so its presence is not enough: a height below
        // 5000 tells one that has dropped in from one still held far above.
        return shop && shop->GetTransform().Position().y < 5000 && portal && portal->Owner().ActiveSelf() &&
               hub && hub->Buttons && hub->Buttons->ActiveSelf();
    }
    static float Scale(const zv::RectTransform* rect) { return rect->Owner().GetTransform().LocalScale().x; }
    static float CursorX(const UIGameReward& r) { return r.Cursor->AnchoredPosition().x; }
    // The lottery opened and its cursor under way.
    static void Opened(UIGameReward& reward) {
        // ShowLottery starts the opening, and the sweep begins some frames later; LookAD is of use
        // to the tests once the sweep runs. A failed ASSERT in this helper ends the helper, not
        // the calling test.
        reward.ShowLottery();
        ASSERT_TRUE(FramesUntil([&] { return reward.IsSweeping(); }, 60));
    }
    // The cursor swept until it stands in [from, to).
    static void SweepTo(UIGameReward& reward, float from, float to) {
        // The cursor moves in steps, one a frame, so the tests ask for a range and not a point.
        // The range must lie inside one multiplier's band for the payout to be certain, and LookAD
        // must follow without a frame between.
        ASSERT_TRUE(FramesUntil(
            [&] {
                const float x = CursorX(reward);
                return x >= from && x < to;
            },
            240));
    }
    static void Press(zv::Key key) { gameui::test::PressKey(key); }

    SaveManager* Keeper = nullptr;
    std::unique_ptr<zv::sim::AndroidSim> Sim;
};

TEST_F(RewardInGameScene, NineteenDiamondsOpenNoLotteryAndTheRestPhaseBeginsAtOnce) {
    UIGameReward* reward = Start(0);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->Slider->ActiveSelf()) << "shown at the wave's entry";
    // Goes through the hook that the run flow itself uses for a pickup. 19 of 20 gives a fill of
    // 19 / 20 = 0.95, one short of the overflow.
    for (int i = 0; i < 19; ++i)
        FlowHooks::Instance().UpdateRewardSlider(1);
    EXPECT_FALSE(reward->IsOverFlow());
    EXPECT_FLOAT_EQ(reward->SliderImage->FillAmount(), 0.95f);
    EXPECT_NE(zv::Store::Instance().GetString("save").find("<DiamondCollect>19<"), std::string::npos)
        << "each diamond is saved at once";
    // The wave's 10 s, its banner's 2 s, and the rest phase.
    ASSERT_TRUE(FramesUntil([] { return KeepersAndPortalShown(); }, 60 * 14));
    // The lottery is hidden by a scale of 0 and not by being switched off, so the scale is what
    // tells it closed. Its background must also let go of the pointer, or it would go on catching
    // taps.
    EXPECT_EQ(Scale(reward->Lottery.Get()), 0) << "no lottery";
    EXPECT_FALSE(reward->LotteryBG->RaycastTarget());
    EXPECT_FALSE(reward->Slider->ActiveSelf());
    EXPECT_EQ(Keeper->state.DiamondCollect, 19) << "the count waits for a later wave";
}

TEST_F(RewardInGameScene, TheTwentiethDiamondPulsesTheBarAndAWatchedAdvertPaysTheMultiple) {
    WithAdverts();
    // One short of full, so that the pickup below, and not the loaded count, is what fills the
    // bar.
    UIGameReward* reward = Start(19);
    ASSERT_NE(reward, nullptr);
    FlowHooks::Instance().UpdateRewardSlider(1);
    EXPECT_TRUE(reward->IsOverFlow());
    EXPECT_EQ(Keeper->state.DiamondCollect, 20);
    Frames(20);
    // The pulse moves the shadow's distance, which starts from 0; 20 frames are enough to see it
    // off that value.
    EXPECT_GT(reward->ShadowEffect->EffectDistance().x, 0) << "the full bar pulses";

    // 60 * 14 frames are 14 s, which leaves room for the wave's 10 s and its banner's 2 s. Nothing
    // here calls ShowLottery: the run flow has to do it.
    ASSERT_TRUE(FramesUntil([&] { return reward->IsSweeping(); }, 60 * 14))
        << "the wave's end opens the lottery";
    EXPECT_EQ(reward->RewardText->GetText(), "X20");
    EXPECT_EQ(Scale(reward->Lottery.Get()), 1);
    EXPECT_TRUE(reward->LotteryBG->RaycastTarget());
    EXPECT_FALSE(KeepersAndPortalShown()) << "the rest phase waits for the lottery";
    // The range ends where the multiplier 4 ends, since 115 already counts as 3. With 20 diamonds
    // the offer is 20 * 4 = 80.
    SweepTo(*reward, 95, 115);
    EXPECT_EQ(reward->RewardAddText->GetText(), "X80");
    reward->LookAD();
    // The advert takes time to play, so the cursor has to stop at the press; the multiple is
    // settled here and paid later.
    EXPECT_FALSE(reward->IsSweeping());
    EXPECT_EQ(reward->Reward(), 80);
    // The payout comes with the advert's reward callback some frames after LookAD, which is why it
    // is waited for.
    ASSERT_TRUE(FramesUntil([&] { return reward->GotReward(); }, 120)) << "the advert was watched";
    EXPECT_EQ(Keeper->state.DiamondNumber, 80);
    // The payout spends the collected count in the same step as it fills the purse.
    EXPECT_EQ(Keeper->state.DiamondCollect, 0);
    EXPECT_FALSE(reward->IsOverFlow());
    EXPECT_EQ(reward->ShadowEffect->EffectDistance(), (zv::Vec2{0, 0}));
    // The bar runs down in a tween of about half a second, so its fill is read after 32 frames.
    Frames(32);
    EXPECT_EQ(reward->SliderImage->FillAmount(), 0) << "the bar empties";
    EXPECT_EQ(reward->TipDiamondValue->GetText(), "X80");
    EXPECT_EQ(Scale(reward->Tip.Get()), 1);
    EXPECT_EQ(Scale(reward->Lottery.Get()), 1) << "the payout holds";
    EXPECT_FALSE(KeepersAndPortalShown());
    // The 90 frames cover the time the payout is held on screen, the 32 the closing tween. The
    // rest phase has to have begun by then, so a longer hold or tween needs a larger number here.
    Frames(90 + 32);
    EXPECT_EQ(Scale(reward->Lottery.Get()), 0);
    EXPECT_FALSE(reward->LotteryBG->RaycastTarget());
    EXPECT_FALSE(reward->Slider->ActiveSelf());
    EXPECT_TRUE(KeepersAndPortalShown());
}

TEST_F(RewardInGameScene, DecliningPaysTheCollectedCountAlsoAfterTheAdvertButtonFoundNoAdvert) {
    // The network is there but has nothing to show, which is another case than having no network
    // at all.
    WithAdverts(false);
    UIGameReward* reward = Start(20);
    ASSERT_NE(reward, nullptr);
    Opened(*reward);
    EXPECT_FALSE(reward->NoThanks->ActiveSelf());
    // Between 0 and 50 the multiplier is 5, so Reward() is 20 * 5 = 100. The decline must still
    // pay the plain 20.
    SweepTo(*reward, 0, 50);
    reward->LookAD(); // the network has no advert to show
    EXPECT_FALSE(reward->IsSweeping());
    // Kept to prove later that the failed advert did not set the cursor going again.
    const float stopped = CursorX(*reward);
    EXPECT_EQ(reward->Reward(), 100);
    EXPECT_FALSE(reward->GotReward());
    // The decline button comes up after its delay, in game time; Esc is the decline.
    ASSERT_TRUE(FramesUntil([&] { return reward->NoThanks->ActiveSelf(); }, 60 * 3));
    EXPECT_EQ(CursorX(*reward), stopped) << "the cursor stays where it stopped";
    Press(zv::Key::Escape);
    EXPECT_TRUE(reward->GotReward());
    EXPECT_EQ(Keeper->state.DiamondNumber, 20);
    EXPECT_EQ(Keeper->state.DiamondCollect, 0);
    // A further call, now asking for the advert's multiple, must find the lottery already paid: 20
    // stays 20 and does not become 120.
    reward->GetReward(true);
    EXPECT_EQ(Keeper->state.DiamondNumber, 20) << "one payout per lottery";
}

// The pause panel draws over the in-run screens: paused over the lottery, it covers it, so Esc
// resumes first; the next Esc reaches the lottery's decline.
TEST_F(RewardInGameScene, PausedOverTheLotteryEscResumesBeforeItDeclines) {
    WithAdverts(false);
    UIGameReward* reward = Start(20);
    ASSERT_NE(reward, nullptr);
    // The pause panel reaches the match through these hooks, so the test joins them to the real
    // GameManager for the state it checks below.
    PauseFlow hooks;
    hooks.GetMatchState = [] { return GameManager::GetMatchState(); };
    hooks.GamePause = [](bool paused) { GameManager::Instance()->GamePause(paused); };
    UIMenuPause::SetFlow(std::move(hooks));
    UIMenuPause* pause = UIMenuPause::CreateFromContent();
    ASSERT_NE(pause, nullptr);
    // A frame for the new panel to start before the lottery opens beneath it.
    Frame();
    Opened(*reward);
    // The decline has to be up before the pause, or the first Esc would spare the lottery merely
    // because there was nothing to press.
    ASSERT_TRUE(FramesUntil([&] { return reward->NoThanks->ActiveSelf(); }, 60 * 3));
    pause->BtnPause->GetComponent<zv::Button>()->Press();
    Frame();
    ASSERT_EQ(GameManager::GetMatchState(), MatchState::Pause);
    Press(zv::Key::Escape);
    EXPECT_NE(GameManager::GetMatchState(), MatchState::Pause);
    EXPECT_FALSE(reward->GotReward()) << "the lottery stood beneath the panel";
    Press(zv::Key::Escape);
    EXPECT_TRUE(reward->GotReward());
    EXPECT_NE(GameManager::GetMatchState(), MatchState::Pause);
    // The hooks are static and would outlast this scene, so they are emptied again.
    UIMenuPause::SetFlow({});
}

TEST_F(RewardInGameScene, TheSurplusOverAFullBarIsPaidAndTheBarStartsAgain) {
    WithAdverts();
    // 23 is three more than the bar holds; the whole count is offered and paid, not the 20 of a
    // full bar.
    UIGameReward* reward = Start(23);
    ASSERT_NE(reward, nullptr);
    Opened(*reward);
    EXPECT_EQ(reward->RewardText->GetText(), "X23");
    // Well inside the band from 115 to 160, where the multiplier is 3: 23 * 3 = 69.
    SweepTo(*reward, 120, 155);
    reward->LookAD();
    ASSERT_TRUE(FramesUntil([&] { return reward->GotReward(); }, 120));
    EXPECT_EQ(Keeper->state.DiamondNumber, 69);
    EXPECT_EQ(Keeper->state.DiamondCollect, 0);
    // One new diamond gives 1 / 20 = 0.05. Had the surplus of 3 been carried over, the fill would
    // be 0.2.
    FlowHooks::Instance().UpdateRewardSlider(1);
    EXPECT_FLOAT_EQ(reward->SliderImage->FillAmount(), 0.05f);
}

TEST_F(RewardInGameScene, TheMultiplierUnderTheCursor) {
    // UpdateMultiply can be called without an open lottery, so a half-full bar will do; 10
    // diamonds make each text ten times the multiplier.
    UIGameReward* reward = Start(10);
    ASSERT_NE(reward, nullptr);
    const struct {
        float X;
        // The pairs stand on both sides of each boundary: a band takes in its lower edge and
        // leaves out its upper one, so 49.9 gives 5 and 50 gives 4. The last band is closed, as
        // 215 still gives 2.
        int Multiply;
    } cases[] = {{0, 5},      {49.9f, 5}, {50, 4},     {114.9f, 4}, {115, 3},
                 {159.9f, 3}, {160, 2},   {214.9f, 2}, {215, 2}};
    for (const auto& c : cases)
        for (float sign : {1.0f, -1.0f}) {
            // Both signs are tried because the scale is the same left and right of the centre; the
            // trace names the position that failed.
            SCOPED_TRACE(sign * c.X);
            EXPECT_EQ(reward->UpdateMultiply(sign * c.X), c.Multiply);
            EXPECT_EQ(reward->RewardAddText->GetText(), "X" + std::to_string(c.Multiply * 10));
        }
    // A text that none of this test's last calls would write, so that an overwrite by the call off
    // the scale would show.
    reward->RewardAddText->SetText("X30");
    EXPECT_EQ(reward->UpdateMultiply(216), 0) << "off the scale";
    EXPECT_EQ(reward->RewardAddText->GetText(), "X30") << "no multiplier leaves the text";
}

} // namespace
