/*
 * Adds the taser's slowing box once the base class has set itself up.
 */
#include "game/arena/projectiles/DelayedTaserProjectile.h"

#include "game/arena/HitBox.h"
#include "game/arena/projectiles/TaserSlowing.h"

void DelayedTaserProjectile::Awake() {
    DelayedPlayerProjectile::Awake();
    SlowHitBox = TaserSlowing::SetUp(*this);
}
