/*
 * Tests the simulated login bridges, device bridge, activity, analytics and anti-addiction SDK.
 * Each test sets what the simulator should answer, calls it through AndroidInterop as game code
 * does, and then checks messages, return values, exceptions or the log file. Answers sent as
 * messages need a frame to run before they arrive, while return values and exceptions come back
 * from the call itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaException.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/MainLoop.h"
#include "tests/android/SimFixture.h"

namespace zv::sim::test {
namespace {

class ChannelsTest : public SimFixture {};

TEST_F(ChannelsTest, LoginBridgesAnswerByMessageAsScripted) {
    Probe hw("HuaWeiAccount", {"LoginSuccess", "LoginFail", "QuitGame"});
    Probe tap("TapLogin", {"LoginSuccess"});
    auto hwClass = AndroidInterop::FindClass("com.wenlo.hwaccount.HWAccount");
    using A = ChannelScript::HwAnswer;
    // The round with None sends nothing, which is why four sign-ins give three messages below.
    for (A answer : {A::LoginSuccess, A::LoginFail, A::QuitGame, A::None}) {
        Sim.Channels().HwSignIn = answer;
        hwClass->CallStatic("silentSignInByHwId");
    }
    auto tapClass = AndroidInterop::FindClass("com.wenlo.taptapaccount.TapAccount");
    // Login on init is not switched on yet, so this call stays silent and the one message expected
    // below belongs to the second call.
    tapClass->CallStatic("initSDK", {*AndroidInterop::CurrentActivity(), "client"});
    Sim.Channels().TapLoginOnInit = true;
    tapClass->CallStatic("initSDK", {*AndroidInterop::CurrentActivity(), "client"});
    AndroidInterop::FindClass("com.wenlo.xiaomi.XiaoMiBridge")->CallStatic("setExitClickListener");
    Frames(1);
    EXPECT_EQ(hw.Got, (std::vector<std::string>{"LoginSuccess()", "LoginFail(8)", "QuitGame()"}));
    EXPECT_EQ(tap.Got, (std::vector<std::string>{"LoginSuccess()"}));
    // This bridge sends no message here; the call log is the proof that the call got through.
    EXPECT_EQ(Sim.Calls().Count("setExitClickListener", "com.wenlo.xiaomi.XiaoMiBridge"), 1u);
}

TEST_F(ChannelsTest, TheDeviceBridgeAndTheActivityAnswerFromTheirTables) {
    auto oaid = AndroidInterop::FindClass("com.wenlo.oaidsdk.OaidSDKBridge");
    EXPECT_EQ(oaid->CallStatic("getAndroidSDKInt").AsInt(), 29);
    EXPECT_EQ(oaid->CallStatic("getDeviceId"), JValue(""));

    ActivityRef activity = *AndroidInterop::CurrentActivity();
    Sim.Activity().Grant("android.permission.READ_PHONE_STATE");
    // Android's own values: 0 is granted, -1 is denied.
    EXPECT_EQ(activity->CheckSelfPermission("android.permission.READ_PHONE_STATE"), 0);
    EXPECT_EQ(activity->CheckSelfPermission("android.permission.RECORD_AUDIO"), -1);
    activity->RequestPermissions({"android.permission.RECORD_AUDIO"}, 0);
    EXPECT_EQ(Sim.Activity().Requests().size(), 1u);
    // The query that has just answered -1 now throws, so a scripted exception comes ahead of the
    // permission table.
    Sim.Activity().ThrowOn("checkSelfPermission", "java.lang.SecurityException");
    EXPECT_THROW(activity->CheckSelfPermission("android.permission.RECORD_AUDIO"), JavaException);

    // A missing activity is an empty optional and a failing one is an exception, so callers have
    // to handle both.
    Sim.SetActivity(AndroidSim::Presence::Absent);
    EXPECT_FALSE(AndroidInterop::CurrentActivity().has_value());
    Sim.SetActivity(AndroidSim::Presence::Throws);
    EXPECT_THROW(AndroidInterop::CurrentActivity(), JavaException);
    Sim.SetHykbPresent(false);
    EXPECT_EQ(AndroidInterop::Hykb(), nullptr);
}

TEST_F(ChannelsTest, AnalyticsEventsAreKeptAndAppendedToTheFileWithoutTheAppKey) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zv-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Events are appended to the file, so a leftover from an earlier run would spoil the exact
    // comparison below.
    std::filesystem::remove_all(dir);
    Sim.AnalyticsSim().SetFile(dir / "analytics.log");
    AnalyticsSdk* sdk = AndroidInterop::Analytics();
    ASSERT_NE(sdk, nullptr);
    sdk->Start("0123456789abcdef01234567", "App_Android");
    sdk->SetLogEnabled(false);
    sdk->Event("scene_Splash");
    sdk->Event("GameClick", "Normal");

    ASSERT_EQ(Sim.AnalyticsSim().Events().size(), 2u);
    EXPECT_EQ(Sim.AnalyticsSim().Events()[1].Label, "Normal");
    std::ifstream in(dir / "analytics.log");
    std::stringstream text;
    text << in.rdbuf();
    // The start line carries the channel but not the key passed beside it, and an event without a
    // label ends after its name.
    EXPECT_EQ(text.str(), "start App_Android\nlog off\nevent scene_Splash\nevent GameClick Normal\n");
    std::filesystem::remove_all(dir);
}

// What the channel's anti-addiction listener does: it may only ask the device to quit.
struct QuitOnRefusal : HykbFcmListener {
    void OnSucceed(const HykbUser&) override {}
    void OnFailed(int code, const std::string&) override {
        if (code == 2003 || code == 2005) Device::Quit();
    }
};

TEST_F(ChannelsTest, AnSdkThreadsRefusalEndsTheMainLoopAfterThatFrame) {
    // Cleared before and after, so a quit request neither leaks into this test nor out of it.
    MainLoop::Reset();
    HykbSdk* hykb = AndroidInterop::Hykb();
    ASSERT_NE(hykb, nullptr);
    hykb->StartFcm("game", HykbOrientation::Landscape, std::make_shared<QuitOnRefusal>());
    ASSERT_TRUE(Sim.HykbSim().HasListener());

    // The SDK's refusal comes during the third frame, on its own thread.
    auto trigger = AndroidMessages::Register(
        "HykbTrigger", {{"Fire", [&](std::string_view) {
                             Sim.HykbSim().TriggerFailed(2005, "refused", HykbSdkSim::On::WorkerThread);
                         }}});
    // At 60 frames a second 2.5 / 60 s falls after the second frame and before the third, so the
    // refusal is raised in the third. That frame is finished, and RunFrames returns 3 of the 100
    // asked for.
    Sim.Inject("HykbTrigger", "Fire", "", 2.5 / 60);
    HeadlessDriver driver;
    EXPECT_EQ(driver.RunFrames(100), 3);
    EXPECT_TRUE(MainLoop::QuitRequested());
    MainLoop::Reset();
}

} // namespace
} // namespace zv::sim::test
