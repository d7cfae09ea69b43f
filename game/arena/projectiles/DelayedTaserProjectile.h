#pragma once
#include "engine/core/Ref.h"
#include "game/arena/projectiles/DelayedPlayerProjectile.h"

// A delayed player shot with the taser's slowing box.
class DelayedTaserProjectile : public DelayedPlayerProjectile {
public:
    zv::Ref<HitBox> SlowHitBox;

protected:
    void Awake() override;
};
