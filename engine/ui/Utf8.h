#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::utf8 {

// Bytes of the code point starting with lead byte c (1 for a stray continuation byte).
inline std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// Decodes the code point at i and moves i past it; malformed input reads as U+FFFD.
inline char32_t Next(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = SequenceLength(c);
    if (i + n > s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    return cp;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

inline std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n)
        i += SequenceLength(static_cast<unsigned char>(s[i]));
    return n;
}

// Byte offset of the n-th code point (the size when n is past the end).
inline std::size_t OffsetOf(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    while (n-- > 0 && i < s.size())
        i += SequenceLength(static_cast<unsigned char>(s[i]));
    return i < s.size() ? i : s.size();
}

inline std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();)
        out += Next(s, i);
    return out;
}

inline std::string Encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s)
        Append(out, c);
    return out;
}

// Characters a line may break before or after on their own: CJK ideographs, kana, Hangul,
// fullwidth forms and CJK punctuation.
inline bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

} // namespace zv::utf8
