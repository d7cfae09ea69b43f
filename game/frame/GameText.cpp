/*
 * Supplies in-run texts in the current language and the lookup tables shared by screens and
 * tooltips. The methods translate a fixed key on each call and store nothing here. CardTypeName
 * and LocalizationEffectName hold translation keys, which callers must still pass through
 * Localization, while IntToStringLevelText holds the suffixes themselves.
 */
#include "game/frame/GameText.h"

#include "engine/text/Localization.h"

using zv::Localization;

// The reference comes straight from Localization without a copy. The key is written a second time
// in InterfaceKeys, so a change here, as in the methods below, has to be made there too or the
// content check requires the wrong key.
const std::string& GameText::PassLevel() {
    return Localization::Translate("Txt_GameUI_WaveCompleted");
}
const std::string& GameText::GameWin() {
    return Localization::Translate("Txt_GameUI_Tip_RunWon");
}
const std::string& GameText::GameFail() {
    return Localization::Translate("Txt_GameUI_RunLost");
}

// The translation goes in as text, not as a format: braces in it stay as they are.
std::string GameText::CoinRefresh() {
    // Joining builds a new string, hence the return by value: a reference would dangle. If the
    // translation is "Reroll", the result is "Reroll - {0}", and a price of 5 makes it "Reroll -
    // 5".
    return Localization::Translate("Txt_GameUI_Reroll") + " - {0}";
}
std::string GameText::CardRecycle() {
    // No space is added before the bracket: "Recycle" becomes "Recycle(+{0})", and a value of 12
    // gives "Recycle(+12)".
    return Localization::Translate("Txt_GameUI_Recycle") + "(+{0})";
}

const std::string& GameText::ADFunctionText() {
    return Localization::Translate("Txt_Rebirth_Number");
}
const std::string& GameText::Tip_GoldCoinShortage() {
    return Localization::Translate("Txt_Warehouse_GoldTip");
}
const std::string& GameText::Tip_WeaponSlotIsFull() {
    return Localization::Translate("Txt_Warehouse_WeaponTip");
}
const std::string& GameText::Tip_UnableToBuy() {
    return Localization::Translate("Txt_Warehouse_BuyTip");
}
const std::string& GameText::Tip_FullLock() {
    return Localization::Translate("Txt_Warehouse_LockTip");
}
const std::string& GameText::Tip_NoReward() {
    return Localization::Translate("Txt_Warehouse_RewardTip");
}

// The map is const, so operator[] does not compile; use find, or at, which throws for a kind
// without an entry. It is built during static initialisation, so globals in other source files
// must not read it from their own initialisers.
const std::map<CardType, std::string_view> GameText::CardTypeName{
    {CardType::Character, "Txt_GameUI_Character"},
    {CardType::Difficulty, "Txt_GameUI_Difficulty"},
    {CardType::LevelUp, "Txt_GameUI_Upgrade"},
    {CardType::Prop, "Txt_GameUI_Item"},
    {CardType::Unique, "Txt_Type_Unique"},
    {CardType::Astrict, "Txt_Type_Limited"},
    {CardType::Primitive, "Txt_Type_Primitive"},
    {CardType::Precise, "Txt_Type_Precise"},
    {CardType::Heavy, "Txt_Type_Heavy"},
    {CardType::Ethereal, "Txt_Type_Ethereal"},
    {CardType::Gun, "Txt_Type_Gun"},
    {CardType::Support, "Txt_Type_Support"},
    {CardType::Unarmed, "Txt_Type_Unarmed"},
    {CardType::Blunt, "Txt_Type_Blunt"},
    {CardType::Elemental, "Txt_Stats_Name_Elemental"},
    {CardType::Tool, "Txt_GameUI_Tool"},
    {CardType::Blade, "Txt_Type_Blade"},
    {CardType::Explosive, "Txt_Type_Explosive"},
    {CardType::Medical, "Txt_Type_Medical"},
    {CardType::Medieval, "Txt_Type_Medieval"},
};

// Keys compare by content, so a std::string works for lookup without a copy. "stat_armor" gives
// "Txt_Stats_Name_Armor", which is then translated. "stat_percent_damage" and "stat_damage" are
// separate entries with different translation keys.
const std::map<std::string_view, std::string_view> GameText::LocalizationEffectName{
    {"stat_max_hp", "Txt_Stats_Name_MaxHP"},
    {"stat_hp_regeneration", "Txt_Stats_Name_HPRegeneration"},
    {"stat_lifesteal", "Txt_Stats_Name_LifeSteal"},
    {"stat_percent_damage", "Txt_Stats_Name_Damage"},
    {"stat_melee_damage", "Txt_Stats_Name_MeleeDamage"},
    {"stat_ranged_damage", "Txt_Stats_Name_RangedDamage"},
    {"stat_elemental_damage", "Txt_Stats_Name_ElementalDamage"},
    {"stat_attack_speed", "Txt_Stats_Name_AttackSpeed"},
    {"stat_crit_chance", "Txt_Stats_Name_CritChance"},
    {"stat_engineering", "Txt_Stats_Name_Engineering"},
    {"stat_range", "Txt_Stats_Name_Range"},
    {"stat_armor", "Txt_Stats_Name_Armor"},
    {"stat_dodge", "Txt_Stats_Name_Dodge"},
    {"stat_speed", "Txt_Stats_Name_Speed"},
    {"stat_luck", "Txt_Stats_Name_Luck"},
    {"stat_harvesting", "Txt_Stats_Name_Harvesting"},
    {"enemy_speed", "Txt_Stats_Name_EnemySpeed"},
    {"map_size", "Txt_Effect_MapSize"},
    {"number_of_enemies", "Txt_GameUI_Enemies"},
    {"xp_gain", "Txt_GameUI_XPGain"},
    {"items_price", "Txt_GameUI_ItemsPrice"},
    {"materials", "Txt_GameUI_Materials"},
    {"starting_item", "Txt_Effect_StartingItem"},
    {"gold_drops", "Txt_Effect_GoldDrops"},
    {"stat_damage", "Txt_GameUI_Damage"},
    {"pickup_range", "Txt_Effect_PickupRange"},
    {"enemy_gold_drops", "Txt_GameUI_Tip_MaterialsDropped"},
    {"knockback", "Txt_Stats_Name_Knockback"},
    {"explosion_size", "Txt_Stats_Name_ExplosionSize"},
    {"explosion_damage", "Txt_Stats_Name_ExplosionDamage"},
    {"weapon_stick", "Txt_Weapon_Name_Stick"},
    {"weapons_price", "Txt_GameUI_WeaponPrice"},
    {"structure", "Txt_GameUI_Structure"},
    {"enemy_health", "Txt_Effect_EnemyHealth"},
    {"enemy_damage", "Txt_Effect_EnemyDamage"},
};

// From tier 2 on, the suffix is the single Roman numeral character at 0x215F plus the tier: tier 2
// gives U+2161 and tier 6 gives U+2165. Tiers outside -1 to 6 have no entry. LevelColorText covers
// only tiers 1 to 4, so a tier found here may still be out of range there.
const std::map<int, std::string_view> GameText::IntToStringLevelText{
    {-1, ""}, {0, ""}, {1, ""}, {2, "\u2161"}, {3, "\u2162"}, {4, "\u2163"}, {5, "\u2164"}, {6, "\u2165"},
};
