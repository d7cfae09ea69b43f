#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/effects/BurningData.h"
#include "game/rules/run/ScalingStat.h"

namespace zv {
class SoundAsset;
class GraphReader;
class ImageAsset;
} // namespace zv
class RunData;
class WeaponStats;
class WeaponUpgradeData;

// One numeric stat of a weapon that class bonuses and stack effects name: exactly one of
// the two members is set. Looked up by name once, when the effect is loaded.
struct WeaponStatProperty {
    std::string_view Name;
    int WeaponStats::*Int = nullptr;
    float WeaponStats::*Float = nullptr;

    bool IsFloat() const { return Float != nullptr; }
};

// The numbers of one weapon: an authored template shared by everybody, or the live copy
// that WeaponService builds from it for one owner. Templates never change at run time
// apart from their asset caches; a live copy is rebuilt whenever its owner's stats change.
class WeaponStats {
public:
    WeaponStats();
    WeaponStats(const WeaponStats&) = default;
    WeaponStats& operator=(const WeaponStats&) = default;
    virtual ~WeaponStats() = default;

    // A copy of the same kind: the scaling list, burning and timing are the copy's own;
    // caches and colour formats stay shared.
    virtual std::unique_ptr<WeaponStats> Clone() const { return std::make_unique<WeaponStats>(*this); }

    // Frames between two attacks (60 frames = 1 s).
    int coolDown = 60;
    int damage = 1;
    // 1 - accuracy is the largest aim deviation, in radians.
    float accuracy = 1.0f;
    float critChance = 0.03f;
    float critDamage = 1.5f;
    int minRange = 0;
    int maxRange = 0;
    int knockback = 0;
    float effectScale = 0.0f;
    // Chance in 0..1 that a hit heals its owner by 1.
    float lifeSteal = 0.0f;
    std::string Remarks;
    std::vector<ScalingStat> ScalingStats;
    std::vector<std::string> ShootingSoundPaths;
    bool IsHealing = false;
    std::string CustomOnCooldownSpritePath;
    int Recoil = 25;
    float RecoilDuration = 0.1f;
    // Every X-th attack waits AdditionalCooldownMultiplier times the cooldown; -1: never.
    int AdditionalCooldownEveryXShots = -1;
    float AdditionalCooldownMultiplier = -1.0f;
    ::BurningData BurningData;
    // A slot effects may address; nothing reads it.
    int DamageStack = 0;
    // Attack-speed points of this weapon alone, added to the owner's.
    float AttackSpeedMod = 0.0f;

    // The upgrade level the tooltip previews; not owned.
    const WeaponUpgradeData* UpgradeData = nullptr;

    // The numeric stats under the names effects use.
    int CoolDown() const { return coolDown; }
    void SetCoolDown(int v) { coolDown = v; }
    int Damage() const { return damage; }
    void SetDamage(int v) { damage = v; }
    int MinRange() const { return minRange; }
    void SetMinRange(int v) { minRange = v; }
    int MaxRange() const { return maxRange; }
    void SetMaxRange(int v) { maxRange = v; }
    int Knockback() const { return knockback; }
    void SetKnockback(int v) { knockback = v; }
    float Accuracy() const { return accuracy; }
    void SetAccuracy(float v) { accuracy = v; }
    float CritChance() const { return critChance; }
    void SetCritChance(float v) { critChance = v; }
    float CritDamage() const { return critDamage; }
    void SetCritDamage(float v) { critDamage = v; }
    float EffectScale() const { return effectScale; }
    void SetEffectScale(float v) { effectScale = v; }
    float LifeSteal() const { return lifeSteal; }
    void SetLifeSteal(float v) { lifeSteal = v; }

    // The property of that name, or nullptr when the name is none of the twelve.
    static const WeaponStatProperty* FindProperty(std::string_view name);
    // Adds amount to the property: truncated toward zero for an int one.
    void AddToProperty(const WeaponStatProperty& property, float amount);
    float GetProperty(const WeaponStatProperty& property) const;

    // Colour formats of the tooltip; "{0}" is where the value goes.
    const std::string& col() const { return m_Formats->col; }
    void Setcol(std::string v) { EditFormats().col = std::move(v); }
    const std::string& col_neutral() const { return m_Formats->col_neutral; }
    void Setcol_neutral(std::string v) { EditFormats().col_neutral = std::move(v); }
    const std::string& col_pos() const { return m_Formats->col_pos; }
    void Setcol_pos(std::string v) { EditFormats().col_pos = std::move(v); }
    const std::string& col_neg() const { return m_Formats->col_neg; }
    void Setcol_neg(std::string v) { EditFormats().col_neg = std::move(v); }
    const std::string& init() const { return m_Formats->init; }
    void Setinit(std::string v) { EditFormats().init = std::move(v); }
    // Around an upgrade preview.
    const std::string& before() const { return m_Formats->before; }
    void Setbefore(std::string v) { EditFormats().before = std::move(v); }
    const std::string& after() const { return m_Formats->after; }
    void Setafter(std::string v) { EditFormats().after = std::move(v); }

    // Loaded on first use and kept; none when the path is empty or the sprite is missing.
    std::shared_ptr<zv::ImageAsset> CustomOnCooldownSprite();
    // One attack sound drawn uniformly and loaded on each call; none when there are none.
    std::shared_ptr<zv::SoundAsset> GetRandomShootAudioClip() const;

    // The upgrade entry that level UpLevel of weapon WeaponId would add, when the profile
    // has not bought it yet; nullptr otherwise.
    static const WeaponUpgradeData* GetUpgradeData(int WeaponId, int UpLevel);
    // col_pos above base_value, col_neg below, col_neutral when equal.
    const std::string& GetColor(float value, float base_value) const;

    // The tooltip of this live copy against stats, the template it was built from, with
    // the upgrade level UpLevel previewed.
    std::string GetText(const RunData* runData, const WeaponStats& stats, int WeaponId, int UpLevel);
    virtual std::string GetDamageText(const WeaponStats& stats);
    virtual std::string GetCritDamageText(const WeaponStats& stats);
    virtual std::string GetCritChanceText(const WeaponStats& stats);
    virtual std::string GetCooldwonText(const RunData* runData, const WeaponStats& stats, float multiplier);
    virtual std::string GetAdditionalCooldwonText(const RunData* runData, const WeaponStats& stats);
    virtual std::string GetKnockbackText(const WeaponStats& stats);
    virtual std::string GetRangeText(const WeaponStats& stats);
    virtual std::string GetBouncingText(const WeaponStats& stats);
    virtual std::string GetPiercingText(const WeaponStats& stats);
    virtual std::string GetLifestealText(const WeaponStats& stats);
    std::string GetDamageTextWithScalingStats(const WeaponStats& stats, int nb_projectiles) const;

    void Describe(zv::GraphReader& r);

protected:
    // format with "{0}", "{1}", ... replaced by args in order.
    static std::string Fill(std::string_view format, std::initializer_list<std::string_view> args);
    // The translation of key (the key itself when it has none) in the label colour.
    std::string Label(std::string_view key) const;
    std::string Colored(float value, float base_value, std::string_view text) const {
        return Fill(GetColor(value, base_value), {text});
    }
    // Rounded to n decimals, ties to even, in the short number form.
    static std::string Decimals(float value, int n);
    // A whole percent: 0.25 gives "25%".
    static std::string Percent(float value);

private:
    struct Formats {
        std::string col, col_neutral, col_pos, col_neg, init, before, after;
    };
    // Every copy shares the authored formats until one of them is set.
    Formats& EditFormats();

    std::shared_ptr<Formats> m_Formats;
    std::shared_ptr<zv::ImageAsset> _CustomOnCooldownSprite;
    std::string m_Builder;
};
