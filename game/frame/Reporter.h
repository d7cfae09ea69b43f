#pragma once
#include <string_view>

// The one analytics call of the game. Events reach the analytics host only
// once it has started; before that (or after it is gone) they are dropped,
// not kept for later.
class Reporter {
public:
    static void Event(std::string_view ev, std::string_view label = {});
};
