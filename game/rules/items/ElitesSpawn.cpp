/*
 * Converts a planned wave to and from its snapshot text; wave 12 with elite number 7 is written as
 * "12#1#7".
 */
#include "game/rules/items/ElitesSpawn.h"

#include <charconv>

#include <fmt/format.h>

std::string ElitesSpawn::ToString() const {
    return fmt::format("{}#{}#{}", Wave, static_cast<int>(Type), CardNumber);
}

std::optional<ElitesSpawn> ElitesSpawn::FromString(std::string_view text) {
    int numbers[3] = {0, 0, 0};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, ec] = std::from_chars(p, end, numbers[i]);
        // Fails on a missing number and on one too large for int, so "12##7" is refused.
        if (ec != std::errc() || next == p) return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != '#') return std::nullopt;
            ++p;
        }
    }
    if (p != end) return std::nullopt;
    // NONE is refused too, so the "0#0#0" of a default ElitesSpawn does not read back.
    if (numbers[1] != static_cast<int>(EliteType::ELITE) && numbers[1] != static_cast<int>(EliteType::HORDE))
        return std::nullopt;
    return ElitesSpawn(numbers[0], static_cast<EliteType>(numbers[1]), numbers[2], nullptr);
}
