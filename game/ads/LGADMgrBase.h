#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "game/ads/CADManager.h"

// What the two LG adapters share. No order list knows an LG key: they take part only
// through the registry, which loads and reloads them. A skip pays as a completion, the
// completion waits for the close to become one reward request, and a failed load always
// reads "ADVideoLoadFail". Their loads and shows leave bridge errors to the caller.
template <class T> class LGADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.pellcrest.lgsdkbridge.LGSdkBridge";

    // The network's credential; a placeholder until the configuration sets it.
    std::string APPID = "test-app-id";
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _lgADJC;

    bool HasBridge() const override { return _lgADJC != nullptr; }
    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }

    // A failure to obtain the activity is not caught here: it goes to the caller.
    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity || !*activity) return;
        try {
            _lgADJC = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_lgADJC) {
                zv::Log::ErrorF("{} init sdk fail.", this->Owner().Name());
                return;
            }
            if (zv::IsDevelopmentBuild())
                _lgADJC->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _lgADJC->CallStatic("bind", {*activity, APPID, "Thornquill"});
        } catch (const std::exception& e) {
            zv::Log::WarningF("{} init sdk fail: {}", this->Owner().Name(), e.what());
        }
    }

    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override {
        if (!_lgADJC) return false;
        try {
            return _lgADJC->CallStatic(CacheMethod()).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", this->Owner().Name(), e.what());
            return false;
        }
    }

protected:
    virtual std::string_view CacheMethod() const = 0;

    // The load after the budget step; a bridge error goes to the caller.
    void BridgeLoad(std::string_view method, const zv::JArgs& args) {
        if (!this->BudgetLeft()) return;
        zv::Log::InfoF("{} ADLoad:", this->Owner().Name());
        if (_lgADJC) _lgADJC->CallStatic(method, args);
    }
    // No base show step: the completion flag lives until the close.
    bool BridgeShow(std::string_view line, std::string_view method) {
        zv::Log::Info(line);
        if (!_lgADJC) return false;
        return _lgADJC->CallStatic(method).AsBool();
    }

    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADShow", [this](std::string_view) {
                         this->LogFromBridge("OnADShow");
                         this->Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW");
                     }});
        t.push_back({"OnADClose", [this](std::string_view) {
                         this->LogFromBridge("OnADClose");
                         this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
                         this->RequestRewardIfCompleted();
                     }});
        t.push_back({"OnADComplete", [this](std::string_view) {
                         this->LogFromBridge("OnADComplete");
                         Completed();
                     }});
        t.push_back({"OnADSkiped", [this](std::string_view) {
                         this->LogFromBridge("OnADSkiped");
                         Completed();
                     }});
        t.push_back({"OnADLoadFail", [this](std::string_view code) {
                         if (this->m_WhenLoadFailIsReload)
                             this->Report(&ADMgr::TriggerADLoadFail, "ADVideoLoadFail");
                         if (this->m_IsDebug)
                             zv::Log::InfoF("{} OnADLoadFail:{}", this->Owner().Name(), code);
                     }});
        t.push_back({"OnADLoadOk", [this](std::string_view) {
                         this->LogFromBridge("OnADLoadOk");
                         this->Report(&ADMgr::TriggerADLoadOk, "ADVIDEO_LOAD_SUCCESS");
                     }});
        t.push_back({"OnADClicked", [this](std::string_view) { this->LogFromBridge("OnADClicked"); }});
        return t;
    }

private:
    void Completed() {
        this->Report(&ADMgr::TriggerADComplete, "ADVideoComplete");
        this->m_IsCompleted = true;
    }
};
