/*
 * Checks the uppercase hexadecimal MD5 helpers against fixed digests, then the variant that first
 * reduces text to ASCII. The second test needs no digests of its own: it compares the ASCII
 * variant with the plain hash of the expected replacement text, so it leans on the first test for
 * the hash itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Md5.h"

using namespace zv;

TEST(Md5, KnownDigestsInUppercaseHex) {
    struct Case {
        std::string Text;
        const char* Digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // For pure ASCII input both functions have to agree, as there is nothing to replace.
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Upper(c.Text), c.Digest) << c.Text;
        EXPECT_EQ(Md5UpperAscii(c.Text), c.Digest) << c.Text;
    }
}

TEST(Md5, AsciiFormCountsEachOtherCharacterAsQuestionMark) {
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\xADa" would be read as one escape, not as a byte and the letter a.
    struct Case {
        std::string Text;
        std::string Ascii;
    } cases[] = {
        {"1|0|12", "1|0|12"},
        {"\xE4\xB8\xAD"
         "a",
         "?a"},                               // one three-byte character
        {"\xC3\xA9\xF0\x9F\x98\x80.", "??."}, // two- and four-byte characters
        {"x\xFFy", "x?y"},                    // a byte that is not UTF-8
        {"\xE4\xB8", "?"},                    // a character cut short
        {"\xE4\xB8"
         "b\x80",
         "?b?"}, // ... and a stray continuation byte
    };
    // The last case gives "?b?": the cut-off pair E4 B8 counts once, b stays, and the lone 80
    // counts again.
    for (const auto& c : cases) {
        EXPECT_EQ(ToAsciiOrQuestionMark(c.Text), c.Ascii);
        EXPECT_EQ(Md5UpperAscii(c.Text), Md5Upper(c.Ascii));
    }
}
