#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/ads/EADSDKType.h"
#include "game/ads/EADStyle.h"
#include "game/ads/IADManager.h"
#include "game/frame/SingletonComponent.h"

struct ADClassEntry;

// One of the advert manager's events: (the adapter's code, its message). Handlers run in
// the order they were added; each runs guarded, so an error in one is logged and the
// handlers after it still run (a completion's reload failing must not cost the payout).
class ADEvent {
public:
    using Handler = std::function<void(EADSDKType, std::string_view)>;

    explicit ADEvent(std::string_view name) : m_Name(name) {}

    zv::Subscription Add(Handler handler);
    bool Remove(zv::Subscription subscription) { return m_Event.Remove(subscription); }
    std::size_t Count() const { return m_Event.Count(); }
    void Invoke(EADSDKType type, std::string_view message) { m_Event.Invoke(type, message); }

private:
    std::string_view m_Name;
    zv::Event<EADSDKType, std::string_view> m_Event;
};

// A registered adapter. It reads as none once the adapter's object is gone.
struct ADMgrInfo {
    IADManager* _adMgr = nullptr;
    zv::RefHandle Handle;

    ADMgrInfo() = default;
    explicit ADMgrInfo(IADManager* adapter)
        : _adMgr(adapter), Handle(adapter ? adapter->AdapterHandle() : zv::RefHandle{}) {}
    IADManager* Adapter() const { return zv::RefTable::Alive(Handle) ? _adMgr : nullptr; }
};

// The one advert manager of the process. It builds the registry of network adapters once
// from the client configuration, preloads every registered adapter, reloads an adapter
// after each completed advert and, within its budget, after each failed load, and
// republishes every adapter result as one of seven events. Which advert is shown is the
// policy's business: it asks the adapters directly and comes here only for loads.
class ADMgr : public SingletonComponent<ADMgr> {
public:
    ADEvent OnADLoadOk{"OnADLoadOk"};
    ADEvent OnADLoadFail{"OnADLoadFail"};
    ADEvent OnADShow{"OnADShow"};
    ADEvent OnADClose{"OnADClose"};
    ADEvent OnADComplete{"OnADComplete"};
    ADEvent OnADClicked{"OnADClicked"};
    ADEvent OnADSkiped{"OnADSkiped"};
    // The codes of the registered adapters in registration order, one per registration.
    std::vector<int> mAllADType;

    // The registry, in the order its codes were first inserted; never shrinks.
    static std::vector<std::pair<EADSDKType, ADMgrInfo>> mAdMgrDic;
    static bool mHasInitSDK;
    static std::int64_t id_gen;
    // The user id the manager passes with its own loads.
    static constexpr std::string_view DEFAULT_USER = "UUID";

    // Builds the registry once: until a text registers, each call tries again.
    void InitSDK(std::string_view jsonConfig);
    // Registers every adapter the configuration names, in document order, then preloads
    // them. False (nothing registered) for an empty or malformed text.
    bool InitSDKByJsonConfig(std::string_view jsonConfig);
    // The adapter of the class: the existing instance, or a new one on its own object.
    // None when the entry names no way to make one.
    static IADManager* CreateADMgrObjectByType(const ADClassEntry& type);
    // Preloads every registered adapter, each with a fresh user id.
    void LoadADAutoAll();
    // A load of the registered adapter of the code; nothing for an unregistered one.
    static void LoadAD(int sdkType, std::string_view userId, bool useCount);
    static void LoadAD(EADSDKType sdkType, std::string_view userId, bool useCount);
    // A load of the adapter itself, registered or not; an error it raises is logged with
    // its name and goes no further.
    static void LoadAdapter(IADManager& adapter, std::string_view userId, bool useCount);
    // The registered adapter of the code has an advert ready (and is of the style, unless None).
    static bool HasCahced(int sdkType, EADStyle style = EADStyle::None);

    void TriggerADLoadOk(EADSDKType type, std::string_view msg) { OnADLoadOk.Invoke(type, msg); }
    void TriggerADLoadFail(EADSDKType type, std::string_view msg) { OnADLoadFail.Invoke(type, msg); }
    void TriggerADShow(EADSDKType type, std::string_view msg) { OnADShow.Invoke(type, msg); }
    void TriggerADClose(EADSDKType type, std::string_view msg) { OnADClose.Invoke(type, msg); }
    void TriggerADComplete(EADSDKType type, std::string_view msg) { OnADComplete.Invoke(type, msg); }
    void TriggerADClicked(EADSDKType type, std::string_view msg) { OnADClicked.Invoke(type, msg); }
    void TriggerADSkiped(EADSDKType type, std::string_view msg) { OnADSkiped.Invoke(type, msg); }

    // The rest of the manager's interface; the game itself does not call these.
    // -1 loads every registered adapter that has nothing cached; a code loads that one.
    void ADLoad(int sdkType);
    void LoadADMultiply();
    static void LoadADBySDKType(int sdkType);
    bool HasCached(EADStyle adStyle) const;
    bool HasCachedByStyle(EADStyle adStyle) const;
    static bool HasCachedByType(int sdkType) { return HasCahced(sdkType, EADStyle::None); }
    static bool ShowADByADType(int sdkType);
    static void ADForceClose(int sdkType);
    static bool IsConfigAD() { return !mAdMgrDic.empty(); }
    static const ADMgrInfo* TryGetOneAD(int sdkType, EADStyle style);
    static EADStyle GetADStyle(int sdkType);
    // Appends each comma-separated decimal code to mAllADType; false for an empty text.
    bool ParseConfig(std::string_view config);
    // Registers the adapter of the code without configuration (a fixed set of codes).
    static void InitSDKByType(int sdkType);
    // Shows the first cached adapter of the style, loading the others; tried once more
    // after a second through the listener unless a show succeeded.
    void ADShowBase(EADStyle style);

    // The registry entry of the code, or null.
    static const ADMgrInfo* Find(EADSDKType sdkType);
    // Back to the state before any registration (the engine reset calls it).
    static void ResetStatics();

    bool IsInitialized() const { return mHasInitSDK; }
    // Every text handed to InitSDK, in order (also those that did nothing).
    const std::vector<std::string>& ReceivedConfigs() const { return m_Received; }

protected:
    void Start() override;

private:
    static void Register(IADManager& adapter);
    void ShowPass(EADStyle style);

    std::vector<std::string> m_Received;
};
