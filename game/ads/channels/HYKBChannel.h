#pragma once
#include <string>

#include "engine/android/HykbSdk.h"
#include "engine/core/Component.h"

// The HYKB channel's object: starts the channel's anti-addiction service when its scene
// starts and ends the game when the service refuses the player. It lives with its scene.
//
// The SDK calls the listener proxies on a thread of its own: they touch no game state,
// they only log or ask the device to quit, both safe from any thread.
class HYKBChannel : public zv::Component {
public:
    // The refusals of the anti-addiction service that end the game.
    static constexpr int CODE_REFUSED = 2003;
    static constexpr int CODE_REFUSED_TIME = 2005;

    // The channel's game id, set in the scene data.
    std::string gameid;

    class UnionFcmListenerProxy : public zv::HykbFcmListener {
    public:
        void OnSucceed(const zv::HykbUser& user) override;
        void OnFailed(int code, const std::string& message) override;
    };
    class HykbInitListenerProxy : public zv::HykbInitListener {
    public:
        void OnSucceed() override;
        void OnFailed(int code, const std::string& message) override;
    };
    class HykbUserListenerProxy : public zv::HykbUserListener {
    public:
        void OnLoginSucceed(const zv::HykbUser& user) override;
        void OnLoginFailed(int code, const std::string& message) override;
        void OnSwitchUser(const zv::HykbUser& user) override;
    };

    void InitSDK();
    // Logs in unless the SDK already has a player.
    void DoLogin();
    void DoSwitchAccount();
    void GetUser();
    void Logout();

protected:
    void Start() override;
};
