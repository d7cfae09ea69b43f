#pragma once
#include <string>

#include "engine/core/Prefabs.h"

namespace zv {
class GraphReader;
}

// One unit type: the base values of a monster, a boss or a player character, shared by every
// unit of that type for the whole process.
class UnitStats {
public:
    // Content path of the unit's object template; also the key of its first sighting.
    std::string TemplatePath;
    int Health = 3;
    float HealthIncreaseEachWave = 2.0f;
    int Speed = 250;
    // Each unit's speed varies by a whole number from -this up to this - 1.
    int SpeedRandomization = 0;
    int Damage = 1;
    float DamageIncreaseEachWave = 1.0f;
    int CoinsDropped = 1;
    float BaseDropChance = 1.0f;
    float ItemDropChance = 1.0f;
    float AttackCD = 1.0f;
    // Fraction of knockback ignored.
    float knockback_resistance = 0.0f;
    bool can_drop_consumables = true;
    bool always_drop_consumables = false;
    int Armor = 0;
    float ArmorIncreaseEachWave = 0.0f;
    // Text key of the description shown when the unit is first sighted.
    std::string UnitInformation;
    std::string Remarks;

    // The unit's object template, looked up from TemplatePath on first use and kept. A missing
    // template logs one line and yields none; the next read tries again.
    zv::PrefabId Template();
    void SetTemplate(zv::PrefabId value) { m_Template = value; }
    void UnloadTemplate() { m_Template = zv::PrefabId{}; }
    // Whether a template is cached (no lookup).
    bool HasTemplate() const { return static_cast<bool>(m_Template); }

    void Describe(zv::GraphReader& r);

private:
    zv::PrefabId m_Template;
};
