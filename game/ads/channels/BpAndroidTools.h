#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace zv {
class JavaClass;
}

// The device-information bridge of the start-up scene: binds the Android side's device
// bridge to this object, asks for the scene's runtime permissions where Android wants
// them asked, and answers the API level and a device id. One lives for the process.
class BpAndroidTools : public zv::Component {
public:
    static constexpr const char* BRIDGE_CLASS = "com.wenlo.oaidsdk.OaidSDKBridge";
    static constexpr const char* READ_PHONE_STATE = "android.permission.READ_PHONE_STATE";
    static constexpr const char* RECORD_AUDIO = "android.permission.RECORD_AUDIO";
    static constexpr const char* ACCESS_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr const char* ACCESS_COARSE_LOCATION = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr const char* ACCESS_LOCATION_EXTRA_COMMANDS =
        "android.permission.ACCESS_LOCATION_EXTRA_COMMANDS";
    // Android asks for dangerous permissions at run time above this API level.
    static constexpr int RUNTIME_PERMISSIONS_AFTER = 22;
    // The device id where the bridge gives none. A fixed text on purpose: nothing of the
    // machine, its network or its owner stands in for a device identity.
    static constexpr const char* DESKTOP_DEVICE_ID = "zervane-desktop";

    // The live instance, or nullptr.
    static BpAndroidTools* Instance();

    // The permissions to hold, set in the scene data (none on the desktop).
    std::vector<std::string> permissions;

    void Init(const std::string& objectName);
    // The Android API level; 0 without a bridge or on an error.
    int getAndroidSDKInt();
    // Whether every permission is granted, tested in order up to the first that is not.
    bool CheckPermission(const std::vector<std::string>& list);
    // Whether the activity grants it; a check that fails counts as denied.
    bool CheckPermission(std::string_view permission);
    // Asks for the permissions; the answer is not awaited.
    void RequestPermissions(const std::vector<std::string>& list);
    void EnableDebug();
    std::string getDeviceId();

    bool HasBridge() const { return m_MgrJC != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<zv::JavaClass> m_MgrJC;
};
