/*
 * Declares the adapter that gives the shared CSJ base its native adverts' keys, codes and message
 * table.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/ads/CSJADMgrBase.h"

// The CSJ network's native adverts.
class CSJNativeADMgr : public CSJADMgrBase<CSJNativeADMgr> {
public:
    std::string APPID;
    // Read at each load, so a new value applies from the next load on.
    std::string ADUINT;

    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }
    void SetPOSID(std::string_view key) override { ADUINT = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::Native; }
    EADSDKType SDKType() const override { return EADSDKType::CSJNative; }
    void ADLoad(std::string_view userId, bool useCount) override;
    bool ADShow() override;

protected:
    zv::AndroidMessages::Table Messages() override;
    const std::string& AppIdForBind() const override { return APPID; }
    // CacheErrorPrefix is not overridden here, so a failed cache test is logged under the object's
    // name.
    std::string_view CacheMethod() const override { return "hasNativeCached"; }
    void AfterLoadFail(std::string_view code) override;
};
