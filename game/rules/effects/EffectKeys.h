/*
 * Builds the effect-key vocabulary from one macro list, expanded once for the enumerators and once
 * for the names, so an id is at the same time a position in that list, an index into NAMES and an
 * index into a table's arrays. EffectKeys turns text into ids through Find or Intern, and callers
 * can then work with ids alone. TypeOf and ListKindOf tell the effects table which storage an id
 * uses, and ListSlot gives a list key its place there. Gain keys are paired at compile time and
 * read from an array until s_LateGains sends the question to GainOfRegistered.
 */
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Every key a run's effects table is created with, in table order, with its
// type and default. INT(key, default), PAIR(key), BURNING(key), LIST(key, element kind).
// The order is the table's insertion order, which the run snapshot follows.
#define ZV_EFFECT_KEYS(INT, PAIR, BURNING, LIST)                                                             \
    INT(stat_max_hp, 10)                                                                                     \
    INT(stat_armor, 0)                                                                                       \
    INT(stat_crit_chance, 0)                                                                                 \
    INT(stat_luck, 0)                                                                                        \
    INT(stat_attack_speed, 0)                                                                                \
    INT(stat_elemental_damage, 0)                                                                            \
    INT(stat_hp_regeneration, 0)                                                                             \
    INT(stat_lifesteal, 0)                                                                                   \
    INT(stat_melee_damage, 0)                                                                                \
    INT(stat_percent_damage, 0)                                                                              \
    INT(stat_dodge, 0)                                                                                       \
    INT(stat_engineering, 0)                                                                                 \
    INT(stat_range, 0)                                                                                       \
    INT(stat_ranged_damage, 0)                                                                               \
    INT(stat_speed, 0)                                                                                       \
    INT(stat_harvesting, 0)                                                                                  \
    INT(gain_stat_max_hp, 0)                                                                                 \
    INT(gain_stat_armor, 0)                                                                                  \
    INT(gain_stat_crit_chance, 0)                                                                            \
    INT(gain_stat_luck, 0)                                                                                   \
    INT(gain_stat_attack_speed, 0)                                                                           \
    INT(gain_stat_elemental_damage, 0)                                                                       \
    INT(gain_stat_hp_regeneration, 0)                                                                        \
    INT(gain_stat_lifesteal, 0)                                                                              \
    INT(gain_stat_melee_damage, 0)                                                                           \
    INT(gain_stat_percent_damage, 0)                                                                         \
    INT(gain_stat_dodge, 0)                                                                                  \
    INT(gain_stat_engineering, 0)                                                                            \
    INT(gain_stat_range, 0)                                                                                  \
    INT(gain_stat_ranged_damage, 0)                                                                          \
    INT(gain_stat_speed, 0)                                                                                  \
    INT(gain_stat_harvesting, 0)                                                                             \
    INT(weapon_slot, 6)                                                                                      \
    INT(xp_gain, 0)                                                                                          \
    INT(items_price, 0)                                                                                      \
    INT(number_of_enemies, 0)                                                                                \
    INT(no_melee_weapons, 0)                                                                                 \
    INT(no_ranged_weapons, 0)                                                                                \
    INT(consumable_heal, 0)                                                                                  \
    INT(burning_cooldown_reduction, 0)                                                                       \
    INT(burning_spread, 0)                                                                                   \
    INT(piercing, 0)                                                                                         \
    INT(piercing_damage, 0)                                                                                  \
    INT(hp_start_wave, 100)                                                                                  \
    INT(hp_start_next_wave, 100)                                                                             \
    INT(no_min_range, 0)                                                                                     \
    INT(pacifist, 0)                                                                                         \
    INT(pickup_range, 0)                                                                                     \
    INT(chance_double_gold, 0)                                                                               \
    INT(bounce, 0)                                                                                           \
    INT(bounce_damage, 0)                                                                                    \
    INT(heal_when_pickup_gold, 0)                                                                            \
    INT(enemy_health, 0)                                                                                     \
    INT(enemy_damage, 0)                                                                                     \
    INT(enemy_speed, 0)                                                                                      \
    INT(gain_pct_gold_start_wave, 0)                                                                         \
    INT(item_box_gold, 0)                                                                                    \
    INT(knockback, 0)                                                                                        \
    INT(torture, 0)                                                                                          \
    INT(recycling_gains, 0)                                                                                  \
    INT(one_shot_trees, 0)                                                                                   \
    INT(hp_cap, 999999)                                                                                      \
    INT(lose_hp_per_second, 0)                                                                               \
    INT(cant_stop_moving, 0)                                                                                 \
    INT(map_size, 0)                                                                                         \
    INT(max_ranged_weapons, 999)                                                                             \
    INT(max_melee_weapons, 999)                                                                              \
    INT(gambler, 0)                                                                                          \
    INT(dodge_cap, 60)                                                                                       \
    INT(group_structures, 0)                                                                                 \
    INT(double_hp_regen, 0)                                                                                  \
    INT(can_attack_while_moving, 1)                                                                          \
    INT(trees, 0)                                                                                            \
    INT(trees_start_wave, 0)                                                                                 \
    INT(min_weapon_tier, 0)                                                                                  \
    INT(max_weapon_tier, 99)                                                                                 \
    INT(hp_shop, 0)                                                                                          \
    INT(gold_drops, 100)                                                                                     \
    INT(harvesting_growth, 5)                                                                                \
    INT(free_rerolls, 0)                                                                                     \
    INT(instant_gold_attracting, 0)                                                                          \
    INT(leave_burning, 0)                                                                                    \
    INT(inflation, 0)                                                                                        \
    INT(boss_strength, 0)                                                                                    \
    INT(double_boss, 0)                                                                                      \
    INT(diff_gold_drops, 0)                                                                                  \
    INT(explosion_size, 0)                                                                                   \
    INT(explosion_damage, 0)                                                                                 \
    INT(gain_explosion_damage, 0)                                                                            \
    INT(gain_piercing_damage, 0)                                                                             \
    INT(gain_bounce_damage, 0)                                                                               \
    INT(neutral_gold_drops, 0)                                                                               \
    INT(enemy_gold_drops, 0)                                                                                 \
    INT(wandering_bots, 0)                                                                                   \
    INT(hit_protection, 0)                                                                                   \
    INT(weapons_price, 0)                                                                                    \
    INT(minimum_weapons_in_shop, 0)                                                                          \
    INT(destroy_weapons, 0)                                                                                  \
    INT(damage_against_bosses, 0)                                                                            \
    INT(extra_enemies_next_wave, 0)                                                                          \
    INT(giant_crit_damage, 0)                                                                                \
    INT(double_hp_regen_below_half_health, 0)                                                                \
    INT(heal_on_crit_kill, 0)                                                                                \
    PAIR(remove_speed)                                                                                       \
    BURNING(burn_chance)                                                                                     \
    LIST(gold_on_crit_kill, Stat)                                                                            \
    LIST(explode_on_hit, ItemExploding)                                                                      \
    LIST(explode_on_death, ItemExploding)                                                                    \
    LIST(stat_links, GainStatForEveryStat)                                                                   \
    LIST(temp_stats_on_hit, Stat)                                                                            \
    LIST(dmg_when_pickup_gold_from_luck, ChanceStatDamage)                                                   \
    LIST(dmg_when_death_from_luck, ChanceStatDamage)                                                         \
    LIST(projectiles_on_death, Projectile)                                                                   \
    LIST(weapon_class_bonus, ClassBonus)                                                                     \
    LIST(alien_eyes, Projectile)                                                                             \
    LIST(stats_end_of_wave, Stat)                                                                            \
    LIST(convert_stats_end_of_wave, ConvertStat)                                                             \
    LIST(unique_weapon_effects, Stat)                                                                        \
    LIST(additional_weapon_effects, Stat)                                                                    \
    LIST(starting_item, Card)                                                                                \
    LIST(temp_stats_while_not_moving, Stat)                                                                  \
    LIST(temp_stats_while_moving, Stat)                                                                      \
    LIST(structures, Structure)                                                                              \
    LIST(temp_stats_stacking, Stat)                                                                          \
    LIST(convert_stats_half_wave, ConvertStat)                                                               \
    LIST(consumable_stats_while_max, Stat)                                                                   \
    LIST(explode_on_consumable, ItemExploding)                                                               \
    LIST(dmg_when_heal, ChanceStatDamage)                                                                    \
    LIST(heal_on_dodge, ChanceStatDamage)                                                                    \
    LIST(dmg_on_dodge, ChanceStatDamage)                                                                     \
    LIST(structures_cooldown_reduction, Effect)                                                              \
    LIST(upgrade_random_weapon, Effect)                                                                      \
    LIST(stats_next_wave, Effect)

// Dense id of an effects-table key. The named members are the keys every table
// is created with; further integer keys that effects create get ids from
// EffectKeys::Intern, above the named ones, and keep them for the process.
enum class EffectKey : std::uint16_t {
// The variadic tail swallows the default or the element kind, so this one macro can stand in for
// all four entry forms; PAIR and BURNING entries pass a key alone and leave the tail empty.
#define ZV_EK_ENUM(k, ...) k,
    // Enumerators count up from 0 in list order: stat_max_hp is 0, gain_stat_max_hp 16,
    // remove_speed 103, burn_chance 104, gold_on_crit_kill 105 and stats_next_wave 132, which
    // leaves KnownCount at 133. An entry inserted in the middle moves every later id up by one, so
    // code should use the enumerator and not its number.
    ZV_EFFECT_KEYS(ZV_EK_ENUM, ZV_EK_ENUM, ZV_EK_ENUM, ZV_EK_ENUM)
#undef ZV_EK_ENUM
        KnownCount,
    // The highest 16-bit value, far above the named ids, so index checks such as the one in
    // EffectsTable::Has treat it as absent. A write is different, because SetInt grows the arrays
    // for an id beyond their end; it therefore turns None away before anything else.
    None = 0xFFFF,
};

// Decides which storage a key uses in EffectsTable: Int reads m_Ints, Pair and Burning each have a
// single member behind one key, and List goes to m_Lists. The type belongs to the id and not to a
// table, so writing a value can't change it; SetInt refuses a key whose type is not Int.
enum class EffectValueType : std::uint8_t { Int, Pair, Burning, List };

// Element type of a list entry; one of these per list key.
enum class EffectListKind : std::uint8_t {
    // These values double as variant indexes, because EffectsTable::Init compares them with
    // list.index() and passes them to emplace. Stat is 0, the alternative a default-constructed
    // variant starts with, so Stat lists need no emplace even on the first Init. Reordering the
    // enumerators without reordering EffectListVariant would give keys lists of the wrong element
    // type.
    Stat,
    ItemExploding,
    GainStatForEveryStat,
    ChanceStatDamage,
    Projectile,
    ClassBonus,
    ConvertStat,
    Card,
    Structure,
    // Index 9, the last alternative, holding plain Effect pointers. A new kind needs three edits
    // that agree: an enumerator here, a vector at the same position in EffectListVariant and a
    // ZV_EMPLACE line in EffectsTable::Init.
    Effect,
};

// The key registry: names to dense ids and back, types, defaults and gain keys.
// Resolving a name hashes it once; everything keyed by id is an array index.
class EffectKeys {
public:
    static constexpr std::size_t KNOWN_COUNT = static_cast<std::size_t>(EffectKey::KnownCount);
    // Written by hand, so it has to follow the number of LIST entries in ZV_EFFECT_KEYS. It sizes
    // m_Lists and bounds the slot loop in EffectsTable::Init: with one LIST entry more than this,
    // the last key would get slot 28 of an array whose slots end at 27, and with one fewer, Init
    // would ask for the kind of an id past the listed keys.
    static constexpr std::size_t LIST_COUNT = 28;
    // List keys have to stay one unbroken run that begins here: Init reaches them by adding 0 to
    // 27 to this id, giving 105 to 132. A LIST entry placed above gold_on_crit_kill would fall
    // outside that range, and an INT entry placed among them would take a slot meant for a list.
    static constexpr EffectKey FIRST_LIST = EffectKey::gold_on_crit_kill;

    // The id of a registered name, or nothing. Never registers; allocates nothing.
    static std::optional<EffectKey> Find(std::string_view name);
    // The id of a name, registering it as an integer key when it is new.
    static EffectKey Intern(std::string_view name);

    // The name of a registered id ("" for None or an unknown id); stays valid for the process.
    static std::string_view Name(EffectKey key);
    // Registered ids so far (the named ones and every interned one).
    static std::size_t Count();

    // EffectsTable::SetInt stores a number only when this says Int, so an interned id has to
    // report Int for the keys effects create to be writable.
    static EffectValueType TypeOf(EffectKey key);
    // Only meaningful for list keys.
    static EffectListKind ListKindOf(EffectKey key);
    // Default of an integer key the table is created with; 0 for the others.
    static int DefaultInt(EffectKey key);
    // The id of "gain_" + the key's name when that name is registered, else None.
    // For a listed key this is a table read, until an effect creates a gain key of its own.
    static EffectKey GainOf(EffectKey key) {
        // The cast does no checking, so None arrives here as 65535; the bounds test that follows
        // keeps it and interned ids away from the array.
        const std::size_t i = Index(key);
        // The array covers pairs in which both names are listed. A gain key interned later can
        // belong to a listed key as well: once an effect creates gain_weapon_slot, the array still
        // says None for weapon_slot. The flag is global, so after it is set every listed key takes
        // the registry route, even one whose array entry is still right.
        if (i < KNOWN_COUNT && !s_LateGains) return KNOWN_GAINS[i];
        return GainOfRegistered(key);
    }

    static constexpr std::size_t Index(EffectKey key) { return static_cast<std::size_t>(key); }
    // False for interned ids and for None, which lie at or beyond KNOWN_COUNT; a true result means
    // the id can index NAMES.
    static constexpr bool IsKnown(EffectKey key) { return Index(key) < KNOWN_COUNT; }
    // Position of a list key among the lists, for example alien_eyes: 114 - 105 = 9. The
    // subtraction is unsigned, so a key before FIRST_LIST wraps round to a huge number instead of
    // going negative. Callers have to know that the key is a list key first, as
    // EffectsTable::GetList does through HasList.
    static constexpr std::size_t ListSlot(EffectKey key) { return Index(key) - Index(FIRST_LIST); }

    // Filled by the same list as EffectKey, so NAMES[i] is the name of id i and the two can't
    // drift apart. The # operator turns each key's spelling into a literal, which lives as long as
    // the program. KNOWN_GAINS reads this array in its own initialiser, so the declaration has to
    // stay above it.
    static constexpr std::string_view NAMES[] = {
#define ZV_EK_NAME(k, ...) #k,
        ZV_EFFECT_KEYS(ZV_EK_NAME, ZV_EK_NAME, ZV_EK_NAME, ZV_EK_NAME)
#undef ZV_EK_NAME
    };

private:
    // Holds, for each listed id, the id of its gain key. The lambda runs at compile time, so the
    // pairing costs nothing at startup. stat_max_hp (0) gets gain_stat_max_hp (16), and
    // explosion_damage (87) gets gain_explosion_damage (88); gain_stat_max_hp has no gain key of
    // its own and gets None.
    static constexpr std::array<EffectKey, KNOWN_COUNT> KNOWN_GAINS = [] {
        std::array<EffectKey, KNOWN_COUNT> gains{};
        constexpr std::string_view prefix = "gain_";
        for (std::size_t i = 0; i < KNOWN_COUNT; ++i) {
            // Needed because a value-initialised entry is 0, the valid id of stat_max_hp; without
            // this store a key with no partner would appear to have stat_max_hp as its gain key.
            gains[i] = EffectKey::None;
            // Every pair of names is tried, 133 x 133 = 17689 steps. The loop doesn't stop at a
            // match, which changes nothing: enumerators have to be unique, so at most one name
            // equals the prefix plus NAMES[i]. A listed name may start with gain_ and still match
            // nothing, as gain_pct_gold_start_wave does because pct_gold_start_wave is no key.
            for (std::size_t j = 0; j < KNOWN_COUNT; ++j)
                if (NAMES[j].starts_with(prefix) && NAMES[j].substr(prefix.size()) == NAMES[i])
                    gains[i] = static_cast<EffectKey>(j);
        }
        return gains;
    }();
    friend class EffectKeysRegistry;
    // Set once an interned key pairs with a gain key, so that listed keys ask the registry.
    static inline bool s_LateGains = false;
    // Answers for the ids the array can't: interned ones, None, and listed ones after s_LateGains
    // is set. It has to accept any value GainOf is given.
    static EffectKey GainOfRegistered(EffectKey key);
};
