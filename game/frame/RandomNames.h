#pragma once
#include <string>
#include <vector>

// The authored nickname lists, read once from the content file the first time
// a name is asked for. The local player's default name and the simulated
// players' names come from RandomNameArray.
class RandomNames {
public:
    static const std::vector<std::string>& RandomNameArray();
    // A second list that nothing draws from.
    static const std::vector<std::string>& RandomNameArray_En();

    // An entry at a uniform index from the engine's global random source; empty when the
    // list could not be read.
    static const std::string& GetRandomName();
    // The entry at index modulo the list's length.
    static const std::string& GetRandomName(int index);

    // Content path of the lists.
    static constexpr const char* CONTENT_PATH = "Names/RandomNames";
};
