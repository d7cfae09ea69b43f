#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "android/AdPresenter.h"
#include "android/AdTables.h"
#include "android/SimClass.h"

namespace zv::sim {

// What a script sets for one unit; the defaults are a network with fill.
struct AdUnitScript {
    bool Fill = true;         // false: every load fails with FailText
    double LoadLatency = 0.2; // real seconds from a load to its answer
    std::string FailText = "no fill";
    int FailNext = 0; // the next loads that fail with FailNextText
    std::string FailNextText;
    bool NeverAnswer = false; // loads get no answer at all
    AdOutcome Outcome = AdOutcome::Complete;
    double WatchSeconds = 1.0;
    bool Click = false;
    std::string ShowFailText = "show failed";
};

// One simulated ad network: a bridge class whose units behave as their tables and
// scripts say. A load answers after its latency by message and caches the advert; a
// show of a cached advert sends the shown message and hands it to the presenter,
// whose report becomes the unit's messages. Units sharing methods are told apart by
// the load's position id; a show or cache test without one goes to the unit loaded last.
class AdNetworkSim {
public:
    AdNetworkSim(AdBridgeTable table, CallLog& log, AdPresenter& presenter);
    AdNetworkSim(const AdNetworkSim&) = delete;
    AdNetworkSim& operator=(const AdNetworkSim&) = delete;

    const std::shared_ptr<SimClass>& Class() const { return m_Class; }
    const AdBridgeTable& Table() const { return m_Table; }
    bool HasUnit(std::string_view unit) const { return Find(unit) != nullptr; }
    // The method is one of the unit's load, show, cache or close methods.
    bool UnitUses(std::string_view unit, std::string_view method) const {
        const Unit* u = Find(unit);
        return u && UsesMethod(*u, method);
    }

    // The script of a unit (by its target object name); null for a unit not here.
    AdUnitScript* Script(std::string_view unit);

    // Test and script operations. Each returns false for a unit not on this network.
    bool FailNextLoads(std::string_view unit, int count, std::string text);
    bool LoadDelay(std::string_view unit, double seconds);
    bool NeverAnswer(std::string_view unit, bool on = true);
    bool ShowOutcome(std::string_view unit, AdOutcome outcome, std::string failText = {});
    bool WatchTime(std::string_view unit, double seconds);
    bool SetFill(std::string_view unit, bool fill, std::string failText = {});
    bool SetClick(std::string_view unit, bool click);
    bool SetCached(std::string_view unit, bool cached);
    // Ties a position id to a unit of a shared method pair ahead of its first load.
    bool BindPosition(std::string_view unit, std::string position);
    // The method throws (or forces its answer) for every unit that uses it.
    bool ThrowOn(std::string_view unit, std::string_view method, std::string text);
    bool Return(std::string_view unit, std::string_view method, JValue value);

    bool IsCached(std::string_view unit);

private:
    struct Unit {
        const AdUnitTable* T = nullptr;
        AdUnitScript Script;
        bool Cached = false;
        std::optional<double> ReadyAt; // a successful load's answer time
        std::optional<std::string> Position;
    };
    Unit* Find(std::string_view unit);
    const Unit* Find(std::string_view unit) const;
    bool UsesMethod(const Unit& u, std::string_view method) const;
    bool CachedNow(Unit& u);
    Unit* PickForLoad(std::string_view method, const JArgs& args);
    Unit* PickLastLoaded(std::string_view method, std::string AdUnitTable::*role);
    JValue OnLoad(Unit& u);
    JValue OnShow(Unit& u, bool alsoLoaded);
    void Send(const Unit& u, const std::string& message, std::string_view text, double delay);

    AdBridgeTable m_Table;
    AdPresenter& m_Presenter;
    std::shared_ptr<SimClass> m_Class;
    std::vector<Unit> m_Units;
    std::map<std::string, Unit*, std::less<>> m_LastLoaded; // by load method
};

} // namespace zv::sim
