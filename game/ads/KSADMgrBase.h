#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "game/ads/CADManager.h"

// What the three KS adapters share. KS has no separate load: a show asks the bridge to
// load an advert and show it once it is there, so the manager's loads and reloads only move
// the budget, and a show counts as started as soon as the call is made. A failed load
// arrives later as a message. Clicks and skips are reported; a skip pays nothing, and the
// completion pays through the manager's event alone (no close asks for a reward).
template <class T> class KSADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.kssdk.KSADBridge";

    std::string AppKey;
    // Its own position field; the base's PosID stays empty.
    std::string PosID;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _ttADJC;

    std::string_view LogPrefix() const override { return "[KSADMgr]"; }
    bool HasBridge() const override { return _ttADJC != nullptr; }
    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { PosID = std::string(key); }

    // A failure to obtain the activity is not caught here: it goes to the caller.
    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity || !*activity) return;
        try {
            _ttADJC = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_ttADJC) {
                zv::Log::Error("[KSADMgr] init sdk fail.");
                return;
            }
            if (zv::IsDevelopmentBuild())
                _ttADJC->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _ttADJC->CallStatic("bind", {*activity, AppKey});
        } catch (const std::exception& e) {
            zv::Log::WarningF("[KSADMgr] init sdk fail: {}", e.what());
        }
    }

    // The bridge loads only when asked to show.
    void ADLoad(std::string_view, bool useCount) override { this->LoadBudgetStep(useCount); }

    bool ADShow() override {
        CADManager<T>::ADShow();
        if (!_ttADJC) return false;
        try {
            _ttADJC->CallStatic(LoadAndShowMethod(), {PosID});
            return true;
        } catch (const std::exception& e) {
            zv::Log::InfoF("{}ADLoad Error: {}", this->Owner().Name(), e.what());
            return false;
        }
    }

    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override {
        if (!_ttADJC) return false;
        try {
            return _ttADJC->CallStatic("hasCachedFinished").AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", this->Owner().Name(), e.what());
            return false;
        }
    }

protected:
    virtual std::string_view LoadAndShowMethod() const = 0;

    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADLoadOk", [this](std::string_view) {
                         this->Report(&ADMgr::TriggerADLoadOk, "");
                         if (this->m_IsDebug) zv::Log::InfoF("{}OnADLoadOk", this->Owner().Name());
                     }});
        // Reported whatever the reload switch holds.
        t.push_back({"OnADLoadFail", [this](std::string_view code) {
                         this->Report(&ADMgr::TriggerADLoadFail, code);
                         if (this->m_IsDebug) zv::Log::InfoF("{}LoadFail:{}", this->Owner().Name(), code);
                     }});
        t.push_back({"OnADShow", [this](std::string_view) { this->Report(&ADMgr::TriggerADShow, ""); }});
        t.push_back(
            {"OnADClicked", [this](std::string_view) { this->Report(&ADMgr::TriggerADClicked, ""); }});
        t.push_back({"OnADSkip", [this](std::string_view) { this->Report(&ADMgr::TriggerADSkiped, ""); }});
        t.push_back(
            {"OnADComplete", [this](std::string_view) { this->Report(&ADMgr::TriggerADComplete, ""); }});
        t.push_back({"OnADClose",
                     [this](std::string_view) { this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE"); }});
        return t;
    }
};
