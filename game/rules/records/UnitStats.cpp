/*
 * Reads a unit type's authored values and resolves its object template lazily. The id is cached in
 * the shared record, so one successful lookup serves every unit of the type.
 */
#include "game/rules/records/UnitStats.h"

#include <fmt/format.h>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"

zv::PrefabId UnitStats::Template() {
    // A template given through SetTemplate skips the lookup. Once an id is cached, a changed
    // TemplatePath has no effect until UnloadTemplate clears it.
    if (!m_Template) {
        m_Template = zv::Prefabs::Find(TemplatePath);
        // The same line as every other asset loaded by path.
        if (!m_Template) zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", TemplatePath));
    }
    return m_Template;
}

void UnitStats::Describe(zv::GraphReader& r) {
    r.Field("TemplatePath", TemplatePath);
    r.Field("Health", Health);
    r.Field("HealthIncreaseEachWave", HealthIncreaseEachWave);
    r.Field("Speed", Speed);
    r.Field("SpeedRandomization", SpeedRandomization);
    r.Field("Damage", Damage);
    r.Field("DamageIncreaseEachWave", DamageIncreaseEachWave);
    r.Field("CoinsDropped", CoinsDropped);
    r.Field("BaseDropChance", BaseDropChance);
    r.Field("ItemDropChance", ItemDropChance);
    r.Field("AttackCD", AttackCD);
    r.Field("knockback_resistance", knockback_resistance);
    r.Field("can_drop_consumables", can_drop_consumables);
    r.Field("always_drop_consumables", always_drop_consumables);
    r.Field("Armor", Armor);
    r.Field("ArmorIncreaseEachWave", ArmorIncreaseEachWave);
    r.Field("UnitInformation", UnitInformation);
    r.Field("Remarks", Remarks);
}
