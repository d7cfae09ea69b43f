#pragma once

namespace zv {
class Component;
class GraphReader;
} // namespace zv

enum class BurningType : int { ELEMENTAL = 0, ENGINEERING = 1 };

// A burning status: chance to ignite, damage per tick, ticks, spreads. A plain value:
// the participant's global bonus, each weapon's live stats and each burning unit hold
// their own copy.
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

    // Adds the four amounts of other; the type and the source stay.
    void Merge(const BurningData& other) {
        Chance += other.Chance;
        Damage += other.Damage;
        Duration += other.Duration;
        Spread += other.Spread;
    }
    // Takes the four amounts of other off; the type and the source stay.
    void Remove(const BurningData& other) {
        Chance -= other.Chance;
        Damage -= other.Damage;
        Duration -= other.Duration;
        Spread -= other.Spread;
    }
    // A copy of every field; the source is the same component.
    BurningData Clone() const { return *this; }

    // Content: the authored amounts and type (the source is set at run time).
    void Describe(zv::GraphReader& r);
};
