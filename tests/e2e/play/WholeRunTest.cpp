// A whole run at the first difficulty, played headless by the player script from a first
// start on an empty store: every wave is entered, the run ends, and what it reports agrees
// with what it stored.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/play/PlayedRun.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int SEED = 7;
constexpr int WAVES = 20;

class WholeRun : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = zv_test::MakeTempFolder("zv_play"); }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

} // namespace

TEST_F(WholeRun, TheFirstDifficultyIsPlayedFromTheConsentToItsEndAndTheProfileAgrees) {
    const fs::path report = m_Dir / "report.jsonl";
    const fs::path log = m_Dir / "game.log";
    const zv_test::CommandResult r = zv_test::RunCommand(
        zv_play::PlayCommand(m_Dir, "--play " + std::to_string(SEED) + " --report " + report.string()) +
        " >" + log.string());
    ASSERT_EQ(r.Code, 0) << "the log is in " << log;
    const std::vector<json> lines = zv_play::ReadReport(report);

    ASSERT_EQ(zv_play::Events(lines, "start").size(), 1u);
    const std::vector<json> finish = zv_play::Events(lines, "finish");
    ASSERT_EQ(finish.size(), 1u);
    const int last = finish[0]["wave"].get<int>();
    const std::string outcome = finish[0]["outcome"].get<std::string>();
    ASSERT_TRUE(outcome == "win" || outcome == "loss") << outcome;
    if (outcome == "win") {
        EXPECT_EQ(last, WAVES);
    }
    ASSERT_GE(last, 1);
    ASSERT_LE(last, WAVES);

    // Every wave up to the last one entered once, in order; the run's experience and level
    // only grow and its gold is never below zero.
    const std::vector<json> waves = zv_play::Events(lines, "wave");
    ASSERT_EQ(waves.size(), static_cast<std::size_t>(last));
    double xp = 0;
    int level = 0;
    for (std::size_t i = 0; i < waves.size(); ++i) {
        SCOPED_TRACE("wave " + std::to_string(i + 1));
        EXPECT_EQ(waves[i]["wave"].get<int>(), static_cast<int>(i) + 1);
        EXPECT_GE(waves[i]["gold"].get<int>(), 0);
        EXPECT_GE(waves[i]["level"].get<int>(), level);
        if (waves[i]["level"].get<int>() == level) {
            EXPECT_GE(waves[i]["xp"].get<double>(), xp - 1e-3);
        }
        level = waves[i]["level"].get<int>();
        xp = waves[i]["xp"].get<double>();
    }
    EXPECT_GE(finish[0]["level"].get<int>(), level);

    // Each wave but the last has its rest phase, and the snapshot stored there holds what
    // the run showed at that moment.
    const std::vector<json> rests = zv_play::Events(lines, "rest");
    ASSERT_EQ(rests.size(), static_cast<std::size_t>(last - 1));
    for (std::size_t i = 0; i < rests.size(); ++i) {
        SCOPED_TRACE("rest after wave " + std::to_string(i + 1));
        EXPECT_EQ(rests[i]["wave"].get<int>(), static_cast<int>(i) + 1);
        if (!rests[i].contains("saved")) continue;
        const json& saved = rests[i]["saved"];
        EXPECT_EQ(saved["gold"], rests[i]["gold"]);
        EXPECT_EQ(saved["level"], rests[i]["level"]);
        EXPECT_NEAR(saved["xp"].get<double>(), rests[i]["xp"].get<double>(), 1e-3);
    }

    // The profile: the best wave of the difficulty is the last one cleared; the finished run
    // leaves no snapshot to resume.
    const zv_play::Stored stored = zv_play::ReadStore(m_Dir);
    EXPECT_EQ(stored.BestWave, outcome == "win" ? WAVES : last - 1);
    EXPECT_FALSE(stored.Snapshot.has_value());
    EXPECT_TRUE(stored.Profile.has_value());

    const std::vector<std::string> errors = zv_play::ErrorLines(log);
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);
}
