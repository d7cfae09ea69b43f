#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {

// An SDK's listener may log from its own thread while the game logs on the main one.
TEST(Log, LinesFromSeveralThreadsAllArriveWhole) {
    zv::Log::SetConsole(false);
    zv::Log::Capture capture;
    constexpr int THREADS = 4;
    constexpr int LINES = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < LINES; ++i)
                zv::Log::InfoF("writer {} line {}", t, i);
        });
    for (std::thread& w : writers)
        w.join();
    ASSERT_EQ(capture.Lines().size(), std::size_t(THREADS * LINES));
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(capture.Count("writer " + std::to_string(t) + " line "), std::size_t(LINES));
}

} // namespace
