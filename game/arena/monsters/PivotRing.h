#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {
class GameObject;
}

class Pivot;
class Unit;

// The turning ring of a monster or a boss, on a "Pivot" child of its root:
//   "pivot": {"RotationSpeed": 1.5,
//             "riders": {"projectile": "Prefabs/Projectiles/EnemyRingOrb", "count": 4}}
// The riders are ring projectiles made from the content template, spread evenly round the
// ring, each on an arm of its own along which it moves out. They belong to the monster's
// template and never to the projectile pool.
Pivot* BuildPivotRing(zv::GameObject& root, const nlohmann::ordered_json& pivot, std::string_view where);

// Starts a new life of the ring's riders: each back at the centre, switched on (one that hit
// and vanished in the last life comes back) and its hits credited to the owner.
void ResetPivotRiders(Pivot& pivot, Unit* owner);
