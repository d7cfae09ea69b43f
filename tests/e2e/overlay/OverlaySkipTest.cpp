// A player skips a rewarded advert on the window's overlay: the CSJ adapter pays for a
// skip, the GDT adapter does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "android/AndroidSim.h"
#include "android/OverlayPresenter.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/ads/GDTRewardADMgr.h"
#include "tests/support/EngineTest.h"

namespace {

// The adjacent raw literals join into one JSON object, keyed by adapter name; the same names serve
// later as the unit names passed to WatchThenSkip.
constexpr const char* TWO_NETWORKS = R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"EnableADReward":true,)"
                                     R"("CSJRewardADMgr":{"SetAPPKEY":"test-app-id","SetPOSID":"c1"}})";

class OverlaySkip : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        m_Sim.Install();
        m_Sim.SetPresenter(&m_Overlay);
        m_Driver = std::make_unique<zv::HeadlessDriver>();
        zv::GameObject* root = zv::GameObject::Create("Advertising");
        m_Mgr = root->AddComponent<ADMgr>();
        root->AddComponent<ADMgrListener>();
        m_Driver->RunFrames(1);
        // Both listeners are attached before InitSDK, so a report raised during loading would be
        // recorded too and break the exact comparisons in the test.
        m_Mgr->OnADComplete.Add([this](EADSDKType code, std::string_view) { Paid.push_back(int(code)); });
        m_Mgr->OnADSkiped.Add([this](EADSDKType code, std::string_view) { Skipped.push_back(int(code)); });
        m_Mgr->InitSDK(TWO_NETWORKS);
        m_Driver->RunFrames(20); // both preloads answer
    }
    void TearDown() override {
        m_Driver.reset();
        m_Sim.Uninstall();
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(std::nullopt);
        EngineTest::TearDown();
    }

    // Shows the adapter's advert, lets a second of it play, and taps its Skip.
    void WatchThenSkip(IADManager& adapter, const std::string& unit) {
        // The watch time is 5 s and the tap comes after 60 frames, about 1 s, so a payment seen
        // here stems from the skip and not from an advert watched to its end.
        m_Sim.WatchTime(unit, 5);
        ASSERT_TRUE(adapter.HasCached());
        adapter.ADShow();
        m_Driver->RunFrames(60);
        zv::GameObject* root = m_Overlay.AdvertObject(unit);
        ASSERT_NE(root, nullptr);
        zv::RectTransform* skip = zv::RectTransform::Of(*root)->FindChild("Panel")->FindChild("Button");
        ASSERT_NE(skip, nullptr);
        // The tap is aimed by screen position, so the layout is brought up to date before that
        // position is read.
        zv::UiSystem::UpdateLayout();
        // The tap is booked for the next frame to run: on the first call 1 + 20 + 60 = 81 frames
        // have passed. It takes effect only through the RunFrames call below.
        m_Driver->ScriptTap(m_Driver->FramesRun(), skip->ScreenPosition());
        m_Driver->RunFrames(3);
        EXPECT_EQ(m_Overlay.OpenCount(), 0u);
    }

    // Declared before the simulator, which is handed its address, so it is destroyed after it.
    zv::sim::OverlayPresenter m_Overlay;
    zv::sim::AndroidSim m_Sim;
    std::unique_ptr<zv::HeadlessDriver> m_Driver;
    ADMgr* m_Mgr = nullptr;
    std::vector<int> Paid, Skipped;
};

TEST_F(OverlaySkip, SkipPaysOnCsjAndNotOnGdt) {
    ASSERT_NE(CSJRewardADMgr::Instance(), nullptr);
    ASSERT_NE(GDTRewardADMgr::Instance(), nullptr);
    WatchThenSkip(*CSJRewardADMgr::Instance(), "CSJRewardADMgr");
    EXPECT_EQ(Paid, (std::vector<int>{int(EADSDKType::CSJReward)}));

    // Only Paid is emptied. Skipped keeps what the CSJ advert reported, so the single GDT entry
    // expected at the end also proves that the CSJ skip was reported as a completion alone.
    Paid.clear();
    WatchThenSkip(*GDTRewardADMgr::Instance(), "GDTRewardADMgr");
    EXPECT_TRUE(Paid.empty());
    EXPECT_EQ(Skipped, (std::vector<int>{int(EADSDKType::GDTReward)}));
}

} // namespace
