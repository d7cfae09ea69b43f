/*
 * Exercises the gate before a forced advert, a routine started on a caller's component that runs a
 * callback at the end of the frame unless adverts are paused. A pause comes from the static NOAD
 * flag, raised by enough rewarded views, or from a value in the store. The tests start the routine
 * with Gate(), step frames and read Runs. The flag, the store and the configuration are
 * process-wide, so the fixture resets them around a test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "game/adgate/Advertisement.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "tests/support/EngineTest.h"

namespace {

// A component of the caller's, the one the gate's routine runs on.
class Caller : public zv::Component {};

class AdvertisementTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        Advertisement::NOAD = false;
        Owner = zv::GameObject::Create("GameManager")->AddComponent<Caller>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Advertisement::NOAD = false;
        ClientStaticConfig::ResetInstance();
        zv::Store::Instance().Close();
    }
    void Gate() {
        Owner->StartRoutine(Advertisement::PlayAD([this] { ++Runs; }));
    }

    Caller* Owner = nullptr;
    int Runs = 0;
};

TEST_F(AdvertisementTest, TheCallbackRunsOnceAtTheEndOfTheFrame) {
    Gate();
    EXPECT_EQ(Runs, 0);
    // A pause that starts after the gate does not stop it.
    Advertisement::NOAD = true;
    Frame();
    EXPECT_EQ(Runs, 1);
    Frames(3);
    EXPECT_EQ(Runs, 1);
}

TEST_F(AdvertisementTest, EnoughRewardedViewsTodayPauseForcedAdverts) {
    ClientStaticConfig::Instance()->PauseADNumber = 3;
    EventHelper::DispatchWatchRewardAD();
    EventHelper::DispatchWatchRewardAD();
    Gate();
    Frame();
    EXPECT_EQ(Runs, 1) << "two views: forced adverts still run";
    // This view makes three, which reaches PauseADNumber and raises NOAD at once.
    EventHelper::DispatchWatchRewardAD();
    EXPECT_TRUE(Advertisement::NOAD);
    Gate();
    Frames(2);
    EXPECT_EQ(Runs, 1) << "the third view paused them: the advert is never asked for";
}

TEST_F(AdvertisementTest, OnlyAStoredOnePausesForGood) {
    struct Case {
        int Stored; // -1: no key
        int Runs;
    } cases[] = {{-1, 1}, {0, 1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        // No key is written for -1, so an absent key and a stored 0 are tested apart.
        if (c.Stored >= 0) zv::Store::Instance().SetInt(Advertisement::FOREVER_NOAD_KEY, c.Stored);
        Runs = 0;
        Gate();
        Frame();
        EXPECT_EQ(Runs, c.Runs) << c.Stored;
        EXPECT_EQ(Advertisement::ForeverNOAD(), c.Stored == 1);
    }
}

TEST_F(AdvertisementTest, ACallerGoneBeforeTheEndOfTheFrameRunsNothing) {
    Gate();
    // Destroying the component's object ends the routine it carries, so the callback, which
    // captures this fixture, is dropped unrun.
    zv::GameObject::DestroyImmediate(&Owner->Owner());
    Frame();
    EXPECT_EQ(Runs, 0);
}

} // namespace
