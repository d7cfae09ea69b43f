/*
 * Starts a state from time zero with its fired and ended marks cleared; a "Shoot" trigger counts
 * only while idle, and an unknown name means idle.
 */
#include "game/arena/structures/StructureAnimator.h"

void StructureAnimator::SetTrigger(std::string_view name) {
    if (name == "Shoot" && m_State == State::Idle) Play("Shoot");
}

void StructureAnimator::Play(std::string_view name) {
    m_Time = 0;
    m_Fired = false;
    m_Ended = false;
    if (name == "Shoot")
        m_State = State::Shoot;
    else if (name == "Death")
        m_State = State::Death;
    else
        m_State = State::Idle;
}
