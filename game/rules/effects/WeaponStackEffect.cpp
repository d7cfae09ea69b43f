/*
 * Resolves a stat name to a weapon property on first use and keeps the answer. CheckKeys goes
 * through the same StatProperty lookup, so checking the content also fills the cache.
 */
#include "game/rules/effects/WeaponStackEffect.h"

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "game/rules/weapons/WeaponStats.h"

void WeaponStackEffect::CheckKeys(std::string_view where) const {
    if (!StatProperty()) zv::Log::ErrorF("{}: StatName {} names no weapon property", where, StatName);
}

const WeaponStatProperty* WeaponStackEffect::StatProperty() const {
    // The flag is separate from the pointer because nullptr is a valid answer and must not trigger
    // another search. A StatName changed after the first call is not looked up again.
    if (!m_StatResolved) {
        m_StatProperty = WeaponStats::FindProperty(StatName);
        m_StatResolved = true;
    }
    return m_StatProperty;
}

void WeaponStackEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Field("WeaponStackedName", WeaponStackedName);
    r.Field("WeaponStackedID", WeaponStackedID);
    r.Field("StatDisplayedName", StatDisplayedName);
    r.Field("StatName", StatName);
}
