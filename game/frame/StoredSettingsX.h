#pragma once
#include <string>
#include <string_view>
#include <vector>

// Integer arrays in the settings store, as text guarded by a digest under the key followed by
// "MD5". An array whose text or digest was edited outside the game reads back as [0], so a
// tampered tutorial record falls back to "nothing seen" instead of to arbitrary flags.
class StoredSettingsX {
public:
    static bool HasKey(std::string_view key);

    // Stores the decimal elements joined by "|" and their digest. False, storing nothing, for an
    // empty array; false too when either write did not reach the store's file.
    static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
    // Empty when the key was never written; [0] when the text no longer matches its digest.
    static std::vector<int> GetIntArray(std::string_view key);

private:
    // Writes value under key, then its digest under key + "MD5".
    static bool SetGuardedString(std::string_view key, std::string_view value);
    // The text under key when it matches its digest, otherwise "0".
    static std::string GetGuardedString(std::string_view key);
};
