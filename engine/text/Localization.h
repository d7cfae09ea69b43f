#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Term tables, one per language code ("zh-CN", "en", ...), each a JSON object of
// term -> text, and the current language whose table Translate reads first.
// The current language is "en" until SetLanguage; only a language whose table is loaded can be
// set, so a choice never leaves the game without texts.
// Main thread only.
class Localization {
public:
    // FALLBACK_LANGUAGE's text stands in for a term the current language lacks (or has empty).
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // The text of `term` in the current language, else in FALLBACK_LANGUAGE, else the term
    // itself, so a missing text shows its key rather than nothing. A term missing everywhere is
    // copied once, the first time it is asked for.
    static const std::string& Translate(std::string_view term);
    // The text Translate would give, or nullptr where it would give the term itself.
    static const std::string* Find(std::string_view term);
    // True when the current language has a non-empty text of its own for `term`.
    static bool HasTerm(std::string_view term);

    // False, changing nothing, when no table of `code` is loaded.
    static bool SetLanguage(std::string_view code);
    static const std::string& CurrentLanguage();

    // Replaces the table of `code` with the members of a JSON object whose values are texts.
    // False (and a log line) when the text is not such an object; members that are not text
    // are skipped with one log line.
    static bool LoadLanguage(std::string_view code, std::string_view jsonText);
    // Loads every texts/<code>.json of the content folder; true when at least one loaded.
    static bool LoadFromContent();
    static bool HasLanguage(std::string_view code);
    static std::vector<std::string> Languages(); // sorted

    // The device's language as a code such as "zh-CN" or "fr", from the locale environment
    // (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set and not "C"/"POSIX"); "" when none.
    static std::string SystemLanguage();
    // True for Chinese in any form: "zh", "zh-CN", "zh_TW", "zh-Hans", "zh-Hant-HK", ...
    static bool IsChinese(std::string_view code);

    // Tests: drop every table and go back to the start language.
    static void Reset();
};

} // namespace zv
