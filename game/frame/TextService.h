#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/Sign.h"

// Builds effect description lines: translates the text key and the
// arguments, puts "+" before arguments that need an operator and "%" after
// those that need a percent sign, colours each argument by its sign and fills
// the numbered placeholders.
class TextService {
public:
    // Text key -> indexes of the arguments that get a "+" when they are non-negative integers.
    static const std::map<std::string_view, std::vector<int>> keys_needing_operator;
    // Text key -> indexes of the arguments that get a "%" after them.
    static const std::map<std::string_view, std::vector<int>> keys_needing_percent;

    // One description line. signs may be shorter than args (or empty): later arguments stay
    // uncoloured. The key "[EMPTY]" gives an empty line.
    static std::string GetText(std::string_view key, std::span<const std::string> args,
                               std::span<const Sign> signs);

    // The key's index list, empty when the key is not in the table.
    static std::span<const int> GetNeedingOperator(std::string_view key);
    static std::span<const int> GetNeedingPercent(std::string_view key);
    static bool ContainsKey(std::span<const int> args, int value);

    // value, with GetOperator(value) before it when needOperator, and "%" after it when needPercent.
    static std::string GetValue(std::string_view value, bool needOperator, bool needPercent);
    // "+" when value reads as a decimal 32-bit integer (white space around and a leading sign
    // allowed) of 0 or more; empty otherwise.
    static std::string_view GetOperator(std::string_view value);

    // The default text of a number in a description: decimal for integers, the short general
    // form (up to 7 significant digits) for fractions.
    static std::string FormatNumber(int value);
    static std::string FormatNumber(float value);
};
