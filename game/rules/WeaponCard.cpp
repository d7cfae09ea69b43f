/*
 * Supplies a weapon's bought level and lock state from the settings store, and its in-game sprite
 * from a cache filled on demand.
 */
#include "game/rules/WeaponCard.h"

#include "engine/content/GraphReader.h"
#include "engine/render/SpriteImage.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveData.h"

int WeaponCard::LevelUp() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LEVEL_UP);
}

// A true WeaponDefaultLock opens the weapon whatever the store holds; otherwise a stored 0 means
// locked.
bool WeaponCard::IsLock() const {
    return !WeaponDefaultLock && SaveData::GetCardInt(ItemName, SaveData::CARD_LOCK) == 0;
}

// Releases just the card's own references; a sprite still held elsewhere stays alive.
void WeaponCard::ClearCache() {
    CardBase::ClearCache();
    m_InGameSprite.reset();
}

// A failed load leaves the pointer empty, so the next call tries again.
std::shared_ptr<zv::SpriteImage> WeaponCard::InGameSprite() {
    if (!m_InGameSprite)
        m_InGameSprite =
            ExtensionsStatic::GetAssestWithPath<zv::SpriteImage>(InGameSpritePath, ".png", ItemName);
    return m_InGameSprite;
}

void WeaponCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("AttackType", AttackType);
    r.Field("InGameSpritePath", InGameSpritePath);
    r.Field("BaseWeaponPrice", BaseWeaponPrice);
    r.Field("WeaponLevel", WeaponLevel);
    r.Field("WeaponDefaultLock", WeaponDefaultLock);
    r.Owned("Stats", Stats);
    r.Ref("HigherLevelCard", HigherLevelCard);
    r.Field("RecommendWeapons", RecommendWeapons);
    r.Field("RecommendProps", RecommendProps);
    r.Field("RecommendLevelUps", RecommendLevelUps);
}
