#pragma once
#include "engine/core/Ref.h"
#include "game/arena/projectiles/PlayerProjectile.h"

// A player shot with a second, harmless box that slows what it touches.
class TaserProjectile : public PlayerProjectile {
public:
    zv::Ref<HitBox> SlowHitBox;

protected:
    void Awake() override;
};
