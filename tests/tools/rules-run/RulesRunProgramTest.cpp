// The rules-run program as a user meets it: its options, its exit codes and what reaches stderr.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Result = zv_test::CommandResult;

// The line goes through the shell, so args is split at spaces. RunCommand merges both streams,
// which is why the tests look for warnings and errors in Out.
Result RunProgram(const std::string& args) {
    return zv_test::RunCommand(std::string(RULES_RUN) + " " + args);
}

// Each test gets its own folder for a store file or a copy of the content, removed afterwards with
// all it holds.
class RulesRunProgram : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = zv_test::MakeTempFolder("zv_rulesrun"); }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

TEST_F(RulesRunProgram, HelpAndRefusedOptions) {
    for (const char* help : {"--help", "-h"}) {
        const Result r = RunProgram(help);
        EXPECT_EQ(r.Code, 0) << help;
        EXPECT_NE(r.Out.find("usage: rules-run"), std::string::npos) << help;
    }
    struct Case {
        const char* Args;
        const char* Says;
    };
    // Says is matched as a fragment of the output. The second seed is 2 to the power 64, one more
    // than 64 unsigned bits hold, and "2x" checks that a number with trailing letters is refused
    // rather than read as 2.
    const Case refused[] = {
        {"--colour red", "unknown option --colour"},
        {"--waves", "--waves takes a value"},
        {"--character 4294968297", "--character is from 0 to 2147483647"}, // would wrap to 1001
        {"--character -1", "--character is from 0"},
        {"--difficulty 99999999999", "--difficulty is from 0"},
        {"--waves 0", "--waves is from 1 to 1000"},
        {"--waves 1001", "--waves is from 1 to 1000"},
        {"--resume-after 2000", "--resume-after is from 0 to 1000"},
        {"--seed -1", "--seed is a whole number"},
        {"--seed 18446744073709551616", "--seed is a whole number"},
        {"--waves 2x", "--waves is from 1 to 1000"},
    };
    for (const Case& c : refused) {
        const Result r = RunProgram(c.Args);
        // Code 2 marks a refused command line, apart from the 1 that a missing store folder gives
        // in the next test.
        EXPECT_EQ(r.Code, 2) << c.Args;
        EXPECT_NE(r.Out.find(c.Says), std::string::npos) << c.Args << "\n" << r.Out;
    }
}

TEST_F(RulesRunProgram, AMissingStoreFolderIsNamedNotMade) {
    const fs::path store = m_Dir / "missing" / "run.db";
    const Result r = RunProgram("--waves 1 --store " + store.string());
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("does not exist"), std::string::npos) << r.Out;
    // The refusal must leave the disk as it was, without creating the folder on the way.
    EXPECT_FALSE(fs::exists(m_Dir / "missing"));

    // The counterpart: when the folder exists, a store file that doesn't is created.
    const Result made = RunProgram("--waves 1 --store " + (m_Dir / "run.db").string());
    EXPECT_EQ(made.Code, 0) << made.Out;
    EXPECT_TRUE(fs::exists(m_Dir / "run.db"));
}

TEST_F(RulesRunProgram, WarningsOfTheContentReachStderr) {
    // A copy of the content with one field of the wrong type: kept at its default, and said so.
    const fs::path content = m_Dir / "content";
    // The edit below is made in a copy, so the source tree's content stays untouched for other
    // tests.
    fs::copy(fs::path(ZV_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path items = content / "Singletons" / "GameData.json";
    std::ifstream in(items);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const auto at = text.find("\"CoinsDropped\": 15");
    // The test depends on this exact text in the content; if the value or spacing there changes,
    // it stops here instead of running unedited content.
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the text searched for, quotes, colon and space included, so the number
    // is replaced whole and the JSON stays well formed.
    text.replace(at, 18, "\"CoinsDropped\": \"many\"");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the program reads it.
    std::ofstream(items) << text;

    const Result r = RunProgram("--waves 1 --content " + content.string());
    // A field of the wrong type is a warning, not a failure: the program exits with 0 and still
    // prints its line for wave 1.
    EXPECT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("CoinsDropped: is"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("keeping the default"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"wave\":1"), std::string::npos) << r.Out;
}

} // namespace
