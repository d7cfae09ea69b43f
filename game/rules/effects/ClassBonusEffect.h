#pragma once
#include <string>

#include "game/frame/CardType.h"
#include "game/rules/effects/Effect.h"

struct WeaponStatProperty;

// Weapons of class CardType get value added to their property StatName. Joins
// "weapon_class_bonus".
class ClassBonusEffect : public Effect {
public:
    std::string GetID() const override { return "class_bonus"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    // Logs a StatName that names no weapon property, and resolves it.
    void CheckKeys(std::string_view where) const override;

    ::CardType CardType = static_cast<::CardType>(0);
    std::string StatDisplayedName = "stat_damage";
    std::string StatName = "Damage";

    // The weapon property StatName names, looked up once; nullptr when it names none.
    const WeaponStatProperty* StatProperty() const;

    void Describe(zv::GraphReader& r);

private:
    mutable const WeaponStatProperty* m_StatProperty = nullptr;
    mutable bool m_StatResolved = false;
};
