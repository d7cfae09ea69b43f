/*
 * Turns the client configuration into working adapters and then directs loads, cache checks and
 * shows to them by code. A configuration key leads to a row of ADClassTable, the row to an
 * adapter, which gets its settings, is initialised and registered; the preload follows once all
 * keys are done. Two lists carry the result: mAdMgrDic, shared by the process, finds the adapter
 * of a code, and mAllADType, held by the manager, gives the order in which codes are tried. A code
 * without a living adapter loads and shows nothing. ADShowBase leaves its second attempt to
 * ADMgrListener.
 */
#include "game/ads/ADMgr.h"

#include <charconv>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/content/Json.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "game/ads/ADClassTable.h"
#include "game/ads/ADMgrListener.h"
#include "game/ads/AdMgrHelper.h"

std::vector<std::pair<EADSDKType, ADMgrInfo>> ADMgr::mAdMgrDic;
bool ADMgr::mHasInitSDK = false;
// Raised before each use, so the first preload after a reset passes the user id "2".
std::int64_t ADMgr::id_gen = 1;

namespace {

// Lets an engine reset empty the static registry, which does not go away with the manager object.
const zv::EngineReset s_EngineReset{zv::ResetRank::Services, [] { ADMgr::ResetStatics(); }};

// The pointer leads into the vector and holds only until Register appends another code, so use it
// at once and do not store it.
ADMgrInfo* FindEntry(EADSDKType type) {
    for (auto& [code, info] : ADMgr::mAdMgrDic)
        if (code == type) return &info;
    return nullptr;
}

// Null both for a code never registered and for one whose adapter object is gone; callers treat
// the two alike.
IADManager* Registered(EADSDKType type) {
    ADMgrInfo* info = FindEntry(type);
    return info ? info->Adapter() : nullptr;
}

} // namespace

// An empty handler still gets a subscription, which does nothing when the event fires. The name is
// copied into the wrapper, so the log line does not depend on this ADEvent.
zv::Subscription ADEvent::Add(Handler handler) {
    return m_Event.Add([name = m_Name, h = std::move(handler)](EADSDKType type, std::string_view message) {
        if (!h) return;
        try {
            h(type, message);
        } catch (const std::exception& e) {
            zv::Log::ErrorF("ADMgr {} handler error ({}): {}", name, EADSDKTypeToString(type), e.what());
        }
    });
}

// Clears only the statics; mAllADType and the received texts belong to the manager instance and
// are left as they are.
void ADMgr::ResetStatics() {
    mAdMgrDic.clear();
    mHasInitSDK = false;
    id_gen = 1;
}

void ADMgr::Start() {
    // Registered first, so on every completion the adapter's fresh reload is asked for
    // before the policy pays, and on every failure the budgeted reload before it reports.
    OnADComplete.Add([](EADSDKType code, std::string_view) { LoadAD(code, DEFAULT_USER, false); });
    OnADLoadFail.Add([](EADSDKType code, std::string_view) { LoadAD(code, DEFAULT_USER, true); });
    OnADShow.Add([](EADSDKType, std::string_view) {});
    AdMgrHelper::Init();
}

// The text is recorded before the guard, so later calls show up in ReceivedConfigs too. Any JSON
// object counts as success, even "{}", and closes the registry to further texts; an empty or
// malformed text leaves it open for another try.
void ADMgr::InitSDK(std::string_view jsonConfig) {
    m_Received.emplace_back(jsonConfig);
    if (mHasInitSDK) return;
    if (InitSDKByJsonConfig(jsonConfig)) mHasInitSDK = true;
}

// For {"GADReward": {"SetPOSID": 123}} the key finds its table row, the adapter gets
// SetPOSID("123"), then InitSDK, and its code joins both lists. The ordered JSON type keeps the
// document's order, which becomes the order in which adapters are later tried.
bool ADMgr::InitSDKByJsonConfig(std::string_view jsonConfig) {
    if (jsonConfig.empty()) return false;
    nlohmann::ordered_json doc;
    // The reader's own message quotes the text around the fault, which may hold a key.
    if (!zv::ParseJson(jsonConfig, doc) || !doc.is_object()) {
        zv::Log::Error("ADMgr: the advert configuration is not a JSON object; no adapter registered");
        return false;
    }
    for (const auto& [name, value] : doc.items()) {
        const ADClassEntry* type = ADClassTable::FindByName(name);
        if (!type) {
            // Every configuration field shares the document; only an object is taken for
            // an adapter's settings.
            if (value.is_object()) zv::Log::WarningF("ADMgr: {} names no advert adapter; skipped", name);
            continue;
        }
        if (!value.is_object()) {
            zv::Log::WarningF("ADMgr: {} must hold an object of settings; skipped", name);
            continue;
        }
        IADManager* adapter = CreateADMgrObjectByType(*type);
        if (!adapter) continue;
        // Settings are applied in document order and before InitSDK, so the adapter has them when
        // it initialises.
        for (const auto& [setter, setting] : value.items()) {
            const bool key = setter == "SetAPPKEY";
            if (!key && setter != "SetPOSID") {
                zv::Log::WarningF("ADMgr: {}.{} is no setter of the adapter; skipped", name, setter);
                continue;
            }
            std::string text;
            // Ids may be written as text or as a number. A string is read with get because dump
            // would keep its quotes; dump turns the number 123 into "123".
            if (setting.is_string())
                text = setting.get<std::string>();
            else if (setting.is_number())
                text = setting.dump();
            else {
                zv::Log::WarningF("ADMgr: {}.{} must be a text or a number; skipped", name, setter);
                continue;
            }
            if (key)
                adapter->SetAPPKEY(text);
            else
                adapter->SetPOSID(text);
        }
        try {
            adapter->InitSDK();
        } catch (const std::exception& e) {
            // Registered all the same: an unbound adapter answers nothing and calls nothing.
            zv::Log::ErrorF("{} init sdk fail: {}", adapter->LogPrefix(), e.what());
        }
        Register(*adapter);
        mAllADType.push_back(static_cast<int>(adapter->SDKType()));
    }
    // Start-up checks read this line to know the configuration reached the adverts.
    zv::Log::InfoF("ADMgr started with {} advert adapters", mAllADType.size());
    // Loads start only after the walk, because a failed load is answered through LoadAD, which
    // finds registered adapters only.
    LoadADAutoAll();
    return true;
}

IADManager* ADMgr::CreateADMgrObjectByType(const ADClassEntry& type) {
    return type.Instance ? type.Instance() : nullptr;
}

// A known code has its entry replaced in place and keeps its position, so a code occurs once in
// mAdMgrDic. mAllADType is left to the caller.
void ADMgr::Register(IADManager& adapter) {
    const EADSDKType code = adapter.SDKType();
    if (ADMgrInfo* info = FindEntry(code))
        *info = ADMgrInfo(&adapter);
    else
        mAdMgrDic.emplace_back(code, ADMgrInfo(&adapter));
}

// Walks the registry rather than mAllADType, so adapters added by InitSDKByType are included. An
// entry whose object is gone is passed over and uses up no id.
void ADMgr::LoadADAutoAll() {
    for (auto& [code, info] : mAdMgrDic) {
        IADManager* adapter = info.Adapter();
        if (!adapter) continue;
        ++id_gen;
        LoadAdapter(*adapter, std::to_string(id_gen), false);
    }
}

// Adapters leave some bridge errors to their caller; here they end, logged with the
// adapter's name, so the walk or the event that made the call goes on.
void ADMgr::LoadAdapter(IADManager& adapter, std::string_view userId, bool useCount) {
    try {
        adapter.ADLoad(userId, useCount);
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADLoad Error: {}", adapter.AdapterName(), e.what());
    }
}

void ADMgr::LoadAD(int sdkType, std::string_view userId, bool useCount) {
    LoadAD(static_cast<EADSDKType>(sdkType), userId, useCount);
}

void ADMgr::LoadAD(EADSDKType sdkType, std::string_view userId, bool useCount) {
    if (IADManager* adapter = Registered(sdkType)) LoadAdapter(*adapter, userId, useCount);
}

// The style is compared before the adapter is asked, so one of another style is not queried. An
// error counts as nothing cached, which makes the loading callers ask for a new advert.
bool ADMgr::HasCahced(int sdkType, EADStyle style) {
    IADManager* adapter = Registered(static_cast<EADSDKType>(sdkType));
    if (!adapter) return false;
    if (style != EADStyle::None && adapter->ADStyle() != style) return false;
    try {
        return adapter->HasCached();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}[HasCachedAll] error: {}", adapter->AdapterName(), e.what());
        return false;
    }
}

const ADMgrInfo* ADMgr::Find(EADSDKType sdkType) {
    return FindEntry(sdkType);
}

void ADMgr::ADLoad(int sdkType) {
    if (!mHasInitSDK) return;
    if (sdkType == -1)
        LoadADMultiply();
    else
        LoadADBySDKType(sdkType);
}

void ADMgr::LoadADMultiply() {
    // A copy: a load may register nothing, but the walk must not see the list change.
    const std::vector<int> codes = mAllADType;
    // An unregistered code also reads as not cached, but LoadAD then does nothing for it.
    for (int code : codes)
        if (!HasCahced(code, EADStyle::None)) LoadAD(code, DEFAULT_USER, false);
}

void ADMgr::LoadADBySDKType(int sdkType) {
    if (!HasCahced(sdkType, EADStyle::None)) LoadAD(sdkType, DEFAULT_USER, false);
}

// Answers false until a configuration was accepted; HasCachedByStyle makes no such check.
bool ADMgr::HasCached(EADStyle adStyle) const {
    return mHasInitSDK && HasCachedByStyle(adStyle);
}

bool ADMgr::HasCachedByStyle(EADStyle adStyle) const {
    for (int code : mAllADType)
        if (HasCahced(code, adStyle)) return true;
    return false;
}

// False covers an unregistered code, an error and the adapter's own refusal. The cache is not
// checked here; ShowPass does that first.
bool ADMgr::ShowADByADType(int sdkType) {
    IADManager* adapter = Registered(static_cast<EADSDKType>(sdkType));
    if (!adapter) return false;
    try {
        return adapter->ADShow();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADShow Error:{}", adapter->AdapterName(), e.what());
        return false;
    }
}

void ADMgr::ADForceClose(int sdkType) {
    IADManager* adapter = Registered(static_cast<EADSDKType>(sdkType));
    if (!adapter) return;
    try {
        adapter->ADClose();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADClose Error:{}", adapter->AdapterName(), e.what());
    }
}

// The style must match exactly: None is no wildcard here, unlike in HasCahced.
const ADMgrInfo* ADMgr::TryGetOneAD(int sdkType, EADStyle style) {
    const ADMgrInfo* info = FindEntry(static_cast<EADSDKType>(sdkType));
    if (!info || !info->Adapter() || info->Adapter()->ADStyle() != style) return nullptr;
    return info;
}

EADStyle ADMgr::GetADStyle(int sdkType) {
    IADManager* adapter = Registered(static_cast<EADSDKType>(sdkType));
    // An unregistered code also reads as RewardVideo, so this answer does not prove that an
    // adapter exists.
    return adapter ? adapter->ADStyle() : EADStyle::RewardVideo;
}

// "12,x,7" appends 12 and 7 and logs one warning. A piece must be a number to its last character,
// so " 7" and the empty piece after a trailing comma are skipped. The result is true even when no
// piece was usable, and the codes are listed without registering an adapter.
bool ADMgr::ParseConfig(std::string_view config) {
    if (config.empty()) return false;
    bool skipped = false;
    while (true) {
        const std::size_t comma = config.find(',');
        const std::string_view piece = config.substr(0, comma);
        int code = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), code);
        if (error == std::errc{} && end == piece.data() + piece.size())
            mAllADType.push_back(code);
        else
            skipped = true;
        if (comma == std::string_view::npos) break;
        config.remove_prefix(comma + 1);
    }
    if (skipped) zv::Log::Warning("ADMgr: a piece of the advert code list is no number; skipped");
    return true;
}

// The listed codes share the steps below the switch; others are logged and dropped. The code is
// not added to mAllADType, so LoadADMultiply and ShowPass do not reach this adapter, while calls
// by its code do.
void ADMgr::InitSDKByType(int sdkType) {
    switch (static_cast<EADSDKType>(sdkType)) {
    case EADSDKType::LGReward:
    case EADSDKType::LGFullscreen:
    case EADSDKType::CSJReward:
    case EADSDKType::CSJFullscreen:
    case EADSDKType::CSJBanner:
    case EADSDKType::CSJInterstitial:
    case EADSDKType::CSJNewInterstitial:
    case EADSDKType::ADUnionInter:
    case EADSDKType::ADUnionVideo:
    case EADSDKType::ADUnionBanner:
    case EADSDKType::GDTReward:
    case EADSDKType::GDTInter:
    case EADSDKType::GDTBanner:
    case EADSDKType::MetaAdBanner:
        break;
    default:
        zv::Log::Info("other ad sdk");
        return;
    }
    const ADClassEntry* type = ADClassTable::FindByCode(static_cast<EADSDKType>(sdkType));
    IADManager* adapter = type ? CreateADMgrObjectByType(*type) : nullptr;
    if (!adapter) return;
    try {
        adapter->InitSDK();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} init sdk fail: {}", adapter->LogPrefix(), e.what());
    }
    Register(*adapter);
}

void ADMgr::ADShowBase(EADStyle style) {
    if (!mHasInitSDK) return;
    // Registered before the first pass, because a successful show clears it; the other order would
    // leave a retry waiting after an advert was shown. The retry looks the manager up again
    // instead of holding this, and calls ShowPass, which registers nothing, so there is one retry
    // at most.
    ADMgrListener::Register([style](bool) {
        if (ADMgr* mgr = Instance()) mgr->ShowPass(style);
    });
    ShowPass(style);
}

// With codes A (not cached), B (cached) and C of the style, A is asked to load, B is shown and C
// is not touched. If B's show fails, the walk goes on to C. The copied list keeps the walk valid
// should a call change mAllADType.
void ADMgr::ShowPass(EADStyle style) {
    const std::vector<int> codes = mAllADType;
    for (int code : codes) {
        if (!TryGetOneAD(code, style)) continue;
        if (HasCahced(code, EADStyle::None)) {
            if (ShowADByADType(code)) {
                ADMgrListener::Clear();
                return;
            }
        } else {
            LoadADBySDKType(code);
        }
    }
}
