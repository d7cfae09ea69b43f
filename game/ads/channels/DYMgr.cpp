/*
 * Answers with a set value or, failing that, the name of the platform the code was compiled for.
 * StartRecord asks through the same method, so a set value steers it too.
 */
#include "game/ads/channels/DYMgr.h"

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace {
std::optional<std::string> s_OperatingSystem;
const zv::EngineReset s_Reset{zv::ResetRank::Services, [] { s_OperatingSystem.reset(); }};
} // namespace

std::string DYMgr::OperatingSystem() {
    if (s_OperatingSystem) return *s_OperatingSystem;
#if defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

void DYMgr::SetOperatingSystemOverride(std::optional<std::string> description) {
    s_OperatingSystem = std::move(description);
}

void DYMgr::StartRecord() {
    // None of the three built-in names contains "iOS" (not even "macOS"), so the log line needs a
    // set value.
    if (OperatingSystem().find("iOS") != std::string::npos)
        zv::Log::Info("StartRecord  System is IOS..............");
}
