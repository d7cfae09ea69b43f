#pragma once
#include <string>
#include <vector>

#include "game/frame/CardType.h"
#include "game/rules/effects/SetEffects.h"

// The set bonus of one weapon class: entry 0 for 2 weapons of the class, 1 for 3, ...
// 4 for 6 or more. Shared content.
class SuitCardEffect {
public:
    CardType WeaponClass = CardType::Primitive;
    std::vector<::SetEffects> SetBonuses;
    std::string Remarks;

    void Describe(zv::GraphReader& r);
};
