/*
 * Checks the static event hub: who gets called, in what order and with which arguments, and the
 * extra work done when a reward advert has been watched. That dispatch raises a stored counter,
 * compares it with a configured limit to set the advert pause, and only then calls the listeners.
 * Listener lists, configuration and pause flag are all static, so the fixture resets them around
 * each test.
 */
#include <climits>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/adgate/Advertisement.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "tests/support/EngineTest.h"

namespace {

class EventHelperTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An in-memory store starts without a watch count, so the first dispatch brings it to 1.
        zv::Store::Instance().OpenInMemory();
        ClientStaticConfig::ResetInstance();
        Advertisement::NOAD = false;
    }
    // The lists outlive the test while the listeners refer to its locals, so each list used here
    // is emptied. A test that subscribes to another event must add it here.
    void TearDown() override {
        EventHelper::onGoldChanged.Clear();
        EventHelper::onHealingEffect.Clear();
        EventHelper::onWatchRewardAD.Clear();
        EventHelper::onStatUpdated.Clear();
        EventHelper::onPlayerWillDie.Clear();
        ClientStaticConfig::ResetInstance();
        Advertisement::NOAD = false;
        EngineTest::TearDown();
    }
};

TEST_F(EventHelperTest, DeliversInSubscriptionOrderAndNothingToRemovedListeners) {
    std::vector<std::string> log;
    // Add returns a token, and Remove needs it to find that one subscription.
    auto a = EventHelper::onGoldChanged.Add([&](int g) { log.push_back("a" + std::to_string(g)); });
    auto b = EventHelper::onGoldChanged.Add([&](int g) { log.push_back("b" + std::to_string(g)); });
    auto c = EventHelper::onGoldChanged.Add([&](int g) { log.push_back("c" + std::to_string(g)); });

    EventHelper::DispatchOnGoldChanged(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7", "c7"}));

    log.clear();
    EXPECT_TRUE(EventHelper::onGoldChanged.Remove(b));
    EventHelper::DispatchOnGoldChanged(8);
    EXPECT_EQ(log, (std::vector<std::string>{"a8", "c8"}));

    log.clear();
    EventHelper::onGoldChanged.Remove(a);
    EventHelper::onGoldChanged.Remove(c);
    EventHelper::DispatchOnGoldChanged(9);
    EXPECT_TRUE(log.empty());
}

// Each Add is a subscription of its own even for the same handler: two calls from the first
// dispatch, one from the second, three in all.
TEST_F(EventHelperTest, AListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    int calls = 0;
    auto handler = [&](int, bool) { ++calls; };
    auto first = EventHelper::onHealingEffect.Add(handler);
    EventHelper::onHealingEffect.Add(handler);
    EventHelper::DispatchOnHealingEffect(3);
    EXPECT_EQ(calls, 2);
    EventHelper::onHealingEffect.Remove(first);
    EventHelper::DispatchOnHealingEffect(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(EventHelperTest, ArgumentsReachTheListeners) {
    int healed = 0;
    bool flag = true;
    EventHelper::onHealingEffect.Add([&](int v, bool f) { healed = v, flag = f; });
    EventHelper::DispatchOnHealingEffect(12);
    EXPECT_EQ(healed, 12);
    EXPECT_FALSE(flag); // the healing flag is always false from the hub

    // A non-null marker that is only compared, never dereferenced. Starting from null, the check
    // below would pass even if no listener ran.
    RunData* seenRun = reinterpret_cast<RunData*>(0x1);
    std::string seenStat;
    int seenChange = 0;
    EventHelper::onStatUpdated.Add(
        [&](RunData* r, std::string_view s, int c) { seenRun = r, seenStat = s, seenChange = c; });
    EventHelper::DispatchOnStatUpdated(nullptr, "stat_armor", -2);
    EXPECT_EQ(seenRun, nullptr);
    EXPECT_EQ(seenStat, "stat_armor");
    EXPECT_EQ(seenChange, -2);

    bool died = false;
    EventHelper::onPlayerWillDie.Add([](const std::function<void()>& die) { die(); });
    // The listener receives the death action itself and decides when to run it; here it does so at
    // once.
    EventHelper::DispatchPlayerWillDie([&] { died = true; });
    EXPECT_TRUE(died);
}

// The count belongs to the dispatch and not to a listener, so it rises with nobody subscribed.
TEST_F(EventHelperTest, WatchRewardADCountsEvenWithoutListeners) {
    EventHelper::DispatchWatchRewardAD();
    EventHelper::DispatchWatchRewardAD();
    EXPECT_EQ(zv::Store::Instance().GetInt("WatchRewardProgress"), 2);
    EXPECT_FALSE(Advertisement::NOAD); // far below the default limit of 99
}

TEST_F(EventHelperTest, WatchRewardADPausesForcedAdvertsAtTheLimitThenRaises) {
    ClientStaticConfig config;
    config.PauseADNumber = 3;
    ClientStaticConfig::SetInstance(config);
    // Starting at 1 with a limit of 3 puts the first dispatch below the limit, the second on it
    // and the third above.
    zv::Store::Instance().SetInt("WatchRewardProgress", 1);

    std::vector<std::pair<int, bool>> seen; // what a listener sees when it is called
    // Samples the state from inside the callback, which shows that the counter and flag are
    // updated before listeners run.
    EventHelper::onWatchRewardAD.Add(
        [&] { seen.emplace_back(zv::Store::Instance().GetInt("WatchRewardProgress"), Advertisement::NOAD); });

    EventHelper::DispatchWatchRewardAD(); // 2: still below
    EventHelper::DispatchWatchRewardAD(); // 3: at the limit
    EventHelper::DispatchWatchRewardAD(); // 4: above stays paused
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {4, true}}));

    // A day reset by the menu brings the count down; the next paid advert lifts the pause.
    zv::Store::Instance().SetInt("WatchRewardProgress", 0);
    // The count goes from 0 to 1, below 3, so the flag is worked out anew on each dispatch and can
    // be cleared as well as set.
    EventHelper::DispatchWatchRewardAD();
    EXPECT_FALSE(Advertisement::NOAD);

    // A stored count at the very top stays there, and so does the pause.
    zv::Store::Instance().SetInt("WatchRewardProgress", INT_MAX);
    // Adding one here would overflow, so the count has to stay at INT_MAX.
    EventHelper::DispatchWatchRewardAD();
    EXPECT_EQ(zv::Store::Instance().GetInt("WatchRewardProgress"), INT_MAX);
    EXPECT_TRUE(Advertisement::NOAD);
}

} // namespace
