#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/JavaClass.h"
#include "game/ads/CADManager.h"

// The names of one CSJ adapter's bridge messages, by role; an empty skip: none.
struct CSJMessageNames {
    std::string_view Shown, Closed, Completed, Skipped, LoadFailed, Loaded, Clicked;
};

// What the six CSJ adapters share: one bridge class, its binding, its cache test with
// the error it logs, and the two message families. The video adapters (rewarded,
// full-screen, new interstitial) hold a completion until the close and turn it into one
// reward request there; a skip counts as a completion; they report no load success.
// The others report load success and leave the completion flag to their next show.
template <class T> class CSJADMgrBase : public CADManager<T> {
public:
    static constexpr std::string_view BRIDGE_CLASS = "com.wenlo.csjsdk.CSJAdBridge";

    // The bridge class, once InitSDK found it.
    std::shared_ptr<zv::JavaClass> _ttADJC;

    std::string_view LogPrefix() const override { return "[TTADMgr]"; }
    bool HasBridge() const override { return _ttADJC != nullptr; }

    // A failure to obtain the activity is not caught here: it goes to the caller.
    void InitSDK() override {
        this->m_IsDebug = zv::IsDevelopmentBuild();
        const std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity || !*activity) return;
        try {
            _ttADJC = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
            if (!_ttADJC) {
                zv::Log::Error("[TTADMgr] init sdk fail.");
                return;
            }
            if (zv::IsDevelopmentBuild())
                _ttADJC->CallStatic("enableDebug", {this->m_IsDebug, this->m_IsDebug});
            _ttADJC->CallStatic("bind", {*activity, AppIdForBind(), AppName()});
        } catch (const std::exception& e) {
            zv::Log::WarningF("[TTADMgr] init sdk fail: {}", e.what());
        }
    }

    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override {
        if (!_ttADJC) return false;
        try {
            return _ttADJC->CallStatic(CacheMethod()).AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}{}", CacheErrorPrefix(), e.what());
            return false;
        }
    }

protected:
    virtual const std::string& AppIdForBind() const = 0;
    virtual std::string_view AppName() const { return "Gravmoor"; }
    virtual std::string_view CacheMethod() const = 0;
    virtual std::string CacheErrorPrefix() const { return this->Owner().Name() + "[HasCachedAll] error: "; }

    // The rewarded, full-screen and new-interstitial messages. fixedLoadFailText empty:
    // a failed load reports the network's own code.
    zv::AndroidMessages::Table VideoMessages(const CSJMessageNames& n, std::string_view fixedLoadFailText) {
        zv::AndroidMessages::Table t;
        t.push_back({std::string(n.Shown), [this, m = n.Shown](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW");
                     }});
        t.push_back({std::string(n.Closed), [this, m = n.Closed](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
                         this->RequestRewardIfCompleted();
                     }});
        t.push_back({std::string(n.Completed), [this, m = n.Completed](std::string_view) {
                         this->LogFromBridge(m);
                         VideoCompleted();
                     }});
        t.push_back({std::string(n.Skipped), [this, m = n.Skipped](std::string_view) {
                         this->LogFromBridge(m);
                         VideoCompleted();
                     }});
        t.push_back({std::string(n.LoadFailed), [this, fixedLoadFailText](std::string_view code) {
                         if (!this->m_WhenLoadFailIsReload) return;
                         this->Report(&ADMgr::TriggerADLoadFail,
                                      fixedLoadFailText.empty() ? code : fixedLoadFailText);
                     }});
        t.push_back(
            {std::string(n.Loaded), [this, m = n.Loaded](std::string_view) { this->LogFromBridge(m); }});
        t.push_back(
            {std::string(n.Clicked), [this, m = n.Clicked](std::string_view) { this->LogFromBridge(m); }});
        return t;
    }

    // The banner, interstitial and native messages.
    zv::AndroidMessages::Table OtherMessages(const CSJMessageNames& n, std::string_view completeText) {
        zv::AndroidMessages::Table t;
        t.push_back({std::string(n.Shown), [this, m = n.Shown](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADShow, "");
                     }});
        t.push_back({std::string(n.Closed), [this, m = n.Closed](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
                     }});
        t.push_back({std::string(n.Completed), [this, m = n.Completed, completeText](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADComplete, completeText);
                         this->m_IsCompleted = true;
                     }});
        t.push_back({std::string(n.LoadFailed), [this](std::string_view code) {
                         if (this->m_WhenLoadFailIsReload) this->Report(&ADMgr::TriggerADLoadFail, code);
                         AfterLoadFail(code);
                     }});
        t.push_back({std::string(n.Loaded), [this, m = n.Loaded](std::string_view) {
                         this->LogFromBridge(m);
                         this->Report(&ADMgr::TriggerADLoadOk, "ADVIDEO_LOAD_SUCCESS");
                     }});
        t.push_back(
            {std::string(n.Clicked), [this, m = n.Clicked](std::string_view) { this->LogFromBridge(m); }});
        return t;
    }
    // After a failed load of a banner, interstitial or native advert has been reported.
    virtual void AfterLoadFail(std::string_view) {}

    // The shows and closes of the banner, interstitial and native adapters catch the
    // bridge's errors; the video adapters leave theirs to the caller.
    bool CaughtShow(std::string_view method) {
        CADManager<T>::ADShow();
        if (!_ttADJC) return false;
        try {
            _ttADJC->CallStatic(method);
            return true;
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{} ADShow Error:{}", this->Owner().Name(), e.what());
            return false;
        }
    }
    void CaughtLoad(std::string_view method, std::string_view position) {
        if (!this->BudgetLeft() || !_ttADJC) return;
        try {
            _ttADJC->CallStatic(method, {position});
        } catch (const std::exception& e) {
            zv::Log::InfoF("{}ADLoad Error: {}", this->Owner().Name(), e.what());
        }
    }

private:
    void VideoCompleted() {
        this->Report(&ADMgr::TriggerADComplete, "ADVideoComplete");
        this->m_IsCompleted = true;
    }
};
