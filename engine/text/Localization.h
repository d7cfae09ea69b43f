#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Term tables, one per language code ("zh-CN", "en", ...), each a JSON object of
// term -> text, and the current language whose table Translate reads.
// The current language is "en" until SetLanguage; setting a code with no table loaded is
// allowed and makes every term read as missing until the table arrives.
// Main thread only.
class Localization {
public:
    // The text of `term` in the current language; "" when it has none.
    static const std::string& Translate(std::string_view term);
    static bool HasTerm(std::string_view term);

    static void SetLanguage(std::string_view code);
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
