/*
 * Answers whether some interface could carry traffic, from one process-wide state: a forced answer
 * comes first, else the last interface scan while it is under a second old.
 */
#include "engine/net/Network.h"

#include <chrono>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/EngineReset.h"

namespace zv {

namespace {
// Drops a forced answer on engine reset, so it does not carry over into what runs next.
const EngineReset s_EngineReset{ResetRank::Services, [] { Network::SetReachableOverride(std::nullopt); }};
} // namespace

namespace {

struct NetworkState {
    std::optional<bool> Override;
    bool Cached = false;
    bool HasCache = false;
    std::chrono::steady_clock::time_point CheckedAt;
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

// A failed query counts as no network, and the scan stops at the first match.
bool HasUpInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = it->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

} // namespace

bool Network::IsReachable() {
    NetworkState& s = State();
    if (s.Override) return *s.Override;
    auto now = std::chrono::steady_clock::now();
    // HasCache makes the first call scan; after a scan at 0 s, a call at 0.4 s reuses it and one
    // at 1.0 s scans again.
    if (!s.HasCache || now - s.CheckedAt >= std::chrono::seconds(1)) {
        s.Cached = HasUpInterface();
        s.HasCache = true;
        s.CheckedAt = now;
    }
    return s.Cached;
}

void Network::SetReachableOverride(std::optional<bool> reachable) {
    State().Override = reachable;
}

} // namespace zv
