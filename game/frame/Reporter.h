#pragma once
#include <functional>
#include <string_view>

// The one analytics call of the game. Events reach the analytics service only
// through the sink its host installs once it has started; before that (or after
// the host is gone) they are dropped, not kept for later.
class Reporter {
public:
    using Sink = std::function<void(std::string_view ev, std::string_view label)>;

    static void Event(std::string_view ev, std::string_view label = {});

    // The started analytics host installs its sink; an empty sink removes it.
    static void SetSink(Sink sink);
    static bool HasSink();
};
