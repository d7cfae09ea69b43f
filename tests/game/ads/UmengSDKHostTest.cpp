#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ads/UmengSDKHost.h"
#include "game/frame/Reporter.h"

namespace {

TEST(UmengSDKHostTest, EventsReachOnlyAStartedHost) {
    zv::Log::SetConsole(false);
    zv::Log::Capture capture;
    Reporter::Event("StartGame", "");
    {
        UmengSDKHost host; // exists, not started
        Reporter::Event("StartGame", "");
        EXPECT_TRUE(capture.Lines().empty());

        host.Start();
        Reporter::Event("GameClick", "Live");
        Reporter::Event("StartGame", "");
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].Text, "analytics event GameClick Live");
        EXPECT_EQ(capture.Lines()[1].Text, "analytics event StartGame");
    }
    // The host is gone and took its sink along: dropped, not kept for later.
    EXPECT_EQ(UmengSDKHost::ins, nullptr);
    EXPECT_FALSE(Reporter::HasSink());
    Reporter::Event("GameFail", "");
    EXPECT_EQ(capture.Lines().size(), 2u);
}

} // namespace
