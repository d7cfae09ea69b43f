/*
 * Turns a child box of a shot into a brake: SetUp takes the damage off the box and gives it a
 * callback, and that callback slows each unit the box reports.
 */
#include "game/arena/projectiles/TaserSlowing.h"

#include "engine/core/GameObject.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/projectiles/Projectile.h"
#include "game/frame/EventHelper.h"

HitBox* TaserSlowing::SetUp(Projectile& shot) {
    for (zv::Transform* child : shot.GetTransform().Children()) {
        if (child->Owner().Name() != "SlowHitBox") continue;
        HitBox* box = child->Owner().GetComponent<HitBox>();
        // A child with the right name but no box is passed over, so a later one can still serve.
        if (!box) continue;
        box->Deals_damage = false;
        // The callback captures nothing, so it holds no pointer back to the shot.
        box->OnHitSomeThins = [](Unit* hit) { OnSlowHitboxHitSomething(hit); };
        return box;
    }
    return nullptr;
}

void TaserSlowing::OnSlowHitboxHitSomething(Unit* thingHit) {
    if (!thingHit) return;
    thingHit->AddDecayingSpeed(-200);
    EventHelper::DispatchOnSpeedRemoved(thingHit);
}
