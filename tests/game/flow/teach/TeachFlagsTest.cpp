// The tutorial's flags: stored under their key, read back by the next process, bounded to ten
// whatever the store or the content hold.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/StoredSettingsX.h"
#include "tests/game/flow/teach/TeachWorld.h"

// Checks the tutorial's flags along their whole path: written by script steps, saved to the store,
// read back, and refused or skipped when an index lies outside 0 to 9. Most tests work on a store
// in memory within one process. The last one needs a real file and two further processes, which
// RunSelf() starts from this same executable. It copies this environment list into theirs and adds
// the role and the store path.
extern char** environ;

namespace teach::test {
namespace {

using TeachFlags = TeachWorld;

// Sets global flag 3 to 7 and saves the flags, when its condition holds.
const char* SAVER = R"({"AutoStartTeach": true, "teachLogics": [{"name": "Saver",
    "mCondition": [{"Type": "Global", "m_Index": 3, "m_Operate": "等于", "m_Value": 0}],
    "mStep": [{"Type": "Global", "m_Index": 3, "m_Value": 7}, {"Type": "Global", "m_Index": 9, "m_Value": 2},
              {"Type": "SaveData"}]}]})";

// The key is spelled out here rather than taken from the constant, so renaming the constant's
// value, which would orphan stored flags, fails the test.
TEST_F(TeachFlags, GlobalFlagsAreSavedUnderTheirKeyAndLocalOnesStartAtZero) {
    TeachManager* m = Build(Json::parse(SAVER));
    ASSERT_NE(m, nullptr);
    // The fill comes before the first frame, because that frame starts the tutorial and with it
    // the zeroing.
    m->LocalTeachData.fill(5);
    Frame();
    EXPECT_EQ(Local(0), 0) << "starting the tutorial zeroes the local flags";
    EXPECT_EQ(StoredSettingsX::GetIntArray("SaveGlobalTeachData"),
              (std::vector<int>{0, 0, 0, 7, 0, 0, 0, 0, 0, 2}));
}

// Twelve stored values are cut to ten, two are padded with zeros, and a missing key reads as ten
// zeros.
TEST_F(TeachFlags, StoredArraysAreReadAsTheirFirstTenValues) {
    struct Case {
        std::vector<int> Stored;
        TeachManager::Flags Read;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{4, 5}, {4, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A fresh store per case keeps the array of the case before from being read when nothing
        // is stored.
        zv::Store::Instance().OpenInMemory();
        if (!c.Stored.empty()) {
            ASSERT_TRUE(StoredSettingsX::SetIntArray(TeachManager::SaveGlobalTeachData, c.Stored));
        }
        TeachManager* m = Build(Scripts(Json::array()));
        ASSERT_NE(m, nullptr);
        // The nines show that ReadData() overwrites all ten flags, including those the stored
        // array does not reach.
        m->GlobalTeachData.fill(9);
        m->ReadData();
        EXPECT_EQ(m->GlobalTeachData, c.Read) << c.Stored.size() << " stored";
        zv::GameObject::DestroyImmediate(&m->Owner());
    }
}

// Index 9 is the last valid one, so three flag uses give two faults, the condition's before the
// step's.
TEST_F(TeachFlags, TheContentCheckRefusesFlagsPastTheTen) {
    const Json doc = Json::parse(R"({"teachLogics": [{"name": "Bad",
        "mCondition": [{"Type": "Local", "m_Index": 10, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Global", "m_Index": -1, "m_Value": 1}, {"Type": "Local", "m_Index": 9, "m_Value": 1}]}]})");
    const std::vector<std::string> faults = TeachContent::Check(doc);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("flag 10"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("flag -1"), std::string::npos) << faults[1];
    zv::Log::Capture log;
    EXPECT_EQ(TeachContent::Build(doc), nullptr);
    EXPECT_EQ(log.Count("outside the ten tutorial flags"), 2u);
}

TEST_F(TeachFlags, AFlagIndexPastTheTenNeverReachesPastTheFlags) {
    // Scripts made in code skip the content check; the runner still holds them to the flags.
    TeachManager* m = Build(Scripts(Json::array()));
    ASSERT_NE(m, nullptr);
    zv::GameObject* obj = zv::GameObject::Create("Bad");
    // One faulty script sits on a child object and the other on the manager's own object, and the
    // runner has to pick up both.
    obj->GetTransform().SetParent(&m->GetTransform(), false);
    auto* bad = obj->AddComponent<TeachLogic>();
    bad->mCondition = {TeachCondition{TeachConditionType::Global, 12, OperateType::等于, 0, 0, ""}};
    TeachStep write;
    write.Type = TeachType::Local;
    // Ten is the first index past the end. The valid step after it shows whether the script went
    // on.
    write.m_Index = 10;
    write.m_Value = 99;
    TeachStep next;
    next.Type = TeachType::Local;
    next.m_Index = 0;
    next.m_Value = 1;
    auto* alsoBad = m->Owner().AddComponent<TeachLogic>();
    alsoBad->mStep = {write, next};
    zv::Log::Capture log;
    Frames(3);
    EXPECT_EQ(Local(0), 1) << "the bad step is skipped, the next one runs";
    EXPECT_EQ(m->GlobalTeachData, TeachManager::Flags{});
    // The script without conditions starts over every frame, so without the once-per-script rule
    // its message would come three times in three frames.
    EXPECT_EQ(log.Count("does not exist"), 2u) << "told once per script";
}

// One test, three roles: run plainly it starts itself twice on one store file, a writer and
// then a reader, each with its role in the environment.
constexpr const char* PROCESS_TEST = "TeachFlagsProcesses.GlobalFlagsComeBackAfterARestart";

// Returns the child's exit code, which is 0 when its test passed, or -1 when it could not be
// started, could not be waited for or did not exit normally, as after a signal.
int RunSelf(const std::string& role, const std::string& storeFile, const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // Finding the prefix at position 0 means the entry starts with it. Inherited values are
        // dropped so that the ones added below are not duplicates.
        if (kv.rfind("ZV_TEACH_", 0) != 0 && kv.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(kv);
    }
    env.push_back("ZV_TEACH_ROLE=" + role);
    env.push_back("ZV_TEACH_STORE=" + storeFile);
    env.push_back("XDG_DATA_HOME=" + home);
    // These pointers refer into the strings of env, so env must not grow or change until the child
    // has been spawned.
    std::vector<char*> envp;
    for (std::string& kv : env)
        envp.push_back(kv.data());
    // The spawn call finds the end of the list by this null pointer.
    envp.push_back(nullptr);
    char self[PATH_MAX] = {};
    // readlink does not terminate the string. The zeroed buffer, read into with one byte spared,
    // does.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return -1;
    std::string filter = std::string("--gtest_filter=") + PROCESS_TEST;
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

using TeachFlagsProcesses = TeachWorld;

// The suite and test names must stay equal to PROCESS_TEST, or the children's filter picks no
// test. A child is known by its two variables; without them this is the parent, which would
// otherwise start itself endlessly.
TEST_F(TeachFlagsProcesses, GlobalFlagsComeBackAfterARestart) {
    const char* role = std::getenv("ZV_TEACH_ROLE");
    const char* store = std::getenv("ZV_TEACH_STORE");
    if (role && store) {
        ASSERT_TRUE(zv::Store::Instance().Open(store));
        if (std::string(role) == "writer") {
            ASSERT_NE(Build(Json::parse(SAVER)), nullptr);
            Frame();
            ASSERT_EQ(Global(3), 7);
            return; // ends without closing anything: the save is already durable
        }
        // The reader runs no scripts, so 7 and 2 can come from the store file alone.
        ASSERT_NE(Build(Scripts(Json::array())), nullptr);
        Frame();
        EXPECT_EQ(Global(3), 7);
        EXPECT_EQ(Global(9), 2);
        return;
    }
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zv_teach_" + std::to_string(::getpid()));
    // A leftover file could already hold flag 3 as 7 and let the reader pass without a new save.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "settings.db").string();
    // RunSelf() waits for its child, so the writer has ended before the reader opens the file.
    EXPECT_EQ(RunSelf("writer", file, dir.string()), 0);
    EXPECT_EQ(RunSelf("reader", file, dir.string()), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace teach::test
