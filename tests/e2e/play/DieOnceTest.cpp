// The player script's death on purpose, headless from an empty store: the character dies in
// the first wave, the script takes the revive offer with as many adverts as the content's
// configuration asks for, and the revived character plays that wave and the next to their
// ends; the run's snapshot has spent one revive.
#include <filesystem>
#include <fstream>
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

class DieOnce : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = zv_test::MakeTempFolder("zv_die_once"); }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

json ContentConfig() {
    std::ifstream in(fs::path(ZV_SOURCE_DIR) / "content" / "config.json");
    return json::parse(in, nullptr, false);
}

// The presses on Yes the script made for its own death's offer, from the death to the revive.
std::size_t YesPressesForTheDeath(const fs::path& log) {
    std::ifstream in(log);
    std::size_t n = 0;
    bool dead = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Player script: died in wave") != std::string::npos) dead = true;
        if (line.find("Player script: revived in wave") != std::string::npos) break;
        if (dead && line.find("taps Panel/Yes") != std::string::npos) ++n;
    }
    return n;
}

} // namespace

TEST_F(DieOnce, TheCharacterDiesInTheFirstWaveIsRevivedOnceAndPlaysOn) {
    const json config = ContentConfig();
    ASSERT_FALSE(config.is_discarded());
    const int need = config.value("RebirthNeedADCount", 1);
    const int revives = config.value("RebirthCount", 3);
    ASSERT_GE(need, 1);
    ASSERT_GE(revives, 1);

    const fs::path report = m_Dir / "report.jsonl";
    const fs::path log = m_Dir / "game.log";
    const zv_test::CommandResult r = zv_test::RunCommand(
        zv_play::PlayCommand(m_Dir, "--play " + std::to_string(SEED) + " --waves 2 --die-once --report " +
                                        report.string()) +
        " >" + log.string());
    ASSERT_EQ(r.Code, 0) << "the log is in " << log;
    EXPECT_TRUE(zv_play::ErrorLines(log).empty()) << zv_play::ErrorLines(log).front();

    // In order: the first wave entered, the death and the revive in it, the second wave
    // entered, the stop as it ends; the run never ends.
    std::vector<std::string> seen;
    for (const json& line : zv_play::ReadReport(report)) {
        const std::string event = line.value("event", "");
        if (event == "wave" || event == "died" || event == "revived" || event == "stopped" ||
            event == "finish")
            seen.push_back(event + " " + std::to_string(line.value("wave", 0)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"wave 1", "died 1", "revived 1", "wave 2", "stopped 2"}));

    // Yes pressed once per advert the offer asks for, each advert watched to its end.
    EXPECT_EQ(YesPressesForTheDeath(log), static_cast<std::size_t>(need));

    const zv_play::Stored stored = zv_play::ReadStore(m_Dir);
    ASSERT_TRUE(stored.Snapshot.has_value());
    EXPECT_EQ(stored.Snapshot->RebirthNumber, revives - 1);
    EXPECT_EQ(stored.Snapshot->RebirthADCount, 0);
}
