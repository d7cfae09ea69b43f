#pragma once
#include <array>
#include <string_view>

// The text keys a weapon's tooltip names itself, whatever the content holds; the content
// check requires each in every shipped language.
namespace WeaponTexts {
inline constexpr std::string_view Damage = "Txt_GameUI_Damage";
inline constexpr std::string_view Critical = "Txt_GameUI_Critical";
inline constexpr std::string_view Cooldown = "Txt_GameUI_Cooldown";
inline constexpr std::string_view Knockback = "Txt_Stats_Name_Knockback";
inline constexpr std::string_view Range = "Txt_Stats_Name_Range";
inline constexpr std::string_view LifeSteal = "Txt_GameUI_LifeSteal";
inline constexpr std::string_view Bounces = "Txt_Stats_Name_Bounces";
inline constexpr std::string_view Piercing = "Txt_Stats_Name_Piercing";
inline constexpr std::string_view DamageStat = "Txt_Stats_Name_Damage";
inline constexpr std::string_view AdditionalCooldown = "Txt_Effect_AdditionalCooldwonText";

inline constexpr std::array<std::string_view, 10> All{Damage,     Critical,          Cooldown, Knockback,
                                                      Range,      LifeSteal,         Bounces,  Piercing,
                                                      DamageStat, AdditionalCooldown};
} // namespace WeaponTexts
