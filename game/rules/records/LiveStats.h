#pragma once

class UnitStats;

// A unit's current or maximum values; a unit holds one of each.
class LiveStats {
public:
    int health = 0;
    int speed = 0;
    int damage = 0;
    int armor = 0;
    // A fraction.
    float dodge = 0.0f;

    // Takes speed, damage, armor and dodge from stats, and health too unless ignore_health.
    void Copy(const LiveStats& stats, bool ignore_health);
    // Health, speed and damage from the unit type; armor and dodge stay as they are.
    void Copy_State(const UnitStats& stats);
};
