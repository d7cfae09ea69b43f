#pragma once

namespace zv {
class GraphReader;
}
class RunData;
class WeaponStats;

// The timing of one attack of a weapon: its attack-speed fraction and how long the
// attack itself lasts. A plain value held by each stat record.
class ShootingData {
public:
    virtual ~ShootingData() = default;

    float AttackSpeed = 0.0f;
    // Seconds.
    float AttackDuration = 0.0f;

    // Fills the timing from a stat record; without global stats the owner's attack speed
    // plays no part. runData may be null (no run): its stats read 0.
    virtual void Init(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats) = 0;

    void Describe(zv::GraphReader& r);

protected:
    static float AttackSpeedOf(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats);
};

// A shot lasts as long as the weapon's recoil goes and comes back.
class RangedShootingData : public ShootingData {
public:
    void Init(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats) override;
    float GetAttackDuration(const WeaponStats& stats) const;
    float GetShootingTotalDuration() const { return AttackDuration; }
};

// A swing reaches out in proportion to its range, then returns; attack speed shortens both.
class MeleeShootingData : public ShootingData {
public:
    static constexpr float BASE_ATK_DURATION = 0.2f;

    float RangeFactor = 0.0f;
    float RecoilDuration = 0.0f;
    float BackDuration = 0.0f;

    void Init(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats) override;
    float GetRangeFactor(float distance) const;
    float GetAttackDuration() const;
    float GetShootingTotalDuration() const { return 0.5f * AttackDuration + BackDuration + RecoilDuration; }
    void UpdateAttackDuration(float distance_to_target);

    void Describe(zv::GraphReader& r);
};
