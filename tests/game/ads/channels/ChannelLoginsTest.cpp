/*
 * Runs the Tap, Huawei, Xiaomi and HYKB login components against a simulated Android side and
 * checks bridge calls, log lines, button state and quit requests. Components are added to fresh
 * objects; some of their work happens on adding and some in Start, which needs a frame. Answers
 * from the bridges are injected as messages and take effect in a later frame, so most checks
 * follow a Frame call. Quit requests are global state, which the HYKB test resets between its
 * steps.
 */
#include <string>
#include <thread>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/ads/channels/HYKBChannel.h"
#include "game/ads/channels/HuaWeiAccount.h"
#include "game/ads/channels/TapLogin.h"
#include "game/ads/channels/XiaomiLogin.h"
#include "tests/game/ads/channels/ChannelWorld.h"

namespace {

constexpr const char* TAP = TapLogin::BRIDGE_CLASS;
constexpr const char* XIAOMI = XiaomiLogin::BRIDGE_CLASS;

// Adds a shortcut for building a component on an object called "Channel", a name the Tap and
// Huawei components replace with their own.
class ChannelLogins : public ChannelWorld {
protected:
    // A component on a new object, with a login button beside it.
    template <class T> T* Make(zv::GameObject** button = nullptr) {
        T* c = zv::GameObject::Create("Channel")->AddComponent<T>();
        if (button) *button = zv::GameObject::Create("LoginButton");
        return c;
    }
};

TEST_F(ChannelLogins, TapStartsItsBridgeWithTheClientIdAndNeverLogsIt) {
    zv::GameObject* button = nullptr;
    auto* tap = Make<TapLogin>(&button);
    tap->login = button;
    Frame(); // Start
    // The rename matters because bridge messages are addressed by object name, as the later Inject
    // calls to "TapLogin" show.
    EXPECT_EQ(tap->Owner().Name(), "TapLogin");
    const auto* init = Sim().Calls().Last("initSDK");
    // Stops the test here if no call was recorded, since the lines below read through the pointer
    // and index two arguments.
    ASSERT_NE(init, nullptr);
    ASSERT_EQ(init->Args.size(), 2u);
    EXPECT_TRUE(init->Args[0].Is<zv::ActivityRef>());
    EXPECT_EQ(init->Args[1], zv::JValue("test-client-id"));

    // The bridge reports a login by message: the button goes.
    tap->LoginAccount();
    Frame();
    EXPECT_FALSE(button->ActiveSelf());

    // A failing start is logged with the object's name and the error, not the id.
    zv::Log::Capture log;
    // Set before the second component is made, because its Start is what calls initSDK. The first
    // component has already started and is not affected.
    Sim().Class(TAP)->ThrowOn("initSDK", "java.lang.RuntimeException: tap down");
    auto* again = Make<TapLogin>();
    // A distinctive id, so that finding it anywhere in the log can only mean that the id was
    // written there. It is set before the frame that runs Start.
    again->clientId = "k3y-0f-the-build";
    Frame();
    EXPECT_EQ(log.Count("TapLogin:java.lang.RuntimeException: tap down"), 1u);
    EXPECT_EQ(log.Count("k3y-0f-the-build"), 0u);
}

TEST_F(ChannelLogins, WithoutAnActivityTapAndXiaomiKeepNoBridge) {
    // Taken away before the components exist, as XiaomiLogin already calls its bridge while being
    // added.
    Sim().SetActivity(zv::sim::AndroidSim::Presence::Absent);
    zv::Log::Capture log;
    auto* tap = Make<TapLogin>();
    auto* xiaomi = Make<XiaomiLogin>();
    Frame();
    EXPECT_FALSE(tap->HasBridge());
    EXPECT_FALSE(xiaomi->HasBridge());
    // Calls made without a bridge must do nothing at all: no call is recorded and no line is
    // logged.
    tap->LoginAccount();
    xiaomi->ExitGame();
    EXPECT_TRUE(Sim().Calls().Records().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ChannelLogins, HuaweiLoginFailShowsTheButtonOnlyForRetryCodes) {
    struct Case {
        const char* Code;
        bool Shown;
    };
    const Case cases[] = {{"8", true}, {"2012", true}, {"7021", false}, {"1", false}};
    zv::GameObject* button = nullptr;
    auto* hw = Make<HuaWeiAccount>(&button);
    hw->login = button;
    // No frame has run since Make, so the object gets its name while the component is being added,
    // not in Start.
    EXPECT_EQ(hw->Owner().Name(), "HuaWeiAccount");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        // Hidden again for each case. Otherwise "7021" would find the button still showing from
        // "2012" and fail.
        button->SetActive(false);
        Sim().Inject("HuaWeiAccount", "LoginFail", c.Code);
        Frame();
        EXPECT_EQ(button->ActiveSelf(), c.Shown);
    }
    // A silent sign-in hides the button while it runs; QuitGame ends the game.
    Sim().Channels().HwSignIn = zv::sim::ChannelScript::HwAnswer::QuitGame;
    button->SetActive(true);
    hw->Login();
    // Checked before any frame runs: Login hides the button itself, without waiting for the answer
    // that the next frame delivers.
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(Calls("silentSignInByHwId", HuaWeiAccount::BRIDGE_CLASS), 1u);
    Frame();
    EXPECT_TRUE(zv::Device::QuitRequested());
}

TEST_F(ChannelLogins, HuaweiAndXiaomiOutliveTheSceneTapAndHykbGoWithIt) {
    zv::SceneManager::RegisterScene("Start", [](zv::Scene&) {
        zv::GameObject::Create("a")->AddComponent<HuaWeiAccount>();
        zv::GameObject::Create("b")->AddComponent<XiaomiLogin>();
        zv::GameObject::Create("c")->AddComponent<TapLogin>();
        zv::GameObject::Create("d")->AddComponent<HYKBChannel>()->gameid = "g1";
    });
    zv::SceneManager::RegisterScene("Next", [](zv::Scene&) {});
    zv::SceneManager::LoadScene("Start");
    // Gives the scene load and the Start of its new objects time to run before anything is looked
    // up.
    Frames(2);
    ASSERT_NE(zv::FindObjectOfType<TapLogin>(), nullptr);
    // The scene sets gameid after adding the component, and Start still passes it on because it
    // runs later.
    EXPECT_EQ(Sim().Calls().Last("StartFcm")->Args[0], zv::JValue("g1"));
    EXPECT_EQ(Sim().Calls().Last("StartFcm")->Args[1], zv::JValue("landscape"));
    zv::SceneManager::LoadScene("Next");
    Frames(2);
    EXPECT_NE(zv::FindObjectOfType<HuaWeiAccount>(), nullptr);
    EXPECT_NE(zv::FindObjectOfType<XiaomiLogin>(), nullptr);
    EXPECT_EQ(zv::FindObjectOfType<TapLogin>(), nullptr);
    EXPECT_EQ(zv::FindObjectOfType<HYKBChannel>(), nullptr);
    // The scene's Tap object took its message table along.
    zv::Log::Capture log;
    Sim().Inject("TapLogin", "LoginSuccess");
    Frame();
    EXPECT_EQ(log.Count("no receiver for TapLogin.LoginSuccess"), 1u);
}

TEST_F(ChannelLogins, HoldingBackOnXiaomiAsksForTheExitDialogInEveryFrame) {
    zv::HeadlessDriver driver;
    zv::GameObject::Create("x")->AddComponent<XiaomiLogin>();
    // Counted before the first frame, so Init is called when the component is added.
    EXPECT_EQ(Calls("Init", XIAOMI), 1u);
    driver.ScriptKey(1, zv::Key::Escape, true);
    driver.ScriptKey(4, zv::Key::Escape, false); // held in frames 1, 2 and 3
    driver.RunFrames(8);
    // One call for each frame the key is down. Reacting to the press alone would give 1, and
    // frames 4 to 8, after the release, add nothing.
    EXPECT_EQ(Calls("setExitClickListener", XIAOMI), 3u);
}

TEST_F(ChannelLogins, HykbRefusalsQuitFromTheSdkThreadOtherFailuresOnlyLog) {
    zv::MainLoop::Reset();
    zv::Log::Capture log;
    zv::GameObject::Create("h")->AddComponent<HYKBChannel>()->gameid = "4711";
    Frame();
    ASSERT_TRUE(Sim().HykbSim().HasListener());

    // Code 2004 is logged and the game goes on, even though it arrives on the worker thread just
    // as the refusal below does.
    ASSERT_TRUE(Sim().HykbSim().TriggerFailed(2004, "under age", zv::sim::HykbSdkSim::On::WorkerThread));
    EXPECT_EQ(log.Count("hykb防成谜SDK登录失败：under age"), 1u);
    EXPECT_FALSE(zv::Device::QuitRequested());

    // The refusal comes during the third frame, on the SDK's own thread; that frame ends
    // the loop.
    auto trigger = zv::AndroidMessages::Register(
        "HykbTrigger", {{"Fire", [&](std::string_view) {
                             Sim().HykbSim().TriggerFailed(2005, "refused",
                                                           zv::sim::HykbSdkSim::On::WorkerThread);
                         }}});
    // At 60 frames a second, 2.5 / 60 s falls after the second frame (2 / 60) and before the third
    // (3 / 60), so the message is due in the third frame with half a frame to spare on either
    // side.
    Sim().Inject("HykbTrigger", "Fire", "", 2.5 / 60);
    zv::HeadlessDriver driver;
    // RunFrames returns how many frames ran: 3 out of 100 shows that the loop stopped with the
    // frame in which the refusal came.
    EXPECT_EQ(driver.RunFrames(100), 3);
    EXPECT_TRUE(zv::MainLoop::QuitRequested());
    EXPECT_EQ(log.Count("refused"), 0u);

    // Clears the request left by code 2005, so the next check proves that 2003 asks to quit by
    // itself.
    zv::Device::ResetQuit();
    HYKBChannel::UnionFcmListenerProxy().OnFailed(2003, "closed hours");
    EXPECT_TRUE(zv::Device::QuitRequested());
    zv::MainLoop::Reset();
}

TEST_F(ChannelLogins, HykbLoginListenersOnlyLogAndTheLoginAsksForAUserFirst) {
    zv::Log::Capture log;
    HYKBChannel::HykbInitListenerProxy init;
    // The listeners are called directly, with no channel object made yet. Four callbacks leave
    // three lines, because a successful login logs nothing.
    init.OnSucceed();
    init.OnFailed(5, "no network");
    HYKBChannel::HykbUserListenerProxy user;
    user.OnLoginFailed(1002, "cancelled");
    user.OnLoginSucceed({"u", "n"});
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].Text, "hykb登录SDK:初始化成功");
    // Even the success message is logged at Error level, so a filter on level does not separate it
    // from failures.
    EXPECT_EQ(log.Lines()[0].Level, zv::LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].Text, "hykb登录SDK初始化失败no network");
    EXPECT_EQ(log.Lines()[2].Text, "hykb登录失败:code:1002 -message:cancelled");

    auto* channel = zv::GameObject::Create("h")->AddComponent<HYKBChannel>();
    // DoLogin works here without a frame, so it does not depend on Start. Both calls ask for the
    // current user, but only one goes on to Login; the user set between them makes the difference.
    channel->DoLogin();
    Sim().HykbSim().SetCurrentUser(zv::HykbUser{"u1", "Player"});
    channel->DoLogin();
    EXPECT_EQ(Sim().Calls().Count("CurrentUser"), 2u);
    EXPECT_EQ(Sim().Calls().Count("Login"), 1u);
}

} // namespace
