/*
 * Every SDK call goes through Guarded, which looks the SDK up afresh, does nothing when there is
 * none and turns a thrown std::exception into a log line under the object's name. Start hands the
 * anti-addiction service a listener, and the verdict comes back later through that listener rather
 * than as a return value.
 */
#include "game/ads/channels/HYKBChannel.h"

#include <exception>
#include <memory>

#include "engine/android/AndroidInterop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace {
// The SDK's calls may raise; they never reach the scene.
template <class F> void Guarded(const HYKBChannel& channel, F&& call) {
    zv::HykbSdk* sdk = zv::AndroidInterop::Hykb();
    if (!sdk) return;
    try {
        call(*sdk);
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}:{}", channel.Owner().Name(), e.what());
    }
}
} // namespace

void HYKBChannel::Start() {
    InitSDK();
}

void HYKBChannel::InitSDK() {
    Guarded(*this, [this](zv::HykbSdk& sdk) {
        // The listener keeps no pointer to this component, so an answer that arrives after the
        // scene has gone touches nothing of it. gameid is read here and must be set before Start.
        sdk.StartFcm(gameid, zv::HykbOrientation::Landscape, std::make_shared<UnionFcmListenerProxy>());
    });
}

void HYKBChannel::DoLogin() {
    Guarded(*this, [](zv::HykbSdk& sdk) {
        if (!sdk.CurrentUser()) sdk.Login();
    });
}

void HYKBChannel::DoSwitchAccount() {
    Guarded(*this, [](zv::HykbSdk& sdk) { sdk.SwitchAccount(); });
}

void HYKBChannel::GetUser() {
    Guarded(*this, [](zv::HykbSdk& sdk) { (void)sdk.CurrentUser(); });
}

void HYKBChannel::Logout() {
    Guarded(*this, [](zv::HykbSdk& sdk) { sdk.Logout(); });
}

void HYKBChannel::UnionFcmListenerProxy::OnSucceed(const zv::HykbUser&) {}

void HYKBChannel::UnionFcmListenerProxy::OnFailed(int code, const std::string& message) {
    // 2003 and 2005 quit without logging; another code, say 2004, is logged and the game runs on.
    if (code == CODE_REFUSED_TIME || code == CODE_REFUSED) {
        zv::Device::Quit();
        return;
    }
    zv::Log::Info("hykb防成谜SDK登录失败：" + message);
}

void HYKBChannel::HykbInitListenerProxy::OnSucceed() {
    zv::Log::Error("hykb登录SDK:初始化成功");
}

void HYKBChannel::HykbInitListenerProxy::OnFailed(int, const std::string& message) {
    zv::Log::Info("hykb登录SDK初始化失败" + message);
}

void HYKBChannel::HykbUserListenerProxy::OnLoginSucceed(const zv::HykbUser&) {}

void HYKBChannel::HykbUserListenerProxy::OnLoginFailed(int code, const std::string& message) {
    zv::Log::InfoF("hykb登录失败:code:{} -message:{}", code, message);
}

void HYKBChannel::HykbUserListenerProxy::OnSwitchUser(const zv::HykbUser&) {}
