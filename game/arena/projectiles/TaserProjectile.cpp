/*
 * Once the base shot is awake, finds and arms its slowing child box and keeps a reference to it.
 */
#include "game/arena/projectiles/TaserProjectile.h"

#include "game/arena/HitBox.h"
#include "game/arena/projectiles/TaserSlowing.h"

void TaserProjectile::Awake() {
    PlayerProjectile::Awake();
    SlowHitBox = TaserSlowing::SetUp(*this);
}
