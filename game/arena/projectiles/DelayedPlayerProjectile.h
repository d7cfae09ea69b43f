#pragma once
#include "game/arena/projectiles/PlayerProjectile.h"

// A player shot whose hit box arms 0 to 3 frames after its launch, so a volley does not
// strike all at once.
class DelayedPlayerProjectile : public PlayerProjectile {
public:
    // Frames (at 60 per second) left before the hit box arms.
    float m_Delay = 0;

    void InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner) override;
    void OnUpdate(float deltaTime) override;
};
