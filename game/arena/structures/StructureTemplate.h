#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"

// Object templates of the player structures, authored as JSON:
//   {"class": "Turret", "layer": "Structure", "sprite": "sprites/structures/turret",
//    "range": {"layer": "Player_Weapon"}, "muzzle": {"x": 0, "y": 12},
//    "touch": {"radius": 24, "layer": "Player_Weapon"}, "trigger": {"radius": 20, "layer": "Player_Weapon"},
//    "fields": {"ShootDuration": 0.3, "ShootFrame": 0.1, "DeathDuration": 0, "m_ShootingSpeed": 1,
//               "PressedSpritePath": "sprites/structures/mine_pressed", "PressedSounds": ["..."],
//               "SlowSound": "...", "m_Area": 1.5}}
// Classes: Turret, FlameTurret, Garden, WanderingBot (turrets: the child "Range" is the range
// trigger, sized by the stats, with its relay, and "Muzzle" where shots start; the bot adds
// its harmless touch box "SlowHitBox") and LandMine (the child "Trigger" with its relay). The
// picture sits on the child "Body". Triggers are query triggers, which follow their object.
// An unknown class or layer, or a field of the wrong type, logs a line and keeps its default.
class StructureTemplate {
public:
    static zv::PrefabId Register(std::string path, nlohmann::ordered_json settings);
    static zv::PrefabId RegisterFromContent(std::string_view path);
    // The registered template at path, else the content's document registered now.
    static zv::PrefabId Ensure(std::string_view path);
    static void Build(zv::GameObject& root, const nlohmann::ordered_json& settings, std::string_view where);
};
