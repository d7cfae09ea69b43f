#pragma once
#include <string_view>

// The analytics host. It survives scene changes; ins is set when it starts,
// and hasRun once it has started the analytics service.
class UmengSDKHost {
public:
    static UmengSDKHost* ins;
    bool hasRun = false;

    UmengSDKHost() = default;
    ~UmengSDKHost();
    UmengSDKHost(const UmengSDKHost&) = delete;
    UmengSDKHost& operator=(const UmengSDKHost&) = delete;

    // Becomes the host, starts the analytics service and installs the sink that
    // Reporter forwards to; the host removes it again when it goes.
    void Start();

    // Sends the event id, with its label unless the label is empty; nothing while no host has started.
    static void Event(std::string_view id, std::string_view label);
};
