#pragma once
#include <optional>
#include <string>

// The screen-recording and short-video share hooks. Only an iOS build records; the
// other platforms keep the calls so the run flow and the end-of-run page can make them.
class DYMgr {
public:
    // Where a recording went; nothing fills it on these platforms.
    static inline std::string recordPath;

    static void StartRecord();
    static void StopRecord() {}
    static void StarkShare(bool isVideo) { (void)isVideo; }
    static void CreateShortcut() {}

    // The platform's operating-system description; a set value stands in for it (tests).
    static std::string OperatingSystem();
    static void SetOperatingSystemOverride(std::optional<std::string> description);
};
