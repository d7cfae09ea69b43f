/*
 * Drives the advert manager against a simulated Android side: a JSON document goes into InitSDK,
 * which registers adapters by class name, applies their setters, binds them and preloads. The
 * tests read the outcome from the recorded bridge calls, the raised events and the log. Document
 * order matters, since it sets the order of binds, of preloads and of the search for a cached
 * advert. A successful start latches mHasInitSDK, so a test that needs another configuration calls
 * Restart() first. Java messages are injected under an adapter's name, and a frame is stepped
 * before their effect is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/ADClassTable.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/ads/GDTRewardADMgr.h"
#include "tests/game/ads/AdsRig.h"

namespace ads_test {
namespace {

using Strings = std::vector<std::string>;

// GDT stands first although its code and its name both sort after CSJ's, so the result 701, 401
// can only come from document order. The plain flag between the two must be passed over as no
// adapter.
constexpr const char* TWO_NETWORKS = R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"EnableADReward":true,)"
                                     R"("CSJRewardADMgr":{"SetAPPKEY":"test-app-id","SetPOSID":"c1"}})";

class ADMgrTest : public AdsRig {};

TEST_F(ADMgrTest, RegistersInDocumentOrderBindsAndPreloadsOnce) {
    // An empty text must not latch mHasInitSDK, or the real start that follows would do nothing.
    Mgr->InitSDK("");
    EXPECT_FALSE(ADMgr::mHasInitSDK);
    EXPECT_TRUE(Sim.Calls().Records().empty());

    Mgr->InitSDK(TWO_NETWORKS);
    EXPECT_TRUE(ADMgr::mHasInitSDK);
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{701, 401}));
    // Both binds come before the first load, so preloading is a separate walk that begins once the
    // whole document is registered.
    EXPECT_EQ(Methods(), (Strings{"enableDebug", "bind", "bind", "loadRewardAd", "loadAd"}));
    EXPECT_EQ(CallsOf("enableDebug"), (Strings{"false, false"})) << "GDT only, in a release build";
    // GDT keeps its empty default key; the first preload's user id is "2", the next "3".
    EXPECT_EQ(CallsOf("bind"),
              (Strings{R"(<activity>, "", "TEST")", R"(<activity>, "test-app-id", "Thornquill")"}));
    EXPECT_EQ(CallsOf("loadRewardAd"), (Strings{R"("g1", "2")"}));
    EXPECT_EQ(CallsOf("loadAd"), (Strings{R"("c1", 2, "3")"}));
    ASSERT_NE(GDTRewardADMgr::Instance(), nullptr);
    EXPECT_EQ(GDTRewardADMgr::Instance()->Owner().Name(), "GDTRewardADMgr");

    // The Java side reaches the adapter's own messages only, not its setters.
    zv::Log::Capture log;
    // SetPOSID is a valid key in the document but no message the Java side may send, so it is
    // logged once and the position stays "c1".
    Sim.Inject("CSJRewardADMgr", "SetPOSID", "elsewhere");
    Frames(1);
    EXPECT_EQ(CSJRewardADMgr::Instance()->ADUINTREWARD, "c1");
    EXPECT_EQ(log.Count("CSJRewardADMgr.SetPOSID"), 1u);

    const std::size_t calls = Sim.Calls().Records().size();
    Mgr->InitSDK(TWO_NETWORKS);
    EXPECT_EQ(Sim.Calls().Records().size(), calls) << "a second start makes no call";
    // The list would hold four codes if the second start had registered the adapters again.
    EXPECT_EQ(Mgr->mAllADType.size(), 2u);
}

TEST_F(ADMgrTest, TheBuiltInConfigurationRegistersItsAdaptersWithoutAComplaint) {
    std::ifstream in(std::filesystem::path(ZV_SOURCE_DIR) / "content" / "config.json", std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    zv::Log::Capture log;
    Mgr->InitSDK(text);
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{401, 403, 702}));
    EXPECT_EQ(Methods(),
              (Strings{"bind", "bind", "enableDebug", "bind", "loadAd", "loadBanner", "loadInter"}));
    // Each line must be at Info level, so a warning or error about an entry of the shipped
    // document fails here and shows its text.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Level, zv::LogLevel::Info) << line.Text;
}

TEST_F(ADMgrTest, ADocumentWithoutAdaptersStartsAnEmptyRegistry) {
    Mgr->InitSDK(R"({"EnableADReward":true,"OrderADReward":["CSJ"]})");
    // A document that parses counts as a start even with no adapter in it, while IsConfigAD()
    // stays false and a load of code 401 finds nothing to call.
    EXPECT_TRUE(ADMgr::mHasInitSDK);
    EXPECT_FALSE(ADMgr::IsConfigAD());
    ADMgr::LoadAD(401, "u", false);
    EXPECT_TRUE(Sim.Calls().Records().empty());
}

TEST_F(ADMgrTest, BadEntriesAreRefusedOneLineEachWithoutTheirValues) {
    const std::string good = R"("CSJRewardADMgr":{"SetAPPKEY":"key-ok","SetPOSID":"pos-ok"})";
    struct Case {
        std::string Json;
        const char* Names; // what the one line names
        // True when the sound CSJ entry beside the bad one must still be registered; false when
        // the whole text is refused.
        bool Registers;
    } cases[] = {
        {R"({"NoSuchADMgr":{"SetPOSID":"secret-1"},)" + good + "}", "NoSuchADMgr", true},
        {R"({)" + good + R"(,"GDTRewardADMgr":{"SetSecret":"secret-1","SetPOSID":"g1"}})",
         "GDTRewardADMgr.SetSecret", true},
        {R"({"GDTRewardADMgr":"secret-1",)" + good + "}", "GDTRewardADMgr", true},
        {R"({"GDTRewardADMgr":{"SetAPPKEY":["secret-1"]},)" + good + "}", "GDTRewardADMgr.SetAPPKEY", true},
        {R"({"GDTRewardADMgr":{"SetAPPKEY":true},)" + good + "}", "GDTRewardADMgr.SetAPPKEY", true},
        {R"({"CSJRewardADMgr":{"SetAPPKEY":"secret-1"})", "not a JSON object", false},
        {R"(["secret-1"])", "not a JSON object", false},
    };
    for (const Case& c : cases) {
        // A case that registers latches mHasInitSDK, and without a restart the next InitSDK would
        // return without reading its document.
        Restart();
        zv::Log::Capture log;
        Mgr->InitSDK(c.Json);
        std::size_t refusals = 0;
        for (const auto& line : log.Lines()) {
            // Neither the refused value nor the two accepted ones may show up in a line, whatever
            // its level.
            EXPECT_EQ(line.Text.find("secret-1"), std::string::npos) << line.Text;
            EXPECT_EQ(line.Text.find("key-ok"), std::string::npos) << line.Text;
            EXPECT_EQ(line.Text.find("pos-ok"), std::string::npos) << line.Text;
            // With start position 0, rfind matches only at the beginning of the line, so this adds
            // 1 for a line that opens with the prefix and 0 otherwise.
            refusals += line.Text.rfind("ADMgr: ", 0) == 0;
        }
        EXPECT_EQ(refusals, 1u) << c.Json;
        EXPECT_TRUE(log.Contains(c.Names)) << c.Json;
        EXPECT_EQ(ADMgr::mHasInitSDK, c.Registers) << c.Json;
        if (c.Registers) {
            ASSERT_NE(ADMgr::Find(EADSDKType::CSJReward), nullptr) << c.Json;
            EXPECT_EQ(CSJRewardADMgr::Instance()->APPID, "key-ok");
        } else {
            EXPECT_FALSE(ADMgr::IsConfigAD()) << c.Json;
            EXPECT_TRUE(Sim.Calls().Records().empty()) << c.Json;
        }
    }
    // A number is taken as its decimal text; a malformed text leaves the door open.
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":945001}})");
    EXPECT_TRUE(ADMgr::mHasInitSDK);
    EXPECT_EQ(CSJRewardADMgr::Instance()->ADUINTREWARD, "945001");
}

TEST_F(ADMgrTest, FailedLoadsRetryWithinTheBudgetAndACompletionRestoresIt) {
    Sim.Gdt().SetFill("GDTRewardADMgr", false, "5004");
    zv::Log::Capture log;
    Mgr->InitSDK(R"({"GDTRewardADMgr":{"SetPOSID":"g1"}})");
    Frames(120);
    // The preload itself uses the first of the five tries: the budget is logged as 5, 4, 3, 2, 1
    // and then no sixth load follows, however many frames pass.
    EXPECT_EQ(Sim.Calls().Count("loadRewardAd"), 5u);
    Strings budget;
    for (const auto& line : log.Lines())
        if (line.Text.rfind("ADLoad Times:", 0) == 0) budget.push_back(line.Text);
    EXPECT_EQ(budget, (Strings{"ADLoad Times:5 Name:GDTRewardADMgr", "ADLoad Times:4 Name:GDTRewardADMgr",
                               "ADLoad Times:3 Name:GDTRewardADMgr", "ADLoad Times:2 Name:GDTRewardADMgr",
                               "ADLoad Times:1 Name:GDTRewardADMgr"}));
    EXPECT_EQ(Events.size(), 5u) << "five failures reported";

    Sim.Gdt().SetFill("GDTRewardADMgr", true);
    // The completion puts the counter back to 5 and asks for a reload, which is why one more
    // loadRewardAd appears after the budget was spent.
    Sim.Inject("GDTRewardADMgr", "OnADComplete");
    Frames(1);
    EXPECT_EQ(GDTRewardADMgr::Instance()->m_WhenLoadFailTimes, 5);
    EXPECT_EQ(CallsOf("loadRewardAd").back(), R"("g1", "UUID")");
    // The reload is answered some frames later, so the cache may be asked about only after this
    // wait.
    UntilLoaded();
    EXPECT_TRUE(ADMgr::HasCahced(701, EADStyle::RewardVideo));
    EXPECT_FALSE(ADMgr::HasCahced(701, EADStyle::Banner));
}

TEST_F(ADMgrTest, AReloadErrorOnACompletionIsLoggedOnceAndLaterHandlersStillRun) {
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    int payouts = 0;
    Mgr->OnADComplete.Add([&](EADSDKType, std::string_view) { ++payouts; });
    // The fault is armed after InitSDK, so the preload goes through and only the reload made on
    // the completion throws.
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "loadAd", "java.lang.IllegalStateException: busy"));
    zv::Log::Capture log;
    Sim.Inject("CSJRewardADMgr", "TTADVideoComplete");
    Frames(1);
    EXPECT_EQ(log.Count("busy"), 1u);
    EXPECT_EQ(log.Count("CSJRewardADMgr ADLoad Error: "), 1u);
    EXPECT_EQ(payouts, 1);
    EXPECT_EQ(Events, (Strings{"OnADComplete(401,ADVideoComplete)"}));

    // An error raised in any handler stays there too.
    Mgr->OnADComplete.Add([](EADSDKType, std::string_view) { throw std::runtime_error("handler fault"); });
    Mgr->OnADComplete.Add([&](EADSDKType, std::string_view) { ++payouts; });
    Sim.Inject("CSJRewardADMgr", "TTADVideoComplete");
    Frames(1);
    EXPECT_EQ(log.Count("handler fault"), 1u);
    // One from the first completion and two from the second, whose counting handlers stand before
    // and after the one that throws.
    EXPECT_EQ(payouts, 3);
}

TEST_F(ADMgrTest, PreloadAndBindingErrorsAreLoggedAndTheWalkGoesOn) {
    // The CSJ rewarded adapter leaves its load errors to the walk; GDT's preload follows.
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "loadAd", "no bridge thread"));
    zv::Log::Capture log;
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"GDTRewardADMgr":{"SetPOSID":"g1"}})");
    EXPECT_EQ(log.Count("CSJRewardADMgr ADLoad Error: no bridge thread"), 1u);
    // The failed CSJ load has already used the user id "2", so GDT receives "3".
    EXPECT_EQ(CallsOf("loadRewardAd"), (Strings{R"("g1", "3")"}));

    // An activity that cannot be obtained: logged with the CSJ prefix, registered unbound.
    Restart();
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Throws);
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"CSJBannerADMgr":{"SetPOSID":"b1"}})");
    // One line for each of the two adapters, since each asks for the activity on its own.
    EXPECT_EQ(log.Count("[TTADMgr] init sdk fail: java.lang.IllegalStateException: no current activity"), 2u);
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{401, 403}));
    // An unbound adapter is left out of the preload and refuses a show, so the bridge sees no call
    // at all.
    EXPECT_TRUE(Sim.Calls().Records().empty());
    EXPECT_FALSE(ADMgr::ShowADByADType(401));
}

TEST_F(ADMgrTest, TheManagersOwnOperations) {
    Mgr->ADLoad(-1); // nothing before registration
    EXPECT_FALSE(Mgr->HasCached(EADStyle::RewardVideo));
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"GDTBannerADMgr":{"SetPOSID":"b1"}})");
    UntilLoaded();
    EXPECT_TRUE(Mgr->HasCached(EADStyle::Banner));
    EXPECT_FALSE(Mgr->HasCached(EADStyle::Native));
    EXPECT_EQ(ADMgr::GetADStyle(703), EADStyle::Banner);
    // A code that belongs to no adapter falls back to the rewarded style.
    EXPECT_EQ(ADMgr::GetADStyle(999), EADStyle::RewardVideo);
    EXPECT_NE(ADMgr::TryGetOneAD(703, EADStyle::Banner), nullptr);
    // A registered code is not enough: the style asked for must also match the adapter's own.
    EXPECT_EQ(ADMgr::TryGetOneAD(703, EADStyle::Interstitial), nullptr);

    // Only what has nothing cached is loaded again.
    Sim.Calls().Clear();
    Sim.SetCached("CSJRewardADMgr", false);
    Mgr->ADLoad(-1);
    // CSJ answers that nothing is cached and is loaded; the banner answers that it has one, so its
    // cache query is not followed by a load.
    EXPECT_EQ(Methods(), (Strings{"hasCachedFinished", "loadAd", "hasBannerCachedFinished"}));

    EXPECT_TRUE(ADMgr::ShowADByADType(703));
    ADMgr::ADForceClose(703);
    EXPECT_EQ(Sim.Calls().Count("closeBanner"), 1u);
    EXPECT_FALSE(ADMgr::ShowADByADType(404)) << "not registered";

    EXPECT_FALSE(Mgr->ParseConfig(""));
    EXPECT_TRUE(Mgr->ParseConfig("401,x,702"));
    // ParseConfig appends to the list without looking for duplicates and drops what is not a
    // number: 401, 703 becomes 401, 703, 401, 702.
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{401, 703, 401, 702}));

    zv::Log::Capture log;
    ADMgr::InitSDKByType(406);
    EXPECT_TRUE(log.Contains("other ad sdk"));
    // Unlike 406, which only gets a log line, 404 has an adapter to register here.
    ADMgr::InitSDKByType(404);
    EXPECT_NE(ADMgr::Find(EADSDKType::CSJInterstitial), nullptr);
    EXPECT_EQ(Mgr->mAllADType.size(), 4u) << "registered by code without a place in the list";
}

TEST_F(ADMgrTest, AShowOfAStyleTakesTheFirstCachedAdapterAndRetriesOnceOtherwise) {
    Sim.Gdt().SetFill("GDTRewardADMgr", false);
    Mgr->InitSDK(R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    Frames(3); // CSJ still loading, GDT failing
    // After three frames neither adapter has an advert, so the request is parked with the listener
    // instead of failing for good.
    Mgr->ADShowBase(EADStyle::RewardVideo);
    EXPECT_TRUE(ADMgrListener::HasPendingShow());
    EXPECT_EQ(Sim.Calls().Count("showAd"), 0u);
    Frames(70); // the retry after a second finds CSJ cached
    EXPECT_EQ(Sim.Calls().Count("showAd"), 1u);
    EXPECT_FALSE(ADMgrListener::HasPendingShow());
}

TEST_F(ADMgrTest, EveryAdapterRegistersAndNoKeyOrPlaceholderReachesTheLog) {
    zv::SetDevelopmentBuildOverride(true); // the adapters log the most
    std::string config = "{";
    // The opening brace alone has size 1, so the comma is left out before the first entry only.
    for (const ADClassEntry& e : ADClassTable::All())
        config += std::string(config.size() > 1 ? "," : "") + "\"" + std::string(e.Name) +
                  R"(":{"SetAPPKEY":"secret-key","SetPOSID":"secret-pos"})";
    config += "}";
    // This capture stays open across the restart, so the loop at the end checks the lines of both
    // configurations.
    zv::Log::Capture log;
    Mgr->InitSDK(config);
    EXPECT_EQ(Mgr->mAllADType.size(), 42u);
    EXPECT_EQ(log.Count("ADMgr started with 42 advert adapters"), 1u);
    // A registry with only the placeholder keys of the adapters.
    Restart();
    zv::SetDevelopmentBuildOverride(true);
    std::string bare = "{";
    for (const ADClassEntry& e : ADClassTable::All())
        bare += std::string(bare.size() > 1 ? "," : "") + "\"" + std::string(e.Name) + "\":{}";
    bare += "}";
    Mgr->InitSDK(bare);
    Frames(90); // every load answered, every advert that loads and shows played out
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find("secret-"), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find("test-"), std::string::npos) << line.Text;
    }
    EXPECT_GT(Sim.Calls().Count("bind"), 0u);
}

TEST_F(ADMgrTest, FortyTwoClassesEachWithItsOwnCodeAndObject) {
    EXPECT_EQ(ADClassTable::All().size(), 42u);
    for (const ADClassEntry& e : ADClassTable::All()) {
        // Comparing addresses proves that no two entries share a code or a name: a duplicate would
        // make the lookup return the earlier entry.
        EXPECT_EQ(ADClassTable::FindByCode(e.Code), &e);
        EXPECT_EQ(ADClassTable::FindByName(e.Name), &e);
        EXPECT_FALSE(EADSDKTypeName(e.Code).empty());
        ASSERT_NE(e.Instance, nullptr) << e.Name;
        IADManager* adapter = e.Instance();
        ASSERT_NE(adapter, nullptr) << e.Name;
        EXPECT_EQ(adapter->SDKType(), e.Code) << e.Name;
        EXPECT_EQ(adapter->AdapterName(), e.Name) << "the address of its messages";
        EXPECT_EQ(e.Instance(), adapter) << "one instance per class";
    }
    EXPECT_EQ(ADClassTable::FindByName("csjrewardadmgr"), nullptr) << "names are exact";
    EXPECT_EQ(EADSDKTypeToString(EADSDKType::MetaAdFull), "MetaAdFull");
    // A code outside the enumeration is printed as its decimal number, so logs stay readable for
    // unknown codes.
    EXPECT_EQ(EADSDKTypeToString(static_cast<EADSDKType>(4242)), "4242");
}

} // namespace
} // namespace ads_test
