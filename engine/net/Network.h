#pragma once
#include <optional>

namespace zv {

// Whether the device has a network to talk to: some interface other than
// loopback is up and has an address. A cheap local check, not a probe of any
// server; the answer is cached for a second of real time so it can be asked
// every frame.
class Network {
public:
    static bool IsReachable();
    // Forces the answer (tests, the no-network screen in scripted runs); nullopt
    // returns to the real check.
    static void SetReachableOverride(std::optional<bool> reachable);
};

} // namespace zv
