#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace zv

class PlayerController;
class TriggerRelay;

// The parts every player-character template builds under its root, from its "fields":
//   {"MeleeWeapon": path, "RangedWeapon": path,
//    "Body": {"x", "y"}, "Appeareance": {"x", "y", "sortingLayer"},
//    "WeaponContainer": {"x", "y"}, "CameraFollow": {"x", "y"},
//    "ItemAttractArea": {"radius", "layer"}, "ItemPickupArea": {"radius", "layer"},
//    "HpRegenSounds": [paths], "StepSounds": [paths], "AlienSounds": [paths]}
class PlayerTemplate {
public:
    using Json = nlohmann::ordered_json;

    struct Parts {
        zv::SpriteRenderer* Appeareance = nullptr;
        zv::Transform* WeaponContainer = nullptr;
        zv::Transform* CameraFollow = nullptr;
        TriggerRelay* ItemAttractArea = nullptr;
        TriggerRelay* ItemPickupArea = nullptr;
    };

    // The body (carrying the inactive appearance template), the weapon container, the camera
    // point and the attract and pickup circles with their relays.
    static Parts BuildParts(zv::GameObject& root, const Json& fields, std::string_view where);
    // Hands the parts, the weapon template paths and the sounds to the character.
    static void Bind(PlayerController& player, const Parts& parts, const Json& fields,
                     std::string_view where);
};
