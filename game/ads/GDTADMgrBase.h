/*
 * Drives one advert kind through static calls on a Java bridge class and turns the bridge's
 * messages back into manager events. InitSDK finds the class and binds it with AppKey, so
 * SetAPPKEY has to come first, while PosID is read at each load. Until the class is found, loads
 * do nothing, and shows and cache checks return false. A derived class supplies the bridge method
 * names and may widen the load arguments or add the skip message.
 */
#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "game/ads/CADManager.h"

// What the four GDT adapters share: one bridge class bound with a fixed title, the debug
// switch sent in every build, every bridge error caught here, and one message family in
// which a skip is only a skip and no close asks for a reward. They differ in the bridge
// methods they call.
template <class T> class GDTADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.tarnel.gdtsdkbridge.GDTADBridge";

    std::string AppKey;
    // Its own position field; the base's PosID stays empty.
    std::string PosID;
    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _plugin;

    // True once the class is found, even if enableDebug or bind then threw, because InitSDK
    // assigns _plugin before making those calls.
    bool HasBridge() const override { return _plugin != nullptr; }
    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { PosID = std::string(key); }

    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        try {
            const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
            _plugin = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_plugin) {
                zv::Log::Error("Can't find GDTADBridge");
                return;
            }
            _plugin->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            // A missing activity does not stop the bind: the bridge gets null in its place.
            _plugin->CallStatic("bind", {activity.value_or(nullptr), AppKey, "TEST"});
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} init error: {}", this->Owner().Name(), e.what());
        }
    }

    void ADLoad(std::string_view userId, bool useCount) override {
        // The budget moves before the bridge is checked, so a reload with no bridge still goes
        // through the budget step.
        this->LoadBudgetStep(useCount);
        if (!this->BudgetLeft() || !_plugin) return;
        try {
            _plugin->CallStatic(LoadMethod(), LoadArgs(userId));
        } catch (const std::exception& e) {
            zv::Log::InfoF("{} ADLoad Error: {}", this->Owner().Name(), e.what());
        }
    }

    bool ADShow() override {
        // The base step runs on every show request, even one that returns false just below for
        // want of a bridge.
        CADManager<T>::ADShow();
        if (!_plugin) return false;
        try {
            _plugin->CallStatic(ShowMethod());
            // True means only that the call came back without an exception; the bridge's own
            // result is not read.
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} ADShow Error:{}", this->Owner().Name(), e.what());
            return false;
        }
    }

    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override {
        if (!_plugin) return false;
        try {
            // An error here counts as nothing cached, so the caller gets false and not an
            // exception.
            return _plugin->CallStatic(CacheMethod()).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", this->Owner().Name(), e.what());
            return false;
        }
    }

protected:
    virtual std::string_view LoadMethod() const = 0;
    // By default the user id is dropped and the bridge gets the position id alone.
    virtual zv::JArgs LoadArgs(std::string_view) const { return {PosID}; }
    virtual std::string_view ShowMethod() const = 0;
    virtual std::string_view CacheMethod() const = 0;
    virtual bool HasSkip() const { return false; }

    // The handlers capture this, so the table must not be used after the adapter is destroyed.
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADShow", [this](std::string_view) {
                         this->LogFromBridge("OnADShow");
                         this->Report(&ADMgr::TriggerADShow, "");
                     }});
        t.push_back({"OnADClose", [this](std::string_view) {
                         this->LogFromBridge("OnADClose");
                         this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
                     }});
        t.push_back({"OnADComplete", [this](std::string_view) {
                         this->LogFromBridge("OnADComplete");
                         this->Report(&ADMgr::TriggerADComplete, "");
                         this->m_IsCompleted = true;
                     }});
        // Without HasSkip the table has no OnADSkip entry at all, so such a kind never reports a
        // skip from here.
        if (HasSkip())
            t.push_back(
                {"OnADSkip", [this](std::string_view) { this->Report(&ADMgr::TriggerADSkiped, ""); }});
        t.push_back({"OnADLoadFail", [this](std::string_view code) {
                         // The network's code is passed on unchanged, but only with the reload
                         // switch on; with it off, a failure reaches at most the debug log.
                         if (this->m_WhenLoadFailIsReload) this->Report(&ADMgr::TriggerADLoadFail, code);
                         if (this->m_IsDebug)
                             zv::Log::InfoF("{} OnADLoadFail:{}", this->Owner().Name(), code);
                     }});
        t.push_back({"OnADLoadOk", [this](std::string_view) {
                         this->LogFromBridge("OnADLoadOk");
                         this->Report(&ADMgr::TriggerADLoadOk, "ADVIDEO_LOAD_SUCCESS");
                     }});
        // A click is logged and not reported to the manager.
        t.push_back({"OnADClicked", [this](std::string_view) { this->LogFromBridge("OnADClicked"); }});
        return t;
    }
};
