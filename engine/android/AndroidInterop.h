#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/android/Activity.h"
#include "engine/android/AnalyticsSdk.h"
#include "engine/android/HykbSdk.h"
#include "engine/android/JavaClass.h"

namespace zv {

// What provides the Java side: on the desktop, the simulated Android side registers one.
class AndroidRuntime {
public:
    virtual ~AndroidRuntime() = default;
    // The activity, or none. May throw JavaException.
    virtual std::optional<ActivityRef> CurrentActivity() = 0;
    // The class, or null for a name not known. May throw JavaException.
    virtual std::shared_ptr<JavaClass> FindClass(std::string_view fqcn) = 0;
    // The channel and analytics SDKs; null when the build carries none.
    virtual HykbSdk* Hykb() = 0;
    virtual AnalyticsSdk* Analytics() = 0;
};

// All that game code sees of Android. Main thread only. Without a registered runtime
// there is no activity, no class and no SDK.
class AndroidInterop {
public:
    // The runtime stays registered until replaced or cleared with null; the caller
    // keeps it alive meanwhile.
    static void SetRuntime(AndroidRuntime* runtime);
    static AndroidRuntime* Runtime();

    static std::optional<ActivityRef> CurrentActivity();
    static std::shared_ptr<JavaClass> FindClass(std::string_view fqcn);
    static HykbSdk* Hykb();
    static AnalyticsSdk* Analytics();
};

// True in a development (debug) build; tests can force either answer (nullopt: the build's).
bool IsDevelopmentBuild();
void SetDevelopmentBuildOverride(std::optional<bool> value);

} // namespace zv
