/*
 * Keeps the text tables in one function-local State and answers lookups from two cached pointers
 * into it: the current language's table first, then the fallback's. LoadFromContent passes each
 * file to LoadLanguage, which parses it, puts the whole table in place and calls Refresh. Code
 * that changes Tables or Current must call Refresh before the next lookup, or the pointers go
 * stale or dangle. Tables have to be loaded before SetLanguage, which refuses a code that has
 * none.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { Localization::Reset(); }};
} // namespace

namespace {

// is_transparent here, together with std::equal_to<>, lets find take a string_view directly, so a
// lookup builds no temporary std::string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

constexpr const char* START_LANGUAGE = "en";

struct State {
    std::unordered_map<std::string, Table, TextHash, std::equal_to<>> Tables;
    std::string Current = START_LANGUAGE;
    // Refreshed whenever tables or the language change.
    const Table* CurrentTable = nullptr;
    const Table* FallbackTable = nullptr;
    // Terms with no text anywhere, each its own text.
    Table Keys;

    // The pointers stay good while other languages are added, because unordered_map does not move
    // its elements. Clearing Tables, or changing Current, makes this call necessary.
    void Refresh() {
        const auto it = Tables.find(Current);
        CurrentTable = it == Tables.end() ? nullptr : &it->second;
        const auto fb = Tables.find(std::string_view(Localization::FALLBACK_LANGUAGE));
        FallbackTable = fb == Tables.end() ? nullptr : &fb->second;
    }
};

State& S() {
    static State state;
    return state;
}

// An empty text counts as missing, so Find goes on to the fallback table for it.
const std::string* FindIn(const Table* table, std::string_view term) {
    if (!table) return nullptr;
    const auto it = table->find(term);
    return it == table->end() || it->second.empty() ? nullptr : &it->second;
}

} // namespace

const std::string* Localization::Find(std::string_view term) {
    const State& s = S();
    if (const std::string* text = FindIn(s.CurrentTable, term)) return text;
    return FindIn(s.FallbackTable, term);
}

// The reference points into a table or into Keys. One into a table ends when that language is
// loaded again or Reset runs, so copy the text to keep it longer.
const std::string& Localization::Translate(std::string_view term) {
    State& s = S();
    if (const std::string* text = Find(term)) return *text;
    auto it = s.Keys.find(term);
    // Later insertions may rehash Keys but do not move its strings, so references handed out
    // earlier stay valid.
    if (it == s.Keys.end()) it = s.Keys.emplace(std::string(term), std::string(term)).first;
    return it->second;
}

bool Localization::HasTerm(std::string_view term) {
    return FindIn(S().CurrentTable, term) != nullptr;
}

bool Localization::SetLanguage(std::string_view code) {
    State& s = S();
    if (!HasLanguage(code)) {
        Log::WarningF("Language {} has no texts; staying with {}", code, s.Current);
        return false;
    }
    // The copy is made before the assignment, so code may be a view of Current itself.
    s.Current = std::string(code);
    s.Refresh();
    return true;
}

const std::string& Localization::CurrentLanguage() {
    return S().Current;
}

bool Localization::LoadLanguage(std::string_view code, std::string_view jsonText) {
    nlohmann::ordered_json json;
    std::string error;
    // Both failure returns come before Tables is touched, so a bad text leaves the earlier table
    // of this code in use.
    if (!ParseJson(jsonText, json, &error)) {
        Log::ErrorF("Language table {} is not valid JSON: {}", code, error);
        return false;
    }
    if (!json.is_object()) {
        Log::ErrorF("Language table {} is not an object of term -> text", code);
        return false;
    }
    Table table;
    table.reserve(json.size());
    std::size_t skipped = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // An empty string is stored and not counted as skipped; FindIn later treats it as missing.
        // An empty object still gives a loaded, empty table.
        if (it.value().is_string())
            table.insert_or_assign(it.key(), it.value().get<std::string>());
        else
            ++skipped;
    }
    if (skipped > 0) Log::WarningF("Language table {}: skipped {} term(s) without a text", code, skipped);
    State& s = S();
    s.Tables.insert_or_assign(std::string(code), std::move(table));
    s.Refresh();
    return true;
}

bool Localization::LoadFromContent() {
    const auto& root = Content::Root();
    std::error_code ec;
    const auto folder = root / "texts";
    // With an empty root the path would be a relative "texts" under the working directory, hence
    // the separate test.
    if (root.empty() || !std::filesystem::is_directory(folder, ec)) {
        Log::Error("No texts folder in the content folder; no language tables loaded");
        return false;
    }
    bool any = false;
    // If the folder cannot be opened, ec takes the error and the iterator starts at its end, so
    // the result is false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        // The file name is the language code: texts/zh-CN.json loads as "zh-CN". A file that fails
        // does not stop the others.
        const std::string code = entry.path().stem().string();
        const auto text = Content::LoadText("texts/" + entry.path().filename().string());
        if (text && LoadLanguage(code, *text)) any = true;
    }
    return any;
}

bool Localization::HasLanguage(std::string_view code) {
    const auto& tables = S().Tables;
    return tables.find(code) != tables.end();
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    for (const auto& [code, table] : S().Tables)
        out.push_back(code);
    // The map has no order of its own, so the list is sorted to come out the same each time.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Localization::SystemLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* raw = std::getenv(name);
        if (!raw || !*raw) continue;
        std::string_view value(raw);
        if (std::string_view(name) == "LANGUAGE")
            value = value.substr(0, value.find(':')); // a preference list
        // "zh_TW.UTF-8@xyz" -> "zh-TW"
        value = value.substr(0, std::min(value.find('.'), value.find('@')));
        // Tested after the cut, so "C.UTF-8" is passed over just like "C".
        if (value.empty() || value == "C" || value == "POSIX") continue;
        std::string code(value);
        std::replace(code.begin(), code.end(), '_', '-');
        return code;
    }
    return {};
}

bool Localization::IsChinese(std::string_view code) {
    if (code.size() < 2) return false;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(code[0]) != 'z' || lower(code[1]) != 'h') return false;
    // The code must end or reach a separator after "zh", so a longer word such as "zhx" does not
    // match.
    return code.size() == 2 || code[2] == '-' || code[2] == '_' || code[2] == '.' || code[2] == '@';
}

// Refresh sets both table pointers to null, as Tables is now empty. Keys is kept, so references to
// missing terms survive.
void Localization::Reset() {
    State& s = S();
    s.Tables.clear();
    s.Current = START_LANGUAGE;
    s.Refresh();
}

} // namespace zv
