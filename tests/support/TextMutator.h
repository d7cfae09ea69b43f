#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

// Seeded damage to a stored text, the same on every machine (its own generator, no library
// distribution): one to four edits of bytes, spans and tokens of the text's own syntax, as a
// torn write, a bad sector or a hand edit leaves it.
class TextMutator {
public:
    TextMutator(std::uint64_t seed, std::vector<std::string> tokens)
        : m_State(seed), m_Tokens(std::move(tokens)) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0).
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

    std::string Mutate(std::string text) {
        const std::size_t edits = 1 + Below(4);
        for (std::size_t i = 0; i < edits; ++i)
            Edit(text);
        return text;
    }

    // Values that readers of numbers and flags meet at their edges.
    static std::vector<std::string> Numbers() {
        return {
            "-1",   "0",     "-2147483648", "2147483647", "2147483648", "-2147483649", "99999999999999999999",
            "1e39", "-1e39", "nan",         "inf",        "0x10",       "1.5",         "+7",
            " 3 ",  "",      "true",        "false",      "TRUE",       "1,000"};
    }

    // Pieces of the stored records' XML, and the edge values.
    static std::vector<std::string> XmlTokens() {
        std::vector<std::string> t = {"<",
                                      ">",
                                      "</",
                                      "/>",
                                      "<x>",
                                      "</x>",
                                      "&amp;",
                                      "&lt;",
                                      "&#0;",
                                      "&#x110000;",
                                      "&bogus;",
                                      "<!--",
                                      "-->",
                                      "<![CDATA[",
                                      "]]>",
                                      "<?xml ?>",
                                      "\"",
                                      "='1'",
                                      "<PassLevel>",
                                      "</PassLevel>",
                                      "<string>",
                                      "</string>",
                                      "<int>",
                                      "\xc3\x28",
                                      "\xef\xbb\xbf",
                                      "<Weapons />",
                                      "<ShopItems>",
                                      "xsi:nil=\"true\""};
        for (const std::string& n : Numbers())
            t.push_back(n);
        return t;
    }

private:
    void Edit(std::string& t) {
        static constexpr char BYTES[] = {'<',  '>',    '&',    '"',    '\'', '/', '=', ' ',
                                         '\0', '\x7f', '\xff', '\xc3', '-',  '9', '.', 'e',
                                         '{',  '}',    '[',    ']',    ',',  ':', '\\'};
        const std::size_t at = t.empty() ? 0 : Below(t.size());
        switch (Below(9)) {
        case 0: // one bit of one byte
            if (!t.empty()) t[at] = static_cast<char>(t[at] ^ static_cast<char>(1u << Below(8)));
            break;
        case 1: // one byte replaced by one that means something to a parser
            if (!t.empty()) t[at] = BYTES[Below(sizeof BYTES)];
            break;
        case 2: // a span lost
            t.erase(at, 1 + Below(24));
            break;
        case 3: { // a span written twice
            const std::string span = t.substr(at, 1 + Below(48));
            t.insert(t.empty() ? 0 : Below(t.size()), span);
            break;
        }
        case 4: // a token of the syntax put in
            t.insert(at, m_Tokens[Below(m_Tokens.size())]);
            break;
        case 5: // torn at the end
            t.resize(at);
            break;
        case 6: { // a number (or the text between two delimiters) replaced by an edge value
            const std::size_t start = t.find_first_of("0123456789", at);
            if (start == std::string::npos) break;
            const std::size_t end = t.find_first_not_of("0123456789.-", start);
            const std::vector<std::string> values = Numbers();
            t.replace(start, (end == std::string::npos ? t.size() : end) - start,
                      values[Below(values.size())]);
            break;
        }
        case 7: { // whole lines lost
            const std::size_t start = at == 0 ? 0 : t.rfind('\n', at - 1) + 1;
            std::size_t end = start;
            for (std::size_t lines = 1 + Below(8); lines > 0 && end < t.size(); --lines) {
                const std::size_t nl = t.find('\n', end);
                end = nl == std::string::npos ? t.size() : nl + 1;
            }
            t.erase(start, end - start);
            break;
        }
        default: { // two spans swapped
            const std::size_t other = t.empty() ? 0 : Below(t.size());
            const std::size_t n = 1 + Below(16);
            if (at + n <= t.size() && other + n <= t.size() && (at + n <= other || other + n <= at)) {
                const std::string a = t.substr(at, n), b = t.substr(other, n);
                t.replace(std::min(at, other), n, at < other ? b : a);
                t.replace(std::max(at, other), n, at < other ? a : b);
            }
            break;
        }
        }
    }

    std::uint64_t m_State;
    std::vector<std::string> m_Tokens;
};

} // namespace zv::test
