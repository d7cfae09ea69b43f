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

// The message names of one Xiaomi kind; an empty one: the kind has no such message.
struct XMMessageNames {
    std::string_view LoadOk, LoadError, Show, Click, Skip, Complete, Close, ShowFail;
};

// What the four Xiaomi adapters share: one bridge class bound without a debug switch, every
// call guarded, and one message family. Failed loads pass the network's text on whatever the
// reload switch holds; a failed show is only logged. No close asks for a reward: the
// completion event alone pays. Banners and native adverts come on screen from their load,
// which is how the policy shows them.
template <class T> class XMADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.xiaomiad.XiaoMiADBridge";

    std::string AppKey;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _ttADJC;

    bool HasBridge() const override { return _ttADJC != nullptr; }
    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { this->PosID = std::string(key); }

    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        try {
            const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
            if (!activity || !*activity) return;
            _ttADJC = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_ttADJC) {
                zv::Log::Error("[XMADMgr] init sdk fail.");
                return;
            }
            _ttADJC->CallStatic("Init", {*activity, AppKey, ""});
        } catch (const std::exception& e) {
            zv::Log::ErrorF("XMADMgr init error: {}", e.what());
        }
    }

    // The user id never reaches the bridge.
    void ADLoad(std::string_view, bool useCount) override {
        this->LoadBudgetStep(useCount);
        if (!this->BudgetLeft()) return;
        Call(LoadMethod(), LoadArgs());
    }

    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override {
        zv::Log::InfoF("{} Not Support!", this->Owner().Name());
        return false;
    }

protected:
    virtual std::string_view LoadMethod() const = 0;
    virtual zv::JArgs LoadArgs() const { return {this->PosID}; }
    virtual XMMessageNames Names() const = 0;
    virtual std::string_view ShowFailLine() const { return "-XM Reward Show Fail"; }

    // A bridge call of a bound adapter; an error is logged with the call's name.
    bool Call(std::string_view method, const zv::JArgs& args = {}) {
        if (!_ttADJC) return false;
        try {
            _ttADJC->CallStatic(method, args);
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} {} Error: {}", this->Owner().Name(), method, e.what());
            return false;
        }
    }

    zv::AndroidMessages::Table Messages() override {
        const XMMessageNames n = Names();
        zv::AndroidMessages::Table t;
        auto add = [&t](std::string_view name, zv::AndroidMessages::Handler handler) {
            if (!name.empty()) t.push_back({std::string(name), std::move(handler)});
        };
        add(n.LoadOk, [this](std::string_view) {
            LoadOkLog();
            this->Report(&ADMgr::TriggerADLoadOk, "");
        });
        add(n.LoadError, [this](std::string_view text) {
            LoadErrorLog(text);
            this->Report(&ADMgr::TriggerADLoadFail, text);
        });
        add(n.Show, [this](std::string_view) { this->Report(&ADMgr::TriggerADShow, ""); });
        add(n.Click, [this](std::string_view) { this->Report(&ADMgr::TriggerADClicked, ""); });
        add(n.Skip, [this](std::string_view) { this->Report(&ADMgr::TriggerADSkiped, ""); });
        add(n.Complete, [this](std::string_view) { this->Report(&ADMgr::TriggerADComplete, ""); });
        add(n.Close, [this](std::string_view) { this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE"); });
        add(n.ShowFail, [this](std::string_view text) {
            zv::Log::ErrorF("{}{} {}", this->Owner().Name(), ShowFailLine(), text);
        });
        return t;
    }
    virtual void LoadOkLog() const {
        if (this->m_IsDebug) zv::Log::InfoF("{} LoadOk", this->Owner().Name());
    }
    virtual void LoadErrorLog(std::string_view text) const {
        zv::Log::InfoF("{}LoadFail:{}", this->Owner().Name(), text);
    }
};
