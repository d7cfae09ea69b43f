/*
 * Keeps one live component that binds the Android device bridge and answers through it. Awake
 * claims the shared slot and calls Init, which finds the bridge class and hands it the activity
 * and this object's name; Start relies on that binding to read the API level before it asks for
 * permissions. The API level and device id come from the bridge and have fallbacks, while
 * permission checks go to the current activity and need no bridge.
 */
#include "game/ads/channels/BpAndroidTools.h"

#include <exception>

#include "engine/android/AndroidInterop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace {
zv::Ref<BpAndroidTools> s_Ins;

std::string NoActivity() {
    return "no current activity";
}
} // namespace

BpAndroidTools* BpAndroidTools::Instance() {
    return s_Ins.Get();
}

void BpAndroidTools::Awake() {
    if (BpAndroidTools* live = s_Ins.Get(); live && live != this) {
        zv::GameObject::Destroy(&Owner());
        // Without this return the copy would take the slot and bind the bridge to an object about
        // to vanish.
        return;
    }
    s_Ins = this;
    Init(Owner().Name());
    zv::DontDestroyOnLoad(&Owner());
}

void BpAndroidTools::OnDestroy() {
    // Only the live instance gives the slot up: a copy that came with a reloaded scene and
    // went at once must not leave the process without one.
    if (s_Ins.Get() == this) s_Ins.Reset();
}

void BpAndroidTools::Init(const std::string& objectName) {
    try {
        std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        // m_MgrJC then stays null, and the later bridge queries give their fallbacks.
        if (!activity) return;
        m_MgrJC = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
        if (!m_MgrJC) {
            zv::Log::Error("[OaidSDKBridge] init sdk fail.");
            return;
        }
        // The class is already stored, so if bind throws, HasBridge still says true and later
        // calls still go to the bridge.
        m_MgrJC->CallStatic("bind", {*activity, objectName});
    } catch (const std::exception& e) {
        zv::Log::Warning(std::string("[OaidSDKBridge] init sdk fail: ") + e.what());
    }
}

void BpAndroidTools::Start() {
    if (Instance() != this) return; // a copy on its way out asks for nothing
    // Level 22, or the 0 of a missing bridge, ends the test before any permission is checked; 23
    // is the first to go on. One permission not granted is enough to request the whole list.
    if (getAndroidSDKInt() > RUNTIME_PERMISSIONS_AFTER && !CheckPermission(permissions))
        RequestPermissions(permissions);
}

int BpAndroidTools::getAndroidSDKInt() {
    if (!m_MgrJC) return 0;
    try {
        return m_MgrJC->CallStatic("getAndroidSDKInt").AsInt();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}[HasCachedAll] error: {}", Owner().Name(), e.what());
        return 0;
    }
}

bool BpAndroidTools::CheckPermission(const std::vector<std::string>& list) {
    for (const std::string& permission : list)
        if (!CheckPermission(permission)) return false;
    // An empty list also ends here, so Start requests nothing for it.
    return true;
}

bool BpAndroidTools::CheckPermission(std::string_view permission) {
    constexpr int DENIED = -1;
    try {
        std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity || !*activity) {
            zv::Log::Error("DataPersist error : " + NoActivity());
            return false;
        }
        const int answer = (*activity)->CheckSelfPermission(permission);
        zv::Log::InfoF("==============> result :{}", answer);
        // Android answers 0 for granted and -1 for denied; anything but -1 passes.
        return answer != DENIED;
    } catch (const std::exception& e) {
        // A check that cannot be made proves nothing: ask for the permission.
        zv::Log::Error(std::string("DataPersist error : ") + e.what());
        return false;
    }
}

void BpAndroidTools::RequestPermissions(const std::vector<std::string>& list) {
    constexpr int REQUEST_CODE = 0;
    try {
        std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity || !*activity) {
            zv::Log::Error("DataPersist error : " + NoActivity());
            return;
        }
        (*activity)->RequestPermissions(list, REQUEST_CODE);
    } catch (const std::exception& e) {
        zv::Log::Error(std::string("DataPersist error : ") + e.what());
    }
}

void BpAndroidTools::EnableDebug() {
    if (!m_MgrJC) return;
    try {
        m_MgrJC->CallStatic("enableDebug", {true, true});
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}[beginGetLocation] error: {}", Owner().Name(), e.what());
    }
}

std::string BpAndroidTools::getDeviceId() {
    if (m_MgrJC) {
        try {
            std::string id = m_MgrJC->CallStatic("getDeviceId").AsString();
            // An empty id is treated like a missing bridge or an error: control falls through to
            // the fixed id, so the caller never gets an empty string.
            if (!id.empty()) return id;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", Owner().Name(), e.what());
        }
    }
    return DESKTOP_DEVICE_ID;
}
