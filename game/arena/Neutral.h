#pragma once
#include "game/arena/Unit.h"

// A tree: the simplest unit. It stands still and dies after a fixed number of damaging hits
// (on the first when the local run has "one_shot_trees"), whatever its health says.
class Neutral : public Unit {
public:
    int NumberOfHitsBeforeDying = 8;
    int m_CurrentNumberOfHits = 0;

    void Init() override;
    void OnHurt() override;
    void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) override;

protected:
    void Start() override;
};
