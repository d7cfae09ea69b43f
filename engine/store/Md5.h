#pragma once
#include <string>
#include <string_view>

namespace zv {

// MD5 digest of the text's bytes, as 32 uppercase hex digits (most significant digit first).
std::string Md5Upper(std::string_view bytes);

// MD5 of the text reduced to ASCII: the text is read as UTF-8 and every character outside ASCII
// (and every byte that is not valid UTF-8) counts as one '?'. This is the form the stored
// integer arrays use for their companion digest, so the digest stays the same whatever the
// text holds.
std::string Md5UpperAscii(std::string_view utf8);

// The text as the digest above sees it: ASCII kept, every other character replaced by '?'.
std::string ToAsciiOrQuestionMark(std::string_view utf8);

} // namespace zv
