// The zervane program as a user meets it: its options, its exit codes and what it says.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Result = zv_test::CommandResult;

// env: variables set or unset ("-NAME") for the program only.
Result RunZervane(const std::string& args, const std::string& env = "") {
    // Splits env at spaces and hands the words to the env command: "-DISPLAY A=1" becomes "env -u
    // DISPLAY A=1" followed by the program and its arguments. Names to unset must come before
    // settings, because env stops reading options at the first assignment.
    std::string command = "env";
    for (std::size_t at = 0; at < env.size();) {
        const std::size_t end = env.find(' ', at);
        const std::string word = env.substr(at, end == std::string::npos ? std::string::npos : end - at);
        command += word[0] == '-' ? " -u " + word.substr(1) : " " + word;
        // Without this exit, adding one to npos would wrap round to zero and the loop would start
        // over for ever.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return zv_test::RunCommand(command + " " + ZERVANE + " " + args);
}

// Gives each test a temporary folder of its own and removes it with everything inside, so files
// from one run cannot affect the next.
class ZervaneProgram : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = zv_test::MakeTempFolder("zv_program"); }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path m_Dir;
};

TEST_F(ZervaneProgram, HelpAndUnknownOptions) {
    for (const char* help : {"--help", "-h"}) {
        const Result r = RunZervane(help);
        EXPECT_EQ(r.Code, 0) << help;
        EXPECT_NE(r.Out.find("usage: zervane"), std::string::npos) << help;
        EXPECT_NE(r.Out.find("--headless"), std::string::npos) << help;
    }
    const Result r = RunZervane("--fullscreen");
    // A wrong command line exits with 2, while a run that fails later exits with 1.
    EXPECT_EQ(r.Code, 2);
    EXPECT_NE(r.Out.find("Unknown option: --fullscreen"), std::string::npos) << r.Out;
}

TEST_F(ZervaneProgram, AFrameThatCannotBeWrittenFailsTheRun) {
    // Makes a folder under the very name the second case wants to write its picture to.
    fs::create_directories(m_Dir / "taken.png");
    const struct {
        std::string Png;
        int Code;
    } cases[] = {
        {(m_Dir / "frame.png").string(), 0},
        {(m_Dir / "taken.png").string(), 1}, // a folder in the way
        {(m_Dir / "none" / "frame.png").string(), 1},
        {"/dev/full", 1}, // a full disk
    };
    // The /dev/full device can be opened but refuses the data written to it, so that case passes
    // only if the program notices failed writes as well as failed opens.
    for (const auto& c : cases) {
        const Result r = RunZervane("--headless --frames 2 --png " + c.Png);
        EXPECT_EQ(r.Code, c.Code) << c.Png << "\n" << r.Out;
    }
    // The exit code alone does not show that a picture was written, so the file's size is checked
    // too.
    EXPECT_GT(fs::file_size(m_Dir / "frame.png"), 0u);
}

TEST_F(ZervaneProgram, FoldersWhereContentFilesShouldBeAreRefusedAndTheGameGoesOn) {
    // The game's content with a folder in place of every picture.
    const fs::path content = m_Dir / "content";
    fs::copy(fs::path(ZV_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // The paths are collected first and replaced afterwards, because changing a tree while a
    // directory iterator walks it gives unspecified results.
    std::vector<fs::path> pictures;
    for (const auto& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file() && e.path().extension() == ".png") pictures.push_back(e.path());
    // With no pictures found, nothing would be replaced and the run below would prove nothing.
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& p : pictures) {
        fs::remove(p);
        fs::create_directory(p);
    }
    const Result r = RunZervane("--headless --frames 3 --content " + content.string() + " --png " +
                                (m_Dir / "frame.png").string());
    EXPECT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("not an image"), std::string::npos) << r.Out;
}

TEST_F(ZervaneProgram, AFolderWhereAContentFileShouldBeIsRefusedAndTheGameGoesOn) {
    // The consent panel is the first content file the game reads.
    fs::create_directories(m_Dir / "content" / "ui" / "Privacy.screen.json");
    // The content folder holds nothing but the misplaced folder, so the game must also get through
    // its frames without its other content.
    const Result r = RunZervane("--headless --frames 2 --content " + (m_Dir / "content").string() +
                                " --png " + (m_Dir / "frame.png").string());
    EXPECT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("ui/Privacy.screen"), std::string::npos) << r.Out;
}

TEST_F(ZervaneProgram, WithoutADisplayItSaysSoAndPointsToHeadless) {
    // Unsetting all three variables keeps the result the same on a desktop and on a machine
    // without a screen.
    const Result r =
        RunZervane("--content " + (m_Dir / "content").string(), "-DISPLAY -WAYLAND_DISPLAY -SDL_VIDEODRIVER");
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_NE(r.Out.find("--headless"), std::string::npos) << r.Out;
}

} // namespace
