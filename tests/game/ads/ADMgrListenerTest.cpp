/*
 * Tests the component that listens to the advert manager: it spaces out queued rewarded loads,
 * runs one delayed show retry and writes a log line per event. Requests and retries go in through
 * static calls and are worked off as frames pass, so the tests step frames and watch the queue,
 * the callback or the log. The listener looks for its manager when it starts, which makes the
 * order of creation matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/game/ads/AdsRig.h"

namespace ads_test {
namespace {

class ADMgrListenerTest : public AdsRig {};

TEST_F(ADMgrListenerTest, RewardRequestsLeaveOneAFrameMoreThanAPaceApart) {
    const double start = zv::Time::RealtimeSinceStartup();
    ADMgrListener::RequestReward(EADSDKType::CSJReward);
    ADMgrListener::RequestReward(EADSDKType::CSJReward);
    ADMgrListener::RequestReward(EADSDKType::GDTReward);
    ASSERT_EQ(Listener->RequestQueue().size(), 3u);
    std::vector<double> left;
    // The limit of 200 frames keeps a queue that never drains from hanging the test.
    for (int i = 0; i < 200 && left.size() < 3; ++i) {
        const std::size_t before = Listener->RequestQueue().size();
        Frame();
        ASSERT_LE(before - Listener->RequestQueue().size(), 1u) << "one a frame";
        if (Listener->RequestQueue().size() < before) left.push_back(zv::Time::RealtimeSinceStartup());
    }
    ASSERT_EQ(left.size(), 3u);
    double previous = start;
    for (double at : left) {
        EXPECT_GT(at - previous, 0.7);
        // A frame lasts 1/60 s, so a request leaves within one frame of 0.7 s; the extra half
        // frame allows for rounding.
        EXPECT_LT(at - previous, 0.7 + 1.5 / 60) << "at the first frame past the pace";
        previous = at;
    }
}

TEST_F(ADMgrListenerTest, AShowRetryRunsOnceAfterASecondUnlessCleared) {
    int runs = 0;
    ADMgrListener::Register([&](bool) { ++runs; });
    Frames(30);
    ADMgrListener::Clear();
    Frames(120);
    EXPECT_EQ(runs, 0);

    std::vector<bool> args;
    ADMgrListener::Register([&](bool ok) { args.push_back(ok); });
    Frames(60); // exactly one second: not yet
    EXPECT_TRUE(args.empty());
    // The retry needs more than one second to have passed, so it has run by frame 62.
    Frames(2);
    EXPECT_EQ(args, std::vector<bool>{false});
    Frames(120);
    EXPECT_EQ(args.size(), 1u);
}

TEST_F(ADMgrListenerTest, EachEventIsOneLogLineAndNothingWithoutAManager) {
    zv::Log::Capture log;
    Mgr->TriggerADComplete(EADSDKType::CSJReward, "ADVideoComplete");
    Mgr->TriggerADLoadFail(EADSDKType::GDTReward, "5004");
    Mgr->TriggerADSkiped(static_cast<EADSDKType>(777), "");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].Text, "OnADComplete:CSJReward Msg:ADVideoComplete");
    EXPECT_EQ(log.Lines()[1].Text, "OnADLoadFail:GDTReward Msg:5004");
    EXPECT_EQ(log.Lines()[2].Text, "OnADSkiped:777 Msg:");

    // A listener that started before any manager existed stays deaf.
    zv::ResetEngine();
    zv::GameObject::Create("Early")->AddComponent<ADMgrListener>();
    // This frame starts the listener while no manager exists.
    Frame();
    zv::GameObject::Create("Late")->AddComponent<ADMgr>();
    Frame();
    log.Clear();
    ADMgr::Instance()->TriggerADShow(EADSDKType::CSJReward, "ADVIDEO_SHOW");
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace ads_test
