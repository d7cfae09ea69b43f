#pragma once
#include <string>
#include <string_view>

#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/Log.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/ads/IADManager.h"
#include "game/frame/SingletonBehavior.h"
#include "game/frame/TypeName.h"

// What every advert adapter shares: it is its class's one persistent instance, named after
// the class (the address of its bridge's messages), it takes exactly its own messages from
// the Java side, and it spends a load budget on the reloads after failed loads.
// T is the adapter class itself.
template <class T> class CADManager : public SingletonBehavior<T>, public IADManager {
public:
    bool m_IsDebug = false;
    // An advert was watched to the end and its close has not been reported yet.
    bool m_IsCompleted = false;
    bool m_WhenLoadFailIsReload = true;
    // The budget each fresh load gives, and what is left of it.
    int m_WhenLoadFailCount = 5;
    int m_WhenLoadFailTimes = 5;
    std::string PosID;

    void InitSDK() override {}
    void ADLoad(std::string_view, bool useCount) override { LoadBudgetStep(useCount); }
    bool ADShow() override {
        m_IsCompleted = false;
        return false;
    }
    void ADClose() override {}
    bool HasCached() override { return false; }
    virtual bool HasCachedAll() { return false; }

    const std::string& AdapterName() const override { return this->Owner().Name(); }
    std::string_view LogPrefix() const override { return this->Owner().Name(); }
    zv::RefHandle AdapterHandle() const override { return this->Handle(); }
    bool HasBridge() const override { return false; }

protected:
    // The messages the adapter's bridge sends it, by name; no other method is reachable.
    virtual zv::AndroidMessages::Table Messages() = 0;

    void OnSingletonAwake() override {
        this->Owner().SetName(std::string(TypeName<T>()));
        m_Receiver = zv::AndroidMessages::Register(std::string(TypeName<T>()), Messages());
    }
    void OnSingletonDestroy() override { m_Receiver.Drop(); }

    // A fresh load restores the budget; a reload after a failure spends one of it. The
    // adapter then loads only while some budget is left.
    void LoadBudgetStep(bool useCount) {
        if (!useCount) {
            m_WhenLoadFailTimes = m_WhenLoadFailCount;
            return;
        }
        zv::Log::InfoF("ADLoad Times:{} Name:{}", m_WhenLoadFailTimes, this->Owner().Name());
        --m_WhenLoadFailTimes;
    }
    bool BudgetLeft() const { return m_WhenLoadFailTimes > 0; }

    // Results reach the manager only while it exists, always under the adapter's own code.
    void Report(void (ADMgr::*trigger)(EADSDKType, std::string_view), std::string_view message) {
        if (ADMgr* mgr = ADMgr::Instance()) (mgr->*trigger)(this->SDKType(), message);
    }
    // A close of an advert watched to the end becomes one reward request.
    void RequestRewardIfCompleted() {
        if (!m_IsCompleted) return;
        ADMgrListener::RequestReward(this->SDKType());
        m_IsCompleted = false;
    }
    // The bridge traffic, in development builds.
    void LogFromBridge(std::string_view message) const {
        if (m_IsDebug) zv::Log::InfoF("from android/ios, {}", message);
    }

private:
    zv::AndroidMessages::Receiver m_Receiver;
};
