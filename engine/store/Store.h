#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

// The key-value settings store: 32-bit integers and strings by key, kept in one SQLite file.
//
// Every value is held in memory as well, so reads never touch the disk. Every write goes to
// the database at once, in its own transaction (WAL journal), so it is visible to the next read
// and survives the process being killed right after it; there is no flush to call.
// A key holds one value of one kind: setting an int over a string replaces it, and a getter of
// the other kind returns its default (GetInt of a string key gives def, and the reverse).
// Keys are arbitrary UTF-8 and reach SQL only as bound parameters.
// A Store that was never opened works in memory only. Another process writing the same file is
// not seen before the next Open. Main thread only.
class Store {
public:
    // The game's store. Opens DefaultPath() on first use unless Open/OpenInMemory came first.
    static Store& Instance();

    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (or creates, with mode 0600, its folder with 0700) the database file and loads it.
    // A damaged file is renamed aside (never overwritten) and a new empty one is made; a locked
    // or unusable file leaves the store empty in memory. Each case writes one log line.
    // Returns true when the store is backed by `file`.
    bool Open(const std::filesystem::path& file);
    // An empty store that lives only as long as the process.
    bool OpenInMemory();
    void Close();

    bool IsOpen() const { return m_Open; }
    // True when writes reach a file.
    bool IsPersistent() const { return m_Db != nullptr; }
    const std::filesystem::path& Path() const { return m_Path; }
    // Where the damaged file went at the last Open, empty when nothing was moved.
    const std::filesystem::path& MovedAside() const { return m_MovedAside; }

    // $XDG_DATA_HOME/zervane/settings.db, else ~/.local/share/zervane/settings.db.
    static std::filesystem::path DefaultPath();

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int def = 0);
    std::string GetString(std::string_view key, std::string_view def = "");
    // Each write waits out a short lock held by another process. It returns false (with one log
    // line) when the change did not reach the file, or when the store has no file because its
    // Open failed; the new value is still what this run reads. A store opened in memory on
    // purpose reports true.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);

private:
    enum class OpenResult { Ok, Damaged, Locked, Failed };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<std::int32_t, std::string>;

    void EnsureOpen(); // the game's store only: opens DefaultPath() once
    OpenResult TryOpen(const std::filesystem::path& file, std::string& error);
    void CloseDatabase();
    bool MoveAside(const std::filesystem::path& file);
    bool Write(std::string_view key, const Value* value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> m_Values;
    std::filesystem::path m_Path;
    std::filesystem::path m_MovedAside;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    bool m_Open = false;
    bool m_FileLost = false;     // Open failed: writes stay in memory only
    bool m_OpensDefault = false; // the game's store: opens DefaultPath() on first use
};

} // namespace zv
