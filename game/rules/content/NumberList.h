#pragma once
#include <charconv>
#include <string_view>

// Authored lists of card numbers are text separated by ","; people write them with blanks
// ("3032, 3039"), so blanks around a number are allowed. A piece that is not a decimal
// number is skipped. each(int) is called for every number in order.
template <class Each> void ForEachListedNumber(std::string_view list, Each&& each) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view piece = list.substr(0, comma);
        while (!piece.empty() && blank(piece.front()))
            piece.remove_prefix(1);
        while (!piece.empty() && blank(piece.back()))
            piece.remove_suffix(1);
        int number = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) each(number);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// Whether the list names the number.
inline bool ListsNumber(std::string_view list, int number) {
    bool found = false;
    ForEachListedNumber(list, [&](int n) { found = found || n == number; });
    return found;
}
