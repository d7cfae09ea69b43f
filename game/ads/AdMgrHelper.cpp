/*
 * Decides whether an advert request may go out, which network serves it, and whose callbacks hear
 * of the outcome. A request passes the interval gate, then the configured key order picks a table
 * row, whose mode says how the adapter is driven. The outcome returns through the advert manager's
 * events, so Init must have run for callbacks and rewards to work. All state is static and holds
 * one request at a time: a new request replaces the callbacks and the rewarded code, and gets them
 * put back if it shows nothing.
 */
#include "game/ads/AdMgrHelper.h"

#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "game/ads/ADClassTable.h"
#include "game/ads/ADMgr.h"
#include "game/ads/IADManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/Reporter.h"

bool AdMgrHelper::hasInit = false;
int AdMgrHelper::AD_HANDLE = 0;
AdMgrHelper::Callback AdMgrHelper::mSuccessCall;
AdMgrHelper::Callback AdMgrHelper::mdFailCall;
AdMgrHelper::Callback AdMgrHelper::mShowCall;
AdMgrHelper::Callback AdMgrHelper::mCloseCall;
AdMgrHelper::Callback AdMgrHelper::mSkipCall;
AdMgrHelper::Callback AdMgrHelper::mOnClick;
std::int64_t AdMgrHelper::start_timestamp = 0;
std::int64_t AdMgrHelper::timeFullStamp = 0;
std::int64_t AdMgrHelper::timeInterStamp = 0;
std::int64_t AdMgrHelper::timeBannerStamp = 0;
std::int64_t AdMgrHelper::timeNativeStamp = 0;
bool AdMgrHelper::closeBanner = false;
bool AdMgrHelper::hadSwtichScene = false;
EADSDKType AdMgrHelper::m_ShownRewardCode = EADSDKType::None;
EADSDKType AdMgrHelper::m_PendingLoadAndShow = EADSDKType::None;
bool AdMgrHelper::m_StampsSet = false;
zv::RefHandle AdMgrHelper::m_SceneSeen;

namespace {

// Hooks ResetStatics into the engine reset, so callbacks and stamps of one run do not leak into
// the next.
const zv::EngineReset s_EngineReset{zv::ResetRank::Services, [] { AdMgrHelper::ResetStatics(); }};

using E = EADSDKType;

// How a network's adapter gets an advert on screen for a kind.
enum class Mode {
    Ordinary,    // show what is cached, else ask the manager for a load
    LoadAndShow, // the show loads and shows in one step, without a cache test
    ShowByLoad,  // the adapter's own load shows what it loads
};
// Random draws a new number for each load request; Empty sends an empty user id.
enum class UserId { Random, Empty };

// One row of a kind's table. Key is compared exactly with the strings of the configured order, so
// case matters.
struct Cell {
    std::string_view Key;
    EADSDKType Code;
    UserId Id;
    Mode How;
};

// The network keys each kind knows, with the adapter it uses for them.
const std::vector<Cell> BANNER = {
    {"CSJ", E::CSJBanner, UserId::Random, Mode::Ordinary},
    {"GDT", E::GDTBanner, UserId::Random, Mode::Ordinary},
    {"XMI", E::XMBanner, UserId::Empty, Mode::ShowByLoad},
    {"HUAWEI", E::HuaWeiBanner, UserId::Empty, Mode::Ordinary},
    {"FB", E::FBBanner, UserId::Empty, Mode::Ordinary},
    {"GAD", E::GADBanner, UserId::Random, Mode::Ordinary},
    {"DY", E::DYBanner, UserId::Random, Mode::Ordinary},
    {"WX", E::WXBanner, UserId::Random, Mode::Ordinary},
    {"M4399", E::ADUnionBanner, UserId::Random, Mode::Ordinary},
    {"M233", E::MetaAdBanner, UserId::Random, Mode::Ordinary},
};
// GDT serves this kind with its interstitial adapter, so its events are reported under the
// ADInter_ prefix.
const std::vector<Cell> FULL_SCREEN = {
    {"CSJ", E::CSJFullscreen, UserId::Random, Mode::Ordinary},
    {"GDT", E::GDTInter, UserId::Random, Mode::Ordinary},
    {"KS", E::KSFullScreen, UserId::Random, Mode::LoadAndShow},
    {"M233", E::MetaAdFull, UserId::Random, Mode::Ordinary},
};
// A code added here must also go into REWARD_CODES, or its completion will not pay.
const std::vector<Cell> REWARD = {
    {"CSJ", E::CSJReward, UserId::Random, Mode::Ordinary},
    {"GDT", E::GDTReward, UserId::Random, Mode::Ordinary},
    {"KS", E::KSReward, UserId::Random, Mode::LoadAndShow},
    {"XMI", E::XMReward, UserId::Empty, Mode::Ordinary},
    {"HUAWEI", E::HuaWeiReward, UserId::Empty, Mode::Ordinary},
    {"FB", E::FBReward, UserId::Empty, Mode::Ordinary},
    {"GAD", E::GADReward, UserId::Empty, Mode::Ordinary},
    {"DY", E::DYReward, UserId::Random, Mode::Ordinary},
    {"WX", E::WXReward, UserId::Random, Mode::Ordinary},
    {"M4399", E::ADUnionVideo, UserId::Random, Mode::Ordinary},
    {"M233", E::MetaAdVideo, UserId::Random, Mode::Ordinary},
};
const std::vector<Cell> INTERSTITIAL = {
    {"CSJ", E::CSJInterstitial, UserId::Random, Mode::Ordinary},
    {"GDT", E::GDTInter, UserId::Random, Mode::Ordinary},
    {"KS", E::KSInterstitial, UserId::Random, Mode::LoadAndShow},
    {"HUAWEI", E::HuaWeiInter, UserId::Empty, Mode::Ordinary},
    {"FB", E::FBInterstitial, UserId::Empty, Mode::Ordinary},
    {"GAD", E::GADInterstitial, UserId::Random, Mode::Ordinary},
    {"DY", E::DYInterstitial, UserId::Random, Mode::Ordinary},
    {"WX", E::WXInterstitial, UserId::Random, Mode::Ordinary},
    {"M4399", E::ADUnionInter, UserId::Random, Mode::Ordinary},
    {"M233", E::MetaAdInter, UserId::Random, Mode::Ordinary},
};
const std::vector<Cell> NATIVE = {
    {"CSJ", E::CSJNative, UserId::Empty, Mode::Ordinary},
    {"XMI", E::XMNative, UserId::Empty, Mode::ShowByLoad},
};

// These sets sort codes for the analytics prefix. This one also decides which shows and
// completions can pay a reward.
constexpr std::array<E, 11> REWARD_CODES = {E::GADReward, E::FBReward,    E::CSJReward, E::ADUnionVideo,
                                            E::GDTReward, E::MetaAdVideo, E::KSReward,  E::HuaWeiReward,
                                            E::XMReward,  E::WXReward,    E::DYReward};
constexpr std::array<E, 10> BANNER_CODES = {E::GADBanner, E::FBBanner,     E::CSJBanner,    E::ADUnionBanner,
                                            E::GDTBanner, E::MetaAdBanner, E::HuaWeiBanner, E::XMBanner,
                                            E::WXBanner,  E::DYBanner};
constexpr std::array<E, 3> FULL_SCREEN_CODES = {E::CSJFullscreen, E::MetaAdFull, E::KSFullScreen};
constexpr std::array<E, 9> INTER_CODES = {E::GADInterstitial, E::FBInterstitial, E::CSJInterstitial,
                                          E::GDTInter,        E::MetaAdInter,    E::KSInterstitial,
                                          E::HuaWeiInter,     E::WXInterstitial, E::DYInterstitial};

template <std::size_t N> bool In(const std::array<E, N>& set, E code) {
    for (E c : set)
        if (c == code) return true;
    return false;
}

// Returns null for a key the kind does not know. The pointer refers into a constant table, so it
// stays valid after the call.
const Cell* FindCell(const std::vector<Cell>& cells, std::string_view key) {
    for (const Cell& c : cells)
        if (c.Key == key) return &c;
    return nullptr;
}

// The adapter of the code, made on demand; none for a code that names no adapter class.
IADManager* AdapterOf(EADSDKType code) {
    const ADClassEntry* type = ADClassTable::FindByCode(code);
    return type && type->Instance ? type->Instance() : nullptr;
}

std::string IdFor(UserId id) {
    return id == UserId::Random ? std::to_string(zv::Random::Global().Range(1, 10000000)) : std::string();
}

// A cache test that throws counts as nothing cached, which leads the caller to request a load
// instead of a show.
bool Cached(IADManager& adapter) {
    try {
        return adapter.HasCached();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}[HasCachedAll] error: {}", adapter.AdapterName(), e.what());
        return false;
    }
}

// An error of a show never reaches the button that asked: it counts as nothing shown.
bool GuardedShow(IADManager& adapter) {
    try {
        return adapter.ADShow();
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADShow Error:{}", adapter.AdapterName(), e.what());
        return false;
    }
}

// Does nothing without an advert manager. The request that led here still answers false; a later
// one can find the advert cached.
void RequestLoad(EADSDKType code, UserId id) {
    if (ADMgr::Instance()) ADMgr::LoadAD(code, IdFor(id), false);
}

void RunOnce(AdMgrHelper::Callback& call) {
    // Taken out before it runs, so a callback that asks for the next advert keeps its own.
    AdMgrHelper::Callback c = std::move(call);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly;
    // otherwise the callback might run again.
    call = nullptr;
    if (c) c();
}

// Remembers which manager the tokens belong to. The position in Subs ties a token to its event, so
// the removals and the additions in Init must keep the same order.
struct Subscriptions {
    zv::RefHandle Manager;
    std::array<zv::Subscription, 7> Subs{};
};
Subscriptions s_Subscriptions;

} // namespace

std::int64_t AdMgrHelper::Clock() {
    // The division drops the milliseconds, so an interval can end up to a second early: a stamp
    // taken at 100.9 s reads 100, and an interval of 30 passes at 130.0 s, after 29.1 s.
    return zv::Device::UtcNowMs() / 1000 - start_timestamp;
}

// Starts the intervals at the first use of the policy. With the stamps left at 0, the wall clock
// would be far past any ordinary interval and the first timed advert would pass at once.
void AdMgrHelper::FirstUse() {
    if (m_StampsSet) return;
    m_StampsSet = true;
    const std::int64_t now = Clock();
    timeFullStamp = timeInterStamp = timeBannerStamp = timeNativeStamp = now;
}

void AdMgrHelper::ResetStatics() {
    hasInit = false;
    AD_HANDLE = 0;
    mSuccessCall = mdFailCall = mShowCall = mCloseCall = mSkipCall = mOnClick = nullptr;
    start_timestamp = 0;
    timeFullStamp = timeInterStamp = timeBannerStamp = timeNativeStamp = 0;
    closeBanner = hadSwtichScene = false;
    m_ShownRewardCode = m_PendingLoadAndShow = EADSDKType::None;
    // Makes the next use stamp the clock again instead of running with the zeros set above.
    m_StampsSet = false;
    m_SceneSeen = {};
    s_Subscriptions = {};
}

void AdMgrHelper::Init() {
    FirstUse();
    ADMgr* mgr = ADMgr::Instance();
    // Without a manager hasInit stays false, so Init can be called again once one exists.
    if (hasInit || !mgr) return;
    hasInit = true;
    // Reached with hasInit cleared while the same manager lives on. The old handlers come off
    // first, or each event would be handled twice. Tokens of a different manager are not used on
    // this one.
    if (ADMgr* before = s_Subscriptions.Manager == mgr->Handle() ? mgr : nullptr) {
        before->OnADComplete.Remove(s_Subscriptions.Subs[0]);
        before->OnADClose.Remove(s_Subscriptions.Subs[1]);
        before->OnADClicked.Remove(s_Subscriptions.Subs[2]);
        before->OnADShow.Remove(s_Subscriptions.Subs[3]);
        before->OnADSkiped.Remove(s_Subscriptions.Subs[4]);
        before->OnADLoadOk.Remove(s_Subscriptions.Subs[5]);
        before->OnADLoadFail.Remove(s_Subscriptions.Subs[6]);
    }
    s_Subscriptions.Manager = mgr->Handle();
    s_Subscriptions.Subs = {
        mgr->OnADComplete.Add(&OnAdComplete), mgr->OnADClose.Add(&OnAdClose),
        mgr->OnADClicked.Add(&OnAdClicked),   mgr->OnADShow.Add(&OnAdShow),
        mgr->OnADSkiped.Add(&OnAdSkiped),     mgr->OnADLoadOk.Add(&OnAdLoadOk),
        mgr->OnADLoadFail.Add(&OnAdLoadFail),
    };
}

bool AdMgrHelper::ShowAD(int type, Callback successCall, Callback failCall, Callback showCall,
                         Callback closeCall, Callback skipCall, Callback onClick) {
    FirstUse();
    // Each new request lifts a block set through SwitchAdHandle, even if it ends up showing
    // nothing.
    AD_HANDLE = 0;
    // A request that shows nothing leaves the one before it (an advert may be playing).
    Callback keep[] = {std::move(mSuccessCall), std::move(mdFailCall), std::move(mShowCall),
                       std::move(mCloseCall),   std::move(mSkipCall),  std::move(mOnClick)};
    const EADSDKType keepReward = m_ShownRewardCode;
    const EADSDKType keepPending = m_PendingLoadAndShow;
    // The new callbacks are in place before the attempt, so an event raised during the show
    // already reaches this caller.
    mSuccessCall = std::move(successCall);
    mdFailCall = std::move(failCall);
    mShowCall = std::move(showCall);
    mCloseCall = std::move(closeCall);
    mSkipCall = std::move(skipCall);
    mOnClick = std::move(onClick);
    // Cleared so that a late completion of the previous rewarded advert cannot run the new success
    // callback.
    m_ShownRewardCode = EADSDKType::None;
    m_PendingLoadAndShow = EADSDKType::None;

    if (ShowADGeneral(type)) return true;

    // The failure callback is taken out before the old state returns and runs last. If it calls
    // ShowAD again, that nested request starts from the restored state and nothing here overwrites
    // it afterwards.
    Callback fail = std::move(mdFailCall);
    mSuccessCall = std::move(keep[0]);
    mdFailCall = std::move(keep[1]);
    mShowCall = std::move(keep[2]);
    mCloseCall = std::move(keep[3]);
    mSkipCall = std::move(keep[4]);
    mOnClick = std::move(keep[5]);
    m_ShownRewardCode = keepReward;
    m_PendingLoadAndShow = keepPending;
    if (fail) fail();
    return false;
}

bool AdMgrHelper::ShowADGeneral(int type) {
    // The gate comes first, and passing it uses up the interval even if nothing is then shown.
    // With an interval of 60, a full-screen request that passes at 100 and finds nothing cached is
    // refused until 160.
    if (!Timewait(type)) return false;
    switch (type) {
    case 1:
        return ShowBanner();
    case 2:
        return ShowFullScreen();
    case 3:
        return ShowReward();
    case 4:
        return ShowInterstitial();
    case 5:
        return ShowSplash();
    case 6:
        return ShowNative();
    // Reached only with TestAD set, because the gate otherwise refuses unknown kinds.
    default:
        return false;
    }
}

bool AdMgrHelper::Timewait(int type) {
    FirstUse();
    const ClientStaticConfig& config = *ClientStaticConfig::Instance();
    // Test adverts skip every interval, the banner gate included, and leave the stamps untouched.
    if (config.TestAD != 0) return true;
    if (type < 1 || type > 6) return false;
    const std::int64_t clock = Clock();
    std::int64_t* stamp = nullptr;
    int interval = 0;
    switch (type) {
    case 1:
        return BannerGate(clock);
    case 2:
        stamp = &timeFullStamp;
        interval = config.MetaFullScreenADInterval;
        break;
    case 4:
        stamp = &timeInterStamp;
        interval = config.MetaInterADInterval;
        break;
    case 6:
        stamp = &timeNativeStamp;
        interval = config.MetaNativeADInterval;
        break;
    // Rewarded and splash adverts have no interval.
    default:
        return true;
    }
    // A clock set back moves the stamp back with it, so no kind waits longer than its interval.
    if (clock < *stamp) {
        *stamp = clock;
        // With a stamp of 500 and a clock of 400, the stamp becomes 400 and this call is refused;
        // an interval of 30 then passes from 430.
        return false;
    }
    // Reaching the interval exactly is enough: with a stamp of 100 and an interval of 30, 129 is
    // refused and 130 passes.
    if (clock - *stamp < interval) return false;
    *stamp = clock;
    return true;
}

void AdMgrHelper::NoteScene() {
    const zv::Scene* scene = zv::SceneManager::ActiveScene();
    const zv::RefHandle now = scene ? scene->Handle() : zv::RefHandle{};
    // Index 0 means no scene has been noted yet, so the first one seen is not a switch. Scenes are
    // sampled only at banner requests that reach the gate and when a MetaAd banner closes, so a
    // change shows only as a difference between two samples.
    if (m_SceneSeen.Index != 0 && !(m_SceneSeen == now)) hadSwtichScene = true;
    m_SceneSeen = now;
}

bool AdMgrHelper::BannerGate(std::int64_t clock) {
    // Runs even while the gate is unarmed, which keeps the noted scene current.
    NoteScene();
    if (!closeBanner) return true;
    if (clock < timeBannerStamp) {
        timeBannerStamp = clock;
        return false;
    }
    // An armed gate needs both the elapsed interval and a scene switch. The interval runs from the
    // last armed pass or the first use, not from the close: with a stamp of 100, an interval of 60
    // and a close at 150, the gate can open from 160.
    if (clock - timeBannerStamp < ClientStaticConfig::Instance()->MetaBannerADInterVal || !hadSwtichScene)
        return false;
    timeBannerStamp = clock;
    // Disarms the gate, so banners pass freely until the next MetaAd close, which also clears the
    // scene flag.
    closeBanner = false;
    return true;
}

bool AdMgrHelper::ShowBanner() {
    return ShowByOrder(1);
}
bool AdMgrHelper::ShowFullScreen() {
    return ShowByOrder(2);
}
bool AdMgrHelper::ShowReward() {
    return ShowByOrder(3);
}
bool AdMgrHelper::ShowInterstitial() {
    return ShowByOrder(4);
}
bool AdMgrHelper::ShowNative() {
    return ShowByOrder(6);
}

bool AdMgrHelper::ShowByOrder(int kind) {
    const ClientStaticConfig& config = *ClientStaticConfig::Instance();
    struct Setup {
        const std::vector<Cell>& Cells;
        const std::vector<std::string>& Order;
        bool Enabled;
    };
    // Any kind outside 1 to 4 falls to the native setup; the callers pass only 6 besides those.
    const Setup setup = kind == 1   ? Setup{BANNER, config.OrderADBanner, config.EnableADBanner}
                        : kind == 2 ? Setup{FULL_SCREEN, config.OrderADFullScreen, config.EnableADFullScreen}
                        : kind == 3 ? Setup{REWARD, config.OrderADReward, config.EnableADReward}
                        : kind == 4
                            ? Setup{INTERSTITIAL, config.OrderADInterstitial, config.EnableADInterstitial}
                            : Setup{NATIVE, config.OrderADNative, config.EnableADNative};
    if (!setup.Enabled) return false;
    for (const std::string& key : setup.Order) {
        // For a banner order of KS then GDT, KS is skipped because BANNER has no such row, and GDT
        // decides. If GDT has nothing cached, the keys after it are not tried.
        const Cell* cell = FindCell(setup.Cells, key);
        if (!cell) continue;
        // The first key the kind knows decides.
        IADManager* adapter = AdapterOf(cell->Code);
        if (!adapter) return false;
        bool shown = false;
        switch (cell->How) {
        case Mode::Ordinary:
            if (!Cached(*adapter)) {
                RequestLoad(cell->Code, cell->Id);
                return false;
            }
            // Sent before the show so that it precedes the Show event. In this mode a request that
            // only leads to a load is not reported.
            DottingReport(cell->Code, "Request");
            shown = GuardedShow(*adapter);
            break;
        case Mode::LoadAndShow:
            DottingReport(cell->Code, "Request");
            shown = adapter->HasBridge() && GuardedShow(*adapter);
            // Marks the show as still open: OnAdShow closes it, while a load failure that comes
            // first runs the caller's failure callback.
            if (shown) m_PendingLoadAndShow = cell->Code;
            break;
        case Mode::ShowByLoad:
            DottingReport(cell->Code, "Request");
            if (adapter->HasBridge()) {
                ADMgr::LoadAdapter(*adapter, "", false);
                // The load gives no show result, so handing it to a bound bridge counts as shown.
                // A later failure reaches the caller through OnAdLoadFail.
                shown = true;
                m_PendingLoadAndShow = cell->Code;
            }
            break;
        }
        // Set only after a successful show; HandleAdComplete compares the completion's code with
        // this one before it pays.
        if (shown && IsRewardType(cell->Code)) m_ShownRewardCode = cell->Code;
        return shown;
    }
    return false;
}

bool AdMgrHelper::ShowSplash() {
    const ClientStaticConfig& config = *ClientStaticConfig::Instance();
    if (!config.EnableADSplash) return false;
    for (const std::string& key : config.OrderADSplash) {
        // HUAWEI is the one splash key known here; other keys are passed over. With nothing
        // cached, a load is requested and the answer stays false.
        if (key != "HUAWEI") continue;
        IADManager* adapter = AdapterOf(EADSDKType::HuaWeiSplash);
        if (adapter && Cached(*adapter)) {
            DottingReport(EADSDKType::HuaWeiSplash, "Request");
            return GuardedShow(*adapter);
        }
        RequestLoad(EADSDKType::HuaWeiSplash, UserId::Random);
    }
    return false;
}

void AdMgrHelper::OnAdComplete(EADSDKType code, std::string_view) {
    // A nonzero AD_HANDLE holds back the reward but not the analytics event below.
    if (AD_HANDLE == 0) HandleAdComplete(code);
    DottingReport(code, "Complete");
}

void AdMgrHelper::HandleAdComplete(EADSDKType type) {
    // Only the first completion of the rewarded advert the policy showed last pays; any
    // other completion (another kind, a second message, one nobody asked for) leaves the
    // pending reward as it is.
    if (!mSuccessCall || !IsRewardType(type) || type != m_ShownRewardCode) return;
    // Cleared before the event and the callback run. A repeated completion then finds nothing to
    // pay, and a callback that shows the next rewarded advert keeps the code it sets.
    m_ShownRewardCode = EADSDKType::None;
    EventHelper::DispatchWatchRewardAD();
    RunOnce(mSuccessCall);
}

void AdMgrHelper::HandleAdFail(EADSDKType) {
    RunOnce(mdFailCall);
}

void AdMgrHelper::OnAdClose(EADSDKType code, std::string_view) {
    // The code is not checked: the close of whichever advert comes first uses up the stored
    // callback. The show, click and skip handlers work the same way.
    RunOnce(mCloseCall);
    DottingReport(code, "Close");
    if (code == EADSDKType::MetaAdBanner) {
        closeBanner = true;
        hadSwtichScene = false;
        // Forgetting the old scene first lets NoteScene record the current one without counting it
        // as a switch, so the gate waits for a change made after this close.
        m_SceneSeen = {};
        NoteScene();
    }
}

void AdMgrHelper::OnAdClicked(EADSDKType code, std::string_view) {
    RunOnce(mOnClick);
    DottingReport(code, "Click");
}

void AdMgrHelper::OnAdShow(EADSDKType code, std::string_view) {
    // Once the advert is on screen, a later load failure of the same code no longer runs the
    // failure callback.
    if (code == m_PendingLoadAndShow) m_PendingLoadAndShow = EADSDKType::None;
    RunOnce(mShowCall);
    DottingReport(code, "Show");
}

void AdMgrHelper::OnAdSkiped(EADSDKType code, std::string_view) {
    RunOnce(mSkipCall);
    DottingReport(code, "Skip");
}

// A finished load is only reported; showing the advert takes another request.
void AdMgrHelper::OnAdLoadOk(EADSDKType code, std::string_view) {
    DottingReport(code, "LoadOk");
}

void AdMgrHelper::OnAdLoadFail(EADSDKType code, std::string_view) {
    DottingReport(code, "LoadFail");
    // A load-and-show that fails before anything was shown tells its caller.
    if (code != EADSDKType::None && code == m_PendingLoadAndShow) {
        // Cleared before the failure callback, so a new load-and-show started from inside it keeps
        // its own mark. The None test above is needed because None is also the idle value of the
        // mark.
        m_PendingLoadAndShow = EADSDKType::None;
        HandleAdFail(code);
    }
}

void AdMgrHelper::DottingReport(EADSDKType type, std::string_view action) {
    const std::string_view name = EADSDKTypeName(type);
    // Codes without a name and those with GAD in their name are not reported.
    if (name.empty() || name.find("GAD") != std::string_view::npos) return;
    std::string_view prefix;
    if (IsBannerType(type))
        prefix = "ADBanner_";
    else if (IsFullScreenType(type))
        prefix = "ADFullScreen_";
    else if (IsRewardType(type))
        prefix = "ADReward_";
    else if (IsInterType(type))
        prefix = "ADInter_";
    else if (IsNative(type))
        prefix = "ADNative_";
    else if (IsSplashType(type))
        prefix = "ADSplash_";
    else
        return;
    // A completed KSReward, for example, gives ev_ADReward_KSReward_Complete.
    std::string event = "ev_";
    event.append(prefix).append(name).append("_").append(action);
    Reporter::Event(event, "");
}

bool AdMgrHelper::IsRewardType(EADSDKType type) {
    return In(REWARD_CODES, type);
}
bool AdMgrHelper::IsBannerType(EADSDKType type) {
    return In(BANNER_CODES, type);
}
bool AdMgrHelper::IsFullScreenType(EADSDKType type) {
    return In(FULL_SCREEN_CODES, type);
}
// Goes by the code, not by the kind that was asked for: GDTInter counts as interstitial even when
// a full-screen request showed it.
bool AdMgrHelper::IsInterType(EADSDKType type) {
    return In(INTER_CODES, type);
}
bool AdMgrHelper::IsNative(EADSDKType type) {
    return type == EADSDKType::XMNative;
}
bool AdMgrHelper::IsSplashType(EADSDKType type) {
    return type == EADSDKType::HuaWeiSplash;
}
