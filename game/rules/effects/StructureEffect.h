#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/weapons/RangedWeaponStats.h"

// One structure kind the participant places in the arena. Joins "structures".
class StructureEffect : public Effect {
public:
    std::string GetID() const override { return "structure"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    // The description is the translated text alone.
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override { return {}; }
    void CheckKeys(std::string_view) const override {}

    // Seconds between spawns in a wave; -1 spawns only at the wave's first structure tick.
    int SpawnCooldown = -1;
    std::string TemplatePath;
    std::unique_ptr<RangedWeaponStats> Stats;
    // The structure's own effects (weapon markers); not owned.
    std::vector<Effect*> Effects;
    // When not -1, the radius around the local player new structures are placed in.
    int SpawnAroundPlayer = -1;
    bool CanBeGrouped = true;

    // The structure's object template, looked up from TemplatePath on first read and kept;
    // a missing one logs the asset line and is looked up again on the next read.
    zv::PrefabId Template();

    void Describe(zv::GraphReader& r);

private:
    zv::PrefabId m_Template;
};
