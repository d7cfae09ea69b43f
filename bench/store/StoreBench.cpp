// Cost of the settings store per call: a read is served from memory, a write is one SQLite
// transaction in WAL mode. The raw SQLite cases beside it show the alternatives that were
// weighed: a full sync on every commit, and one transaction per frame holding many writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;

namespace {

// A private folder for one benchmark run. Declare it before whatever opens a database in it:
// locals are destroyed in reverse order, so the store closes before its folder is deleted.
struct TempDir {
    fs::path Path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zv-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) Path = pattern;
    }
    ~TempDir() { fs::remove_all(Path); }
};

std::string ProfileXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<GameSave>\n  <Effects>\n";
    for (int i = 0; i < 80; ++i)
        xml += "    <ValueTupleOfStringInt32>\n      <Item1>stat_" + std::to_string(i) +
               "</Item1>\n      <Item2>3</Item2>\n    </ValueTupleOfStringInt32>\n";
    return xml + "  </Effects>\n</GameSave>";
}

void BM_StoreGetInt(benchmark::State& state) {
    TempDir dir;
    zv::Store store;
    store.Open(dir.Path / "settings.db");
    for (int i = 0; i < 300; ++i)
        store.SetInt("Txt_Weapon_Name_" + std::to_string(i) + "_LevelUp", i);
    // A key from the middle of the 300 stored, so the read finds 150 and not the fallback -1.
    // Building it here keeps string work out of the timing.
    const std::string key = "Txt_Weapon_Name_150_LevelUp";
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(key, -1));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetStringXml(benchmark::State& state) {
    TempDir dir;
    zv::Store store;
    store.Open(dir.Path / "settings.db");
    store.SetString("GameSave", ProfileXml());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetString("GameSave"));
    // The text is built again just for its length, after the timed loop has ended.
    state.SetLabel(std::to_string(ProfileXml().size()) + " bytes");
}
BENCHMARK(BM_StoreGetStringXml);

void BM_StoreSetInt(benchmark::State& state) {
    TempDir dir;
    zv::Store store;
    store.Open(dir.Path / "settings.db");
    // Raised before each write, so no write repeats the value already stored.
    int i = 0;
    for (auto _ : state)
        store.SetInt("WatchRewardProgress", ++i);
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetStringXml(benchmark::State& state) {
    TempDir dir;
    zv::Store store;
    store.Open(dir.Path / "settings.db");
    const std::string xml = ProfileXml();
    for (auto _ : state)
        store.SetString("GameSave", xml);
    state.SetLabel(std::to_string(xml.size()) + " bytes");
}
BENCHMARK(BM_StoreSetStringXml);

// Alternatives, on raw SQLite with the store's table.
sqlite3* OpenRaw(const fs::path& file, const char* synchronous) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, synchronous, nullptr, nullptr, nullptr);
    // WITHOUT ROWID keeps rows in the primary key's own tree, with no separate index to update.
    // The value column has no declared type, so integers and text are stored as bound.
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    // The caller owns the handle and must close it.
    return db;
}

void BM_RawCommitPerWriteFullSync(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = OpenRaw(dir.Path / "raw.db", "PRAGMA synchronous=FULL");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2)", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        // SQLITE_STATIC tells SQLite not to copy the text, which is valid because a literal lives
        // as long as the program.
        sqlite3_bind_text(st, 1, "WatchRewardProgress", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, ++i);
        // No BEGIN is open, so this step is a transaction of its own, and with synchronous=FULL
        // its commit waits for the log to be synced.
        sqlite3_step(st);
        // A stepped statement must be reset before it can be bound again.
        sqlite3_reset(st);
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has prepared
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawCommitPerWriteFullSync);

// One transaction per frame holding range(0) writes; the figure is per write.
void BM_RawBatchPerFrame(benchmark::State& state) {
    TempDir dir;
    // In WAL mode NORMAL leaves the sync to checkpoints instead of doing one at every commit.
    sqlite3* db = OpenRaw(dir.Path / "raw.db", "PRAGMA synchronous=NORMAL");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2)", -1, &st, nullptr);
    const int perFrame = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        // Suspends autocommit, so the steps below share the single commit that follows them.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int w = 0; w < perFrame; ++w) {
            sqlite3_bind_text(st, 1, "WatchRewardProgress", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, ++i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Counts writes, not frames: 1000 iterations with 10 writes each report 10000 items, while the
    // time column stays per frame.
    state.SetItemsProcessed(state.iterations() * perFrame);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
// One write per transaction is the baseline that shows what sharing a commit among 10 saves.
BENCHMARK(BM_RawBatchPerFrame)->Arg(1)->Arg(10);

// The variable exists for its initializer, which turns console logging off during static
// initialization, before the benchmarks run, so log output does not mix with the results.
const bool quiet = [] {
    zv::Log::SetConsole(false);
    return true;
}();

} // namespace
