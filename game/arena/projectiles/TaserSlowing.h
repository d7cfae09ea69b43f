#pragma once
#include "engine/core/Ref.h"

class HitBox;
class Projectile;
class Unit;

// The second, harmless hit box of the taser shots: a child named "SlowHitBox" that slows
// whatever it touches. Shared by the plain and the delayed taser.
namespace TaserSlowing {
// Finds the child's box, makes it harmless and has it slow what it touches; none without one.
HitBox* SetUp(Projectile& shot);
void OnSlowHitboxHitSomething(Unit* thingHit);
} // namespace TaserSlowing
