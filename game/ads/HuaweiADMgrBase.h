#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Log.h"
#include "game/ads/CADManager.h"

// The bridge methods of one Huawei kind.
struct HuaweiMethods {
    std::string_view Load, Show, Cache;
};

// What the four Huawei adapters share: one bridge class, every call guarded, fixed texts in
// every report (a failed load never passes the network's code on), and no reward request on
// a close: the completion event alone pays. A show is made only with an advert cached, so a
// request never counts as shown while nothing can come on screen.
template <class T> class HuaweiADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.hwad.HuaweiADBridge";

    // Each class has a placeholder of its own until the configuration sets it.
    std::string AppKey;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _plugin;

    bool HasBridge() const override { return _plugin != nullptr; }
    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { this->PosID = std::string(key); }

    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        try {
            const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
            _plugin = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_plugin) {
                zv::Log::Error("Can't find HuaWeiBridge");
                return;
            }
            if (this->m_IsDebug) _plugin->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _plugin->CallStatic("bind", {activity.value_or(nullptr), AppKey, false});
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} init error: {}", this->Owner().Name(), e.what());
        }
    }

    // The user id never reaches the bridge.
    void ADLoad(std::string_view, bool useCount) override {
        this->LoadBudgetStep(useCount);
        if (!this->BudgetLeft() || !_plugin) return;
        try {
            _plugin->CallStatic(Methods().Load, {this->PosID});
        } catch (const std::exception& e) {
            zv::Log::InfoF("{}ADLoad Error: {}", this->Owner().Name(), e.what());
        }
    }

    bool ADShow() override {
        CADManager<T>::ADShow();
        if (!_plugin || !HasCached()) return false;
        try {
            _plugin->CallStatic(Methods().Show);
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} ADShow Error:{}", this->Owner().Name(), e.what());
            return false;
        }
    }

    bool HasCached() override {
        if (!_plugin) return false;
        try {
            return _plugin->CallStatic(Methods().Cache).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", this->Owner().Name(), e.what());
            return false;
        }
    }

protected:
    virtual HuaweiMethods Methods() const = 0;

    // The messages every kind has; the rewarded adapter adds its show, click and completion.
    zv::AndroidMessages::Table CommonMessages() {
        zv::AndroidMessages::Table t;
        t.push_back({"LoadOk", [this](std::string_view) {
                         this->Report(&ADMgr::TriggerADLoadOk, "huaweiAD load ok");
                         if (this->m_IsDebug) zv::Log::InfoF("{} LoadOk", this->Owner().Name());
                     }});
        t.push_back({"LoadFail", [this](std::string_view code) {
                         this->Report(&ADMgr::TriggerADLoadFail, "huaweiAD load Fail");
                         zv::Log::InfoF("{} LoadFail:{}", this->Owner().Name(), code);
                     }});
        t.push_back(
            {"OnClose", [this](std::string_view) { this->Report(&ADMgr::TriggerADClose, "huaweiADClose"); }});
        return t;
    }
    zv::AndroidMessages::Table Messages() override { return CommonMessages(); }
};
