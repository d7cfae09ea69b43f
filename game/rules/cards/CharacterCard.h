#pragma once
#include <string>
#include <vector>

#include "game/rules/cards/CardBase.h"

class AppearanceData;
class WeaponCard;

// A playable character: its starting weapons, the sprites it puts on the body and the
// player's progress with it (best difficulty won, bought level, best endless run).
class CharacterCard : public CardBase {
public:
    bool DefaultLockState = false;
    std::string FirstWeaponContent;
    // Not owned.
    std::vector<WeaponCard*> FirstWeapons;
    std::string AppearanceContent;
    // Not owned.
    std::vector<AppearanceData*> AppearanceDatas;
    std::vector<std::string> WantedTags;
    std::vector<int> MixLimit;
    // Card numbers, in decimal, of the starting weapons to offer first.
    std::vector<std::string> RecommendWeapons;

    int Level() const override;
    int LevelUp() const override;
    int EndLessLevel() const override;
    int EndLessDiff() const override;
    bool IsLock() const override;
    void EquipThis(RunData& runData) override;
    void ClearCache() override;

    // The starting weapons with the recommended ones first, in the order recommended.
    std::vector<WeaponCard*> GetFirstWeapons(int& RecommendWeaponsNum) const;
    // Rewarded adverts watched towards unlocking the character (never reset).
    void SetADPro(int value) const;
    int GetADPro() const;

    void Describe(zv::GraphReader& r);
};
