#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {
class GameObject;
}

class AttackBehavior;

// The attack behaviours a monster template can name:
//   "attack": {"kind": "ShootingAttackBehavior", "ProjectileScene": "Prefabs/Projectiles/Spore",
//              "NumberProjectiles": 3, "ProjectileSpread": 0.3}
// The kind's authored fields follow its name; fields left out keep their defaults. A shooting
// attack's projectile template is registered from the content on first use.
class AttackBehaviorKinds {
public:
    // Adds the behaviour the entry names to obj; none, with a log line, for an unknown kind.
    static AttackBehavior* Add(zv::GameObject& obj, const nlohmann::ordered_json& entry,
                               std::string_view where);
};
