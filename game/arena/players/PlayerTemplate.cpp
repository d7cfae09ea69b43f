/*
 * Builds the child objects of a player character from its JSON entry and hands them to its
 * controller. BuildParts runs first and returns pointers to the objects and components it made;
 * Bind then copies those pointers, the weapon paths and the loaded sounds into the controller. An
 * unknown layer name or a sound that fails to load logs a warning tagged with "where", and
 * building goes on without it.
 */
#include "game/arena/players/PlayerTemplate.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/PlayerController.h"

namespace {

using Json = nlohmann::ordered_json;

// x and y are offsets from the root, each 0 where the entry leaves it out.
zv::GameObject* Child(zv::GameObject& root, const char* name, const Json& at, std::string_view where) {
    zv::GameObject* obj = zv::GameObject::Create(name);
    obj->GetTransform().SetParent(&root.GetTransform(), false);
    obj->GetTransform().SetLocalPosition({UnitTemplate::Read<float>(at, "x", 0.0f, where),
                                          UnitTemplate::Read<float>(at, "y", 0.0f, where), 0});
    return obj;
}

constexpr auto* Entry = &TemplateLoader::Member;

// A trigger circle with its relay, on the entry's layer (the root's when it names none).
TriggerRelay* Area(zv::GameObject& root, const char* name, const Json& spec, float radius,
                   std::string_view where) {
    zv::GameObject* obj = Child(root, name, spec, where);
    int layer = root.Layer();
    const std::string layerName = UnitTemplate::Read<std::string>(spec, "layer", "", where);
    if (!layerName.empty()) {
        const int id = zv::Physics2D::NameToLayer(layerName);
        // A negative id marks a name the physics does not know; the area then keeps the root's
        // layer, as it does for an empty name.
        if (id < 0)
            zv::Log::WarningF("{}: unknown layer \"{}\"", where, layerName);
        else
            layer = id;
    }
    obj->SetLayer(layer);
    // The entry's own radius wins over the caller's: an ItemAttractArea that names none gets 150,
    // an ItemPickupArea 30.
    obj->AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(spec, "radius", radius, where))
        ->SetIsTrigger(true);
    return obj->AddComponent<TriggerRelay>();
}

// A missing key gives an empty list without a warning, since the sounds are optional; a value that
// is not a list also gives an empty one, but is logged.
std::vector<std::shared_ptr<zv::AudioClip>> Clips(const Json& f, const char* key, std::string_view where) {
    std::vector<std::shared_ptr<zv::AudioClip>> clips;
    auto it = f.find(key);
    if (it == f.end()) return clips;
    if (!it->is_array()) {
        zv::Log::WarningF("{}: \"{}\" is not a list of sounds", where, key);
        return clips;
    }
    for (const Json& path : *it) {
        // Entries that are not strings are passed over silently and failed loads are dropped, so
        // the result can be shorter than the JSON list but holds no null clip.
        if (!path.is_string()) continue;
        if (auto clip = zv::AudioClip::Load(path.get<std::string>()))
            clips.push_back(std::move(clip));
        else
            zv::Log::WarningF("{}: sound {} did not load", where, path.get<std::string>());
    }
    return clips;
}

} // namespace

PlayerTemplate::Parts PlayerTemplate::BuildParts(zv::GameObject& root, const Json& f,
                                                 std::string_view where) {
    Parts parts;
    zv::GameObject* body = Child(root, "Body", Entry(f, "Body"), where);
    // This spelling is also the key in the template data; changing it here alone would lose the
    // entry's offset and sorting layer.
    const Json& look = Entry(f, "Appeareance");
    // Hangs under the body rather than the root, so its offset adds to the body's: a body at y 10
    // and a look at y 5 put it 15 above the root, without scaling or rotation.
    zv::GameObject* layer = zv::GameObject::Create("Appeareance");
    layer->GetTransform().SetParent(&body->GetTransform(), false);
    layer->GetTransform().SetLocalPosition({UnitTemplate::Read<float>(look, "x", 0.0f, where),
                                            UnitTemplate::Read<float>(look, "y", 0.0f, where), 0});
    parts.Appeareance = layer->AddComponent<zv::SpriteRenderer>();
    parts.Appeareance->SetSortingLayerName(
        UnitTemplate::Read<std::string>(look, "sortingLayer", "Player", where));
    // The template layer itself shows nothing: copies of it carry the sprites.
    layer->SetActive(false);
    parts.WeaponContainer =
        &Child(root, "WeaponContainer", Entry(f, "WeaponContainer"), where)->GetTransform();
    parts.CameraFollow = &Child(root, "CameraFollow", Entry(f, "CameraFollow"), where)->GetTransform();
    parts.ItemAttractArea = Area(root, "ItemAttractArea", Entry(f, "ItemAttractArea"), 150, where);
    parts.ItemPickupArea = Area(root, "ItemPickupArea", Entry(f, "ItemPickupArea"), 30, where);
    return parts;
}

// CameraFollow is not passed on here; a caller that needs it takes it from the parts.
void PlayerTemplate::Bind(PlayerController& player, const Parts& parts, const Json& f,
                          std::string_view where) {
    player.MeleeWeapon = UnitTemplate::Read<std::string>(f, "MeleeWeapon", "", where);
    player.RangedWeapon = UnitTemplate::Read<std::string>(f, "RangedWeapon", "", where);
    player.WeaponContainer = parts.WeaponContainer;
    player.AppeareanceTemplate = parts.Appeareance;
    player.ItemAttractArea = parts.ItemAttractArea;
    player.ItemPickupArea = parts.ItemPickupArea;
    player.HpRegenSounds = Clips(f, "HpRegenSounds", where);
    player.StepSounds = Clips(f, "StepSounds", where);
    player.AlienSounds = Clips(f, "AlienSounds", where);
}
