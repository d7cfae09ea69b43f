/*
 * Fills the channel and device bridge classes with handlers that stand in for the Java methods.
 * Sign-in handlers answer through AndroidMessages to a fixed target object and return an empty
 * JValue; the device queries return their value directly. Handlers that read the script hold it by
 * reference, so it must outlive the class they are defined on.
 */
#include "android/ChannelBridges.h"

#include "engine/android/AndroidMessages.h"

namespace zv::sim {

namespace {
// Shared by methods that need only exist and be callable: it ignores the arguments and sends
// nothing.
JValue None(const JArgs&) {
    return {};
}
} // namespace

void DefineHWAccount(SimClass& cls, const ChannelScript& script) {
    cls.Define("silentSignInByHwId", [&script](const JArgs&) {
        constexpr const char* TARGET = "HuaWeiAccount";
        switch (script.HwSignIn) {
        // No message goes out, so the caller gets no answer to its sign-in.
        case ChannelScript::HwAnswer::None:
            break;
        case ChannelScript::HwAnswer::LoginSuccess:
            AndroidMessages::Send(TARGET, "LoginSuccess");
            break;
        case ChannelScript::HwAnswer::LoginFail:
            AndroidMessages::Send(TARGET, "LoginFail", script.HwFailCode);
            break;
        case ChannelScript::HwAnswer::QuitGame:
            AndroidMessages::Send(TARGET, "QuitGame");
            break;
        }
        return JValue{};
    });
}

void DefineTapAccount(SimClass& cls, const ChannelScript& script) {
    cls.Define("initSDK", [&script](const JArgs&) {
        if (script.TapLoginOnInit) AndroidMessages::Send("TapLogin", "LoginSuccess");
        return JValue{};
    });
    // Unlike initSDK, this logs in whatever the script says.
    cls.Define("taptapLoginOnly", [](const JArgs&) {
        AndroidMessages::Send("TapLogin", "LoginSuccess");
        return JValue{};
    });
}

void DefineXiaoMiBridge(SimClass& cls) {
    cls.Define("Init", None);
    cls.Define("setExitClickListener", None);
}

void DefineOaidSDKBridge(SimClass& cls, const ChannelScript& script) {
    cls.Define("bind", None);
    cls.Define("enableDebug", None);
    cls.Define("getAndroidSDKInt", [&script](const JArgs&) { return JValue(std::int32_t(script.ApiLevel)); });
    cls.Define("getDeviceId", [&script](const JArgs&) { return JValue(script.DeviceId); });
}

} // namespace zv::sim
