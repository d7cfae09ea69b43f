#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The HYKB channel's login and anti-addiction SDK. Its listeners are called on one of
// the SDK's own threads: an implementation touches no game state there, it only logs
// or asks the device to quit (both safe from any thread).

struct HykbUser {
    std::string UserId;
    std::string Nickname;
};

enum class HykbOrientation { Portrait, Landscape };

// Results of the anti-addiction service.
class HykbFcmListener {
public:
    virtual ~HykbFcmListener() = default;
    virtual void OnSucceed(const HykbUser& user) = 0;
    virtual void OnFailed(int code, const std::string& message) = 0;
};

// Results of the login SDK's start-up.
class HykbInitListener {
public:
    virtual ~HykbInitListener() = default;
    virtual void OnSucceed() = 0;
    virtual void OnFailed(int code, const std::string& message) = 0;
};

// Results of a login.
class HykbUserListener {
public:
    virtual ~HykbUserListener() = default;
    virtual void OnLoginSucceed(const HykbUser& user) = 0;
    virtual void OnLoginFailed(int code, const std::string& message) = 0;
    virtual void OnSwitchUser(const HykbUser& user) = 0;
};

// The calls the game makes into the SDK. Any of them may throw JavaException.
class HykbSdk {
public:
    virtual ~HykbSdk() = default;
    // Starts the anti-addiction service; the SDK keeps the listener.
    virtual void StartFcm(std::string_view gameId, HykbOrientation orientation,
                          std::shared_ptr<HykbFcmListener> listener) = 0;
    virtual std::optional<HykbUser> CurrentUser() = 0;
    virtual void Login() = 0;
    virtual void SwitchAccount() = 0;
    virtual void Logout() = 0;
};

} // namespace zv
