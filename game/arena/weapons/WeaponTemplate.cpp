/*
 * Builds a weapon's object tree from its JSON settings. The three registering functions hand Build
 * to TemplateLoader as the builder, so a weapon has the same structure whichever way its template
 * was registered. Build settles the layer and the kind, creates the children with their colliders,
 * and adds the shooting behaviour and the weapon last. An unknown layer or class logs a warning
 * and building goes on with a fallback.
 */
#include "game/arena/weapons/WeaponTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/weapons/MeleeWeapon.h"
#include "game/arena/weapons/MeleeWeaponShootingBehavior.h"
#include "game/arena/weapons/RangeWeapon.h"
#include "game/arena/weapons/RangedWeaponShootingBehavior.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr auto* Member = &TemplateLoader::Member;

// Each coordinate falls back to 0 on its own, so a point may give just x or just y.
zv::Vec3 Point(const Json& j, const char* key, std::string_view where) {
    const Json& p = Member(j, key);
    return {UnitTemplate::Read<float>(p, "x", 0.0f, where), UnitTemplate::Read<float>(p, "y", 0.0f, where),
            0};
}

// The position is set after the parent, so it counts from the parent and not from the world
// origin.
zv::GameObject* Child(zv::GameObject& parent, const char* name, zv::Vec3 at, int layer) {
    zv::GameObject* obj = zv::GameObject::Create(name);
    obj->SetLayer(layer);
    obj->GetTransform().SetParent(&parent.GetTransform(), false);
    obj->GetTransform().SetLocalPosition(at);
    return obj;
}

} // namespace

void WeaponTemplate::Build(zv::GameObject& root, const Json& s, std::string_view where) {
    const std::string layerName = UnitTemplate::Read<std::string>(s, "layer", "Player_Weapon", where);
    int layer = zv::Physics2D::NameToLayer(layerName);
    // A negative index means the name is not a known layer; layer 0 stands in so that the weapon
    // is still built.
    if (layer < 0) {
        zv::Log::WarningF("{}: unknown layer \"{}\"", where, layerName);
        layer = 0;
    }
    root.SetLayer(layer);
    const std::string kind = UnitTemplate::Read<std::string>(s, "class", "RangeWeapon", where);
    const bool melee = kind == "MeleeWeapon";
    // Any other class name only warns: melee stays false, so the object becomes a ranged weapon.
    if (!melee && kind != "RangeWeapon") zv::Log::WarningF("{}: unknown weapon class \"{}\"", where, kind);

    // The parts come first: the weapon finds them when it is added.
    zv::GameObject* sprite = Child(root, "Sprite", Point(s, "sprite", where), layer);
    sprite->AddComponent<zv::SpriteRenderer>()->SetSortingLayerName("Player");
    auto* blade = sprite->AddComponent<zv::BoxCollider2D>(zv::Vec2{1, 1});
    blade->SetIsTrigger(true);
    blade->SetUseQuery(true);
    blade->SetEnabled(false);
    sprite->AddComponent<HitBox>();
    // A child of the sprite, not of the root, so it follows the attack movement. Its offset adds
    // to the sprite's: with the sprite at x 5 and the muzzle at x 20, it sits 25 from the root
    // while the sprite is unturned and unscaled.
    Child(*sprite, "Muzzle", Point(s, "muzzle", where), layer);
    Child(root, "Attach", Point(s, "attach", where), layer);
    zv::GameObject* range = Child(root, "Range", {}, layer);
    auto* circle = range->AddComponent<zv::CircleCollider2D>(1.0f);
    circle->SetIsTrigger(true);
    circle->SetUseQuery(true);
    range->AddComponent<TriggerRelay>();

    if (melee) {
        // The shooting behaviour goes on before the weapon, which looks for it at creation just as
        // it does for the children.
        root.AddComponent<MeleeWeaponShootingBehavior>();
        root.AddComponent<MeleeWeapon>();
    } else {
        root.AddComponent<RangedWeaponShootingBehavior>();
        root.AddComponent<RangeWeapon>();
    }
}

// Path and settings are taken by value and moved on, so a caller passing temporaries does not copy
// the document.
zv::PrefabId WeaponTemplate::Register(std::string path, Json settings) {
    return TemplateLoader::Register(std::move(path), std::move(settings), Build);
}

zv::PrefabId WeaponTemplate::RegisterFromContent(std::string_view path) {
    return TemplateLoader::RegisterFromContent(path, "weapon", Build);
}

zv::PrefabId WeaponTemplate::Ensure(std::string_view path) {
    return TemplateLoader::Ensure(path, "weapon", Build);
}
