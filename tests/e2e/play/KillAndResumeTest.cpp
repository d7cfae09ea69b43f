// The player script's run killed (SIGKILL) at random moments, in waves, in rest phases and
// around their saves; each time the game starts again on the same store: the profile and the
// snapshot read back, a saved run goes on from its last rest phase, and nothing stored before
// the last save is lost.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/play/PlayedRun.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int KILLS = 20;
// A life of the game before its kill: enough to reach a run (a third of a second) and to
// end anywhere in a wave or a rest phase after that.
constexpr int SHORTEST_LIFE_MS = 300;
constexpr int LONGEST_LIFE_MS = 2200;

// Starts the game as a child through the shell (so its streams go to a file) and kills it
// with SIGKILL after lifeMs; false when it ended on its own before.
bool PlayAndKill(const fs::path& data, const fs::path& report, int seed, int lifeMs) {
    const std::string command =
        "exec " +
        zv_play::PlayCommand(data, "--play " + std::to_string(seed) + " --report " + report.string()) +
        " >>" + (data / "game.log").string() + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        ADD_FAILURE() << "cannot start " << command;
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return true;
}

class KillAndResume : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = zv_test::MakeTempFolder("zv_kill"); }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

} // namespace

TEST_F(KillAndResume, TwentyKillsLoseNothingBeyondTheLastSaveAndTheRunGoesOnFromItsRestPhase) {
    std::mt19937 random(43);
    std::uniform_int_distribution<int> life(SHORTEST_LIFE_MS, LONGEST_LIFE_MS);
    zv_play::Stored before;
    int resumes = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const fs::path report = m_Dir / ("report" + std::to_string(kill) + ".jsonl");
        PlayAndKill(m_Dir, report, kill + 1, life(random));

        // Whatever the moment, the store reads back whole.
        const zv_play::Stored after = zv_play::ReadStore(m_Dir);
        EXPECT_FALSE(after.BackedUp) << "a stored record was found damaged and put aside";
        EXPECT_GE(after.BestWave, before.BestWave) << "the best wave went back";
        if (before.Profile && after.Profile) {
            EXPECT_GE(after.Profile->DiamondNumber, before.Profile->DiamondNumber) << "diamonds were lost";
        }

        const std::vector<json> lines = zv_play::ReadReport(report);
        const std::vector<json> starts = zv_play::Events(lines, "start");
        if (before.Snapshot && !starts.empty()) {
            // A saved run is continued, from the rest phase it was saved in: its first wave is
            // the one after it.
            EXPECT_TRUE(starts[0]["resumed"].get<bool>());
            ++resumes;
            const std::vector<json> waves = zv_play::Events(lines, "wave");
            if (!waves.empty()) {
                EXPECT_EQ(waves[0]["wave"].get<int>(), before.Snapshot->GameWave + 2);
            }
        }
        if (before.Snapshot && after.Snapshot) {
            EXPECT_GE(after.Snapshot->GameWave, before.Snapshot->GameWave) << "the run went back";
        }
        before = after;
    }
    EXPECT_GT(resumes, 0) << "no kill left a saved run to resume";
    const std::vector<std::string> errors = zv_play::ErrorLines(m_Dir / "game.log");
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);
}
