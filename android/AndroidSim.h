#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "android/AdNetworkSim.h"
#include "android/AdPresenter.h"
#include "android/AnalyticsSdkSim.h"
#include "android/CallLog.h"
#include "android/ChannelBridges.h"
#include "android/HykbSdkSim.h"
#include "android/SimActivity.h"
#include "android/SimClass.h"
#include "engine/android/AndroidInterop.h"

namespace zv::sim {

// The simulated Java side of the game: the bridge classes, the HYKB and analytics
// SDKs and the activity, every call recorded in one call log. Install() registers it
// with AndroidInterop; destroying it takes it out again.
class AndroidSim : public AndroidRuntime {
public:
    AndroidSim();
    ~AndroidSim() override;
    AndroidSim(const AndroidSim&) = delete;
    AndroidSim& operator=(const AndroidSim&) = delete;

    void Install();
    void Uninstall();

    // AndroidRuntime
    std::optional<ActivityRef> CurrentActivity() override;
    std::shared_ptr<JavaClass> FindClass(std::string_view fqcn) override;
    HykbSdk* Hykb() override;
    AnalyticsSdk* Analytics() override;

    // The names FindClass knows, in registration order.
    const std::vector<std::string>& ClassNames() const { return m_Names; }
    SimClass* Class(std::string_view fqcn);

    enum class Presence { Present, Absent, Throws };
    void SetActivity(Presence presence) { m_ActivityPresence = presence; }
    // FindClass answers null for the class, or raises JavaException with the text.
    void LeaveOut(std::string_view fqcn);
    void ThrowOnLookup(std::string_view fqcn, std::string text);
    void SetHykbPresent(bool present) { m_HykbPresent = present; }
    void SetAnalyticsPresent(bool present) { m_AnalyticsPresent = present; }

    CallLog& Calls() { return m_Log; }
    SimActivity& Activity() { return *m_Activity; }
    HykbSdkSim& HykbSim() { return m_Hykb; }
    AnalyticsSdkSim& AnalyticsSim() { return m_Analytics; }
    ChannelScript& Channels() { return m_Channels; }

    // Shown adverts go to this presenter (the headless one unless set; null: back to it).
    void SetPresenter(AdPresenter* presenter) { m_Presenter.Target = presenter ? presenter : &m_Headless; }

    // The ad network that has the unit (by its target object name), or null.
    AdNetworkSim* NetworkOf(std::string_view unit);
    AdNetworkSim& Csj() { return *m_Networks.front(); }
    AdNetworkSim& Gdt() { return *m_Networks[1]; }

    // The scripted ad operations, by unit; false for a unit no network has.
    bool FailNextLoads(std::string_view unit, int count, std::string text);
    bool LoadDelay(std::string_view unit, double seconds);
    bool NeverAnswer(std::string_view unit, bool on = true);
    bool ShowOutcome(std::string_view unit, AdOutcome outcome, std::string failText = {});
    bool WatchTime(std::string_view unit, double seconds);
    bool ThrowOn(std::string_view unit, std::string_view method, std::string text = "scripted failure");
    bool Return(std::string_view unit, std::string_view method, JValue value);
    bool SetCached(std::string_view unit, bool cached);
    // Any message to any object, as if the Java side sent it.
    void Inject(std::string_view object, std::string_view method, std::string_view text = {},
                double delay = 0);

    // Applies a script (JSON text or file); a bad script changes nothing, logs why and
    // answers false.
    bool ApplyScript(std::string_view json);
    bool LoadScript(const std::filesystem::path& file);

private:
    struct ForwardingPresenter : AdPresenter {
        AdPresenter* Target = nullptr;
        void Present(const AdPresentation& advert, const Report& report) override {
            Target->Present(advert, report);
        }
        void Dismiss(const std::string& unit) override { Target->Dismiss(unit); }
    };

    void Add(std::shared_ptr<SimClass> cls);

    CallLog m_Log;
    HeadlessPresenter m_Headless;
    ForwardingPresenter m_Presenter;
    std::shared_ptr<SimActivity> m_Activity;
    HykbSdkSim m_Hykb;
    AnalyticsSdkSim m_Analytics;
    ChannelScript m_Channels;
    std::vector<std::unique_ptr<AdNetworkSim>> m_Networks;
    std::map<std::string, std::shared_ptr<SimClass>, std::less<>> m_Classes;
    std::vector<std::string> m_Names;
    std::set<std::string, std::less<>> m_LeftOut;
    std::map<std::string, std::string, std::less<>> m_LookupThrows;
    Presence m_ActivityPresence = Presence::Present;
    bool m_HykbPresent = true;
    bool m_AnalyticsPresent = true;
    bool m_Installed = false;
};

} // namespace zv::sim
