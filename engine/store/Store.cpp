#include "engine/store/Store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace zv {
namespace {

// How long an open or a write waits for another process holding the file: long enough for
// another process's commit, short enough to stay inside a frame or two.
constexpr int BUSY_TIMEOUT_MS = 100;

bool IsDamagedCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLockedCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ErrorText(sqlite3* db, int rc) {
    return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

bool MakeFolders(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (!MakeFolders(folder.parent_path(), error)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = fmt::format("cannot create folder {}: {}", folder.string(), std::strerror(errno));
        return false;
    }
    return true;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

Store& Store::Instance() {
    // The player's file opens on the first key access, not here, so a test or tool that
    // opens a file of its own first never touches the player's settings.
    static Store store;
    store.m_OpensDefault = true;
    return store;
}

Store::~Store() {
    CloseDatabase();
}

std::filesystem::path Store::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // Only an absolute XDG_DATA_HOME counts; a relative one would follow the working folder.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return {};
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "zervane" / "settings.db";
}

void Store::EnsureOpen() {
    if (m_Open || !m_OpensDefault) return;
    const std::filesystem::path path = DefaultPath();
    if (path.empty()) {
        Log::Error("Settings store: no home folder; settings are kept in memory for this run");
        OpenInMemory();
        return;
    }
    Open(path);
}

bool Store::OpenInMemory() {
    Close();
    m_Open = true;
    return true;
}

void Store::Close() {
    CloseDatabase();
    m_Values.clear();
    m_Path.clear();
    m_Open = false;
    m_FileLost = false;
}

void Store::CloseDatabase() {
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    m_Upsert = m_Delete = nullptr;
    if (m_Db) sqlite3_close(m_Db);
    m_Db = nullptr;
}

bool Store::Open(const std::filesystem::path& file) {
    Close();
    m_MovedAside.clear();
    m_Open = true;

    std::string error;
    OpenResult result = TryOpen(file, error);
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        m_Values.clear();
        if (!MoveAside(file)) {
            Log::ErrorF("Settings store {} is damaged ({}) and could not be moved aside; "
                        "settings are kept in memory for this run",
                        file.string(), error);
            m_FileLost = true;
            return false;
        }
        Log::ErrorF("Settings store {} is damaged ({}); kept it as {} and started an empty store",
                    file.string(), error, m_MovedAside.string());
        result = TryOpen(file, error);
    }
    if (result == OpenResult::Ok) {
        m_Path = file;
        return true;
    }
    CloseDatabase();
    m_Values.clear();
    m_FileLost = true;
    if (result == OpenResult::Locked) {
        Log::ErrorF("Settings store {} is locked by another process ({}); "
                    "settings are kept in memory for this run",
                    file.string(), error);
    } else {
        Log::ErrorF("Settings store {} cannot be used ({}); settings are kept in memory for this run",
                    file.string(), error);
    }
    return false;
}

Store::OpenResult Store::TryOpen(const std::filesystem::path& file, std::string& error) {
    if (!MakeFolders(file.parent_path(), error)) return OpenResult::Failed;

    // Create the file ourselves so it gets mode 0600; SQLite gives its -wal and -shm files the
    // same mode as the database.
    const int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = fmt::format("cannot open file: {}", std::strerror(errno));
        return OpenResult::Failed;
    }
    ::close(fd);

    int rc = sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        error = ErrorText(m_Db, code);
        if (IsDamagedCode(code)) return OpenResult::Damaged;
        if (IsLockedCode(code)) return OpenResult::Locked;
        return OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(m_Db, BUSY_TIMEOUT_MS);

    // WAL: a commit is one append to the log, which is what makes a write per call cheap.
    // synchronous=NORMAL: a commit is in the OS once the call returns, so a killed process
    // loses nothing; only a power cut may drop the last commits, never corrupt the file.
    if ((rc = Exec(m_Db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(m_Db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(m_Db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) "
                         "WITHOUT ROWID")) != SQLITE_OK)
        return fail(rc);

    // A file can have a sound header and broken pages; find out now rather than mid-game.
    {
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(check);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail(rc);
        if (verdict != "ok") {
            // Keep the report to one log line.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            if (verdict.size() > 160) verdict.resize(160);
            error = "integrity check: " + verdict;
            return OpenResult::Damaged;
        }
    }

    sqlite3_stmt* all = nullptr;
    if ((rc = sqlite3_prepare_v2(m_Db, "SELECT key, value FROM settings", -1, &all, nullptr)) != SQLITE_OK)
        return fail(rc);
    std::size_t skipped = 0;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(all, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        switch (sqlite3_column_type(all, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(all, 1);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                break;
            }
            m_Values.insert_or_assign(std::move(key), Value(static_cast<std::int32_t>(v)));
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            m_Values.insert_or_assign(
                std::move(key),
                Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1)))));
            break;
        }
        default:
            ++skipped;
            break;
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped > 0)
        Log::WarningF("Settings store {}: {} values that are neither a 32-bit int nor text were ignored",
                      file.string(), skipped);

    if ((rc = sqlite3_prepare_v3(m_Db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &m_Upsert, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_prepare_v3(m_Db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &m_Delete, nullptr)) != SQLITE_OK)
        return fail(rc);
    return OpenResult::Ok;
}

bool Store::MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string();
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = n == 0 ? base + ".damaged" : fmt::format("{}.damaged-{}", base, n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-wal", ec)) continue;
        if (!RenameNoReplace(file, aside)) {
            if (errno == EEXIST) continue;
            return false;
        }
        // The log belongs to the damaged file: it goes with it, or a new file would replay it.
        if (std::filesystem::exists(base + "-wal", ec)) RenameNoReplace(base + "-wal", aside + "-wal");
        ::unlink((base + "-shm").c_str()); // an index rebuilt from the log, holds no data
        m_MovedAside = aside;
        return true;
    }
    return false;
}

bool Store::Write(std::string_view key, const Value* value) {
    if (!m_Db) return !m_FileLost; // Open already said why there is no file
    sqlite3_stmt* stmt = value ? m_Upsert : m_Delete;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int(stmt, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        // The value stays readable from memory for this run; only its persistence failed.
        Log::ErrorF("Settings store: could not save key \"{}\": {}", key, ErrorText(m_Db, rc));
        return false;
    }
    return true;
}

bool Store::HasKey(std::string_view key) {
    EnsureOpen();
    return m_Values.find(key) != m_Values.end();
}

int Store::GetInt(std::string_view key, int def) {
    EnsureOpen();
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) {
    EnsureOpen();
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool Store::SetInt(std::string_view key, int value) {
    EnsureOpen();
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        it = m_Values.emplace(std::string(key), Value(value)).first;
    else
        it->second = value;
    return Write(key, &it->second);
}

bool Store::SetString(std::string_view key, std::string_view value) {
    EnsureOpen();
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        it = m_Values.emplace(std::string(key), Value(std::string(value))).first;
    else
        it->second = std::string(value);
    return Write(key, &it->second);
}

bool Store::DeleteKey(std::string_view key) {
    EnsureOpen();
    const auto it = m_Values.find(key);
    if (it != m_Values.end()) m_Values.erase(it);
    // Also reaches rows the cache skipped (values of a kind the store does not read).
    return Write(key, nullptr);
}

} // namespace zv
