#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/rules/cards/CardBase.h"
#include "game/rules/weapons/AttackType.h"
#include "game/rules/weapons/WeaponStats.h"

// One tier of a weapon.
class WeaponCard : public CardBase {
public:
    ::AttackType AttackType = ::AttackType::SHOOT;
    std::string InGameSpritePath;
    int BaseWeaponPrice = 0;
    // Tier 1 to 4.
    int WeaponLevel = 0;
    bool WeaponDefaultLock = false;
    // The stat template: ranged stats for SHOOT, melee stats otherwise.
    std::unique_ptr<WeaponStats> Stats;
    // The same weapon one tier higher; none at the top tier. Not owned.
    WeaponCard* HigherLevelCard = nullptr;
    // Card numbers, in decimal, of weapons, items and level-up cards that suit this weapon.
    std::vector<std::string> RecommendWeapons;
    std::vector<std::string> RecommendProps;
    std::vector<std::string> RecommendLevelUps;

    int Level() const override { return WeaponLevel; }
    int LevelUp() const override;
    bool IsLock() const override;
    bool IsDefaultLock() const override { return WeaponDefaultLock; }
    int CardPrice() const override { return BaseWeaponPrice; }
    void ClearCache() override;

    bool IsRangedWeapon() const { return AttackType == ::AttackType::SHOOT; }
    // Loaded from InGameSpritePath on first read and kept; a failed load is tried again.
    std::shared_ptr<zv::ImageAsset> InGameSprite();
    void SetInGameSprite(std::shared_ptr<zv::ImageAsset> sprite) { m_InGameSprite = std::move(sprite); }

    // The stat lines of this weapon for the local participant, with upgrade level UpLevel
    // previewed (-1: none).
    std::string GetWeaponStatsText(int UpLevel) const;

    void Describe(zv::GraphReader& r);

private:
    std::shared_ptr<zv::ImageAsset> m_InGameSprite;
};
