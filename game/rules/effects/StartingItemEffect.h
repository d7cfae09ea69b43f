#pragma once
#include "game/rules/effects/Effect.h"

// Grants the card Item value times at run start: it goes into the card list under Key.
class StartingItemEffect : public Effect {
public:
    std::string GetID() const override { return "starting_item"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    // Authored kind and number of the item; not read by the rules.
    int ItemType = 0;
    int ItemNumber = 0;
    // Not owned.
    CardBase* Item = nullptr;

    void Describe(zv::GraphReader& r);
};
