/*
 * Names the content keys of a weapon class's set bonus, whose effects are referenced and not owned
 * here.
 */
#include "game/rules/effects/SuitCardEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/effects/Effect.h"

void SetEffects::Describe(zv::GraphReader& r) {
    r.RefList("Effects", Effects);
}

void SuitCardEffect::Describe(zv::GraphReader& r) {
    r.Field("WeaponClass", WeaponClass);
    r.Field("SetBonuses", SetBonuses);
    r.Field("Remarks", Remarks);
}
