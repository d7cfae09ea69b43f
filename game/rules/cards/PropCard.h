#pragma once
#include <string>
#include <vector>

#include "game/rules/cards/CardBase.h"

class AppearanceData;

// An item.
class PropCard : public CardBase {
public:
    // The item every mix run owns; it counts as unlocked during such a run.
    static constexpr int MIX_ITEM_NUMBER = 100170;

    // Tier 1 to 4.
    int PropLevel = 0;
    int BasePropPrice = 0;
    bool PropDefaultLock = false;
    std::string AppearanceContent;
    // Not owned.
    std::vector<AppearanceData*> AppearanceDatas;
    // For an item of type Astrict: how many copies a participant may own.
    int NumberLimit = 0;
    std::vector<std::string> Tags;

    int Level() const override { return PropLevel; }
    bool IsLock() const override;
    bool IsDefaultLock() const override { return PropDefaultLock; }
    int CardPrice() const override { return BasePropPrice; }
    void EquipThis(RunData& runData) override;

    void Describe(zv::GraphReader& r);
};
