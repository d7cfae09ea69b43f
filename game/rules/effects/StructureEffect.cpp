/*
 * Registers a structure in the structures list, loads its settings and finds its object template
 * on demand. Describe only reads the path; the first Template call does the lookup.
 */
#include "game/rules/effects/StructureEffect.h"

#include <fmt/format.h>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "game/rules/run/RunData.h"

void StructureEffect::Apply(RunData& rundata) {
    JoinList<StructureEffect>(rundata.Effects, EffectKey::structures, this);
}

void StructureEffect::UnApply(RunData& rundata) {
    LeaveList<StructureEffect>(rundata.Effects, EffectKey::structures, this);
}

void StructureEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("SpawnCooldown", SpawnCooldown);
    r.Field("TemplatePath", TemplatePath);
    r.Owned("Stats", Stats);
    r.RefList("Effects", Effects);
    r.Field("SpawnAroundPlayer", SpawnAroundPlayer);
    r.Field("CanBeGrouped", CanBeGrouped);
}

zv::PrefabId StructureEffect::Template() {
    // Only a found id ends the search. After a failure the empty id is returned, so callers must
    // expect one.
    if (!m_Template) {
        m_Template = zv::Prefabs::Find(TemplatePath);
        if (!m_Template) zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", TemplatePath));
    }
    return m_Template;
}
