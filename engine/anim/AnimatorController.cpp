/*
 * Turns JSON text or a parsed document into animator data whose names have been resolved to
 * indices. FromText parses and hands over to FromJson, which fills states and transitions in
 * document order and finishes with Resolve. Resolve checks the names, sorts the timelines and
 * builds the trigger table. A rejected document gives nullptr, so a caller gets resolved data or
 * nothing; data filled in by hand needs Resolve before its indices mean anything.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"
#include "engine/core/Log.h"

namespace zv {
namespace {

// No list counts as no transitions, so false comes only from an entry without a target. Entries
// read before the bad one stay in `out`; the caller then drops the whole controller.
bool ReadTransitions(const nlohmann::ordered_json& obj, const char* key, std::vector<AnimatorTransition>& out,
                     std::string_view where) {
    const nlohmann::ordered_json* list = jsonread::Array(obj, key, where);
    if (!list) return true;
    for (const auto& t : *list) {
        AnimatorTransition tr;
        tr.Trigger = jsonread::String(t, "trigger", "", where);
        tr.To = jsonread::String(t, "to", "", where);
        if (tr.To.empty()) {
            Log::ErrorF("{}: a transition names no target state", where);
            return false;
        }
        out.push_back(std::move(tr));
    }
    return true;
}

} // namespace

// Exact match, first hit wins; Resolve refuses repeated names, so the index is unique in resolved
// data.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < Triggers.size(); ++i)
        if (Triggers[i] == name) return static_cast<int>(i);
    return -1;
}

// Clears the trigger table first, so it can run again after the data was edited. On false the data
// may be half resolved and should not be played.
bool AnimatorController::Resolve(std::string_view source) {
    Triggers.clear();
    if (States.empty()) {
        Log::ErrorF("{}: the animator has no state", source);
        return false;
    }
    // Compares each state with those before it, since a repeated name would make FindState ignore
    // the later one.
    for (std::size_t i = 0; i < States.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (States[i].Name == States[j].Name) {
                Log::ErrorF("{}: the animator state \"{}\" is defined twice", source, States[i].Name);
                return false;
            }
        }
    }
    if (DefaultState.empty()) DefaultState = States.front().Name;
    if (FindState(DefaultState) < 0) {
        Log::ErrorF("{}: the default animator state \"{}\" does not exist", source, DefaultState);
        return false;
    }
    // Gives each distinct trigger name one slot, in order of first use: transitions on "Hit",
    // "Run", "Hit" get 0, 1, 0. An empty trigger keeps -1.
    auto resolve = [&](AnimatorTransition& t) {
        t.TriggerIndex = -1;
        if (!t.Trigger.empty()) {
            t.TriggerIndex = FindTrigger(t.Trigger);
            if (t.TriggerIndex < 0) {
                t.TriggerIndex = static_cast<int>(Triggers.size());
                Triggers.push_back(t.Trigger);
            }
        }
        t.ToIndex = FindState(t.To);
        if (t.ToIndex < 0)
            Log::ErrorF("{}: the animator transition leads to a missing state \"{}\"", source, t.To);
        return t.ToIndex >= 0;
    };
    for (auto& s : States) {
        // Written as a negated test so that NaN, for which any comparison is false, also becomes 0
        // along with negative values.
        if (!(s.Duration >= 0)) s.Duration = 0;
        if (!(s.Speed >= 0)) s.Speed = 0;
        // The stable sort keeps the authored order of events that share a time.
        std::stable_sort(s.Events.begin(), s.Events.end(),
                         [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.Time < b.Time; });
        std::stable_sort(s.Frames.begin(), s.Frames.end(),
                         [](const AnimatorFrame& a, const AnimatorFrame& b) { return a.Time < b.Time; });
        for (auto& t : s.Transitions)
            if (!resolve(t)) return false;
    }
    for (auto& t : AnyState) {
        // An empty trigger means "at the end of the state", which has no meaning for a transition
        // that belongs to no single state.
        if (t.Trigger.empty()) {
            Log::ErrorF("{}: an any-state transition needs a trigger", source);
            return false;
        }
        if (!resolve(t)) return false;
    }
    return true;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::ordered_json& doc,
                                                                 std::string_view source) {
    if (!doc.is_object()) {
        Log::ErrorF("{}: an animator must be a JSON object", source);
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->DefaultState = jsonread::String(doc, "default", "", source);
    if (const nlohmann::ordered_json* states = jsonread::Array(doc, "states", source)) {
        for (const auto& js : *states) {
            AnimatorState s;
            s.Name = jsonread::String(js, "name", "", source);
            if (s.Name.empty()) {
                Log::ErrorF("{}: an animator state has no name", source);
                return nullptr;
            }
            // The struct's own defaults are passed as fallbacks: duration 1, no loop, speed 1.
            s.Duration = jsonread::Float(js, "duration", s.Duration, source);
            s.Loop = jsonread::Bool(js, "loop", s.Loop, source);
            s.Speed = jsonread::Float(js, "speed", s.Speed, source);
            if (const nlohmann::ordered_json* events = jsonread::Array(js, "events", source)) {
                for (const auto& je : *events) {
                    AnimatorEvent e;
                    e.Time = jsonread::Float(je, "time", 0, source);
                    e.Method = jsonread::String(je, "method", "", source);
                    if (e.Method.empty()) {
                        Log::ErrorF("{}: an event of state \"{}\" names no method", source, s.Name);
                        return nullptr;
                    }
                    s.Events.push_back(std::move(e));
                }
            }
            if (const nlohmann::ordered_json* frames = jsonread::Array(js, "frames", source)) {
                for (const auto& jf : *frames)
                    s.Frames.push_back(
                        {jsonread::Float(jf, "time", 0, source), jsonread::String(jf, "sprite", "", source)});
            }
            if (!ReadTransitions(js, "transitions", s.Transitions, source)) return nullptr;
            c->States.push_back(std::move(s));
        }
    }
    if (!ReadTransitions(doc, "anyState", c->AnyState, source)) return nullptr;
    // Must come after both lists are read, because a transition may name a state defined further
    // down.
    if (!c->Resolve(source)) return nullptr;
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                 std::string_view source) {
    // With exceptions switched off, bad input comes back as a discarded value instead of a throw.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::ErrorF("{}: the animator is not valid JSON", source);
        return nullptr;
    }
    return FromJson(doc, source);
}

} // namespace zv
