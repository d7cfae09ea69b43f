#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"

// Object templates of the player characters' weapons, authored as JSON:
//   {"class": "MeleeWeapon", "layer": "Player_Weapon", "sprite": {"x": 0, "y": 0},
//    "attach": {"x": -10, "y": 0}, "muzzle": {"x": 20, "y": 0}}
// The root carries the weapon and its shooting behaviour ("MeleeWeapon" or "RangeWeapon")
// and turns to aim; the child "Sprite" carries the picture (the card's, set when the weapon
// is enabled), the hit box on a query trigger box (fitted to the picture then, and off
// until an attack) and the child "Muzzle"; "Attach" is the point that sits on the ring;
// "Range" is the detection circle (a query trigger with its relay) on the layer. Query
// triggers follow their transforms, so the blade's box moves with the sprite.
class WeaponTemplate {
public:
    static zv::PrefabId Register(std::string path, nlohmann::ordered_json settings);
    // The document at the content path registered under that path; none, with a log line,
    // when it is missing or not an object.
    static zv::PrefabId RegisterFromContent(std::string_view path);
    // The registered template at path, else the content's document registered now.
    static zv::PrefabId Ensure(std::string_view path);
    static void Build(zv::GameObject& root, const nlohmann::ordered_json& settings, std::string_view where);
};
