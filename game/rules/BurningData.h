#pragma once

namespace zv {
class Component;
}

enum class BurningType : int { ELEMENTAL = 0, ENGINEERING = 1 };

// A burning status: chance to ignite, damage per tick, ticks, spreads.
class BurningData {
public:
    BurningData() = default;
    BurningData(float chance, float damage, int duration, int spread, ::BurningType burningType)
        : Chance(chance), Damage(damage), Duration(duration), Spread(spread), BurningType(burningType) {}

    float Chance = 0.0f;
    float Damage = 0.0f;
    int Duration = 0;
    int Spread = 0;
    ::BurningType BurningType = ::BurningType::ELEMENTAL;
    // The weapon the burning came from; not owned.
    zv::Component* From = nullptr;
};
