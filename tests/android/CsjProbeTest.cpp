/*
 * Tests the simulated CSJ bridge in depth, together with class lookup and the JSON scripts that
 * set up the simulator. The reward unit is taken through load, show and close, with its messages
 * gathered by a Probe and its cached state read through the bridge. The same behaviour is then
 * scripted by calls, from a fixture file and from inline JSON, and faulty scripts must be refused
 * as a whole. Time is counted in frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "android/AdTables.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaException.h"
#include "tests/android/SimFixture.h"

namespace zv::sim::test {
namespace {

// The messages the probes below listen for. TTADClicked is not among them, so a click never shows
// up in a probe's list.
const std::vector<std::string> REWARD_MESSAGES = {"TTADLoadOk",    "TTADLoadFail",      "TTADVideoShow",
                                                  "TTADVideoSkip", "TTADVideoComplete", "TTADVideoClose"};

class CsjProbeTest : public SimFixture {
protected:
    std::shared_ptr<JavaClass> Bridge() { return AndroidInterop::FindClass("com.wenlo.csjsdk.CSJAdBridge"); }
    // The count is spelled as a 32-bit integer, the same typed value that the call log is compared
    // with later.
    void Load() { Bridge()->CallStatic("loadAd", {"p", std::int32_t(2), "u"}); }
    bool Cached() { return Bridge()->CallStatic("hasCachedFinished").AsBool(); }
};

TEST_F(CsjProbeTest, EveryBridgeClassIsFoundByItsNameAndNothingElse) {
    const char* NAMES[] = {
        "com.wenlo.csjsdk.CSJAdBridge",       "com.tarnel.gdtsdkbridge.GDTADBridge",
        "com.wenlo.kssdk.KSADBridge",         "com.wenlo.xiaomiad.XiaoMiADBridge",
        "com.wenlo.hwad.HuaweiADBridge",      "com.pellcrest.lgsdkbridge.LGSdkBridge",
        "com.wenlo.metaad.MetaAdBridge",      "com.wenlo.adunion.AdUnionBridge",
        "com.wenlo.taptapaccount.TapAccount", "com.wenlo.hwaccount.HWAccount",
        "com.wenlo.xiaomi.XiaoMiBridge",      "com.wenlo.oaidsdk.OaidSDKBridge",
    };
    // Comparing the count as well makes a class beyond these twelve fail the test, which the loop
    // alone would not notice.
    EXPECT_EQ(Sim.ClassNames().size(), std::size(NAMES));
    for (const char* name : NAMES) {
        auto cls = AndroidInterop::FindClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->Name(), name);
    }
    // One letter too many or a missing package prefix finds nothing: the full name has to match
    // exactly.
    EXPECT_EQ(AndroidInterop::FindClass("com.wenlo.csjsdk.CSJAdBridgeX"), nullptr);
    EXPECT_EQ(AndroidInterop::FindClass("csjsdk.CSJAdBridge"), nullptr);

    // A lookup can fail in two ways: a class left out gives null, one set to throw raises an
    // exception.
    Sim.LeaveOut("com.wenlo.kssdk.KSADBridge");
    EXPECT_EQ(AndroidInterop::FindClass("com.wenlo.kssdk.KSADBridge"), nullptr);
    Sim.ThrowOnLookup("com.wenlo.hwad.HuaweiADBridge", "java.lang.ClassNotFoundException");
    EXPECT_THROW(AndroidInterop::FindClass("com.wenlo.hwad.HuaweiADBridge"), JavaException);
}

TEST_F(CsjProbeTest, ARewardedAdvertLoadsShowsAndEndsAsTheNetworkWould) {
    Probe probe("CSJRewardADMgr", REWARD_MESSAGES);
    // Opened before bind, so that an id written to the log by that call would be caught by the
    // loop at the end.
    Log::Capture capture;
    auto activity = AndroidInterop::CurrentActivity();
    ASSERT_TRUE(activity && *activity);
    Bridge()->CallStatic("bind", {*activity, "app-id", "Thornquill"});

    Load();
    Frames(11); // 0.183 s of real time
    EXPECT_TRUE(probe.Got.empty());
    EXPECT_FALSE(Cached());
    Frames(1); // 0.2 s
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"TTADLoadOk()"}));
    EXPECT_TRUE(Cached());

    probe.Got.clear();
    Time::SetTimeScale(0); // the revive offer stops the game; the advert still plays out
    EXPECT_TRUE(Bridge()->CallStatic("showAd").AsBool());
    // The advert is used up by the call itself; no frame has run since.
    EXPECT_FALSE(Cached()) << "a shown advert is used up";
    EXPECT_FALSE(Bridge()->CallStatic("showAd").AsBool()) << "nothing left to show";
    // At 60 frames a second this is 1.5 s, enough to reach the close although the game's time
    // scale is zero.
    Frames(90);
    EXPECT_EQ(probe.Got,
              (std::vector<std::string>{"TTADVideoShow()", "TTADVideoComplete()", "TTADVideoClose()"}));
    for (const auto& line : capture.Lines())
        EXPECT_EQ(line.Text.find("app-id"), std::string::npos) << "ids stay out of the log: " << line.Text;
}

TEST_F(CsjProbeTest, ScriptedFailuresThrowsAndStrangersAsATestSetsThem) {
    Probe probe("CSJRewardADMgr", REWARD_MESSAGES);
    // The first two loads use up the scripted failures and the third succeeds. They are asked for
    // together, so all three answers are in after 12 frames, in call order.
    ASSERT_TRUE(Sim.FailNextLoads("CSJRewardADMgr", 2, "40001"));
    Load();
    Load();
    Load();
    Frames(12);
    EXPECT_EQ(probe.Got,
              (std::vector<std::string>{"TTADLoadFail(40001)", "TTADLoadFail(40001)", "TTADLoadOk()"}));

    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "showAd", "java.lang.IllegalStateException: busy"));
    EXPECT_THROW(Bridge()->CallStatic("showAd"), JavaException);
    // Setting up a throw or a failure answers false for a method or unit that does not exist, so a
    // typing slip in a test is noticed.
    EXPECT_FALSE(Sim.ThrowOn("CSJRewardADMgr", "showBanner")) << "not a method of that unit";
    EXPECT_FALSE(Sim.FailNextLoads("NoSuchADMgr", 1, "x"));

    Log::Capture capture;
    // No handler is registered under this name. The message is logged once by object and method,
    // and its argument stays out of the log.
    Sim.Inject("CSJRewardADMgr", "SetActive", "false");
    Frames(1);
    EXPECT_EQ(capture.Count("CSJRewardADMgr.SetActive"), 1u);
    EXPECT_FALSE(capture.Contains("false"));

    // A handler that throws is logged, and the next message still arrives.
    auto thrower = AndroidMessages::Register(
        "CSJRewardADMgr", {{"TTADClicked", [](std::string_view) { throw JavaException("adapter fault"); }}});
    // Both messages go out in one frame. The probe is still registered for the same object beside
    // the throwing handler, so it receives the second.
    Sim.Inject("CSJRewardADMgr", "TTADClicked");
    Sim.Inject("CSJRewardADMgr", "TTADVideoClose");
    Frames(1);
    EXPECT_EQ(capture.Count("CSJRewardADMgr.TTADClicked"), 1u);
    EXPECT_EQ(probe.Got.back(), "TTADVideoClose()");

    // The call log holds every call, in order, with its arguments and outcome.
    const auto& calls = Sim.Calls().Records();
    // Three loads and the failed show make four; injected messages and the scripting calls above
    // are not bridge calls and are not counted.
    ASSERT_EQ(calls.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].Class, "com.wenlo.csjsdk.CSJAdBridge");
        EXPECT_EQ(calls[i].Method, "loadAd");
        EXPECT_EQ(calls[i].Args, (JArgs{"p", std::int32_t(2), "u"}));
    }
    EXPECT_EQ(calls[3].Method, "showAd");
    // The record keeps the whole scripted text, including the part after the colon.
    EXPECT_EQ(calls[3].Exception, "java.lang.IllegalStateException: busy");
}

TEST_F(CsjProbeTest, TheJsonFixtureGivesTheSameOutcomes) {
    Probe probe("CSJRewardADMgr", REWARD_MESSAGES);
    Log::Capture capture;
    // The fixture sets two failing loads, as the calls in the previous test did, so the three
    // loads again end in two failures and a success.
    ASSERT_TRUE(Sim.LoadScript(std::filesystem::path(ZV_TEST_DIR) / "fixtures" / "probe.json"));
    Load();
    Load();
    Load();
    Frames(12);
    // The injected completion without a show came in between, at 0.1 s.
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"TTADVideoComplete()", "TTADLoadFail(40001)",
                                                   "TTADLoadFail(40001)", "TTADLoadOk()"}));
    EXPECT_EQ(capture.Count("CSJRewardADMgr.SetCached"), 1u) << "no setter is reachable by name";

    probe.Got.clear();
    Time::SetTimeScale(0);
    EXPECT_TRUE(Bridge()->CallStatic("showAd").AsBool());
    // 29 frames are 0.483 s, just short of the watch time, so the show message stands alone.
    Frames(29);
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"TTADVideoShow()"}));
    Frames(1); // the scripted 0.5 s of watching
    EXPECT_EQ(probe.Got,
              (std::vector<std::string>{"TTADVideoShow()", "TTADVideoComplete()", "TTADVideoClose()"}));

    // A script can name a single unit and a single setting, and it holds from the next call on.
    ASSERT_TRUE(Sim.ApplyScript(R"({"units": {"CSJRewardADMgr": {"throw": {"showAd": "busy"}}}})"));
    EXPECT_THROW(Bridge()->CallStatic("showAd"), JavaException);
}

TEST_F(CsjProbeTest, ABadScriptChangesNothingAndSaysWhy) {
    // A script that must be refused, and a piece of the reason that has to appear in the log.
    struct Case {
        const char* Json;
        const char* Why;
    } cases[] = {
        {"[1]", "one object"},
        {"{", "not valid JSON"},
        {R"({"units": {"NoSuchADMgr": {}}})", "units.NoSuchADMgr"},
        {R"({"units": {"CSJRewardADMgr": {"latency": -1}}})", "latency"},
        {R"({"units": {"CSJRewardADMgr": {"show": "maybe"}}})", "show must be"},
        {R"({"units": {"CSJRewardADMgr": {"throw": {"showBanner": "x"}}}})", "showBanner is no method"},
        {R"({"units": {"CSJRewardADMgr": {"fill": false}}, "inject": [{"object": "X"}]})",
         "inject entries need"},
    };
    // The last case joins a valid unit setting with an incomplete inject entry, which tells
    // whether a script is checked in full before any of it is applied.
    for (const Case& c : cases) {
        Log::Capture capture;
        EXPECT_FALSE(Sim.ApplyScript(c.Json)) << c.Json;
        EXPECT_TRUE(capture.Contains(c.Why)) << c.Json;
    }
    // The last case's fill:false was not applied either.
    Probe probe("CSJRewardADMgr", REWARD_MESSAGES);
    // Had the refused fill setting stuck, this load would end in TTADLoadFail.
    Load();
    Frames(12);
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"TTADLoadOk()"}));
}

TEST_F(CsjProbeTest, TheGamesDesktopScriptLoads) {
    ASSERT_TRUE(
        Sim.LoadScript(std::filesystem::path(ZV_SOURCE_DIR) / "content" / "android" / "desktop.json"));
    // Script() is followed unchecked here, so the units named must belong to the network asked.
    EXPECT_EQ(Sim.Csj().Script("CSJBannerADMgr")->Outcome, AdOutcome::Silent) << "a banner stays up";
    EXPECT_EQ(Sim.Csj().Script("CSJRewardADMgr")->Outcome, AdOutcome::Complete);
    EXPECT_EQ(
        AndroidInterop::CurrentActivity().value()->CheckSelfPermission("android.permission.READ_PHONE_STATE"),
        0);
    // This banner belongs to another network, which is found from the unit's name.
    EXPECT_EQ(Sim.NetworkOf("XMBannerADMgr")->Script("XMBannerADMgr")->Outcome, AdOutcome::Silent);

    // A developer can try every network through its order list: each unit has its answer.
    std::ifstream in(std::filesystem::path(ZV_SOURCE_DIR) / "content" / "android" / "desktop.json");
    // The raw JSON is read again because a script may leave units out and still load, so a
    // successful LoadScript does not show that each one has an entry.
    const nlohmann::json units = nlohmann::json::parse(in).at("units");
    // Each entry is a function that builds one network's table; its units are checked against the
    // keys of the file.
    for (AdBridgeTable (*table)() :
         {&CsjTable, &GdtTable, &KsTable, &XiaomiTable, &HuaweiTable, &LgTable, &MetaAdTable, &AdUnionTable})
        for (const AdUnitTable& unit : table().Units)
            EXPECT_TRUE(units.contains(unit.Unit)) << unit.Unit;
}

} // namespace
} // namespace zv::sim::test
