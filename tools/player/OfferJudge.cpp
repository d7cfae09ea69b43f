#include "tools/player/OfferJudge.h"

#include <algorithm>
#include <array>

#include "game/rules/cards/CardBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

struct Weight {
    std::string_view Key;
    float PerPoint;
};

// What one point of a stat is worth to this player: a few points of health or one of armour
// about as much as a few percent of damage.
constexpr std::array<Weight, 18> WEIGHTS{{
    {"stat_max_hp", 1.2f},
    {"stat_armor", 3.5f},
    {"stat_hp_regeneration", 0.8f},
    {"stat_lifesteal", 1.0f},
    {"stat_percent_damage", 0.35f},
    {"stat_attack_speed", 0.3f},
    {"stat_crit_chance", 0.2f},
    {"stat_dodge", 0.35f},
    {"stat_speed", 0.3f},
    {"stat_range", 0.02f},
    {"stat_elemental_damage", 0.3f},
    {"stat_engineering", 0.1f},
    {"stat_harvesting", 0.12f},
    {"stat_luck", 0.04f},
    {"xp_gain", 0.08f},
    {"pickup_range", 0.02f},
    {"consumable_heal", 0.5f},
    {"damage_against_bosses", 0.05f},
}};
constexpr float MELEE_DAMAGE = 1.0f;
constexpr float RANGED_DAMAGE = 1.2f;
// A bonus to a kind of weapon the run does not carry is worth this share.
constexpr float OFF_KIND_SHARE = 0.15f;
// A weapon: so much per point of damage per second, weighed by how it strikes, and more when
// it joins an owned copy: the run keeps to one line of weapons that grow together. A shot
// strikes from afar (it fires while the crowd is still away, and the character fires only
// while it stands); a sweep strikes every monster in its arc, and the crowd is thick; a
// thrust strikes one, at arm's length.
constexpr float WEAPON_PER_DPS = 0.6f;
constexpr float RANGED_SHARE = 1.4f;
constexpr float SWEEP_SHARE = 3.0f;
constexpr float THRUST_SHARE = 0.3f;
constexpr float WEAPON_COPY = 3.0f;
constexpr float SAME_LINE = 1.5f;

float KindShare(const WeaponCard& weapon) {
    if (weapon.IsRangedWeapon()) return RANGED_SHARE;
    return weapon.AttackType == AttackType::SWEEP ? SWEEP_SHARE : THRUST_SHARE;
}

} // namespace

float OfferJudge::EffectWorth(std::string_view key, int value, bool melee, bool ranged) {
    const float v = static_cast<float>(value);
    if (key == "stat_melee_damage") return v * MELEE_DAMAGE * (melee ? 1.0f : OFF_KIND_SHARE);
    if (key == "stat_ranged_damage") return v * RANGED_DAMAGE * (ranged ? 1.0f : OFF_KIND_SHARE);
    for (const Weight& w : WEIGHTS)
        if (w.Key == key) return v * w.PerPoint;
    return 0;
}

float OfferJudge::Worth(const CardBase& card, const RunData& run) {
    if (const auto* weapon = dynamic_cast<const WeaponCard*>(&card)) {
        const bool owned = std::any_of(run.Weapons.begin(), run.Weapons.end(), [&](const WeaponCard* w) {
            return w && w->CardNumber == weapon->CardNumber;
        });
        const bool joins = owned && weapon->HigherLevelCard &&
                           run.Effects.GetInt(EffectKey::max_weapon_tier) >= weapon->HigherLevelCard->Level();
        if (!run.HasWeaponSlotAvailable(weapon->AttackType) && !joins) return 0;
        float dps = 0;
        if (const WeaponStats* stats = weapon->Stats.get())
            dps =
                static_cast<float>(stats->damage) * 60.0f / static_cast<float>(std::max(stats->coolDown, 1));
        return WEAPON_PER_DPS * dps * KindShare(*weapon) * (owned ? SAME_LINE : 1.0f) +
               (joins ? WEAPON_COPY : 0.0f);
    }
    bool melee = false, ranged = false;
    for (const WeaponCard* w : run.Weapons) {
        if (!w) continue;
        (w->IsRangedWeapon() ? ranged : melee) = true;
    }
    float worth = 0;
    for (const Effect* e : card.Effects)
        if (e) worth += EffectWorth(e->Key, e->value, melee, ranged);
    return worth;
}
