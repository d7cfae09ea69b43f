#pragma once
#include <memory>

#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/weapons/WeaponStats.h"

// An item's explosion: joins the list under Key (on hit, on death, on consumables).
class ItemExplodingEffect : public ExplodingEffect {
public:
    std::string GetID() const override { return "item_exploding"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    // Damage template of the explosion.
    std::unique_ptr<::WeaponStats> WeaponStats;

    void Describe(zv::GraphReader& r);
};
