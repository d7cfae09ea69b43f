/*
 * Checks the component that binds to the Android bridge, asks for permissions and answers
 * questions about the device. Make creates it, fills in the permissions and runs one frame, so
 * binding and permission checks have happened when it returns. Whatever a test wants to be
 * different, such as a missing class, another API level or a method that throws, must be set on
 * the simulator before Make. Later calls show which fallback value each query gives when the
 * bridge cannot answer.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/channels/BpAndroidTools.h"
#include "tests/game/ads/channels/ChannelWorld.h"

namespace {

using Perms = std::vector<std::string>;
constexpr const char* BRIDGE = BpAndroidTools::BRIDGE_CLASS;
constexpr const char* ACTIVITY = zv::sim::SimActivity::CLASS_NAME;

class DeviceBridge : public ChannelWorld {
protected:
    BpAndroidTools* Make(Perms permissions) {
        auto* obj = zv::GameObject::Create("BpAndroidTools");
        auto* tools = obj->AddComponent<BpAndroidTools>();
        // Has to come before the frame: Start reads the list, and names added later would not be
        // asked for in it.
        tools->permissions = std::move(permissions);
        Frame(); // Start
        return tools;
    }
};

TEST_F(DeviceBridge, BindsTheBridgeToItsObjectAndStaysTheOneInstance) {
    BpAndroidTools* tools = Make({});
    EXPECT_EQ(BpAndroidTools::Instance(), tools);
    const auto* bind = Sim().Calls().Last("bind");
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->Class, BRIDGE);
    EXPECT_EQ(bind->Args[1], zv::JValue("BpAndroidTools"));

    // A second one (the start-up scene loaded again) goes at once; the first stays the one.
    auto* copy = zv::GameObject::Create("BpAndroidTools")->AddComponent<BpAndroidTools>();
    (void)copy;
    Frame();
    EXPECT_EQ(BpAndroidTools::Instance(), tools);
    // Still one bind, so the copy goes away without having bound itself to the bridge.
    EXPECT_EQ(Sim().Calls().Count("bind"), 1u);
}

TEST_F(DeviceBridge, PermissionsAreAskedForOnlyWhereAndroidWantsThem) {
    struct Case {
        const char* Name;
        int ApiLevel;
        bool Bridge;
        Perms List;
        Perms Granted;
        bool ThrowOnCheck;
        std::size_t Checks;
        bool Requested;
    };
    const Perms three{BpAndroidTools::READ_PHONE_STATE, BpAndroidTools::RECORD_AUDIO,
                      BpAndroidTools::ACCESS_FINE_LOCATION};
    // Checking stops at the first permission not granted. In "second denied" the first passes and
    // the second fails, which makes 2 checks, and the third is not looked at. A check that throws
    // counts as not granted: 1 check, then the request. Below API 23 Android has no runtime
    // permissions, so level 22 checks nothing.
    const Case cases[] = {
        {"api 22", 22, true, three, {}, false, 0, false},
        {"no bridge", 29, false, three, {}, false, 0, false},
        {"api 29, empty list", 29, true, {}, {}, false, 0, false},
        {"all granted", 29, true, three, three, false, 3, false},
        {"second denied", 29, true, three, {three[0], three[2]}, false, 2, true},
        {"a check that throws", 29, true, three, three, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // GoogleTest runs these two once per test, not per case. Calling them here gives every
        // case a new simulator with no recorded calls or requests and no earlier instance.
        TearDown();
        SetUp();
        Sim().Channels().ApiLevel = c.ApiLevel;
        if (!c.Bridge) Sim().LeaveOut(BRIDGE);
        for (const std::string& p : c.Granted)
            Sim().Activity().Grant(p);
        if (c.ThrowOnCheck) Sim().Activity().ThrowOn("checkSelfPermission", "java.lang.SecurityException");
        zv::Log::Capture log;
        Make(c.List);
        EXPECT_EQ(Sim().Calls().Count("checkSelfPermission", ACTIVITY), c.Checks);
        ASSERT_EQ(Sim().Activity().Requests().size(), c.Requested ? 1u : 0u);
        if (c.Requested) {
            // The request carries the whole list, including permissions that are already granted,
            // not just the one that stopped the checks.
            EXPECT_EQ(Sim().Activity().Requests()[0], c.List);
            EXPECT_EQ(Sim().Calls().Last("requestPermissions")->Args[1], zv::JValue(0));
        }
        EXPECT_EQ(log.Count("DataPersist error : java.lang.SecurityException"), c.ThrowOnCheck ? 1u : 0u);
    }
}

TEST_F(DeviceBridge, AnswersTheApiLevelAndADeviceIdThatNeverComesFromTheMachine) {
    BpAndroidTools* tools = Make({});
    EXPECT_EQ(tools->getAndroidSDKInt(), 29);
    // An empty id from the bridge is treated like no answer and replaced by the fixed desktop id.
    Sim().Channels().DeviceId = "";
    EXPECT_EQ(tools->getDeviceId(), BpAndroidTools::DESKTOP_DEVICE_ID);
    Sim().Channels().DeviceId = "oaid-42";
    EXPECT_EQ(tools->getDeviceId(), "oaid-42");

    zv::Log::Capture log;
    // Each query has its own fallback when the bridge throws: the desktop id for the device, 0 for
    // the API level. EnableDebug returns nothing and just logs.
    Sim().Class(BRIDGE)->ThrowOn("getDeviceId", "boom");
    Sim().Class(BRIDGE)->ThrowOn("getAndroidSDKInt", "bang");
    Sim().Class(BRIDGE)->ThrowOn("enableDebug", "pop");
    EXPECT_EQ(tools->getDeviceId(), BpAndroidTools::DESKTOP_DEVICE_ID);
    EXPECT_EQ(tools->getAndroidSDKInt(), 0);
    tools->EnableDebug();
    EXPECT_EQ(log.Count("BpAndroidTools[HasCachedAll] error: boom"), 1u);
    EXPECT_EQ(log.Count("BpAndroidTools[HasCachedAll] error: bang"), 1u);
    EXPECT_EQ(log.Count("BpAndroidTools[beginGetLocation] error: pop"), 1u);
}

TEST_F(DeviceBridge, ABindingThatFailsIsLoggedAndLeavesNoBridge) {
    zv::Log::Capture log;
    Sim().LeaveOut(BRIDGE);
    BpAndroidTools* tools = Make({});
    EXPECT_FALSE(tools->HasBridge());
    EXPECT_EQ(log.Count("[OaidSDKBridge] init sdk fail."), 1u);
    EXPECT_EQ(tools->getDeviceId(), BpAndroidTools::DESKTOP_DEVICE_ID);
    // Destroying the object also clears the static instance, so callers must expect null from then
    // on.
    zv::GameObject::DestroyImmediate(&tools->Owner());
    EXPECT_EQ(BpAndroidTools::Instance(), nullptr);

    // The bridge class was left out of the old simulator; a new one has it again, so that this
    // time bind itself can fail.
    TearDown();
    SetUp();
    zv::Log::Capture again;
    Sim().Class(BRIDGE)->ThrowOn("bind", "no such activity");
    Make({});
    // Must hold before the loop, which would otherwise pass without having found the line whose
    // level it checks.
    ASSERT_EQ(again.Count("[OaidSDKBridge] init sdk fail: no such activity"), 1u);
    for (const auto& line : again.Lines()) {
        if (line.Text.find("init sdk fail") != std::string::npos) {
            EXPECT_EQ(line.Level, zv::LogLevel::Warning);
        }
    }
}

} // namespace
