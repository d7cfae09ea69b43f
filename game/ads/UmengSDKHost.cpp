#include "game/ads/UmengSDKHost.h"

#include "engine/core/Log.h"
#include "game/frame/Reporter.h"

UmengSDKHost* UmengSDKHost::ins = nullptr;

UmengSDKHost::~UmengSDKHost() {
    if (ins != this) return;
    ins = nullptr;
    Reporter::SetSink({});
}

void UmengSDKHost::Start() {
    ins = this;
    hasRun = true;
    Reporter::SetSink([](std::string_view id, std::string_view label) { UmengSDKHost::Event(id, label); });
}

void UmengSDKHost::Event(std::string_view id, std::string_view label) {
    if (!ins || !ins->hasRun) return;
    // The analytics bridge of the Android side takes these over once it is in;
    // until then the event is written to the log so a run can be followed.
    if (label.empty())
        zv::Log::InfoF("analytics event {}", id);
    else
        zv::Log::InfoF("analytics event {} {}", id, label);
}
