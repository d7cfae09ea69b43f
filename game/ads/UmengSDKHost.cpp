/*
 * Passes the game's analytics events to the SDK and keeps the SDK's exceptions away from game
 * code. Run installs the static Event as Reporter's sink and starts the SDK. From then on each
 * static call goes through Call, which looks up the host and the SDK afresh and does nothing if
 * either is absent. When the host held in ins is destroyed, both the slot and the sink are
 * cleared.
 */
#include "game/ads/UmengSDKHost.h"

#include <exception>

#include "engine/android/AndroidInterop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/frame/Reporter.h"

namespace {

// The SDK, while a host has run; null otherwise (or when the build carries none).
zv::AnalyticsSdk* Sdk() {
    UmengSDKHost* host = UmengSDKHost::ins.Get();
    // The flag is tested as well as the host because Awake fills ins before Run has set it.
    return host && host->hasRun ? zv::AndroidInterop::Analytics() : nullptr;
}

// A call into the SDK; its error stays here, logged without the call's arguments.
template <class F> void Call(const char* what, F call) {
    zv::AnalyticsSdk* sdk = Sdk();
    if (!sdk) return;
    try {
        call(*sdk);
    } catch (const std::exception& e) {
        zv::Log::WarningF("UmengSDKHost: {} failed: {}", what, e.what());
    }
}

} // namespace

void UmengSDKHost::Awake() {
    ins = this;
    Run();
    zv::DontDestroyOnLoad(&Owner());
}

void UmengSDKHost::Start() {
    ins = this;
    // With an empty label, Event sends the id alone.
    Reporter::Event("scene_Splash", "");
}

void UmengSDKHost::OnDestroy() {
    // An older host destroyed after a newer one took ins must leave the newer one's slot and sink
    // in place.
    if (ins.Get() != this) return;
    ins.Reset();
    Reporter::SetSink({});
}

void UmengSDKHost::Run() {
    if (hasRun) return;
    // Set before the attempt, so a start that throws is not tried again by a later Run.
    hasRun = true;
    // The lambda captures no host; Event finds the current one through ins at each call.
    Reporter::SetSink([](std::string_view id, std::string_view label) { UmengSDKHost::Event(id, label); });
    if (zv::AnalyticsSdk* sdk = zv::AndroidInterop::Analytics()) {
        try {
            sdk->Start(AppKey, CHANNEL);
            sdk->SetLogEnabled(false);
        } catch (const std::exception& e) {
            zv::Log::WarningF("UmengSDKHost: the analytics service did not start: {}", e.what());
        }
    }
}

void UmengSDKHost::Event(std::string_view id, std::string_view label) {
    Call("an event", [&](zv::AnalyticsSdk& sdk) {
        if (label.empty())
            sdk.Event(id);
        else
            sdk.Event(id, label);
    });
}

void UmengSDKHost::Event(std::string_view id) {
    Call("an event", [&](zv::AnalyticsSdk& sdk) { sdk.Event(id); });
}

void UmengSDKHost::SetUserLevel(int lv) {
    Call("the user level", [&](zv::AnalyticsSdk& sdk) {
        sdk.SetUserLevel(lv);
        sdk.UseItem(TEST_ITEM, 1, 1);
    });
}

void UmengSDKHost::StartLevel(std::string_view levelName) {
    if (!levelName.empty()) Call("a level start", [&](zv::AnalyticsSdk& sdk) { sdk.StartLevel(levelName); });
}
void UmengSDKHost::FinishLevel(std::string_view levelName) {
    if (!levelName.empty())
        Call("a level finish", [&](zv::AnalyticsSdk& sdk) { sdk.FinishLevel(levelName); });
}
void UmengSDKHost::FailLevel(std::string_view levelName) {
    if (!levelName.empty()) Call("a level failure", [&](zv::AnalyticsSdk& sdk) { sdk.FailLevel(levelName); });
}
void UmengSDKHost::UseItem(std::string_view itemId, int itemCount, double price) {
    Call("an item use", [&](zv::AnalyticsSdk& sdk) { sdk.UseItem(itemId, itemCount, price); });
}
