#pragma once
#include <functional>
#include <string_view>

// The few states a structure's look goes through ("idle", "Shoot", "Death"), timed from
// the structure's template: "Shoot" fires its event once at its firing time and reports
// its end; "Death" reports its end. Advanced by the structure's frame tick in scaled time
// times the speed, so a paused game holds it. Plain state: nothing is allocated.
class StructureAnimator {
public:
    enum class State { Idle, Shoot, Death };

    // Seconds of the authored animations and the moment "Shoot" fires.
    float ShootDuration = 0.3f;
    float ShootFrame = 0.15f;
    float DeathDuration = 0.3f;
    float Speed = 1;

    // The "Shoot" trigger starts the shooting state from idle.
    void SetTrigger(std::string_view name);
    void Play(std::string_view name);
    State Current() const { return m_State; }
    // Moves time on; fire runs at the firing time, finished(state name) at a state's end.
    template <class Fire, class Finished> void Advance(float dt, Fire&& fire, Finished&& finished) {
        if (m_State == State::Idle || m_Ended) return;
        m_Time += dt * Speed;
        if (m_State == State::Shoot && !m_Fired && m_Time >= ShootFrame) {
            m_Fired = true;
            fire();
        }
        const float length = m_State == State::Shoot ? ShootDuration : DeathDuration;
        if (m_Time >= length && m_State != State::Idle && !m_Ended) {
            const State was = m_State;
            m_Ended = was == State::Death;
            if (was == State::Shoot) m_State = State::Idle;
            finished(was == State::Shoot ? std::string_view("Shoot") : std::string_view("Death"));
        }
    }

private:
    State m_State = State::Idle;
    float m_Time = 0;
    bool m_Fired = false;
    bool m_Ended = false;
};
