/*
 * Tests the simulated advert networks through static bridge calls made by class and method name. A
 * test scripts a unit's fill, delay or show outcome, makes the call, runs frames and compares the
 * messages a Probe has collected for that unit. Load and show messages arrive while frames run, so
 * their order and timing are checked in frames of a sixtieth of a second; a load answers after 0.2
 * s, or 12 frames, unless a delay is set.
 */
#include <gtest/gtest.h>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaException.h"
#include "tests/android/SimFixture.h"

namespace zv::sim::test {
namespace {

class AdNetworkSimTest : public SimFixture {
protected:
    // The lookup result is used unchecked, so cls must be a class that FindClass knows.
    JValue Call(const char* cls, const char* method, const JArgs& args = {}) {
        return AndroidInterop::FindClass(cls)->CallStatic(method, args);
    }
    static constexpr const char* CSJ = "com.wenlo.csjsdk.CSJAdBridge";
    static constexpr const char* GDT = "com.tarnel.gdtsdkbridge.GDTADBridge";
};

TEST_F(AdNetworkSimTest, SharedMethodsAreToldApartByPositionAndTheUnitLoadedLast) {
    Probe full("CSJFullscreenADMgr", {"TTFullADLoadOk", "TTFullADVideoShow"});
    Probe inter("CSJNewInterstitialADMgr", {"TTNewInterADLoadOk", "TTNewInterADVideoShow"});
    // Once pos-405 is bound to the interstitial unit, the other position can only go to the
    // full-screen one.
    ASSERT_TRUE(Sim.Csj().BindPosition("CSJNewInterstitialADMgr", "pos-405"));
    Call(CSJ, "loadFullScreenAd", {"pos-405", std::int32_t(2)});
    Call(CSJ, "loadFullScreenAd", {"pos-402", std::int32_t(2)}); // first seen: the unit without a position
    Frames(12);
    EXPECT_EQ(full.Got, (std::vector<std::string>{"TTFullADLoadOk()"}));
    EXPECT_EQ(inter.Got, (std::vector<std::string>{"TTNewInterADLoadOk()"}));

    // No argument to tell them apart: the unit that loaded last answers.
    EXPECT_TRUE(Call(CSJ, "hasFullScreenCachedFinished").AsBool());
    // Both loads came in during the same 12 frames; the full-screen one was asked for second, so
    // it counts as loaded last and is shown first.
    EXPECT_TRUE(Call(CSJ, "showFullScreenAd").AsBool());
    Frames(1);
    EXPECT_EQ(full.Got.back(), "TTFullADVideoShow()");
    // The answer is for the full-screen unit, whose advert is now used up, even though the
    // interstitial still holds one.
    EXPECT_FALSE(Call(CSJ, "hasFullScreenCachedFinished").AsBool());
    EXPECT_TRUE(Sim.Csj().IsCached("CSJNewInterstitialADMgr")) << "the other unit keeps its advert";
    Call(CSJ, "loadFullScreenAd", {"pos-405", std::int32_t(2)});
    EXPECT_FALSE(Call(CSJ, "showFullScreenAd").AsBool()) << "still loading";
    Frames(12);
    EXPECT_TRUE(Call(CSJ, "showFullScreenAd").AsBool());
    Frames(1);
    EXPECT_EQ(inter.Got.back(), "TTNewInterADVideoShow()");
}

TEST_F(AdNetworkSimTest, ShowOutcomesBecomeTheUnitsOwnMessages) {
    // What the script sets for a show, and the messages wanted from it, in order.
    struct Case {
        AdOutcome Outcome;
        bool Click;
        std::vector<std::string> Want;
    } cases[] = {
        {AdOutcome::Complete, false, {"OnADShow()", "OnADComplete()", "OnADClose()"}},
        {AdOutcome::Complete, true, {"OnADShow()", "OnADClicked()", "OnADComplete()", "OnADClose()"}},
        {AdOutcome::Skip, false, {"OnADShow()", "OnADSkip()", "OnADClose()"}},
        {AdOutcome::CloseEarly, false, {"OnADShow()", "OnADClose()"}},
        {AdOutcome::Silent, false, {"OnADShow()"}},
        {AdOutcome::ShowFail, false, {}},
    };
    for (const Case& c : cases) {
        Probe probe("GDTRewardADMgr", {"OnADShow", "OnADSkip", "OnADComplete", "OnADClicked", "OnADClose"});
        Sim.ShowOutcome("GDTRewardADMgr", c.Outcome);
        Sim.Gdt().SetClick("GDTRewardADMgr", c.Click);
        Sim.WatchTime("GDTRewardADMgr", 0.25);
        // Marked as loaded directly, so no load has to run before the show.
        ASSERT_TRUE(Sim.SetCached("GDTRewardADMgr", true));
        // This network's show answers nothing; the messages tell what happened.
        EXPECT_TRUE(Call(GDT, "showRewardAd").IsNone());
        // The 0.25 s of watching take 15 frames, so 16 see each show through to its last message.
        Frames(16);
        EXPECT_EQ(probe.Got, c.Want) << int(c.Outcome);
    }
}

TEST_F(AdNetworkSimTest, FillLatencySilenceAndForcedAnswers) {
    Probe probe("GDTBannerADMgr", {"OnADLoadOk", "OnADLoadFail"});
    Sim.Gdt().SetFill("GDTBannerADMgr", false, "5004");
    Call(GDT, "loadBanner", {"pos"});
    Frames(12);
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"OnADLoadFail(5004)"}));

    Sim.Gdt().SetFill("GDTBannerADMgr", true);
    Sim.LoadDelay("GDTBannerADMgr", 1.0);
    Call(GDT, "loadBanner", {"pos"});
    // A delay of 1.0 s is 60 frames: after 59 the earlier failure is still the one message, and
    // the next frame brings the second.
    Frames(59);
    EXPECT_EQ(probe.Got.size(), 1u);
    Frames(1);
    EXPECT_EQ(probe.Got.back(), "OnADLoadOk()");

    Sim.NeverAnswer("GDTBannerADMgr");
    Call(GDT, "loadBanner", {"pos"});
    // Two seconds, twice the delay set above, pass without a third message.
    Frames(120);
    EXPECT_EQ(probe.Got.size(), 2u);
    EXPECT_FALSE(Call(GDT, "hasBannerCachedFinished").AsBool());

    // The forced answer wins over the unit's real state: nothing is loaded, yet the method now
    // says true.
    ASSERT_TRUE(Sim.Return("GDTBannerADMgr", "hasBannerCachedFinished", true));
    EXPECT_TRUE(Call(GDT, "hasBannerCachedFinished").AsBool());
    Call(GDT, "bind", {*AndroidInterop::CurrentActivity(), "key", "TEST"}); // plain methods just answer
    EXPECT_THROW(Call(GDT, "showAd"), JavaException) << "not a method of this bridge";
}

TEST_F(AdNetworkSimTest, ALoadAndShowUnitShowsOnceItsLoadIsIn) {
    AdBridgeTable table{"com.example.LoadAndShowBridge", {}, {}};
    table.Units.push_back({"KSRewardADMgr", "LoadRewardAd", "", "", "", 0, AdForm::LoadAndShow, "OnADLoadOk",
                           "OnADLoadFail", "OnADShow", "OnADShowFail", "OnADComplete", "", "", "OnADClose"});
    HeadlessPresenter presenter;
    // This network is built from the test's own table, so it is called through its Class() and not
    // looked up by name.
    AdNetworkSim net(table, Sim.Calls(), presenter);
    net.WatchTime("KSRewardADMgr", 0.5);
    Probe probe("KSRewardADMgr",
                {"OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADShowFail", "OnADComplete", "OnADClose"});

    EXPECT_TRUE(net.Class()->CallStatic("LoadRewardAd", {"pos"}).IsNone());
    Frames(11);
    EXPECT_TRUE(probe.Got.empty());
    Frames(1); // loaded at 0.2 s, and on screen at once
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"OnADLoadOk()", "OnADShow()"}));
    // Thirty frames are the 0.5 s of watching; completion and close join the two earlier messages
    // to make four.
    Frames(30);
    EXPECT_EQ(probe.Got.size(), 4u);
    EXPECT_EQ(probe.Got.back(), "OnADClose()");
    EXPECT_FALSE(net.IsCached("KSRewardADMgr")) << "shown, not kept";

    probe.Got.clear();
    net.ShowOutcome("KSRewardADMgr", AdOutcome::ShowFail, "3001");
    net.Class()->CallStatic("LoadRewardAd", {"pos"});
    // The load itself still succeeds; the scripted failure strikes at the show that follows it in
    // the same frame.
    Frames(12);
    EXPECT_EQ(probe.Got, (std::vector<std::string>{"OnADLoadOk()", "OnADShowFail(3001)"}));
}

} // namespace
} // namespace zv::sim::test
