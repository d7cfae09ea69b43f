/*
 * Runs a state machine over a shared controller. Update takes at most one raised trigger, then
 * Advance moves time through the current state, firing its events and following untriggered
 * transitions or loops. EnterState raises m_Generation, which tells Advance that a callback has
 * moved the animator elsewhere and that it must stop. A callback may even destroy the animator, so
 * Update holds the shared block and the controller itself and checks Alive before it touches
 * members again.
 */
#include "engine/anim/Animator.h"

namespace zv {
namespace {
// A ring of states that each last no time would otherwise spin for ever in one frame.
constexpr int MAX_STEPS_PER_UPDATE = 64;
const std::string EMPTY;
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() {
    m_Shared->Alive = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    // With no old state, EnterState announces no exit for an index that belonged to the previous
    // controller.
    m_State = -1;
    // Raised here as well, since a null or empty controller never reaches EnterState and a running
    // Advance must still stop.
    ++m_Generation;
    m_Triggers.assign(m_Controller ? m_Controller->Triggers.size() : 0, 0);
    if (m_Controller) {
        int def = m_Controller->FindState(m_Controller->DefaultState);
        if (def < 0 && !m_Controller->States.empty()) def = 0;
        if (def >= 0) EnterState(def, false);
    }
}

bool Animator::Play(std::string_view state) {
    if (!m_Controller) return false;
    return Play(m_Controller->FindState(state));
}

bool Animator::Play(int stateIndex) {
    if (!m_Controller || stateIndex < 0 || stateIndex >= static_cast<int>(m_Controller->States.size()))
        return false;
    EnterState(stateIndex, false);
    return true;
}

void Animator::SetTrigger(std::string_view name) {
    if (!m_Controller) return;
    int t = m_Controller->FindTrigger(name);
    if (t >= 0) m_Triggers[static_cast<std::size_t>(t)] = 1;
}

void Animator::SetTrigger(int triggerIndex) {
    if (triggerIndex >= 0 && static_cast<std::size_t>(triggerIndex) < m_Triggers.size())
        m_Triggers[static_cast<std::size_t>(triggerIndex)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!m_Controller) return;
    int t = m_Controller->FindTrigger(name);
    if (t >= 0) m_Triggers[static_cast<std::size_t>(t)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    if (!m_Controller) return false;
    int t = m_Controller->FindTrigger(name);
    return t >= 0 && m_Triggers[static_cast<std::size_t>(t)];
}

const AnimatorState* Animator::CurrentState() const {
    return m_State >= 0 ? &m_Controller->States[static_cast<std::size_t>(m_State)] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* s = CurrentState();
    return s ? s->Name : EMPTY;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = CurrentState();
    if (!s) return 0;
    // A state without length reads as finished, which also avoids dividing by zero.
    return s->Duration > 0 ? m_Time / s->Duration : 1.0f;
}

const std::string* Animator::CurrentSprite() const {
    const AnimatorState* s = CurrentState();
    if (!s || s->Frames.empty()) return nullptr;
    const std::string* sprite = &s->Frames.front().Sprite;
    // Relies on frames in ascending time order. With frames at 0, 0.1 and 0.2 and m_Time at 0.15,
    // the second one is returned.
    for (const auto& f : s->Frames) {
        if (f.Time > m_Time) break;
        sprite = &f.Sprite;
    }
    return sprite;
}

// The new state is in place before StateExited fires, so a listener sees it and may change state
// again; the returned generation then no longer equals m_Generation. With notifySame, a transition
// from a state to itself also announces an exit, which Play does not.
std::uint64_t Animator::EnterState(int index, bool notifySame) {
    const int old = m_State;
    const std::uint64_t gen = ++m_Generation;
    m_State = index;
    m_Time = 0;
    m_NextEvent = 0;
    m_Holding = false;
    if (old >= 0 && (old != index || notifySame))
        m_Shared->StateExited.Invoke(
            std::string_view(m_Controller->States[static_cast<std::size_t>(old)].Name));
    return gen;
}

void Animator::TakeTrigger() {
    auto take = [&](const std::vector<AnimatorTransition>& list) {
        for (const auto& t : list) {
            if (t.TriggerIndex < 0 || !m_Triggers[static_cast<std::size_t>(t.TriggerIndex)]) continue;
            // Only the trigger that was used is lowered; others stay raised for later updates. The
            // first match in a list wins, and the AnyState list is tried first.
            m_Triggers[static_cast<std::size_t>(t.TriggerIndex)] = 0;
            EnterState(t.ToIndex, true);
            return true;
        }
        return false;
    };
    if (!take(m_Controller->AnyState))
        take(m_Controller->States[static_cast<std::size_t>(m_State)].Transitions);
}

void Animator::Update(float dt) {
    if (m_State < 0) return;
    const std::shared_ptr<Shared> shared = m_Shared;
    const std::shared_ptr<const AnimatorController> data = m_Controller;
    TakeTrigger();
    if (!shared->Alive || m_State < 0) return;
    const float scale = m_Speed * m_Controller->States[static_cast<std::size_t>(m_State)].Speed;
    // Advance runs even with 0 seconds, so events due at the current time still fire.
    Advance(dt > 0 ? dt * scale : 0.0f, *shared);
}

void Animator::Advance(float seconds, Shared& shared) {
    std::uint64_t gen = m_Generation;
    float remaining = seconds;
    // If the steps run out, the time still remaining is dropped.
    for (int step = 0; step < MAX_STEPS_PER_UPDATE; ++step) {
        const AnimatorState& s = m_Controller->States[static_cast<std::size_t>(m_State)];
        const float end = s.Duration;
        // With Duration 1, m_Time 0.9 and 0.3 remaining, target is 1.2: events up to 1 fire, then
        // about 0.2 carries into the next state or loop.
        const float target = m_Time + remaining;
        const bool reachesEnd = target >= end;
        const float stopAt = reachesEnd ? end : target;
        while (m_NextEvent < s.Events.size() && s.Events[m_NextEvent].Time <= stopAt) {
            // The index moves on before the call, so it cannot disturb the index a handler resets
            // by entering a state.
            const AnimatorEvent& e = s.Events[m_NextEvent++];
            if (e.Time > m_Time) m_Time = e.Time;
            shared.MethodEvents.Invoke(std::string_view(e.Method));
            // Alive is tested first, because m_Generation is gone once the animator is destroyed.
            if (!shared.Alive || gen != m_Generation) return;
        }
        if (!reachesEnd) {
            m_Time = target;
            return;
        }
        // A finished state ends up here on later updates, its events already fired, until a
        // trigger, Play or a new controller moves it on.
        if (m_Holding) return;
        remaining = target - end;
        m_Time = end;
        const AnimatorTransition* out = nullptr;
        for (const auto& t : s.Transitions) {
            if (t.TriggerIndex < 0) {
                out = &t;
                break;
            }
        }
        if (out) {
            gen = EnterState(out->ToIndex, true);
            if (!shared.Alive || gen != m_Generation) return;
            continue;
        }
        if (s.Loop) {
            m_Time = 0;
            m_NextEvent = 0;
            // A loop of no length uses up no time, so another round would only fire the same
            // events again.
            if (end <= 0) return;
            continue;
        }
        m_Holding = true;
        return;
    }
}

} // namespace zv
