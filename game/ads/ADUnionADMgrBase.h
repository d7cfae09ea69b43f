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

// The bridge methods of one ADUnion kind.
struct ADUnionMethods {
    std::string_view Load, Show, Cache;
};

// What the three ADUnion adapters share: one bridge class, the debug switch sent in every
// build, every call guarded, and a failed load that always reads "ADVideoLoadFail". The
// rewarded and interstitial adapters show with a fallback to a fresh load and turn a
// completion into one reward request at the close; the banner departs further.
template <class T> class ADUnionADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.adunion.AdUnionBridge";

    // Placeholders until the configuration sets them; each class has a position of its own.
    std::string APPID = "test-app-id";
    std::string VIDEO_POSID;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _plugin;

    bool HasBridge() const override { return _plugin != nullptr; }
    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }
    void SetPOSID(std::string_view key) override { VIDEO_POSID = std::string(key); }

    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        try {
            const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
            _plugin = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_plugin) {
                zv::Log::Error("Can't find AdUnionBridge");
                return;
            }
            _plugin->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _plugin->CallStatic("bind", {activity.value_or(nullptr), APPID});
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} init error: {}", this->Owner().Name(), e.what());
        }
    }

    // The user id never reaches the bridge.
    void ADLoad(std::string_view, bool useCount) override {
        this->LoadBudgetStep(useCount);
        if (!this->BudgetLeft() || !_plugin) return;
        try {
            _plugin->CallStatic(Methods().Load, {VIDEO_POSID});
        } catch (const std::exception& e) {
            zv::Log::InfoF("{}{}{}", this->Owner().Name(), LoadErrorText(), e.what());
        }
    }

protected:
    virtual ADUnionMethods Methods() const = 0;
    virtual std::string_view LoadErrorText() const { return " ADLoad Error: "; }

    // The bridge's cache test; an error counts as nothing cached.
    bool BridgeCached(std::string_view errorText) {
        if (!_plugin) return false;
        try {
            return _plugin->CallStatic(Methods().Cache).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}{}{}", this->Owner().Name(), errorText, e.what());
            return false;
        }
    }
    bool BridgeShow() {
        try {
            _plugin->CallStatic(Methods().Show);
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} ADShow Error:{}", this->Owner().Name(), e.what());
            return false;
        }
    }
    void LoadFailed() {
        if (this->m_WhenLoadFailIsReload) this->Report(&ADMgr::TriggerADLoadFail, "ADVideoLoadFail");
    }
    void DebugLog(std::string_view message, std::string_view text) const {
        if (this->m_IsDebug) zv::Log::InfoF("{} {} {}", this->Owner().Name(), message, text);
    }
};

// The rewarded and interstitial adapters: a show with nothing cached asks for a fresh load
// and answers false; a completion waits for the close to become one reward request.
template <class T> class ADUnionVideoADMgrBase : public ADUnionADMgrBase<T> {
public:
    // The user id of the load a show falls back to.
    std::string _userId = "user123";

    bool ADShow() override {
        CADManager<T>::ADShow();
        if (!this->_plugin) return false;
        if (!HasCached()) {
            this->ADLoad(_userId, false);
            return false;
        }
        return this->BridgeShow();
    }
    bool HasCached() override { return this->BridgeCached(" HasCached Error:"); }

protected:
    // The names of the kind's messages, in the order of VideoMessages.
    struct Names {
        std::string_view InitResult, Loaded, Show, Click, Complete, Closed, ShowFail, LoadFailed;
    };
    zv::AndroidMessages::Table VideoMessages(const Names& n, bool initErrorAlways) {
        zv::AndroidMessages::Table t;
        auto add = [&t](std::string_view name, zv::AndroidMessages::Handler handler) {
            t.push_back({std::string(name), std::move(handler)});
        };
        add(n.InitResult, [this, initErrorAlways](std::string_view text) {
            if (initErrorAlways || this->m_IsDebug)
                zv::Log::ErrorF("{} init result: {}", this->Owner().Name(), text);
        });
        add(n.Loaded, [this, m = n.Loaded](std::string_view text) { this->DebugLog(m, text); });
        add(n.Show, [this](std::string_view) { this->Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); });
        add(n.Click, [this, m = n.Click](std::string_view text) { this->DebugLog(m, text); });
        add(n.Complete, [this](std::string_view) {
            this->Report(&ADMgr::TriggerADComplete, "ADVideoComplete");
            this->m_IsCompleted = true;
        });
        add(n.Closed, [this](std::string_view) {
            this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
            this->RequestRewardIfCompleted();
        });
        add(n.ShowFail, [](std::string_view) {});
        add(n.LoadFailed, [this](std::string_view) { this->LoadFailed(); });
        return t;
    }
};
