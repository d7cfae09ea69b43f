#pragma once
#include <optional>
#include <string>
#include <string_view>

class UnitStats;

enum class EliteType : int { NONE = 0, ELITE = 1, HORDE = 2 };

// A planned elite or horde wave of the run.
class ElitesSpawn {
public:
    ElitesSpawn() = default;
    ElitesSpawn(int wave, EliteType type, int cardNumber, ::UnitStats* unitStats)
        : Wave(wave), Type(type), CardNumber(cardNumber), UnitStats(unitStats) {}

    // 0-based wave index, compared with the run's GameWave.
    int Wave = 0;
    EliteType Type = EliteType::NONE;
    // The elite monster's number; 0 for a horde.
    int CardNumber = 0;
    // The elite monster's stats; not owned, none for a horde.
    ::UnitStats* UnitStats = nullptr;

    // "wave#type#number", the form a run snapshot keeps.
    std::string ToString() const;
    // The three numbers of ToString's form; the stats are left for the caller to look up by
    // CardNumber. Anything else (missing parts, a type other than 1 or 2, stray characters)
    // is refused.
    static std::optional<ElitesSpawn> FromString(std::string_view text);
};
