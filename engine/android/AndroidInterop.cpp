/*
 * Forwards each Android query to a single registered runtime pointer and answers nullopt or null
 * when none is set, so callers test the result and need no check for a runtime first.
 */
#include "engine/android/AndroidInterop.h"

namespace zv {

namespace {
AndroidRuntime* s_Runtime = nullptr;
// Has three states: empty defers to NDEBUG, while a held false still wins over a debug build.
std::optional<bool> s_DevelopmentOverride;
} // namespace

void AndroidInterop::SetRuntime(AndroidRuntime* runtime) {
    s_Runtime = runtime;
}
AndroidRuntime* AndroidInterop::Runtime() {
    return s_Runtime;
}

std::optional<ActivityRef> AndroidInterop::CurrentActivity() {
    return s_Runtime ? s_Runtime->CurrentActivity() : std::nullopt;
}
std::shared_ptr<JavaClass> AndroidInterop::FindClass(std::string_view fqcn) {
    return s_Runtime ? s_Runtime->FindClass(fqcn) : nullptr;
}
HykbSdk* AndroidInterop::Hykb() {
    return s_Runtime ? s_Runtime->Hykb() : nullptr;
}
AnalyticsSdk* AndroidInterop::Analytics() {
    return s_Runtime ? s_Runtime->Analytics() : nullptr;
}

bool IsDevelopmentBuild() {
    if (s_DevelopmentOverride) return *s_DevelopmentOverride;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}
void SetDevelopmentBuildOverride(std::optional<bool> value) {
    s_DevelopmentOverride = value;
}

} // namespace zv
