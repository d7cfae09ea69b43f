/*
 * Reads a character's progress and lock state from the settings store instead of the fields in
 * CardBase, so a change there shows at the next call. Equipping adds the character's sprites to
 * the card's effects, and GetFirstWeapons orders the starting weapons for the choice offered to
 * the player.
 */
#include "game/rules/cards/CharacterCard.h"

#include <algorithm>
#include <charconv>

#include "engine/content/GraphReader.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/NumberList.h"
#include "game/rules/run/RunData.h"

int CharacterCard::Level() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LEVEL);
}

int CharacterCard::LevelUp() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LEVEL_UP);
}

int CharacterCard::EndLessLevel() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_END_LESS_LEVEL);
}

int CharacterCard::EndLessDiff() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_END_LESS_DIFF);
}

// Either the configuration switch or DefaultLockState opens the character before the store is
// read; otherwise a stored 0 means locked.
bool CharacterCard::IsLock() const {
    if (ClientStaticConfig::Instance()->EnableLockRole || DefaultLockState) return false;
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LOCK) == 0;
}

// The sprites are handed over after the base class has applied the effects.
void CharacterCard::EquipThis(RunData& runData) {
    CardBase::EquipThis(runData);
    runData.AddItemDisplayed(AppearanceDatas);
}

// Also clears the linked sprites and starting weapons, which are shared objects, so other cards
// using them will load their images again.
void CharacterCard::ClearCache() {
    CardBase::ClearCache();
    for (auto it = AppearanceDatas.rbegin(); it != AppearanceDatas.rend(); ++it)
        if (*it) (*it)->ClearCache();
    for (auto it = FirstWeapons.rbegin(); it != FirstWeapons.rend(); ++it)
        if (*it) (*it)->ClearCache();
}

// Picks from a copy, leaving FirstWeapons as authored. With weapons 1, 2, 3 and recommendations 3
// then 1, the result is 3, 1, 2 and RecommendWeaponsNum is 2, the length of the recommended front
// part.
std::vector<WeaponCard*> CharacterCard::GetFirstWeapons(int& RecommendWeaponsNum) const {
    std::vector<WeaponCard*> rest = FirstWeapons;
    std::vector<WeaponCard*> first;
    for (const std::string& text : RecommendWeapons)
        ForEachListedNumber(text, [&](int number) {
            // Null entries never match a number, so they stay in the rest and can appear in the
            // result.
            const auto it = std::find_if(rest.begin(), rest.end(),
                                         [&](const WeaponCard* w) { return w && w->CardNumber == number; });
            // A number that is not a starting weapon is skipped. As a picked weapon leaves the
            // rest, repeating its number does not add it twice.
            if (it == rest.end()) return;
            first.push_back(*it);
            rest.erase(it);
        });
    RecommendWeaponsNum = static_cast<int>(first.size());
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void CharacterCard::SetADPro(int value) const {
    SaveData::SetCardInt(ItemName, SaveData::CARD_TODAY_AD_PRO, value);
}

int CharacterCard::GetADPro() const {
    return SaveData::GetCardInt(ItemName, SaveData::CARD_TODAY_AD_PRO);
}

void CharacterCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("DefaultLockState", DefaultLockState);
    r.Field("FirstWeaponContent", FirstWeaponContent);
    r.RefList("FirstWeapons", FirstWeapons);
    r.Field("AppearanceContent", AppearanceContent);
    r.RefList("AppearanceDatas", AppearanceDatas);
    r.Field("WantedTags", WantedTags);
    r.Field("MixLimit", MixLimit);
    r.Field("RecommendWeapons", RecommendWeapons);
}
