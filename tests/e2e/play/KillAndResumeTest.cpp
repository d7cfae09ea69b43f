// The player script's run killed (SIGKILL) at random moments, in waves, in rest phases and
// right as the game stores the run or the profile; each time the game starts again on the same
// store: the profile and the snapshot read back, a saved run goes on from its last rest phase
// holding exactly what was stored last, and no currency, card record or best wave goes back.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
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
using Clock = std::chrono::steady_clock;

constexpr int KILLS = 20;
// A life of the game before its kill: enough to reach a run (a third of a second) and to
// end anywhere in a wave or a rest phase after that.
constexpr int SHORTEST_LIFE_MS = 300;
constexpr int LONGEST_LIFE_MS = 2200;
// An aimed life ends this long (at most) after the report names a step the game stores at
// once: a rest phase opening, a purchase, a card or box item taken, a reroll, the run's end.
// The store is written within a frame or two of it, a fraction of a millisecond headless.
constexpr int LONGEST_AIM_US = 1500;
// An aimed life that meets no such step is killed anyway after this long.
constexpr int LONGEST_AIMED_LIFE_MS = 4000;
const std::set<std::string> STORING_STEPS{"rest_entered", "bought",   "card_taken", "box_taken",
                                          "box_recycled", "rerolled", "finish",     "end_page"};

// A kill: after a random life, or aimed at the n-th storing step of the life plus a delay.
struct Kill {
    int LifeMs = 0;
    int AimAtStep = 0; // 0: not aimed
    int DelayUs = 0;
};

// The storing steps among the report's complete lines read so far.
int StoringSteps(const fs::path& report, std::size_t& readTo, int& seen) {
    std::ifstream in(report);
    if (!in) return seen;
    in.seekg(static_cast<std::streamoff>(readTo));
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) break; // a line still being written
        readTo += line.size() + 1;
        const json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_discarded() && STORING_STEPS.contains(parsed.value("event", ""))) ++seen;
    }
    return seen;
}

enum class Ended { Alone, AfterItsLife, AtItsStep };

// Starts the game as a child through the shell (so its streams go to a file) and kills it
// with SIGKILL as the kill says.
Ended PlayAndKill(const fs::path& data, const fs::path& report, int seed, const Kill& kill) {
    const std::string command =
        "exec " +
        zv_play::PlayCommand(data, "--play " + std::to_string(seed) + " --report " + report.string()) +
        " >>" + (data / "game.log").string() + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        ADD_FAILURE() << "cannot start " << command;
        return Ended::Alone;
    }
    const auto until =
        Clock::now() + std::chrono::milliseconds(kill.AimAtStep ? LONGEST_AIMED_LIFE_MS : kill.LifeMs);
    std::size_t readTo = 0;
    int steps = 0;
    int status = 0;
    Ended ended = Ended::AfterItsLife;
    while (Clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return Ended::Alone;
        if (kill.AimAtStep && StoringSteps(report, readTo, steps) >= kill.AimAtStep) {
            // Spun, not slept: a sleep would overshoot the store's write by far.
            const auto at = Clock::now() + std::chrono::microseconds(kill.DelayUs);
            while (Clock::now() < at) {
            }
            ended = Ended::AtItsStep;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(kill.AimAtStep ? 100 : 5000));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return ended;
}

std::vector<int> Ints(const json& list) {
    return list.is_array() ? list.get<std::vector<int>>() : std::vector<int>{};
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
    std::uniform_int_distribution<int> step(1, 3);
    std::uniform_int_distribution<int> delay(0, LONGEST_AIM_US);
    zv_play::Stored before;
    int resumes = 0;
    int aimed = 0;
    for (int k = 0; k < KILLS; ++k) {
        // Every other life is aimed at a save.
        const Kill kill = k % 2 == 0 ? Kill{life(random), 0, 0} : Kill{0, step(random), delay(random)};
        SCOPED_TRACE("kill " + std::to_string(k + 1) +
                     (kill.AimAtStep ? " at storing step " + std::to_string(kill.AimAtStep) + " + " +
                                           std::to_string(kill.DelayUs) + " us"
                                     : " after " + std::to_string(kill.LifeMs) + " ms"));
        const fs::path report = m_Dir / ("report" + std::to_string(k) + ".jsonl");
        if (PlayAndKill(m_Dir, report, k + 1, kill) == Ended::AtItsStep) ++aimed;

        // Whatever the moment, the store reads back whole.
        const zv_play::Stored after = zv_play::ReadStore(m_Dir);
        EXPECT_FALSE(after.BackedUp) << "a stored record was found damaged and put aside";

        // Nothing the profile held goes back: currencies, the pass, best waves, card records
        // (the diamonds gathered towards the lottery are spent by it, so they may).
        if (before.Profile && after.Profile) {
            const PlayerSave& was = *before.Profile;
            const PlayerSave& is = *after.Profile;
            EXPECT_GE(is.DiamondNumber, was.DiamondNumber) << "diamonds were lost";
            EXPECT_GE(is.MiddleCurrencyNumber, was.MiddleCurrencyNumber);
            EXPECT_GE(is.HighCurrencyNumber, was.HighCurrencyNumber);
            EXPECT_GE(is.PassLevel, was.PassLevel);
            if (is.PassLevel == was.PassLevel) {
                EXPECT_GE(is.CurrentPassEx, was.CurrentPassEx) << "the pass lost experience";
            }
        }
        EXPECT_TRUE(!before.Profile || after.Profile) << "the profile went";
        if (!before.BestWaves.empty()) {
            ASSERT_EQ(after.BestWaves.size(), before.BestWaves.size());
        }
        for (std::size_t d = 0; d < before.BestWaves.size(); ++d)
            EXPECT_GE(after.BestWaves[d], before.BestWaves[d])
                << "the best wave of difficulty " << d << " went back";
        for (const auto& [key, value] : before.CardRecords) {
            const auto now = after.CardRecords.find(key);
            EXPECT_TRUE(now != after.CardRecords.end() && now->second >= value) << key << " went back";
        }

        // A saved run is continued from the rest phase it was saved in, holding exactly what
        // the snapshot held; its first wave is the one after it.
        const std::vector<json> lines = zv_play::ReadReport(report);
        {
            std::string ev;
            for (const json& l : lines)
                ev += l.value("event", "") + " ";
        }
        const std::vector<json> starts = zv_play::Events(lines, "start");
        if (before.Snapshot && !starts.empty()) {
            EXPECT_TRUE(starts[0]["resumed"].get<bool>());
            ++resumes;
            const GameSave& saved = *before.Snapshot;
            if (const std::vector<json> resumed = zv_play::Events(lines, "resumed"); !resumed.empty()) {
                const json& r = resumed[0];
                EXPECT_EQ(r["wave"].get<int>(), saved.GameWave + 1);
                EXPECT_EQ(r["gold"].get<int>(), saved.Gold) << "gold stored before the kill was lost";
                EXPECT_EQ(r["bonus_gold"].get<int>(), saved.BonusGold);
                EXPECT_EQ(r["level"].get<int>(), saved.CurrentLevel);
                EXPECT_NEAR(r["xp"].get<double>(), saved.CurrentXp, 1e-3);
                EXPECT_EQ(Ints(r["weapons"]), saved.Weapons)
                    << "the run's weapons differ from its snapshot's";
                EXPECT_EQ(Ints(r["items"]), saved.Items) << "the run's items differ from its snapshot's";
                EXPECT_EQ(Ints(r["level_ups"]), saved.LevelUpItems)
                    << "the run's level-up cards differ from its snapshot's";
            }
            const std::vector<json> waves = zv_play::Events(lines, "wave");
            if (!waves.empty()) {
                EXPECT_EQ(waves[0]["wave"].get<int>(), saved.GameWave + 2);
            }
        }
        if (before.Snapshot && after.Snapshot) {
            EXPECT_GE(after.Snapshot->GameWave, before.Snapshot->GameWave) << "the run went back";
        }
        before = after;
    }
    EXPECT_GT(resumes, 0) << "no kill left a saved run to resume";
    // The aimed lives met the saves they aimed at (a life may end before its step).
    EXPECT_GE(aimed, KILLS / 4) << "too few kills landed at a save";
    const std::vector<std::string> errors = zv_play::ErrorLines(m_Dir / "game.log");
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);
}
