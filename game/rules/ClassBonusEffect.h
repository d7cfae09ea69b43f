/*
 * Holds the data of a bonus aimed at one weapon class: the class, the weapon property to raise and
 * a separate name for display.
 */
#pragma once
#include <string>

#include "game/frame/CardType.h"
#include "game/rules/Effect.h"

// Weapons of class CardType get value added to their property StatName. Joins
// "weapon_class_bonus".
class ClassBonusEffect : public Effect {
public:
    std::string GetID() const override { return "class_bonus"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    // Does nothing, so EffectKinds::CheckKeys passes over this kind whatever names its fields
    // hold.
    void CheckKeys(std::string_view) const override {}

    ::CardType CardType = static_cast<::CardType>(0);
    std::string StatDisplayedName = "stat_damage";
    std::string StatName = "Damage";

    void Describe(zv::GraphReader& r);
};
