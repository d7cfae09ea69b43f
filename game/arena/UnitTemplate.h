#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"

namespace zv {
class AudioClip;
class GameObject;
} // namespace zv

class Unit;

// Object templates of arena units, authored as JSON:
//   {"class": "Neutral", "layer": "Neutral", "DataName": "Tree", "m_ScaleFactor": 100,
//    "body": {"radius": 20}, "hurtbox": {"radius": 32, "layer": "Neutral"},
//    "BoneContainer": {"x": 0, "y": 8}, "fields": {"NumberOfHitsBeforeDying": 8}}
// The root gets a dynamic rigid body, a solid body circle (when "body" is given) and the
// class's component; the hurt box is a child trigger circle, the armature goes on the
// "BoneContainer" child (placed as given, else made at the unit's origin). Unit fields left out keep their
// defaults; a field of the wrong type logs a line and keeps its default.
class UnitTemplate {
public:
    // Adds the class's component to a unit's root and reads its own fields from "fields".
    using ClassFactory = std::function<Unit*(zv::GameObject& root, const nlohmann::ordered_json& fields)>;

    // The classes this library knows ("Unit", "Neutral") plus those registered by the
    // monsters, players and structures. Registering a name again replaces it.
    static void RegisterClass(std::string name, ClassFactory factory);
    static bool HasClass(std::string_view name);

    // Registers the template at path with these settings (an unknown class logs at build time).
    static zv::PrefabId Register(std::string path, nlohmann::ordered_json settings);
    // Registers the JSON document found at the content path under that same path; false,
    // with a log line, when it is missing or not an object.
    static bool RegisterFromContent(std::string_view path);

    // Reads a typed member; the fallback when absent, and a log line when of another type.
    template <class T>
    static T Read(const nlohmann::ordered_json& j, std::string_view key, T fallback, std::string_view where);

    // The sound clip named by a content path member; none when the member is absent or
    // empty, and none with a log line when the clip does not load.
    static std::shared_ptr<zv::AudioClip> ReadClip(const nlohmann::ordered_json& j, std::string_view key,
                                                   std::string_view where);
};
