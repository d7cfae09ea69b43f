/*
 * Enters a structure effect in the run's effect lists, takes it out again, and reads its authored
 * fields.
 */
#include "game/rules/StructureEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/RunData.h"

void StructureEffect::Apply(RunData& rundata) {
    JoinList<StructureEffect>(rundata.Effects, EffectKey::structures, this);
}

// Must name the same list key as Apply, or the entry would stay behind.
void StructureEffect::UnApply(RunData& rundata) {
    LeaveList<StructureEffect>(rundata.Effects, EffectKey::structures, this);
}

// Stats is read as owned by this effect, while Effects holds references.
void StructureEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("SpawnCooldown", SpawnCooldown);
    r.Field("TemplatePath", TemplatePath);
    r.Owned("Stats", Stats);
    r.RefList("Effects", Effects);
    r.Field("SpawnAroundPlayer", SpawnAroundPlayer);
    r.Field("CanBeGrouped", CanBeGrouped);
}
