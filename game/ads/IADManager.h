#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/ads/EADSDKType.h"
#include "game/ads/EADStyle.h"

// What the advert manager and the policy ask of one network's adapter for one advert kind.
// Bridge errors that an adapter leaves to its caller arrive as exceptions from InitSDK,
// ADLoad and ADShow; the manager and the policy catch them, so none crosses a frame.
class IADManager {
public:
    virtual ~IADManager() = default;

    // Stores the network's application key or id.
    virtual void SetAPPKEY(std::string_view key) = 0;
    // Stores the advert position id.
    virtual void SetPOSID(std::string_view key) = 0;
    virtual EADStyle ADStyle() const = 0;
    virtual EADSDKType SDKType() const = 0;
    // Binds the network's bridge.
    virtual void InitSDK() = 0;
    // useCount false: a fresh load with a fresh budget; true: a reload after a failure,
    // which spends the budget.
    virtual void ADLoad(std::string_view userId, bool useCount) = 0;
    // Shows the cached advert; true when the network took the show.
    virtual bool ADShow() = 0;
    // Closes a shown advert (banners).
    virtual void ADClose() = 0;
    // An advert is loaded and ready.
    virtual bool HasCached() = 0;

    // The adapter's object name, the address of its bridge's messages.
    virtual const std::string& AdapterName() const = 0;
    // What the adapter's own log lines start with.
    virtual std::string_view LogPrefix() const = 0;
    // InitSDK found the network's bridge: the adapter's calls reach it.
    virtual bool HasBridge() const = 0;
    // The adapter's engine handle: it reads as dead once the adapter is destroyed.
    virtual zv::RefHandle AdapterHandle() const = 0;
};
