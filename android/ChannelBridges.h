#pragma once
#include <string>

#include "android/SimClass.h"

namespace zv::sim {

// How the channel and device bridges answer; scripts and tests set it.
struct ChannelScript {
    // HWAccount's answer to a silent sign-in.
    enum class HwAnswer { None, LoginSuccess, LoginFail, QuitGame };
    HwAnswer HwSignIn = HwAnswer::LoginSuccess;
    std::string HwFailCode = "8";
    // TapAccount answers its start with a login.
    bool TapLoginOnInit = false;
    // OaidSDKBridge.
    int ApiLevel = 29;
    std::string DeviceId;
};

// The methods of the channel and device bridges, answering from the script (read at
// each call, so a test may change it between calls).
void DefineHWAccount(SimClass& cls, const ChannelScript& script);
void DefineTapAccount(SimClass& cls, const ChannelScript& script);
void DefineXiaoMiBridge(SimClass& cls);
void DefineOaidSDKBridge(SimClass& cls, const ChannelScript& script);

} // namespace zv::sim
