// The revive offer over the simulated advert side: a death held while revives are left, time
// stopped beneath the dialog, rewarded adverts counted towards a revive, the decline, the
// share revive, and what a completed death does to the run.
#include <string>
#include <vector>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "game/ads/ADBuyUI.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/ads/channels/WXShare.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "tests/game/flow/service/ServiceRig.h"

namespace {

class Revive : public ServiceRig {
protected:
    void SetUp() override {
        // The Android messages are reset and the simulated platform installed before the rig
        // builds anything, and TearDown undoes both after the rig is gone.
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        m_Sim.Install();
        ServiceRig::SetUp();
        // The offer's own events; the advert side's ("ev_...") are its own business.
        Reporter::SetSink([this](std::string_view ev, std::string_view) {
            if (!ev.starts_with("ev_")) Events.emplace_back(ev);
        });

        // The dialog as its screen asset makes it: two texts and two buttons, hidden.
        zv::Transform* canvas = &zv::UiCanvas::Create("ReviveCanvas")->Owner().GetTransform();
        zv::GameObject* root = zv::RectTransform::CreateElement("ADBuyUI", canvas, {500, 420});
        Dialog = root->AddComponent<ADBuyUI>();
        Dialog->ADLookCount =
            zv::RectTransform::CreateElement("ADLookCount", &root->GetTransform(), {400, 90})
                ->AddComponent<zv::Text>();
        Dialog->UseCount = zv::RectTransform::CreateElement("UseCount", &root->GetTransform(), {400, 50})
                               ->AddComponent<zv::Text>();
        // Open() reads this flag, so a dialog left active would look like an offer before anyone
        // died.
        root->SetActive(false);
        Service->ADBuyUI = Dialog;

        zv::GameObject* ads = zv::GameObject::Create("Advertising");
        ads->AddComponent<ADMgr>();
        ads->AddComponent<ADMgrListener>();
        // The components start with a frame; InitSDK is called on the manager after that.
        Frame();
        ADMgr::Instance()->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
        // This channel alone is asked for adverts, the one InitSDK was given a position for; a
        // test swaps the name to have no advert at all.
        ClientStaticConfig::Instance()->OrderADReward = {"CSJ"};
        Frames(13); // the preload is answered
        RunData::RebirthNumber = 3;
        RunData::RebirthADCount = 0;
        RunData::NumberofWaves = 20;
        Play(MatchState::Playing);
    }
    void TearDown() override {
        // The sink's function holds this fixture, so it goes first.
        Reporter::SetSink({});
        ClientStaticConfig::ResetInstance();
        ServiceRig::TearDown();
        zv::AndroidMessages::Reset();
        m_Sim.Uninstall();
        zv::SetDevelopmentBuildOverride(std::nullopt);
    }

    // With revives left the death is held: the player is dead, the dialog open and time stopped
    // when this returns, without a frame.
    void Kill() { Me->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true); }
    bool Open() const { return Dialog->Owner().ActiveSelf(); }
    std::string Count() const { return Dialog->ADLookCount->GetText(); }
    // Once an advert is ready: Yes, then frames until the advert has been watched to its end.
    void WatchOne() {
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(FramesUntil([] { return CSJRewardADMgr::Instance()->HasCached(); }, 60 * 2));
        const int before = RunData::RebirthADCount, left = RunData::RebirthNumber;
        Dialog->OnClickYes();
        // Either number can mark the end. With one advert needed, the count goes back to 0 within
        // the revive and looks unchanged, while the revives fall from 3 to 2; with two needed, the
        // first advert moves the count from 0 to 1.
        ASSERT_TRUE(FramesUntil(
            [&] { return RunData::RebirthADCount != before || RunData::RebirthNumber != left; }, 60 * 10));
    }

    ADBuyUI* Dialog = nullptr;
    std::vector<std::string> Events;

private:
    zv::sim::AndroidSim m_Sim;
};

} // namespace

TEST_F(Revive, EnoughWatchedAdvertsReviveAtTheOriginWithFullHealthAndTwoSecondsOfImmunity) {
    struct Case {
        int need;
        std::vector<std::string> counts; // the count text after each advert but the last
    };
    for (const Case& c : {Case{1, {}}, Case{2, {"1/2"}}}) {
        SCOPED_TRACE(c.need);
        ClientStaticConfig::Instance()->RebirthNeedADCount = c.need;
        // Both cases run on one fixture, so the second starts with one revive fewer and the number
        // is read afresh for each.
        const int left = RunData::RebirthNumber;
        // Away from the origin, so the position checked after the revive shows that the player was
        // moved.
        Me->GetTransform().SetPosition({200, -120, 0});
        Kill();
        ASSERT_TRUE(Me->IsDead);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Count(), "0/" + std::to_string(c.need));
        EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Service->RebirthOfferOpen());
        // Emptied after the offer opened: what follows is one event for each Yes.
        Events.clear();
        for (const std::string& count : c.counts) {
            WatchOne();
            EXPECT_EQ(Count(), count);
            EXPECT_TRUE(Me->IsDead);
            EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
            EXPECT_EQ(RunData::RebirthNumber, left);
        }
        WatchOne();
        EXPECT_FALSE(Me->IsDead);
        EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
        EXPECT_EQ(RunData::RebirthNumber, left - 1);
        EXPECT_EQ(RunData::RebirthADCount, 0);
        EXPECT_EQ(Events, std::vector<std::string>(static_cast<std::size_t>(c.need), "RewardAD_Buy_Rebirth"));
        const zv::Vec3 at = Me->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x, 0);
        EXPECT_FLOAT_EQ(at.y, 0);
        EXPECT_EQ(Me->CurrentStats.health, Me->MaxStats.health);
        Frame();
        EXPECT_FALSE(Open()) << "the dialog goes at the end of the revive's frame";
        EXPECT_FALSE(Service->IsRunLost());

        // Immune for two seconds of game time, then not.
        Frames(60);
        // 61 frames after the revive are about one second, inside the immunity; 70 more make 131,
        // about 2.2 seconds, and the same hit counts.
        Me->TakeDamage(5, nullptr, false, false, nullptr, 1, false);
        EXPECT_EQ(Me->CurrentStats.health, Me->MaxStats.health);
        Frames(70);
        Me->TakeDamage(5, nullptr, false, false, nullptr, 1, false);
        EXPECT_LT(Me->CurrentStats.health, Me->MaxStats.health);
        // Undoes the last hit before the next case.
        Me->CurrentStats = Me->MaxStats;
    }
}

TEST_F(Revive, DecliningCompletesTheDeathAndAnAdvertEndingAfterItPaysNothing) {
    ClientStaticConfig::Instance()->RebirthNeedADCount = 2;
    Kill();
    WatchOne();
    ASSERT_EQ(Count(), "1/2");
    // The second advert is on when the player declines.
    ASSERT_TRUE(FramesUntil([] { return CSJRewardADMgr::Instance()->HasCached(); }, 60 * 2));
    Dialog->OnClickYes();
    // No frame runs between Yes and No, so the advert is still on when the death completes.
    Dialog->OnClickNo();
    EXPECT_FALSE(Open());
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Service->IsRunLost());
    EXPECT_FALSE(Service->IsRunWon());
    EXPECT_TRUE(Service->Cleaningup());
    // Five seconds let that advert play out. Its end reaches the store, whose progress is 2, but
    // RebirthADCount stays at 1 and no revive is spent.
    Frames(60 * 5);
    EXPECT_EQ(zv::Store::Instance().GetInt("WatchRewardProgress", 0), 2)
        << "the advert was watched to its end";
    EXPECT_TRUE(Me->IsDead);
    EXPECT_EQ(RunData::RebirthNumber, 3);
    EXPECT_EQ(RunData::RebirthADCount, 1) << "the watched one still counts at the next offer";
    EXPECT_FALSE(Open());
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(Revive, WithoutAnAdvertYesKeepsTheOfferOpenAndTimeStopped) {
    ClientStaticConfig::Instance()->OrderADReward = {"GDT"};
    Kill();
    // Each press is reported even though no advert comes, and neither press closes the dialog.
    Dialog->OnClickYes();
    Dialog->OnClickYes();
    Frames(120);
    EXPECT_EQ(Events, (std::vector<std::string>{"RewardAD_Buy_Rebirth", "RewardAD_Buy_Rebirth"}));
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Me->IsDead);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Service->IsRunLost());
    // A second death event while one is held changes nothing.
    EventHelper::DispatchPlayerWillDie([] { FAIL() << "a held death is not completed by another offer"; });
    EXPECT_TRUE(Open());
}

TEST_F(Revive, ShareRevivesOnceAndCountsItsShare) {
    auto* share = zv::GameObject::Create("Share")->AddComponent<WXShare>();
    Service->wxShare = share;
    // Set to 1 to show that a share leaves the advert count alone; a revive paid by adverts puts
    // it back to 0.
    RunData::RebirthADCount = 1;
    Kill();
    EXPECT_EQ(share->ShareCount(), 0);
    share->OnClickShare();
    EXPECT_FALSE(Me->IsDead);
    EXPECT_FALSE(Open());
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_EQ(RunData::RebirthNumber, 2);
    EXPECT_EQ(RunData::ShareReviveCount, 1);
    EXPECT_EQ(RunData::RebirthADCount, 1);
    // The offer it belonged to is over: another press revives nobody.
    share->OnClickShare();
    EXPECT_EQ(RunData::RebirthNumber, 2);
}

TEST_F(Revive, ACompletedDeathLosesTheRunInItsWavesAndWinsItPastThem) {
    struct Case {
        int wave;
        bool lost;
    };
    const int level = Difficulty.Level();
    // Read once before both cases. The losing one comes first and must leave this value as it is;
    // wave 20 then records 21.
    const int before = SaveData::Instance()->GetDifficultyMaxLevel(level);
    // The run has 20 waves: a death in wave 4 is a loss, while 20 is past the last and a win.
    for (const Case& c : {Case{4, true}, Case{20, false}}) {
        SCOPED_TRACE(c.wave);
        // A fresh service for each: an outcome, once decided, stays for the scene.
        zv::GameObject::DestroyImmediate(&Service->Owner());
        Service = zv::GameObject::Create("MainService")->AddComponent<MainService>();
        // The new service gets the wiring the rig gave the old one, and the frame starts it.
        Service->SpawnerManager = Spawner;
        Service->Player = Me;
        Frame();
        // Brings back the player killed in the previous case.
        Me->Rebirth();
        Me->Init();
        RunData::RebirthNumber = 0;
        RunData::GameWave = c.wave;
        Kill();
        EXPECT_FALSE(Open()) << "no revive left: no offer";
        EXPECT_EQ(Service->IsRunLost(), c.lost);
        EXPECT_EQ(Service->IsRunWon(), !c.lost);
        EXPECT_TRUE(Service->Cleaningup());
        // Only the win records its wave as the difficulty's best.
        EXPECT_EQ(SaveData::Instance()->GetDifficultyMaxLevel(level), c.lost ? before : c.wave + 1);
    }
}
