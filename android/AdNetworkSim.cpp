/*
 * Plays the part of an ad network's Java bridge class: calls reach the handlers put on a SimClass,
 * are matched to a unit, and are answered by delayed messages to that unit's object. A load sets
 * ReadyAt, CachedNow turns it into Cached once that time has come, and a show uses the advert up
 * and hands it to the presenter, whose reports leave through Send. Names come from the unit's
 * table, behaviour from its script. Handlers and report callbacks hold this and Unit pointers, so
 * the network must outlive their last call.
 */
#include "android/AdNetworkSim.h"

#include "engine/android/AndroidMessages.h"
#include "engine/core/Time.h"

namespace zv::sim {

// m_Table is declared before m_Class, so the class name is read from the member already filled and
// not from the moved-from parameter.
AdNetworkSim::AdNetworkSim(AdBridgeTable table, CallLog& log, AdPresenter& presenter)
    : m_Table(std::move(table)), m_Presenter(presenter),
      m_Class(std::make_shared<SimClass>(m_Table.ClassName, log)) {
    for (const std::string& plain : m_Table.Plain)
        m_Class->Define(plain, [](const JArgs&) { return JValue{}; });
    // Units point into m_Table.Units, while m_LastLoaded and the report callbacks point into
    // m_Units. Neither vector may grow or be reordered after the constructor.
    m_Units.reserve(m_Table.Units.size());
    for (const AdUnitTable& t : m_Table.Units)
        m_Units.push_back(Unit{&t, {}, false, std::nullopt, std::nullopt});

    // One definition per method name; a method shared by units picks its unit per call.
    for (const AdUnitTable& t : m_Table.Units) {
        // The handler captures the method name and no unit, so handlers defined twice for a shared
        // name do the same thing.
        if (!t.Load.empty())
            m_Class->Define(t.Load, [this, method = t.Load](const JArgs& args) {
                Unit* u = PickForLoad(method, args);
                return u ? OnLoad(*u) : JValue{};
            });
        if (!t.Show.empty())
            m_Class->Define(t.Show, [this, method = t.Show](const JArgs&) {
                Unit* u = PickLastLoaded(method, &AdUnitTable::Show);
                if (!u) return JValue{};
                return OnShow(*u, false);
            });
        if (!t.Cache.empty())
            m_Class->Define(t.Cache, [this, method = t.Cache](const JArgs&) {
                Unit* u = PickLastLoaded(method, &AdUnitTable::Cache);
                return JValue(u != nullptr && CachedNow(*u));
            });
        if (!t.Close.empty())
            m_Class->Define(t.Close, [this, method = t.Close](const JArgs&) {
                // Closing only takes the advert off the presenter: Cached stays as it is and no
                // closed message is sent from here.
                if (Unit* u = PickLastLoaded(method, &AdUnitTable::Close)) m_Presenter.Dismiss(u->T->Unit);
                return JValue{};
            });
    }
}

AdNetworkSim::Unit* AdNetworkSim::Find(std::string_view unit) {
    for (Unit& u : m_Units)
        if (u.T->Unit == unit) return &u;
    return nullptr;
}
const AdNetworkSim::Unit* AdNetworkSim::Find(std::string_view unit) const {
    return const_cast<AdNetworkSim*>(this)->Find(unit);
}

// An empty name in the table means the unit lacks that method, so an empty query has to be refused
// first or it would match such a gap.
bool AdNetworkSim::UsesMethod(const Unit& u, std::string_view method) const {
    const AdUnitTable& t = *u.T;
    return !method.empty() &&
           (t.Load == method || t.Show == method || t.Cache == method || t.Close == method);
}

// The cache fills by the clock, not by delivery of the loaded message. A load at 10.0 with latency
// 0.2 gives ReadyAt 10.2: a test at 10.1 answers false, one at 10.3 sets Cached and clears
// ReadyAt.
bool AdNetworkSim::CachedNow(Unit& u) {
    if (u.ReadyAt && Time::RealtimeSinceStartup() >= *u.ReadyAt) {
        u.Cached = true;
        u.ReadyAt.reset();
    }
    return u.Cached;
}

// With a shared load method the unit already bound to the position id wins, then the first unbound
// one, then the first in the table. For two units and the ids A, B, A, C, the loads go to the
// first, second, first and again first unit; C is bound to none. A missing argument counts as the
// empty id and is bound like another.
AdNetworkSim::Unit* AdNetworkSim::PickForLoad(std::string_view method, const JArgs& args) {
    std::vector<Unit*> sharing;
    for (Unit& u : m_Units)
        if (u.T->Load == method) sharing.push_back(&u);
    if (sharing.empty()) return nullptr;
    Unit* pick = sharing.front();
    if (sharing.size() > 1) {
        const int at = sharing.front()->T->PositionArg;
        const std::string pos = at >= 0 && at < int(args.size()) ? args[at].AsString() : std::string();
        Unit* bound = nullptr;
        Unit* unbound = nullptr;
        for (Unit* u : sharing) {
            if (u->Position && *u->Position == pos && !bound) bound = u;
            if (!u->Position && !unbound) unbound = u;
        }
        // A position id seen for the first time goes to the first unit without one.
        if (bound)
            pick = bound;
        else if (unbound) {
            pick = unbound;
            pick->Position = pos;
        }
    }
    // Noted before the load's outcome is known, so a load that fails or stays unanswered also
    // counts as the last one.
    m_LastLoaded[std::string(method)] = pick;
    return pick;
}

// role selects the table column to compare, such as Show or Cache. Last loads are kept per load
// method, so units that share this role but load by different methods are tried in table order.
// The last loaded unit must use the method in the same role; without such a load the first user of
// the method is taken, and null means nobody uses it.
AdNetworkSim::Unit* AdNetworkSim::PickLastLoaded(std::string_view method, std::string AdUnitTable::*role) {
    Unit* first = nullptr;
    for (Unit& u : m_Units) {
        if (u.T->*role != method) continue;
        if (!first) first = &u;
        auto last = m_LastLoaded.find(u.T->Load);
        if (last != m_LastLoaded.end() && last->second->T->*role == method) return last->second;
    }
    return first;
}

void AdNetworkSim::Send(const Unit& u, const std::string& message, std::string_view text, double delay) {
    if (!message.empty()) AndroidMessages::Send(u.T->Unit, message, text, delay);
}

JValue AdNetworkSim::OnLoad(Unit& u) {
    AdUnitScript& s = u.Script;
    // A new load gives up the advert in hand and any load under way, even if the new one then
    // fails.
    u.Cached = false;
    u.ReadyAt.reset();
    // Tested before FailNext, so unanswered loads do not use up the scripted failures.
    if (s.NeverAnswer) return {};
    const double latency = s.LoadLatency > 0 ? s.LoadLatency : 0;
    if (s.FailNext > 0) {
        --s.FailNext;
        Send(u, u.T->LoadFailed, s.FailNextText, latency);
        return {};
    }
    if (!s.Fill) {
        Send(u, u.T->LoadFailed, s.FailText, latency);
        return {};
    }
    // The same latency sets ReadyAt and delays the message, so the cache test and the loaded
    // message agree.
    u.ReadyAt = Time::RealtimeSinceStartup() + latency;
    Send(u, u.T->Loaded, "", latency);
    if (u.T->Form == AdForm::LoadAndShow) return OnShow(u, true);
    return {};
}

// justLoaded marks a show made from within the load call, when the advert is still on its way.
// start is the wait left until it arrives: with latency 0.2, a close reported with delay 1.0 is
// sent with about 1.2. An ordinary show has start 0 and needs a cached advert.
JValue AdNetworkSim::OnShow(Unit& u, bool justLoaded) {
    const bool answers = u.T->Form == AdForm::ShowFromCache;
    double start = 0;
    if (justLoaded) {
        start = u.ReadyAt ? *u.ReadyAt - Time::RealtimeSinceStartup() : 0;
        // Without this the advert would count as cached later, although it has been shown already.
        u.ReadyAt.reset();
    } else if (!CachedNow(u)) {
        return answers ? JValue(false) : JValue{};
    }
    // One load pays for one show, and a scripted show failure uses the advert up too.
    u.Cached = false;
    const AdUnitScript& s = u.Script;
    if (s.Outcome == AdOutcome::ShowFail) {
        Send(u, u.T->ShowFailed, s.ShowFailText, start);
        return answers ? JValue(false) : JValue{};
    }
    Send(u, u.T->Shown, "", start);
    AdPresentation advert{u.T->Unit, s.Outcome, s.WatchSeconds, s.Click, !u.T->Skipped.empty()};
    const Unit* unit = &u;
    // The advert carries copies of the script's values, so later script changes leave a running
    // show alone. The callback may be called after OnShow has returned, hence the captured pointer
    // instead of the local reference.
    m_Presenter.Present(advert, [this, unit, start](AdEvent event, double delay) {
        const AdUnitTable& t = *unit->T;
        const std::string* message = nullptr;
        switch (event) {
        case AdEvent::Clicked:
            message = &t.Clicked;
            break;
        case AdEvent::Completed:
            message = &t.Completed;
            break;
        case AdEvent::Skipped:
            message = &t.Skipped;
            break;
        case AdEvent::Closed:
            message = &t.Closed;
            break;
        }
        // An event without a name in the unit's table ends in Send, which drops empty messages.
        Send(*unit, *message, "", start + (delay > 0 ? delay : 0));
    });
    return answers ? JValue(true) : JValue{};
}

AdUnitScript* AdNetworkSim::Script(std::string_view unit) {
    Unit* u = Find(unit);
    return u ? &u->Script : nullptr;
}

bool AdNetworkSim::FailNextLoads(std::string_view unit, int count, std::string text) {
    AdUnitScript* s = Script(unit);
    if (!s) return false;
    // The count replaces what was left of an earlier one, and 0 or less cancels it.
    s->FailNext = count > 0 ? count : 0;
    s->FailNextText = std::move(text);
    return true;
}
bool AdNetworkSim::LoadDelay(std::string_view unit, double seconds) {
    AdUnitScript* s = Script(unit);
    if (s) s->LoadLatency = seconds > 0 ? seconds : 0;
    return s != nullptr;
}
bool AdNetworkSim::NeverAnswer(std::string_view unit, bool on) {
    AdUnitScript* s = Script(unit);
    if (s) s->NeverAnswer = on;
    return s != nullptr;
}
bool AdNetworkSim::ShowOutcome(std::string_view unit, AdOutcome outcome, std::string failText) {
    AdUnitScript* s = Script(unit);
    if (!s) return false;
    s->Outcome = outcome;
    // An empty text keeps the earlier one, whereas FailNextLoads stores its text even when empty.
    if (!failText.empty()) s->ShowFailText = std::move(failText);
    return true;
}
bool AdNetworkSim::WatchTime(std::string_view unit, double seconds) {
    AdUnitScript* s = Script(unit);
    if (s) s->WatchSeconds = seconds > 0 ? seconds : 0;
    return s != nullptr;
}
bool AdNetworkSim::SetFill(std::string_view unit, bool fill, std::string failText) {
    AdUnitScript* s = Script(unit);
    if (!s) return false;
    s->Fill = fill;
    if (!failText.empty()) s->FailText = std::move(failText);
    return true;
}
bool AdNetworkSim::SetClick(std::string_view unit, bool click) {
    AdUnitScript* s = Script(unit);
    if (s) s->Click = click;
    return s != nullptr;
}
bool AdNetworkSim::SetCached(std::string_view unit, bool cached) {
    Unit* u = Find(unit);
    if (!u) return false;
    u->Cached = cached;
    // A load still under way would otherwise set Cached again at its ReadyAt and undo a false
    // given here.
    u->ReadyAt.reset();
    return true;
}
bool AdNetworkSim::BindPosition(std::string_view unit, std::string position) {
    Unit* u = Find(unit);
    if (u) u->Position = std::move(position);
    return u != nullptr;
}
// False means either an unknown unit or a method that the unit does not use.
bool AdNetworkSim::ThrowOn(std::string_view unit, std::string_view method, std::string text) {
    const Unit* u = Find(unit);
    if (!u || !UsesMethod(*u, method)) return false;
    m_Class->ThrowOn(std::string(method), std::move(text));
    return true;
}
bool AdNetworkSim::Return(std::string_view unit, std::string_view method, JValue value) {
    const Unit* u = Find(unit);
    if (!u || !UsesMethod(*u, method)) return false;
    m_Class->Return(std::string(method), std::move(value));
    return true;
}
bool AdNetworkSim::IsCached(std::string_view unit) {
    Unit* u = Find(unit);
    return u && CachedNow(*u);
}

} // namespace zv::sim
