/*
 * Dies by counting hits instead of by health: Init resets the counter, OnHurt raises it and calls
 * Die at the limit.
 */
#include "game/arena/Neutral.h"

#include "game/rules/run/RunData.h"

void Neutral::Start() {
    FocusJudge();
}

void Neutral::Init() {
    Unit::Init();
    InitCurrentStats();
    m_CurrentNumberOfHits = 0;
}

void Neutral::OnHurt() {
    ++m_CurrentNumberOfHits;
    if (IsDead) return;
    const RunData* run = RunData::Instance();
    const bool oneShot = run && run->Effects.GetInt(EffectKey::one_shot_trees) > 0;
    // With the default 8, the eighth hit kills. No killer is passed, so the dead list gets null.
    if (m_CurrentNumberOfHits >= NumberOfHitsBeforeDying || oneShot) Die(nullptr, {}, false);
}

void Neutral::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Unit::Die(Killer, knockback_vector, isClearUp);
    RunUnitDeadList(Killer);
}
