#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "game/ads/CADManager.h"

// The bridge methods of one MetaAd kind.
struct MetaAdMethods {
    std::string_view Load, Show, Cache;
};

// What the four MetaAd adapters share: one bridge class, the debug switch sent in every
// build, every bridge call guarded, and a show that falls back to a fresh load when nothing
// is cached. Each logs under its own tag.
template <class T> class MetaAdADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.metaad.MetaAdBridge";

    // A placeholder until the configuration sets it.
    std::string AppKey = "test-app-id";
    // Its own position field; the base's PosID stays unused.
    std::string PosID;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _plugin;
    // The user id of the load a show falls back to.
    std::string _userId = "user123";

    // Each adapter logs under a tag of its own.
    std::string_view LogPrefix() const override = 0;
    bool HasBridge() const override { return _plugin != nullptr; }
    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { PosID = std::string(key); }

    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        try {
            const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
            _plugin = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_plugin) {
                zv::Log::Error("Can't find MetaAdBridge");
                return;
            }
            _plugin->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _plugin->CallStatic("bind", {activity.value_or(nullptr), AppKey});
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} init error: {}", LogPrefix(), e.what());
        }
    }

    // The user id never reaches the bridge.
    void ADLoad(std::string_view, bool useCount) override {
        this->LoadBudgetStep(useCount);
        if (!this->BudgetLeft() || !_plugin) return;
        try {
            _plugin->CallStatic(Methods().Load, {PosID});
        } catch (const std::exception& e) {
            zv::Log::InfoF("{} ADLoad Error: {}", LogPrefix(), e.what());
        }
    }

    bool ADShow() override {
        CADManager<T>::ADShow();
        if (!_plugin) return false;
        if (!HasCached()) {
            ADLoad(_userId, false);
            return false;
        }
        try {
            _plugin->CallStatic(Methods().Show);
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} ADShow Error:{}", LogPrefix(), e.what());
            return false;
        }
    }

    bool HasCached() override {
        if (!_plugin) return false;
        try {
            return _plugin->CallStatic(Methods().Cache).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} HasCached Error:{}", LogPrefix(), e.what());
            return false;
        }
    }

protected:
    virtual MetaAdMethods Methods() const = 0;

    void DebugLog(std::string_view message, std::string_view text) const {
        if (this->m_IsDebug) zv::Log::InfoF("{} {} {}", LogPrefix(), message, text);
    }
    void LoadFailed(std::string_view text) {
        if (this->m_WhenLoadFailIsReload) this->Report(&ADMgr::TriggerADLoadFail, text);
    }
    void Completed() {
        this->Report(&ADMgr::TriggerADComplete, "ADVideoComplete");
        this->m_IsCompleted = true;
    }
    void ClosedAfterWatching() {
        this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
        this->RequestRewardIfCompleted();
    }
    // A message that is only written to the log in development builds.
    void LogOnly(zv::AndroidMessages::Table& t, std::string name) {
        t.push_back({name, [this, name](std::string_view text) { DebugLog(name, text); }});
    }
    void InitResult(zv::AndroidMessages::Table& t, std::string name) {
        t.push_back({name, [this, name](std::string_view text) {
                         if (this->m_IsDebug) zv::Log::ErrorF("{} {} {}", LogPrefix(), name, text);
                     }});
    }
};
