#pragma once
#include <array>
#include <string_view>

// One language the game offers: its text code (the name of content/texts/<Code>.json and the
// profile's LanguageCode) and the name the settings list shows, written in that language.
struct LanguageEntry {
    std::string_view Code;
    std::string_view Name;
};

// The one table of the offered languages, in the settings list's order. The text service
// accepts exactly these codes, and the settings dropdown lists exactly these names.
class LanguageDic {
public:
    static constexpr std::array<LanguageEntry, 13> Entries{{
        {"zh-CN", "简体中文"},
        {"en", "English"},
        {"ja", "日本語"},
        {"fr", "Français"},
        {"ko", "한국어"},
        {"zh-TW", "繁體中文"},
        {"ru", "Русский язык"},
        {"pl", "Polski"},
        {"pt", "Português"},
        {"de", "Deutsch"},
        {"tr", "Türkçe"},
        {"it", "Italiano"},
        {"es", "Español"},
    }};

    // Spanish was once stored under "eo"; such a profile still reads as Spanish.
    static constexpr std::string_view FORMER_SPANISH_CODE = "eo";

    // The index of the code in the table, -1 when it is not offered.
    static constexpr int IndexOfCode(std::string_view code) {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Code == code) return static_cast<int>(i);
        return -1;
    }
    // The index of the first entry showing that name, -1 when none does.
    static constexpr int IndexOfName(std::string_view name) {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    static constexpr bool HasCode(std::string_view code) { return IndexOfCode(code) >= 0; }
    // A stored code as the game reads it today: the former Spanish code becomes "es",
    // anything else stays as it is.
    static constexpr std::string_view Normalize(std::string_view stored) {
        return stored == FORMER_SPANISH_CODE ? std::string_view("es") : stored;
    }
};
