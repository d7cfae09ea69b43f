/*
 * Turns a text key and its arguments into one display line. GetText translates the key, then takes
 * each argument through translation, the "+" and "%" decoration and colouring before putting it in
 * place of its numbered placeholder. Which arguments are decorated depends on two constant tables,
 * looked up by the key as the caller passed it. Nothing is kept between calls.
 */
#include "game/frame/TextService.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/text/Localization.h"
#include "game/frame/GameText.h"

namespace {
constexpr std::string_view POSITIVE_COLOR = "<color=#28D121>";
constexpr std::string_view NEGATIVE_COLOR = "<color=red>";
constexpr std::string_view COLOR_END = "</color>";

// The span points into the table's own vector, so it stays valid as long as the table does; an
// unknown key gives an empty span, which callers read as "no argument needs this".
std::span<const int> Lookup(const std::map<std::string_view, std::vector<int>>& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) return {};
    return it->second;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position and the loop would never reach the end.
    if (from.empty()) return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that itself contains the searched
        // text is not replaced again.
        pos += to.size();
    }
}

bool IsSpace(char c) {
    // The range from '\t' to '\r' also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Maps a name to its localization key when the table has one, otherwise passes it through. The
// result may be a view of raw itself, so the caller's text must outlive it.
std::string_view Translated(std::string_view raw) {
    auto it = GameText::LocalizationEffectName.find(raw);
    return it != GameText::LocalizationEffectName.end() ? it->second : raw;
}
} // namespace

std::span<const int> TextService::GetNeedingOperator(std::string_view key) {
    return Lookup(keys_needing_operator, key);
}

std::span<const int> TextService::GetNeedingPercent(std::string_view key) {
    return Lookup(keys_needing_percent, key);
}

// Here args is a list of argument indexes from one of the tables, not the argument texts. The
// lists hold one or two entries, so a plain scan is enough.
bool TextService::ContainsKey(std::span<const int> args, int value) {
    for (int a : args)
        if (a == value) return true;
    return false;
}

// Reads the text by hand instead of converting it, so words, fractions and out-of-range numbers
// simply get no operator. " 12 " gives "+", while "-5", "3.5" and "abc" give nothing. The trimming
// serves this test only; GetValue shows the value with its spaces.
std::string_view TextService::GetOperator(std::string_view value) {
    std::size_t b = 0, e = value.size();
    while (b < e && IsSpace(value[b]))
        ++b;
    while (e > b && IsSpace(value[e - 1]))
        --e;
    bool negative = false;
    // Steps over the sign, so the loop below sees digits only.
    if (b < e && (value[b] == '+' || value[b] == '-')) negative = value[b++] == '-';
    // Nothing is left for an empty text, for white space alone or for a lone sign.
    if (b == e) return {};
    std::int64_t n = 0;
    for (std::size_t i = b; i < e; ++i) {
        char c = value[i];
        if (c < '0' || c > '9') return {};
        n = n * 10 + (c - '0');
        // Checked after each digit, so a very long run of digits stops here before the 64-bit sum
        // can overflow. The limit is the magnitude of the lowest 32-bit integer, one more than the
        // highest.
        if (n > 2147483648LL) return {}; // outside a 32-bit integer
    }
    // A minus sign rules out the operator except for "-0", which counts as zero.
    if (negative) return n == 0 ? std::string_view("+") : std::string_view();
    // The loop lets 2147483648 through for the negative side; as a positive number it does not
    // fit, so it gets no "+".
    return n <= 2147483647LL ? std::string_view("+") : std::string_view();
}

// The "%" is added whatever the value is, while the "+" still depends on the number: with both
// flags set, "25" becomes "+25%", "-25" becomes "-25%" and "abc" becomes "abc%".
std::string TextService::GetValue(std::string_view value, bool needOperator, bool needPercent) {
    std::string out;
    if (needOperator) out += GetOperator(value);
    out += value;
    if (needPercent) out += '%';
    return out;
}

std::string TextService::GetText(std::string_view key, std::span<const std::string> args,
                                 std::span<const Sign> signs) {
    if (key == "[EMPTY]") return {};
    std::string line = zv::Localization::Translate(Translated(key));
    // The tables are searched with the caller's key, not with the name Translated may have swapped
    // in, so new table entries must use the caller's spelling.
    const auto ops = GetNeedingOperator(key);
    const auto pcts = GetNeedingPercent(key);
    // A key that needs an operator always shows its first argument, even untranslated.
    if (!ops.empty() && line.find("{0}") == std::string::npos) line = "{0} " + line;
    // Without arguments the placeholders stay in the line as they are, including a "{0} " added
    // just above.
    if (args.empty()) return line;

    // Each argument is finished completely before it goes into the line. For the key
    // "Txt_Effect_RecyclingGains", an argument shown as "25" with a positive sign becomes
    // "<color=#28D121>+25%</color>", because index 0 is in both tables.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view prefix, suffix;
        // An argument beyond the end of signs, or with a sign other than these two, keeps an empty
        // prefix and suffix and so has no colour tags.
        if (i < signs.size()) {
            if (signs[i] == Sign::NEGATIVE) {
                prefix = NEGATIVE_COLOR;
                suffix = COLOR_END;
            } else if (signs[i] == Sign::POSITIVE) {
                prefix = POSITIVE_COLOR;
                suffix = COLOR_END;
            }
        }
        std::string_view text = zv::Localization::Translate(Translated(args[i]));
        // When the translation is empty the argument appears exactly as passed, not under its
        // mapped name.
        if (text.empty()) text = args[i];
        const int index = static_cast<int>(i);
        // The operator test runs on the translated text and before the colour tags are added; with
        // the tags in front, no value would read as a number.
        std::string value = GetValue(text, ContainsKey(ops, index), ContainsKey(pcts, index));
        std::string coloured;
        coloured.reserve(prefix.size() + value.size() + suffix.size());
        coloured.append(prefix).append(value).append(suffix);
        // Doubled braces are literal braces in a format string, so index 0 gives "{0}". Every
        // occurrence in the line is filled, and an argument whose placeholder is absent leaves the
        // line unchanged.
        ReplaceAll(line, fmt::format("{{{}}}", i), coloured);
    }
    return line;
}

// Gives no "+" for positive numbers; GetValue adds it where the key asks for one.
std::string TextService::FormatNumber(int value) {
    return fmt::format("{}", value);
}

std::string TextService::FormatNumber(float value) {
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (value == 0.0f) value = 0.0f; // no "-0"
    // Trailing zeros are dropped and large values switch to an exponent: 1.0 gives "1", 0.5 gives
    // "0.5" and 12345678 gives "1.234568E+07".
    return fmt::format("{:.7G}", value);
}

// Indexes count from 0 and match the placeholder numbers: {0, 4} marks the first and fifth
// arguments. A key listed here also gets "{0} " put in front of its line when the text has no such
// placeholder, whatever indexes it lists. Both tables are filled during static initialisation, so
// static initialisers in other source files must not rely on them.
const std::map<std::string_view, std::vector<int>> TextService::keys_needing_operator{
    {"stat_max_hp", {0}},
    {"stat_damage", {0}},
    {"stat_armor", {0}},
    {"stat_crit_chance", {0}},
    {"stat_luck", {0}},
    {"stat_attack_speed", {0}},
    {"stat_elemental_damage", {0}},
    {"stat_hp_regeneration", {0}},
    {"stat_lifesteal", {0}},
    {"stat_melee_damage", {0}},
    {"stat_percent_damage", {0}},
    {"stat_dodge", {0}},
    {"stat_engineering", {0}},
    {"stat_range", {0}},
    {"stat_ranged_damage", {0}},
    {"stat_speed", {0}},
    {"stat_harvesting", {0}},
    {"xp_gain", {0}},
    {"items_price", {0}},
    {"number_of_enemies", {0}},
    {"map_size", {0}},
    {"enemy_speed", {0}},
    {"effect_stack_stat", {0}},
    {"effect_piercing_damage", {0}},
    {"effect_weapon_specific_bonus", {0}},
    {"Txt_Effect_PickUpLuck", {0}},
    {"effect_deal_dmg_when_death", {0}},
    {"effect_weapon_class_bonus", {0}},
    {"effect_weapon_bonus", {0}},
    {"effect_weapon_stack", {0}},
    {"effect_unique_weapon_bonus", {0}},
    {"effect_consumable_heal", {0}},
    {"effect_pickup_range", {0}},
    {"effect_on_hit", {0}},
    {"effect_chance_double_gold", {0}},
    {"effect_heal_when_pickup_gold", {0}},
    {"effect_item_box_gold", {0}},
    {"effect_stat_while_not_moving", {0}},
    {"knockback", {0}},
    {"effect_gain_stat_end_of_wave", {0}},
    {"Txt_Effect_GainStatForEveryStatEffect", {0, 4}},
    {"Txt_Effect_GainStatForEveryStatEffect_LivingEnemy", {0, 4}},
    {"effect_gain_stat_every_killed_enemies", {0}},
    {"effect_gold_drops", {0}},
    {"effect_neutral_gold_drops", {0}},
    {"enemy_gold_drops", {0}},
    {"effect_gain_pct_gold_start_wave", {0}},
    {"effect_free_shop_reroll", {0}},
    {"effect_instant_gold_attracting", {0}},
    {"explosion_size", {0}},
    {"explosion_damage", {0}},
    {"chal_stat_desc", {0}},
    {"Txt_Effect_ClassBonus", {0}},
    {"Txt_Effect_UniqueWeapon", {0}},
    {"Txt_Effect_StartWaveGold", {0}},
    {"Txt_Effect_StartWaveGold_EndLess", {0}},
    {"pickup_range", {0}},
    {"Txt_Effect_InstantAttracting", {0}},
    {"Txt_Effect_NotMove", {0}},
    {"Txt_Effect_StatOnHit", {0}},
    {"Txt_Effect_WeaponStack", {0}},
    {"Txt_Effect_EveryKilledEnemies", {0, 3}},
    {"Txt_Effect_ConsumableHeal", {0}},
    {"Txt_Effect_BoxGold", {0}},
    {"Txt_Effect_FreeShop", {0}},
    {"Txt_Effect_BurningCooldownReduction", {0}},
    {"Txt_Effect_ChanceDoubleGold", {0}},
    {"Txt_Effect_PiercingDamage", {0}},
    {"Txt_Effect_Bounce", {0}},
    {"Txt_Effect_ExplodeDeath", {0}},
    {"Txt_Effect_RecyclingGains", {0}},
    {"Txt_Effect_HPStartWave", {0}},
    {"Txt_Effect_BurnChance", {0}},
    {"Txt_Effect_Torture", {0}},
    {"Txt_Effect_RemoveSpeed", {0}},
    {"Txt_Effect_StatsStacking", {0}},
    {"Txt_Effect_Stat", {0}},
    {"Txt_Effect_HPCap", {0}},
    {"weapons_price", {0}},
    {"Txt_Effect_MaxNotMove", {0, 2}},
    {"Txt_Effect_Moving", {0}},
    {"Txt_Effect_MaxMoving", {0, 2}},
    {"Txt_Effect_ConsumableStatsWhileMax", {0}},
    {"Txt_Effect_ConsumableStatsWhileMax_Wave", {0}},
    {"Txt_Effect_DamageAgainstBosses", {0}},
    {"enemy_health", {0}},
    {"enemy_damage", {0}},
    {"Txt_Effect_UpgradeRandomWeapon", {0}},
    {"Txt_Effect_StatsNextWave", {0}},
    {"Txt_Effect_StatsNextWavePercent", {0}},
    {"Txt_Effect_HealOnCritKill", {0}},
};

// Independent of the operator table, so one argument can be in both, in one or in neither.
// "Txt_Effect_EveryKilledEnemies" has {0, 3} there and {3} here: 2 as first argument shows as
// "+2", 10 as fourth shows as "+10%". Being listed here never adds a missing placeholder.
const std::map<std::string_view, std::vector<int>> TextService::keys_needing_percent{
    {"Txt_Effect_IncreaseStat", {1}},
    {"Txt_Effect_ReduceStat", {1}},
    {"xp_gain", {0}},
    {"items_price", {0}},
    {"number_of_enemies", {0}},
    {"effect_burn_chance", {0}},
    {"effect_start_wave_less_hp", {0}},
    {"effect_deal_dmg_when_pickup_gold", {0}},
    {"effect_deal_dmg_when_death", {0}},
    {"effect_piercing_damage", {0}},
    {"effect_remove_speed", {0, 1}},
    {"info_pos_stat_crit_chance", {0}},
    {"info_neg_stat_crit_chance", {0}},
    {"info_pos_stat_lifesteal", {0}},
    {"info_neg_stat_lifesteal", {0}},
    {"info_pos_stat_percent_damage", {0}},
    {"info_neg_stat_percent_damage", {0}},
    {"info_pos_stat_dodge", {0}},
    {"info_neg_stat_dodge", {0}},
    {"info_pos_stat_speed", {0}},
    {"info_neg_stat_speed", {0}},
    {"info_pos_stat_attack_speed", {0}},
    {"info_neg_stat_attack_speed", {0}},
    {"info_pos_stat_luck", {0}},
    {"info_neg_stat_luck", {0}},
    {"info_pos_stat_armor", {0}},
    {"info_neg_stat_armor", {0}},
    {"damage_scaling", {0}},
    {"effect_pickup_range", {0}},
    {"effect_chance_double_gold", {0}},
    {"effect_gain_pct_gold_start_wave", {0}},
    {"Txt_Effect_PickUpLuck", {0}},
    {"effect_enemy_speed", {0}},
    {"effect_recycling_gains", {0}},
    {"map_size", {0}},
    {"enemy_speed", {0}},
    {"effect_dodge_cap", {0}},
    {"effect_gold_on_crit_kill", {0}},
    {"effect_explode_custom", {0}},
    {"effect_convert_stat_end_of_wave", {0}},
    {"effect_gold_drops", {0}},
    {"effect_neutral_gold_drops", {0}},
    {"enemy_gold_drops", {0}},
    {"effect_harvesting_growth", {0}},
    {"effect_instant_gold_attracting", {0}},
    {"effect_explode_on_death", {0}},
    {"info_pos_stat_harvesting", {1}},
    {"effect_burning_cooldown_reduction", {0}},
    {"effect_explode_melee", {0}},
    {"gold_drops", {0}},
    {"Txt_Effect_HarvestingGrowth", {0}},
    {"Txt_Effect_StatDamage", {1}},
    {"Txt_Effect_DodgeCap", {0}},
    {"Txt_Effect_StartWaveGold", {0}},
    {"Txt_Effect_StartWaveGold_EndLess", {0}},
    {"pickup_range", {0}},
    {"Txt_Effect_ConvertEndWave", {0}},
    {"Txt_Effect_EveryKilledEnemies", {3}},
    {"Txt_Effect_CritKill", {0}},
    {"Txt_Effect_ExplodeChance", {0}},
    {"Txt_Effect_ExplodeMelee", {0}},
    {"Txt_Effect_InstantAttracting", {0}},
    {"Txt_Effect_PickupHeal", {0}},
    {"Txt_Effect_DmgDeathLuck", {0}},
    {"Txt_Effect_BurningCooldownReduction", {0}},
    {"Txt_Effect_ChanceDoubleGold", {0}},
    {"Txt_Effect_PiercingDamage", {0}},
    {"Txt_Effect_ExplodeDeath", {0}},
    {"Txt_Effect_RecyclingGains", {0}},
    {"Txt_Effect_HPStartWave", {0}},
    {"Txt_Effect_BurnChance", {0}},
    {"Txt_Effect_RemoveSpeed", {0, 1}},
    {"weapons_price", {0}},
    {"Txt_Effect_MaxNotMove", {0}},
    {"Txt_Effect_MaxMoving", {0, 2}},
    {"Txt_Effect_ConvertStatsHalfWave", {0}},
    {"Txt_Effect_ExplodeOnConsumable", {0}},
    {"Txt_Effect_DamageAgainstBosses", {0}},
    {"Txt_Effect_DmgWhenHeal", {0}},
    {"Txt_Effect_HealOnDodge", {0}},
    {"Txt_Effect_DmgOnDodge", {0}},
    {"Txt_Effect_GiantCritDamage", {0, 1}},
    {"Txt_Effect_StructuresCooldownReduction", {0}},
    {"Txt_Effect_StatsNextWavePercent", {0}},
    {"Txt_Effect_HealOnCritKill", {0}},
};
