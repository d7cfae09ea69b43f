/*
 * Stands in for the Android side of the game: it owns the simulated activity, bridge classes, ad
 * networks and SDKs, and answers AndroidInterop while installed as its runtime. The constructor
 * registers the classes by full name, and FindClass hands them out unless a test has left them out
 * or made their lookup throw. Unit operations look up the network that has the unit and pass the
 * call on. ApplyScript drives the same operations from JSON, checking the whole text before it
 * changes anything.
 */
#include "android/AndroidSim.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "android/AdTables.h"
#include "engine/android/AndroidMessages.h"
#include "engine/android/JavaException.h"
#include "engine/core/Log.h"

namespace zv::sim {

AndroidSim::AndroidSim() : m_Activity(std::make_shared<SimActivity>(m_Log)), m_Hykb(m_Log) {
    // The networks keep a reference to m_Presenter, which cannot be changed to another object
    // later; what can be changed is its Target, set here to m_Headless.
    m_Presenter.Target = &m_Headless;
    for (AdBridgeTable (*table)() : {&CsjTable, &GdtTable, &KsTable, &XiaomiTable, &HuaweiTable, &LgTable,
                                     &MetaAdTable, &AdUnionTable}) {
        // Held by pointer so that a network keeps its address while the vector grows; its handlers
        // have captured this.
        m_Networks.push_back(std::make_unique<AdNetworkSim>(table(), m_Log, m_Presenter));
        Add(m_Networks.back()->Class());
    }
    auto tap = std::make_shared<SimClass>("com.wenlo.taptapaccount.TapAccount", m_Log);
    DefineTapAccount(*tap, m_Channels);
    Add(tap);
    auto hw = std::make_shared<SimClass>("com.wenlo.hwaccount.HWAccount", m_Log);
    DefineHWAccount(*hw, m_Channels);
    Add(hw);
    auto xiaomi = std::make_shared<SimClass>("com.wenlo.xiaomi.XiaoMiBridge", m_Log);
    DefineXiaoMiBridge(*xiaomi);
    Add(xiaomi);
    auto oaid = std::make_shared<SimClass>("com.wenlo.oaidsdk.OaidSDKBridge", m_Log);
    DefineOaidSDKBridge(*oaid, m_Channels);
    Add(oaid);
}

// AndroidInterop holds a plain pointer to this object, which would dangle if it stayed set.
AndroidSim::~AndroidSim() {
    Uninstall();
}

// A class added under a name already present replaces the earlier one in m_Classes, while m_Names
// then lists the name twice.
void AndroidSim::Add(std::shared_ptr<SimClass> cls) {
    m_Names.push_back(cls->Name());
    m_Classes[cls->Name()] = std::move(cls);
}

// Takes the place of whatever runtime was set before; that one is not remembered or put back.
void AndroidSim::Install() {
    AndroidInterop::SetRuntime(this);
    m_Installed = true;
}
void AndroidSim::Uninstall() {
    // If another runtime has been installed since, it must stay, so the pointer is cleared only
    // while it is still this object.
    if (m_Installed && AndroidInterop::Runtime() == this) AndroidInterop::SetRuntime(nullptr);
    m_Installed = false;
}

std::optional<ActivityRef> AndroidSim::CurrentActivity() {
    switch (m_ActivityPresence) {
    case Presence::Present:
        return ActivityRef(m_Activity);
    case Presence::Absent:
        return std::nullopt;
    case Presence::Throws:
        break;
    }
    // Only Throws gets here, as the other two cases return. The throw stands after the switch so
    // that no path ends without a result.
    throw JavaException("java.lang.IllegalStateException: no current activity");
}

// A scripted exception comes before a left-out name, and that before the registered class. A
// left-out class looks just like an unknown one: both give null. References handed out earlier
// stay valid, since later settings affect lookups only.
std::shared_ptr<JavaClass> AndroidSim::FindClass(std::string_view fqcn) {
    if (auto t = m_LookupThrows.find(fqcn); t != m_LookupThrows.end()) throw JavaException(t->second);
    if (m_LeftOut.count(fqcn)) return nullptr;
    auto it = m_Classes.find(fqcn);
    return it == m_Classes.end() ? nullptr : it->second;
}

HykbSdk* AndroidSim::Hykb() {
    return m_HykbPresent ? &m_Hykb : nullptr;
}
AnalyticsSdk* AndroidSim::Analytics() {
    return m_AnalyticsPresent ? &m_Analytics : nullptr;
}

// Ignores LeaveOut and ThrowOnLookup, so a test can still reach and set up a class that the game
// cannot find.
SimClass* AndroidSim::Class(std::string_view fqcn) {
    auto it = m_Classes.find(fqcn);
    return it == m_Classes.end() ? nullptr : it->second.get();
}

// The name is not checked against the registered classes, so a misspelt one has no effect and
// gives no error.
void AndroidSim::LeaveOut(std::string_view fqcn) {
    m_LeftOut.emplace(fqcn);
}
void AndroidSim::ThrowOnLookup(std::string_view fqcn, std::string text) {
    m_LookupThrows[std::string(fqcn)] = std::move(text);
}

// The first network with the unit wins, in the order the constructor made them. Unit names differ
// across all the tables, so that order decides nothing as long as new tables keep to it.
AdNetworkSim* AndroidSim::NetworkOf(std::string_view unit) {
    for (auto& n : m_Networks)
        if (n->HasUnit(unit)) return n.get();
    return nullptr;
}

// Like the operations below, returns false when no network has the unit, and otherwise what the
// network answers.
bool AndroidSim::FailNextLoads(std::string_view unit, int count, std::string text) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->FailNextLoads(unit, count, std::move(text));
}
bool AndroidSim::LoadDelay(std::string_view unit, double seconds) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->LoadDelay(unit, seconds);
}
bool AndroidSim::NeverAnswer(std::string_view unit, bool on) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->NeverAnswer(unit, on);
}
bool AndroidSim::ShowOutcome(std::string_view unit, AdOutcome outcome, std::string failText) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->ShowOutcome(unit, outcome, std::move(failText));
}
bool AndroidSim::WatchTime(std::string_view unit, double seconds) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->WatchTime(unit, seconds);
}
bool AndroidSim::ThrowOn(std::string_view unit, std::string_view method, std::string text) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->ThrowOn(unit, method, std::move(text));
}
bool AndroidSim::Return(std::string_view unit, std::string_view method, JValue value) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->Return(unit, method, std::move(value));
}
bool AndroidSim::SetCached(std::string_view unit, bool cached) {
    AdNetworkSim* n = NetworkOf(unit);
    return n && n->SetCached(unit, cached);
}
// Sends straight to the object, past networks and scripts: the object need not be a known unit,
// and no cache or load state changes.
void AndroidSim::Inject(std::string_view object, std::string_view method, std::string_view text,
                        double delay) {
    AndroidMessages::Send(object, method, text, delay);
}

// ---- scripts ----------------------------------------------------------------------

namespace {

using Json = nlohmann::json;
using Action = std::function<void()>;

// Carries a refusal from the checking helpers to ApplyScript, which catches it there. It is no
// std::exception, so it needs its own catch clause.
struct ScriptError {
    std::string What;
};

// Null means that the key is missing. A key present with a JSON null gives a pointer to that null,
// which Take then refuses as the wrong type.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Empty only for a missing key; a wrong type throws, so a mistake in a script is not taken for an
// omission. where is the path used in the error text.
template <class T> std::optional<T> Take(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v->is_boolean()) throw ScriptError{where + "." + key + " must be true or false"};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v->is_string()) throw ScriptError{where + "." + key + " must be a text"};
    } else if constexpr (std::is_same_v<T, int>) {
        // Whole numbers must be written as such: 2 is accepted, 2.0 is refused.
        if (!v->is_number_integer()) throw ScriptError{where + "." + key + " must be a whole number"};
    } else {
        // Reached for double, which here stands for seconds. 1 and 1.5 both pass, -1 is refused.
        if (!v->is_number() || v->get<double>() < 0)
            throw ScriptError{where + "." + key + " must be a number of seconds, 0 or more"};
    }
    return v->get<T>();
}

JValue ToJValue(const Json& v, const std::string& where) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return JValue(v.get<bool>());
    // Must come before the general number test, which is true for whole numbers too. 3 becomes a
    // 32-bit integer and 3.0 a double, so the way a number is written picks the type the game
    // receives.
    if (v.is_number_integer()) return JValue(std::int32_t(v.get<int>()));
    if (v.is_number()) return JValue(v.get<double>());
    if (v.is_string()) return JValue(v.get<std::string>());
    // Lists can hold texts only, and one other element refuses the script. An empty list gives an
    // empty StringList.
    if (v.is_array()) {
        JValue::StringList list;
        for (const Json& e : v) {
            if (!e.is_string()) throw ScriptError{where + " must hold texts only"};
            list.push_back(e.get<std::string>());
        }
        return JValue(std::move(list));
    }
    throw ScriptError{where + " is not a value a bridge can answer"};
}

// Matched exactly, including case, so CloseEarly with a capital C is refused.
AdOutcome ParseOutcome(const std::string& s, const std::string& where) {
    if (s == "complete") return AdOutcome::Complete;
    if (s == "skip") return AdOutcome::Skip;
    if (s == "closeEarly") return AdOutcome::CloseEarly;
    if (s == "showFail") return AdOutcome::ShowFail;
    if (s == "silent") return AdOutcome::Silent;
    throw ScriptError{where + ".show must be complete, skip, closeEarly, showFail or silent"};
}

} // namespace

// Works in two passes: the first checks the text and queues one action per setting, the second
// runs the queue. If a unit has fill false and latency -1, the fill action is queued, the latency
// throws, and the queue is dropped, so the unit keeps its fill. Keys not looked up here are
// ignored without an error.
bool AndroidSim::ApplyScript(std::string_view text) {
    // The actions run after doc has gone out of scope, so each must capture copies of its values
    // and no reference into the document.
    std::vector<Action> plan;
    try {
        const Json doc = Json::parse(text.begin(), text.end());
        if (!doc.is_object()) throw ScriptError{"the script must be one object"};
        if (const Json* units = Member(doc, "units")) {
            if (!units->is_object()) throw ScriptError{"units must be an object"};
            for (const auto& item : units->items()) {
                const std::string name = item.key();
                const Json& u = item.value();
                const std::string where = "units." + name;
                AdNetworkSim* net = NetworkOf(name);
                // Refusing unknown units here lets the queued actions use net and the pointer from
                // Script without further tests, and ignore the returned false.
                if (!net) throw ScriptError{where + " is no unit of any network"};
                if (!u.is_object()) throw ScriptError{where + " must be an object"};
                if (auto v = Take<bool>(u, "fill", where))
                    plan.push_back([net, name, v] { net->SetFill(name, *v); });
                // Written into the script directly because SetFill takes an empty text to mean no
                // change; this way a script can also set an empty one.
                if (auto v = Take<std::string>(u, "failText", where))
                    plan.push_back([net, name, v] { net->Script(name)->FailText = *v; });
                if (auto v = Take<double>(u, "latency", where))
                    plan.push_back([net, name, v] { net->LoadDelay(name, *v); });
                if (const Json* f = Member(u, "failNext")) {
                    if (!f->is_object()) throw ScriptError{where + ".failNext must be an object"};
                    // An empty failNext object means one failure with an empty text. A count of 0
                    // cancels failures still outstanding.
                    int count = Take<int>(*f, "count", where + ".failNext").value_or(1);
                    if (count < 0) throw ScriptError{where + ".failNext.count must be 0 or more"};
                    std::string t = Take<std::string>(*f, "text", where + ".failNext").value_or("");
                    plan.push_back([net, name, count, t] { net->FailNextLoads(name, count, t); });
                }
                if (auto v = Take<bool>(u, "neverAnswer", where))
                    plan.push_back([net, name, v] { net->NeverAnswer(name, *v); });
                if (auto v = Take<std::string>(u, "show", where)) {
                    // Parsed during the check, so a bad outcome refuses the script instead of
                    // failing in the middle of the queue.
                    AdOutcome o = ParseOutcome(*v, where);
                    plan.push_back([net, name, o] { net->ShowOutcome(name, o); });
                }
                // Set directly for the same reason as failText: ShowOutcome would leave the old
                // text in place for an empty one.
                if (auto v = Take<std::string>(u, "showFailText", where))
                    plan.push_back([net, name, v] { net->Script(name)->ShowFailText = *v; });
                if (auto v = Take<double>(u, "watch", where))
                    plan.push_back([net, name, v] { net->WatchTime(name, *v); });
                if (auto v = Take<bool>(u, "click", where))
                    plan.push_back([net, name, v] { net->SetClick(name, *v); });
                if (auto v = Take<bool>(u, "cached", where))
                    plan.push_back([net, name, v] { net->SetCached(name, *v); });
                if (auto v = Take<std::string>(u, "position", where))
                    plan.push_back([net, name, v] { net->BindPosition(name, *v); });
                if (const Json* t = Member(u, "throw")) {
                    if (!t->is_object()) throw ScriptError{where + ".throw must map methods to texts"};
                    for (const auto& [method, msg] : t->items()) {
                        // ThrowOn would merely return false for a foreign method, and nobody reads
                        // that result when the queue runs. The test here turns it into a refusal
                        // that names the method.
                        if (!net->UnitUses(name, method))
                            throw ScriptError{where + ".throw." + method + " is no method of that unit"};
                        if (!msg.is_string())
                            throw ScriptError{where + ".throw." + method + " must be a text"};
                        // Copied into named strings because method and msg refer into the
                        // document, and because structured bindings cannot be captured by plain
                        // name before C++20.
                        std::string m = method, s = msg.get<std::string>();
                        plan.push_back([net, name, m, s] { net->ThrowOn(name, m, s); });
                    }
                }
                if (const Json* r = Member(u, "return")) {
                    if (!r->is_object()) throw ScriptError{where + ".return must map methods to values"};
                    for (const auto& [method, value] : r->items()) {
                        if (!net->UnitUses(name, method))
                            throw ScriptError{where + ".return." + method + " is no method of that unit"};
                        // Converted now, so that a value without a JValue form refuses the script
                        // before anything has been applied.
                        JValue jv = ToJValue(value, where + ".return." + method);
                        std::string m = method;
                        plan.push_back([net, name, m, jv] { net->Return(name, m, jv); });
                    }
                }
            }
        }
        if (const Json* inject = Member(doc, "inject")) {
            if (!inject->is_array()) throw ScriptError{"inject must be a list"};
            for (const Json& m : *inject) {
                if (!m.is_object()) throw ScriptError{"inject entries must be objects"};
                auto object = Take<std::string>(m, "object", "inject");
                auto method = Take<std::string>(m, "method", "inject");
                // Tests for presence only: an empty text for either of them passes. Text and delay
                // may be left out and become empty and 0.
                if (!object || !method) throw ScriptError{"inject entries need an object and a method"};
                std::string t = Take<std::string>(m, "text", "inject").value_or("");
                double delay = Take<double>(m, "delay", "inject").value_or(0);
                plan.push_back([this, o = *object, me = *method, t, delay] { Inject(o, me, t, delay); });
            }
        }
        if (auto v = Take<std::string>(doc, "activity", "script")) {
            // A throw may stand as the last branch of a conditional expression, so the chain
            // either gives a Presence or leaves for the catch below.
            Presence p = *v == "present"  ? Presence::Present
                         : *v == "absent" ? Presence::Absent
                         : *v == "throws" ? Presence::Throws
                                          : throw ScriptError{"activity must be present, absent or throws"};
            plan.push_back([this, p] { SetActivity(p); });
        }
        if (const Json* grants = Member(doc, "grants")) {
            if (!grants->is_object()) throw ScriptError{"grants must map permissions to true or false"};
            for (const auto& [perm, g] : grants->items()) {
                // Each permission is queued by itself; those the script does not name keep their
                // present state.
                if (!g.is_boolean()) throw ScriptError{"grants." + perm + " must be true or false"};
                plan.push_back([this, perm = perm, on = g.get<bool>()] { m_Activity->Grant(perm, on); });
            }
        }
        if (const Json* ch = Member(doc, "channels")) {
            if (!ch->is_object()) throw ScriptError{"channels must be an object"};
            if (auto v = Take<std::string>(*ch, "hwSignIn", "channels")) {
                using A = ChannelScript::HwAnswer;
                A a = *v == "success" ? A::LoginSuccess
                      : *v == "fail"  ? A::LoginFail
                      : *v == "quit"  ? A::QuitGame
                      : *v == "none"
                          ? A::None
                          : throw ScriptError{"channels.hwSignIn must be success, fail, quit or none"};
                // Settings under channels are queued one by one too, so a script with hwSignIn
                // alone leaves the fail code, device id and the rest untouched.
                plan.push_back([this, a] { m_Channels.HwSignIn = a; });
            }
            if (auto v = Take<std::string>(*ch, "hwFailCode", "channels"))
                plan.push_back([this, v] { m_Channels.HwFailCode = *v; });
            if (auto v = Take<bool>(*ch, "tapLoginOnInit", "channels"))
                plan.push_back([this, v] { m_Channels.TapLoginOnInit = *v; });
            if (auto v = Take<int>(*ch, "apiLevel", "channels"))
                plan.push_back([this, v] { m_Channels.ApiLevel = *v; });
            if (auto v = Take<std::string>(*ch, "deviceId", "channels"))
                plan.push_back([this, v] { m_Channels.DeviceId = *v; });
        }
        if (const Json* out = Member(doc, "leaveOut")) {
            if (!out->is_array()) throw ScriptError{"leaveOut must be a list of class names"};
            for (const Json& n : *out) {
                if (!n.is_string()) throw ScriptError{"leaveOut must be a list of class names"};
                // Adds to the names left out earlier; a later script with a shorter list does not
                // bring a class back.
                plan.push_back([this, n = n.get<std::string>()] { LeaveOut(n); });
            }
        }
        if (auto v = Take<bool>(doc, "hykb", "script")) plan.push_back([this, v] { SetHykbPresent(*v); });
        if (auto v = Take<bool>(doc, "analytics", "script"))
            plan.push_back([this, v] { SetAnalyticsPresent(*v); });
    } catch (const ScriptError& e) {
        Log::ErrorF("Android script refused: {}", e.What);
        return false;
    } catch (const nlohmann::json::exception& e) {
        Log::ErrorF("Android script refused: not valid JSON ({})", e.what());
        return false;
    }
    // The order is that of the checks above, not of the keys in the text: unit settings come
    // first, then injected messages, activity, grants, channels and the rest.
    for (Action& a : plan)
        a();
    return true;
}

// False covers both a file that cannot be opened and a script that is refused; the log tells
// which. An empty file opens well but yields an empty text, which is refused as invalid JSON.
bool AndroidSim::LoadScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::ErrorF("Android script {} cannot be read", file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ApplyScript(text.str());
}

} // namespace zv::sim
