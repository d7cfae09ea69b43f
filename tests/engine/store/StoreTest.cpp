/*
 * Exercises the SQLite-backed key-value store on a real file: round trips, durability across
 * processes, and behaviour when the file is damaged, locked or cannot be opened. Each test gets
 * its own temporary folder from StoreFile. The usual pattern is to write through one Store and
 * read through a second one opened on the same path, so that values come from the file and not
 * from the first object's memory. Raw sqlite3 connections and forked children play the part of
 * other processes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string,
        // and m_Dir is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "zv-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        m_File = m_Dir / "settings.db";
        // Several tests provoke warnings on purpose; TearDown turns the console back on for
        // whatever runs next.
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetConsole(true);
        fs::remove_all(m_Dir);
    }

    // Binary mode keeps the bytes exact, which the comparisons with damaged or locked files depend
    // on. A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Runs `work` in a child process that has its own connection to the file.
    template <class F> int RunChild(F work) {
        // The child leaves through _exit, so it runs no exit handlers and never returns into the
        // test runner. Objects local to `work` are still destroyed when it returns normally. The
        // result is the raw wait status, to be decoded with WIFEXITED or WIFSIGNALED.
        const pid_t pid = ::fork();
        if (pid == 0) {
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    fs::path m_Dir;
    fs::path m_File;
};

// More than 15,000 bytes with quotes, ampersands and line breaks, to show that long text comes
// back unchanged. It is compared as plain text, never parsed.
std::string BigXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<PlayerSave>\n";
    for (int i = 0; i < 400; ++i)
        xml += "  <Item>\"quoted\" & 'single' " + std::to_string(i) + "</Item>\n";
    return xml + "</PlayerSave>";
}

} // namespace

TEST_F(StoreFile, KeysOfAnyTextRoundTripThroughTheFile) {
    // The explicit length keeps the bytes after the embedded null; without it the string would end
    // at "a".
    const std::string nul("a\0b", 3);
    const std::string keys[] = {"Txt_Weapon_Name_Wand_LOCK",   "Prefabs/Enemies/Slime", "it's", "say \"hi\"",
                                "'); DROP TABLE settings; --", "角色_1001_Level",       "",     nul};
    const std::string xml = BigXml();
    {
        // The inner block destroys this store before the next one opens the file.
        Store store;
        ASSERT_TRUE(store.Open(m_File));
        int n = 0;
        // Keys get 1, 2, 3 and so on in array order, and the second loop counts the same way. If
        // two keys were stored as one, the earlier would read back the later one's number.
        for (const auto& k : keys)
            store.SetInt(k, ++n);
        store.SetString("save", xml);
    }
    Store store;
    ASSERT_TRUE(store.Open(m_File));
    int n = 0;
    for (const auto& k : keys) {
        EXPECT_TRUE(store.HasKey(k)) << k;
        EXPECT_EQ(store.GetInt(k, -1), ++n) << k;
    }
    // True here would mean that the key "a\0b" had been cut at its null.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("save"), xml);
}

TEST_F(StoreFile, KindsDefaultsAndDeletion) {
    Store store;
    ASSERT_TRUE(store.Open(m_File));
    EXPECT_EQ(store.GetInt("CurCharacterId", 1001), 1001);
    EXPECT_EQ(store.GetString("PlayerName", "none"), "none");

    store.SetString("mixed", "text");
    EXPECT_EQ(store.GetInt("mixed", 7), 7); // a getter of the other kind gives its default
    store.SetInt("mixed", -5);              // and a set of the other kind replaces the value
    EXPECT_EQ(store.GetString("mixed", "d"), "d");
    EXPECT_EQ(store.GetInt("mixed"), -5);

    // The lowest 32-bit value shows that the sign and full width survive storage.
    store.SetInt("min", INT32_MIN);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Deleting a key that was never set must do no harm.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("gone"));

    // Opened while the first store is still alive, so the writes must be visible to a second
    // connection without closing the first.
    Store again;
    ASSERT_TRUE(again.Open(m_File));
    EXPECT_EQ(again.GetInt("mixed"), -5);
    EXPECT_EQ(again.GetInt("min"), INT32_MIN);
    EXPECT_FALSE(again.HasKey("gone"));
}

// The child writes and then either exits normally or kills itself. In the second case the Store
// destructor never runs, so the data has to be durable as soon as each setter returns.
TEST_F(StoreFile, WritesSurviveAnotherProcessEvenWhenKilledRightAfter) {
    const std::string xml = BigXml();
    struct Case {
        const char* Name;
        bool Kill;
    } cases[] = {{"exit", false}, {"sigkill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has its own key, so the second cannot pass on data left by the first.
        const std::string key = std::string("GameSave_") + c.Name;
        // No Store is open in the parent at this point, which matters because an SQLite connection
        // must not be carried across a fork. The one below is destroyed at the end of each round.
        const int status = RunChild([&] {
            Store store;
            // Code 3 makes a failed open differ from the normal exit code 0.
            if (!store.Open(m_File)) ::_exit(3);
            store.SetInt(key, 42);
            store.SetString(key + "/xml", xml);
            if (c.Kill) ::kill(::getpid(), SIGKILL);
        });
        if (c.Kill) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        Store store;
        ASSERT_TRUE(store.Open(m_File));
        EXPECT_EQ(store.GetInt(key), 42);
        EXPECT_EQ(store.GetString(key + "/xml"), xml);
    }
}

TEST_F(StoreFile, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a settings database" + std::string(4000, '#');
    // The second round damages the file again while the first kept copy still exists, so the new
    // copy has to take the name ending in -1.
    for (const char* aside : {"settings.db.damaged", "settings.db.damaged-1"}) {
        SCOPED_TRACE(aside);
        WriteFile(m_File, garbage);
        Log::Capture log;
        Store store;
        EXPECT_TRUE(store.Open(m_File));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.MovedAside(), m_Dir / aside);
        EXPECT_EQ(ReadFile(m_Dir / aside), garbage); // never overwritten, not even by a second damage
        EXPECT_EQ(log.Count("damaged"), 1u);
        EXPECT_FALSE(store.HasKey("save"));
        // The replacement file must be a working database: a second store reads this value back
        // from it.
        store.SetInt("Privary", 1);
        Store again;
        ASSERT_TRUE(again.Open(m_File));
        EXPECT_EQ(again.GetInt("Privary"), 1);
    }
}

TEST_F(StoreFile, BrokenPagesBehindASoundHeaderCountAsDamage) {
    {
        Store store;
        ASSERT_TRUE(store.Open(m_File));
        // 500 values of 200 bytes make about 100,000 bytes, well past the range overwritten below.
        // The store is destroyed before the file is read, as recent pages may sit in the
        // write-ahead log until the last connection closes.
        for (int i = 0; i < 500; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = ReadFile(m_File);
    ASSERT_GT(bytes.size(), 16384u);
    // The first 4096 bytes, with the SQLite header, stay intact, so checking the header alone
    // would not reveal the damage.
    for (std::size_t i = 4096; i < 12288; ++i)
        bytes[i] = static_cast<char>(i * 7);
    WriteFile(m_File, bytes);

    Log::Capture log;
    Store store;
    EXPECT_TRUE(store.Open(m_File));
    EXPECT_EQ(log.Count("damaged"), 1u);
    EXPECT_EQ(ReadFile(store.MovedAside()), bytes);
    EXPECT_FALSE(store.HasKey("key1"));
}

// Another connection holds an exclusive transaction while the store opens. The store has to fall
// back to memory, and must not mistake a locked file for a damaged one and move it aside.
TEST_F(StoreFile, ALockedFileLeavesItUntouchedAndRunsInMemory) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &other), SQLITE_OK);
    // The table is made by hand, but Store has to be able to use it, since the end of the test
    // reads Privary from it.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "INSERT INTO settings VALUES('Privary', 1);"
                           "BEGIN EXCLUSIVE; INSERT INTO settings VALUES('x', 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string before = ReadFile(m_File);
    {
        Log::Capture log;
        Store store;
        EXPECT_FALSE(store.Open(m_File));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(log.Count("locked"), 1u);
        store.SetInt("Privary", 5);
        EXPECT_EQ(store.GetInt("Privary"), 5);
    }
    EXPECT_EQ(ReadFile(m_File), before);
    EXPECT_FALSE(fs::exists(m_Dir / "settings.db.damaged"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Reads 1, not 5: the value set while running in memory is not carried over to the file.
    Store store;
    ASSERT_TRUE(store.Open(m_File));
    EXPECT_EQ(store.GetInt("Privary"), 1);
}

TEST_F(StoreFile, AWriteBlockedByAnotherProcessIsReportedNotLost) {
    Store store;
    ASSERT_TRUE(store.Open(m_File));
    ASSERT_TRUE(store.SetInt("Privary", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, so the store's own writes cannot get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // Held past the wait: every kind of write says it did not reach the file, once each,
        // and this run still reads what it wrote.
        Log::Capture log;
        EXPECT_FALSE(store.SetInt("Privary", 2));
        EXPECT_FALSE(store.SetString("PlayerName", "Ada"));
        // The file still holds 1 here; the store answers with the value it was last given.
        EXPECT_EQ(store.GetInt("Privary"), 2);
        EXPECT_FALSE(store.DeleteKey("Privary"));
        EXPECT_EQ(log.Count("could not save"), 3u);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the other process lets go, writes reach the file again.
    EXPECT_TRUE(store.SetInt("Privary", 3));

    Store again;
    ASSERT_TRUE(again.Open(m_File));
    EXPECT_EQ(again.GetInt("Privary"), 3);
}

TEST_F(StoreFile, WritesOfAStoreWhoseFileFailedToOpenAreReportedAsNotKept) {
    fs::create_directory(m_File); // a folder where the file should be
    Store store;
    EXPECT_FALSE(store.Open(m_File));
    EXPECT_FALSE(store.SetInt("Privary", 1));
    EXPECT_EQ(store.GetInt("Privary"), 1);

    // A store opened in memory on purpose reports success. False is for one that was asked for a
    // file and could not use it.
    Store memory;
    ASSERT_TRUE(memory.OpenInMemory());
    EXPECT_TRUE(memory.SetInt("Privary", 1));
}

TEST_F(StoreFile, DefaultLocationFollowsTheDataFolderAndIsPrivate) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the environment changes, since setenv may invalidate what getenv returned. The
    // old pointers serve afterwards only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string xdg = (m_Dir / "xdg").string();
    // A relative XDG_DATA_HOME is treated like an unset one, and the path falls back to the folder
    // under HOME.
    struct Case {
        const char* Xdg; // nullptr: unset
        fs::path Expected;
    } cases[] = {
        {xdg.c_str(), m_Dir / "xdg" / "zervane" / "settings.db"},
        {nullptr, m_Dir / "home" / ".local" / "share" / "zervane" / "settings.db"},
        {"relative/data", m_Dir / "home" / ".local" / "share" / "zervane" / "settings.db"},
    };
    ::setenv("HOME", (m_Dir / "home").c_str(), 1);
    for (const auto& c : cases) {
        if (c.Xdg)
            ::setenv("XDG_DATA_HOME", c.Xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Store::DefaultPath(), c.Expected);
    }
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    {
        Store store;
        ASSERT_TRUE(store.Open(Store::DefaultPath()));
        store.SetInt("Privary", 1);
        // Checked while the store is open and after a write, because SQLite normally removes the
        // -wal file when the last connection closes. The mask 0777 drops the file type bits and
        // leaves the permissions.
        struct stat st {};
        ASSERT_EQ(::stat(cases[0].Expected.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((cases[0].Expected.string() + "-wal").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}
