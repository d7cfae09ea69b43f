/*
 * Binds a weapon's upgrade level: the number, effects and remarks of any upgrade come first
 * through the base class, then the weapon's own stat deltas.
 */
#include "game/rules/cards/WeaponUpgradeData.h"

#include "engine/content/GraphReader.h"

void WeaponUpgradeData::Describe(zv::GraphReader& r) {
    UpgradeData::Describe(r);
    r.Field("CoolDown", CoolDown);
    r.Field("Damage", Damage);
    r.Field("Accuracy", Accuracy);
    r.Field("CritChance", CritChance);
    r.Field("CritDamage", CritDamage);
    r.Field("MinRange", MinRange);
    r.Field("MaxRange", MaxRange);
    r.Field("Knockback", Knockback);
    r.Field("LifeSteal", LifeSteal);
    r.Field("ScalingStats", ScalingStats);
}
