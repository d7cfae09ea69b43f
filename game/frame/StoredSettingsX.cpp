/*
 * Keeps lists of integers in the settings store, each as one "|"-joined text with an MD5 digest
 * beside it. Writing stores the text, then the digest. Reading checks the digest before splitting
 * the text, so a mismatch reaches the parser as "0" and comes out as a single zero.
 */
#include "game/frame/StoredSettingsX.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/store/Md5.h"
#include "engine/store/Store.h"

namespace {

std::string DigestKey(std::string_view key) {
    std::string k(key);
    k += "MD5";
    return k;
}

} // namespace

bool StoredSettingsX::HasKey(std::string_view key) {
    return zv::Store::Instance().HasKey(key);
}

bool StoredSettingsX::SetGuardedString(std::string_view key, std::string_view value) {
    zv::Store& store = zv::Store::Instance();
    const bool text = store.SetString(key, value);
    const bool digest = store.SetString(DigestKey(key), zv::Md5UpperAscii(value));
    // Both writes are attempted even when the first fails, so the results are joined only here.
    return text && digest;
}

std::string StoredSettingsX::GetGuardedString(std::string_view key) {
    zv::Store& store = zv::Store::Instance();
    std::string value = store.GetString(key);
    const std::string digest = store.GetString(DigestKey(key));
    if (zv::Md5UpperAscii(value) == digest) return value;
    return "0";
}

bool StoredSettingsX::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
    if (intArray.empty()) return false;
    std::string text;
    for (std::size_t i = 0; i < intArray.size(); ++i) {
        if (i > 0) text += '|';
        text += std::to_string(intArray[i]);
    }
    return SetGuardedString(key, text);
}

std::vector<int> StoredSettingsX::GetIntArray(std::string_view key) {
    std::vector<int> out;
    // Lets callers tell a key that was never written (empty list) from a failed digest ([0]).
    if (!HasKey(key)) return out;
    const std::string text = GetGuardedString(key);
    bool reported = false;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find('|', begin);
        // For "3|15" the first piece is "3"; begin then moves to 2, no further "|" is found, and
        // the rest, "15", is the last piece.
        const std::string_view piece =
            std::string_view(text).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        int value = 0;
        const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Catches an empty piece, a number too big for int, and trailing characters as in "12x".
        // Each becomes 0, so later elements keep their index.
        if (piece.empty() || r.ec != std::errc() || r.ptr != piece.data() + piece.size()) {
            // The digest matched, so this text came from somewhere that signs what it writes;
            // a piece that is not a number still must not end the game.
            value = 0;
            if (!reported)
                zv::Log::WarningF("Stored integer array \"{}\" holds a piece that is not a number", key);
            reported = true;
        }
        out.push_back(value);
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return out;
}
