#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/CADManager.h"

// What the DY and WX adapters share: no bridge and no outside component at all. They answer
// the cache test from a flag of their own and never bring an advert on screen. Their entry
// points carry bridge-like names; nothing on the Java side sends them.
template <class T> class PlaceholderADMgrBase : public CADManager<T> {
public:
    std::string APPID;
    std::string ADUINTID;
    // An advert counts as ready to show.
    bool isLoaded = false;

    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }
    void SetPOSID(std::string_view key) override { ADUINTID = std::string(key); }
    // Debug on in every build.
    void InitSDK() override { this->m_IsDebug = true; }
    bool HasCached() override { return HasCachedAll(); }
    bool HasCachedAll() override { return isLoaded; }

    // The entry points, reachable as messages of the adapter's object.
    void OnADShow() { this->Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }
    void OnADClose() {
        this->Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
        this->RequestRewardIfCompleted();
    }
    void OnADComplete() {
        this->Report(&ADMgr::TriggerADComplete, "ADVideoComplete");
        this->m_IsCompleted = true;
    }
    void OnADLoadFail(std::string_view code) {
        if (this->m_WhenLoadFailIsReload) this->Report(&ADMgr::TriggerADLoadFail, "ADVideoLoadFail");
        LogLoadFail(code);
    }
    virtual void OnADLoadOk() { this->Report(&ADMgr::TriggerADLoadOk, "ADVIDEO_LOAD_SUCCESS"); }
    void OnADClicked() { zv::Log::InfoF("{} OnADClicked", this->Owner().Name()); }

protected:
    virtual void LogLoadFail(std::string_view code) const {
        zv::Log::InfoF("{} OnADLoadFail:{}", this->Owner().Name(), code);
    }
    // A show that clears the flag and tells of it: true when there was something to show.
    bool ShowAndClear() {
        if (!isLoaded) return false;
        isLoaded = false;
        OnADShow();
        return true;
    }

    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADShow", [this](std::string_view) { OnADShow(); }});
        t.push_back({"OnADClose", [this](std::string_view) { OnADClose(); }});
        t.push_back({"OnADComplete", [this](std::string_view) { OnADComplete(); }});
        t.push_back({"OnADLoadFail", [this](std::string_view code) { OnADLoadFail(code); }});
        t.push_back({"OnADLoadOk", [this](std::string_view) { OnADLoadOk(); }});
        t.push_back({"OnADClicked", [this](std::string_view) { OnADClicked(); }});
        return t;
    }
};
