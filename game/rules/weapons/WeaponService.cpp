/*
 * Builds run-adjusted copies of weapon stat records and the icon texts for their scaling stats.
 * The Init methods copy a template, or defaults when there is none, and send the copy through
 * BuildBase for the shared steps; the ranged version then works out its projectile values and the
 * melee version passes a smaller range share. Explosions and projectiles are handed to callbacks
 * held in one shared ArenaSide, and do nothing while those are unset.
 */
#include "game/rules/weapons/WeaponService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/frame/TextService.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/cards/WeaponUpgradeData.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ClassBonusEffect.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/effects/WeaponStackEffect.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"

namespace {

// These three helpers read a missing run as 0, so stats can also be built outside a run.
float AllStat(const RunData* run, EffectKey key) {
    return run ? run->GetAllStat(key) : 0.0f;
}
float Stat(const RunData* run, EffectKey key) {
    return run ? run->GetStat(key) : 0.0f;
}
int RunValue(const RunData* run, EffectKey key) {
    return run ? run->Effects.GetInt(key) : 0;
}
// Two decimals, a tie going to the even neighbour.
float Round2(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

} // namespace

const std::array<std::pair<std::string_view, std::string_view>, 16> WeaponService::ScalingStatText{{
    {"stat_armor", "[0]"},
    {"stat_attack_speed", "[1]"},
    {"stat_lifesteal", "[2]"},
    {"stat_crit_chance", "[3]"},
    {"stat_percent_damage", "[4]"},
    {"stat_dodge", "[5]"},
    {"stat_elemental_damage", "[6]"},
    {"stat_engineering", "[7]"},
    {"stat_harvesting", "[8]"},
    {"stat_max_hp", "[9]"},
    {"stat_luck", "[10]"},
    {"stat_melee_damage", "[11]"},
    {"stat_range", "[12]"},
    {"stat_ranged_damage", "[13]"},
    {"stat_hp_regeneration", "[14]"},
    {"stat_speed", "[15]"},
}};

const std::map<std::string_view, int> WeaponService::WeaponParticle{
    {"Txt_Weapon_Name_Torch", 1},
    {"Txt_Weapon_Name_FlamingBrassKnuckles", 1},
    {"Txt_Weapon_Name_Wand", 1},
    {"Txt_Weapon_Name_GhostScepter", 0},
};

// Names must match the table exactly. An unlisted stat gives an empty view, which the text
// builders log before carrying on without an icon.
std::string_view WeaponService::ScalingStatPlaceholder(std::string_view stat) {
    for (const auto& [key, placeholder] : ScalingStatText)
        if (key == stat) return placeholder;
    return {};
}

// Works on the copy in place, and the order matters. Bought levels, class bonuses and stack
// bonuses come first, so that the cooldown, scaling and percentage steps below act on the raised
// values. A negative weapon_id skips the bought levels, and a null class or effect list skips its
// own step.
void WeaponService::BuildBase(WeaponStats& copy, const RunData* runData, int weapon_id,
                              const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                              bool is_structure, float rangeShare) {
    // AI participants never get the profile's bought levels.
    if (weapon_id >= 0 && runData && runData == RunData::Instance()) SetWeaponUpgradeData(copy, weapon_id);

    if (weapon_class && runData) {
        if (const auto* bonuses = runData->Effects.GetList<ClassBonusEffect>(EffectKey::weapon_class_bonus)) {
            for (const ClassBonusEffect* bonus : *bonuses) {
                // A bonus is added once if its class is among the weapon's classes; several
                // bonuses for the same class add up.
                if (std::find(weapon_class->begin(), weapon_class->end(), bonus->CardType) ==
                    weapon_class->end())
                    continue;
                const WeaponStatProperty* property = bonus->StatProperty();
                if (!property) continue;
                // Life steal is authored in points and held as a fraction.
                const float amount = property->Float == &WeaponStats::lifeSteal
                                         ? static_cast<float>(bonus->value) * 0.01f
                                         : static_cast<float>(bonus->value);
                copy.AddToProperty(*property, amount);
            }
        }
    }

    bool explodes = false;
    if (effects) {
        for (const Effect* effect : *effects) {
            if (const auto* burning = dynamic_cast<const BurningEffect*>(effect)) {
                // Replaces the weapon's burning data instead of adding to it, so the last burning
                // effect in the list wins.
                copy.BurningData = burning->BurningData;
            } else if (const auto* stack = dynamic_cast<const WeaponStackEffect*>(effect)) {
                const WeaponStatProperty* property = stack->StatProperty();
                if (!property || !runData) continue;
                // The first copy earns nothing: three copies at value 5 add 10. The floor at 0
                // keeps a weapon the run does not hold from being charged for a missing copy.
                int copies = 0;
                for (const WeaponCard* weapon : runData->Weapons)
                    if (weapon && weapon->ItemName == stack->WeaponStackedID) ++copies;
                copy.AddToProperty(*property, static_cast<float>(std::max(0, copies - 1) * stack->value));
            } else if (dynamic_cast<const ExplodingEffect*>(effect)) {
                // Just remembered here, because the explosion bonus joins the percentage damage
                // further down.
                explodes = true;
            }
        }
    }

    // Read after the loops above, so an AttackSpeedMod raised by a class or stack bonus counts.
    // Structures get 0 and take the else branch below, where their cooldown stays the same apart
    // from the floor of 2.
    const float s =
        is_structure ? 0.0f : (AllStat(runData, EffectKey::stat_attack_speed) + copy.AttackSpeedMod) * 0.01f;

    // Must follow the effect loop, which may have just set the weapon's own burning data.
    copy.BurningData = InitBurningData(runData, copy.BurningData, false, is_structure);

    if (RunValue(runData, EffectKey::no_min_range) >= 1) copy.minRange = 0;

    // A negative attack speed lengthens the wait by the percentage a positive one would
    // raise the rate; no weapon waits less than 2 frames.
    const float cooldown = static_cast<float>(copy.coolDown);
    // At s = 1 a wait of 60 frames becomes 30; at s = -1 it becomes 120. Recoil shrinks with
    // positive speed but is not lengthened by negative speed.
    if (s > 0.0f) {
        copy.coolDown = static_cast<int>(std::max(2.0f, cooldown * (1.0f / (1.0f + s))));
        copy.Recoil = static_cast<int>(static_cast<float>(copy.Recoil) / (1.0f + s));
        copy.RecoilDuration = copy.RecoilDuration / (1.0f + s);
    } else {
        copy.coolDown = static_cast<int>(std::max(2.0f, cooldown * (1.0f + std::abs(s))));
    }

    // The scaling sum is cut to a whole number before it is added, so 7.9 adds 7. It goes in ahead
    // of the percentages and is multiplied by them, for structures as well.
    copy.damage += static_cast<int>(GetScalingStatsValue(runData, copy.ScalingStats));

    const float p = is_structure ? 1.0f : 1.0f + AllStat(runData, EffectKey::stat_percent_damage) * 0.01f;
    // The explosion bonus adds to the percentage instead of multiplying it: 10 damage with 50%
    // damage and 30% explosion damage gives 10 * 1.8 = 18. A structure ignores percentage damage
    // but still gets the explosion part.
    const float e = explodes ? AllStat(runData, EffectKey::explosion_damage) * 0.01f : 0.0f;
    // The floor of 1 keeps a strongly negative percentage from producing zero or negative damage.
    copy.damage = static_cast<int>(std::nearbyint(std::max(1.0f, (p + e) * static_cast<float>(copy.damage))));

    // Structures keep the crit chance, life steal and range they have by now. For other weapons
    // the crit and life steal stats are in points, so 5 adds 0.05.
    if (!is_structure) {
        copy.critChance = Round2(copy.critChance + AllStat(runData, EffectKey::stat_crit_chance) * 0.01f);
        copy.lifeSteal = Round2(copy.lifeSteal + AllStat(runData, EffectKey::stat_lifesteal) * 0.01f);
        // With a rangeShare of 0.5, a range stat of 40 adds 20. The floor is applied to the
        // finished sum, so a negative stat cannot pull the reach below MIN_RANGE.
        copy.maxRange = static_cast<int>(
            std::max(static_cast<float>(MIN_RANGE), rangeShare * AllStat(runData, EffectKey::stat_range) +
                                                        static_cast<float>(copy.maxRange)));
    }

    // Applies to structures too; a negative run value can cancel the knockback but not reverse it.
    copy.knockback = std::max(0, copy.knockback + RunValue(runData, EffectKey::knockback));
}

std::unique_ptr<WeaponStats> WeaponService::InitBaseStats(const RunData* runData,
                                                          const WeaponStats* from_stats, int weapon_id, int,
                                                          const std::vector<CardType>* weapon_class,
                                                          const std::vector<Effect*>* effects,
                                                          bool is_structure) {
    // Clone keeps the template's derived type, so a melee or ranged record stays one behind the
    // base pointer. The caller owns the copy.
    std::unique_ptr<WeaponStats> copy = from_stats ? from_stats->Clone() : std::make_unique<WeaponStats>();
    BuildBase(*copy, runData, weapon_id, weapon_class, effects, is_structure);
    return copy;
}

std::unique_ptr<RangedWeaponStats>
WeaponService::InitRangedStats(const RunData* runData, const RangedWeaponStats* from_stats, int weapon_id,
                               int, const std::vector<CardType>* weapon_class,
                               const std::vector<Effect*>* effects, bool is_structure) {
    auto copy = std::make_unique<RangedWeaponStats>();
    InitRangedStatsInto(*copy, runData, from_stats, weapon_id, weapon_class, effects, is_structure);
    return copy;
}

// Fills a record the caller already holds, which lets it be reused without a new allocation.
// Whatever it held before is overwritten.
void WeaponService::InitRangedStatsInto(RangedWeaponStats& into, const RunData* runData,
                                        const RangedWeaponStats* from_stats, int weapon_id,
                                        const std::vector<CardType>* weapon_class,
                                        const std::vector<Effect*>* effects, bool is_structure) {
    static const RangedWeaponStats defaults;
    const RangedWeaponStats& t = from_stats ? *from_stats : defaults;
    // Copies the whole template, including its cached projectile scene, so a scene already found
    // is not looked up again.
    into = t;
    RangedWeaponStats* copy = &into;
    BuildBase(*copy, runData, weapon_id, weapon_class, effects, is_structure);

    // Pierce, bounce and projectile speed are worked out from the template t, not from the copy
    // BuildBase has changed.
    copy->Piercing = t.Piercing + RunValue(runData, EffectKey::piercing);
    // The stat is in points and lowers the loss per pierce: 0.3 with a stat of 10 leaves 0.2. The
    // clamp stops a high stat from turning the loss into a gain, and a negative one from taking
    // more than the full damage. Bounce follows the same rule.
    copy->PiercingDmgReduction =
        std::clamp(t.PiercingDmgReduction - Stat(runData, EffectKey::piercing_damage) * 0.01f, 0.0f, 1.0f);
    copy->Bounce = t.Bounce + RunValue(runData, EffectKey::bounce);
    copy->BounceDmgReduction =
        std::clamp(t.BounceDmgReduction - Stat(runData, EffectKey::bounce_damage) * 0.01f, 0.0f, 1.0f);
    const float v = static_cast<float>(t.ProjectileSpeed);
    // With the flag set, each point of range adds 0.33% of the speed: 3000 at range 100 gives
    // about 3990. The cap of 6000 belongs to this branch, so a template without the flag keeps its
    // speed whatever it is.
    copy->ProjectileSpeed =
        t.InCreaseProjectileSpeedWithRange
            ? static_cast<int>(std::min(6000.0f, v * 0.0033f * AllStat(runData, EffectKey::stat_range) + v))
            : t.ProjectileSpeed;
}

// Created on first use and shared by all callers. The reference is mutable, so callbacks are
// installed through it.
WeaponService::ArenaSide& WeaponService::Arena() {
    static ArenaSide side;
    return side;
}

void WeaponService::Explode(Unit* unit, const ExplodingEffect& effect, zv::Vec2 pos, int damage,
                            float accuracy, float crit_chance, float cirt_damage,
                            const ::BurningData* burningData, bool is_healing,
                            std::span<Unit* const> ignoredObject) {
    if (const auto& explode = Arena().Explode)
        explode(unit, effect, pos, damage, accuracy, crit_chance, cirt_damage, burningData, is_healing,
                ignoredObject);
}

// Returns null while no callback is installed, so callers must be ready for no projectile.
// ManageSpecialSpawnProjectile behaves the same way.
Projectile* WeaponService::SpawnProjectile(float rotation, const RangedWeaponStats& weapon_stats,
                                           zv::Vec2 pos, zv::Vec2 knock_direction,
                                           std::span<Effect* const> effects, Unit* unit, bool fromStructure) {
    const auto& spawn = Arena().SpawnProjectile;
    return spawn ? spawn(rotation, weapon_stats, pos, knock_direction, effects, unit, fromStructure)
                 : nullptr;
}

Projectile* WeaponService::ManageSpecialSpawnProjectile(Unit* from, Unit* entity_from,
                                                        const RangedWeaponStats& p_weapon_stats,
                                                        bool auto_target_enemy,
                                                        EntitySpawnerManager* entitySpawner,
                                                        float p_direction) {
    const auto& spawn = Arena().ManageSpecialSpawnProjectile;
    return spawn ? spawn(from, entity_from, p_weapon_stats, auto_target_enemy, entitySpawner, p_direction)
                 : nullptr;
}

std::unique_ptr<MeleeWeaponStats>
WeaponService::InitMeleeStats(const RunData* runData, const MeleeWeaponStats* from_stats, int weapon_id, int,
                              const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                              bool is_structure) {
    // Copies the melee type directly, so the melee fields come along with the shared ones.
    auto copy =
        from_stats ? std::make_unique<MeleeWeaponStats>(*from_stats) : std::make_unique<MeleeWeaponStats>();
    // A melee weapon's reach takes half of the range stat. Taking the half off after the
    // floor of the shared steps would let a negative range stat lengthen a short weapon.
    BuildBase(*copy, runData, weapon_id, weapon_class, effects, is_structure, 0.5f);
    copy->AlternateAttackType = from_stats && from_stats->AlternateAttackType;
    return copy;
}

// Adds the profile's bought levels to the record. Each level holds differences, not totals, so the
// levels are summed from the first up to the one bought. Without game data, a matching card or
// upgrade entries, the record stays unchanged.
void WeaponService::SetWeaponUpgradeData(WeaponStats& new_stats, int weapon_id) {
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return;
    const WeaponCard* card = nullptr;
    for (const auto& c : data->AllWeapon)
        if (c && c->CardNumber == weapon_id) {
            card = c.get();
            break;
        }
    if (!card || card->UpgradeDatas.empty()) return;
    const int bought = card->LevelUp();
    // Must come before the cast to size_t, which would turn a negative level into a huge count.
    if (bought <= 0) return;
    // A profile may claim more levels than the card has: 5 bought with 3 entries applies 3.
    const std::size_t levels = std::min(static_cast<std::size_t>(bought), card->UpgradeDatas.size());
    for (std::size_t i = 0; i < levels; ++i) {
        const auto* up = dynamic_cast<const WeaponUpgradeData*>(card->UpgradeDatas[i]);
        // An entry of another type adds nothing but still uses up one of the bought levels.
        if (!up) continue;
        new_stats.coolDown += up->CoolDown;
        new_stats.damage += up->Damage;
        new_stats.accuracy += up->Accuracy;
        new_stats.critChance += up->CritChance;
        new_stats.critDamage += up->CritDamage;
        new_stats.minRange += up->MinRange;
        new_stats.maxRange += up->MaxRange;
        new_stats.knockback += up->Knockback;
        new_stats.lifeSteal += up->LifeSteal;
        // Levels strengthen scaling stats the weapon already has; a name it lacks is ignored, not
        // appended.
        for (ScalingStat& own : new_stats.ScalingStats)
            for (const ScalingStat& add : up->ScalingStats)
                if (add.StatName == own.StatName) own.StatScale += add.StatScale;
    }
}

::BurningData WeaponService::InitBurningData(const RunData* runData, const ::BurningData& base_buring_data,
                                             bool is_global, bool is_structure) {
    ::BurningData r = base_buring_data;
    ::BurningData g;
    // Reading only: the table hands its burning record out through a mutable accessor.
    if (runData)
        if (const ::BurningData* run =
                const_cast<RunData*>(runData)->Effects.GetBurning(EffectKey::burn_chance))
            g = *run;
    // Merges the run's burning into the weapon's. With a chance of 0 the weapon takes over the
    // run's chance, damage and duration; with a chance of its own it keeps chance and duration and
    // adds the run's damage. A negative chance matches neither case. A global query skips the
    // merge.
    if (!is_global) {
        if (base_buring_data.Chance == 0.0f) {
            r.Chance = g.Chance;
            r.Damage = g.Damage;
            r.Duration = g.Duration;
        } else if (base_buring_data.Chance > 0.0f) {
            r.Damage += g.Damage;
        }
    }
    // Added ahead of the early return, so a structure with its own burning still gains the spread.
    r.Spread += RunValue(runData, EffectKey::burning_spread);
    // Such a structure takes no elemental or percentage damage. One whose own chance is 0 goes on
    // and gets both.
    if (base_buring_data.Chance != 0.0f && is_structure) return r;
    r.Damage += AllStat(runData, EffectKey::stat_elemental_damage);
    // Damage 3 with 2 elemental and 50% damage gives 5 * 1.5 = 7.5, rounded to 8. The floor of 1
    // holds even when the chance is 0, so damage alone does not tell whether anything burns.
    r.Damage = std::max(
        1.0f, std::nearbyint(r.Damage * (1.0f + AllStat(runData, EffectKey::stat_percent_damage) * 0.01f)));
    return r;
}

// Sums stat times scale without rounding: a stat of 10 at scale 0.5 contributes 5. Negative stats
// lower the sum, and the caller decides how to round.
float WeaponService::GetScalingStatsValue(const RunData* runData, std::span<const ScalingStat> list) {
    if (!runData) return 0.0f;
    float sum = 0.0f;
    for (const ScalingStat& s : list)
        sum += runData->GetAllStat(std::string_view(s.StatName)) * s.StatScale;
    return sum;
}

std::string WeaponService::GetScalingStatsIcons(std::span<const ScalingStat> list) {
    std::string text = "<color=white>";
    for (const ScalingStat& s : list) {
        const std::string_view placeholder = ScalingStatPlaceholder(s.StatName);
        if (placeholder.empty()) zv::Log::ErrorF("WeaponService: {} is not a scaling stat", s.StatName);
        // Rounded before the cast, because a product just under a whole percent would otherwise
        // show one less. A scale of 0.5 on stat_melee_damage yields 50% followed by [11].
        text += TextService::FormatNumber(static_cast<int>(std::nearbyint(s.StatScale * 100.0f)));
        text += "%";
        text += placeholder;
    }
    text += "</color>";
    return text;
}

std::string WeaponService::GetScalingStatsText(std::string_view stat, float scaling) {
    std::string text;
    // A scale of exactly 1 shows the icon alone. Otherwise the percentage comes first, and here
    // the icon stays outside the colour tag.
    if (scaling != 1.0f)
        text = "<color=white>" +
               TextService::FormatNumber(static_cast<int>(std::nearbyint(scaling * 100.0f))) + "%</color>";
    const std::string_view placeholder = ScalingStatPlaceholder(stat);
    if (placeholder.empty()) zv::Log::ErrorF("WeaponService: {} is not a scaling stat", stat);
    text += placeholder;
    return text;
}
