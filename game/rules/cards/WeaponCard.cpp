/*
 * Implements a weapon tier's saved level and lock, its cached in-game sprite, its tooltip stats
 * and its content binding. The tooltip path builds temporary live stats from the card's template
 * through WeaponService, asks them for their text and drops them, so the template stays unchanged.
 */
#include "game/rules/cards/WeaponCard.h"

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveData.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

int WeaponCard::LevelUp() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LEVEL_UP);
}

bool WeaponCard::IsLock() const {
    // A weapon flagged WeaponDefaultLock answers false here whatever the save holds; IsDefaultLock
    // reports that flag.
    return !WeaponDefaultLock && SaveData::GetCardInt(ItemName, SaveData::CARD_LOCK) == 0;
}

void WeaponCard::ClearCache() {
    CardBase::ClearCache();
    // Dropping the sprite makes the next InGameSprite call load it again.
    m_InGameSprite.reset();
}

std::shared_ptr<zv::ImageAsset> WeaponCard::InGameSprite() {
    if (!m_InGameSprite)
        m_InGameSprite =
            ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(InGameSpritePath, ".png", ItemName);
    return m_InGameSprite;
}

std::string WeaponCard::GetWeaponStatsText(int UpLevel) const {
    if (!Stats) return {};
    const RunData* run = RunData::Instance();
    std::unique_ptr<WeaponStats> live;
    const auto* ranged = dynamic_cast<const RangedWeaponStats*>(Stats.get());
    const auto* melee = dynamic_cast<const MeleeWeaponStats*>(Stats.get());
    // The ranged or melee path needs both the card's AttackType and the template's real class to
    // agree.
    if (IsRangedWeapon() && ranged)
        live = WeaponService::InitRangedStats(run, ranged, CardNumber, UpLevel, &CardTypes, &Effects, false);
    else if (!IsRangedWeapon() && melee)
        live = WeaponService::InitMeleeStats(run, melee, CardNumber, UpLevel, &CardTypes, &Effects, false);
    else // a template of the other kind keeps its own values
        live =
            WeaponService::InitBaseStats(run, Stats.get(), CardNumber, UpLevel, &CardTypes, &Effects, false);
    return live->GetText(run, *Stats, CardNumber, UpLevel);
}

void WeaponCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("AttackType", AttackType);
    r.Field("InGameSpritePath", InGameSpritePath);
    r.Field("BaseWeaponPrice", BaseWeaponPrice);
    r.Field("WeaponLevel", WeaponLevel);
    r.Field("WeaponDefaultLock", WeaponDefaultLock);
    // Stats belongs to this card, while the higher tier is only a reference to another card.
    r.Owned("Stats", Stats);
    r.Ref("HigherLevelCard", HigherLevelCard);
    r.Field("RecommendWeapons", RecommendWeapons);
    r.Field("RecommendProps", RecommendProps);
    r.Field("RecommendLevelUps", RecommendLevelUps);
}
