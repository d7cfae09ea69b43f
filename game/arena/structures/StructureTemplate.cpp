/*
 * Builds a structure's object tree from its JSON settings: the root with its picture child, then
 * the trigger children its class needs, then the class's component with its fields. The children
 * come before the component because the component's Awake looks for them. Fields missing from the
 * settings fall back to the defaults given at each read. The registration functions hand Build to
 * the template loader, which ties it to a path.
 */
#include "game/arena/structures/StructureTemplate.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/structures/LandMine.h"
#include "game/arena/structures/Turret.h"
#include "game/arena/structures/WanderingBot.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr auto* Member = &TemplateLoader::Member;

// An unknown name is logged and becomes layer 0, so the build goes on and the caller has no
// failure to handle.
int LayerOf(const Json& j, const char* fallback, std::string_view where) {
    const std::string name = UnitTemplate::Read<std::string>(j, "layer", fallback, where);
    const int id = zv::Physics2D::NameToLayer(name);
    if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, name);
    return id < 0 ? 0 : id;
}

// The layer is passed in rather than copied from the parent, since the trigger children by default
// sit on another layer than the root.
zv::GameObject* Child(zv::GameObject& parent, const char* name, int layer) {
    zv::GameObject* obj = zv::GameObject::Create(name);
    obj->SetLayer(layer);
    obj->GetTransform().SetParent(&parent.GetTransform(), false);
    return obj;
}

zv::CircleCollider2D* QueryCircle(zv::GameObject& obj, float radius) {
    auto* circle = obj.AddComponent<zv::CircleCollider2D>(radius);
    circle->SetIsTrigger(true);
    circle->SetUseQuery(true);
    return circle;
}

// An empty or missing path gives null without trying to load, so null stands for "no sound".
std::shared_ptr<zv::AudioClip> Clip(const Json& f, const char* key, std::string_view where) {
    const std::string path = UnitTemplate::Read<std::string>(f, key, "", where);
    return path.empty() ? nullptr : zv::AudioClip::Load(path);
}

void ReadAnimator(Structure& s, const Json& f, std::string_view where) {
    StructureAnimator& a = s.m_Animator;
    a.ShootDuration = UnitTemplate::Read<float>(f, "ShootDuration", a.ShootDuration, where);
    a.ShootFrame = UnitTemplate::Read<float>(f, "ShootFrame", a.ShootFrame, where);
    // The default here is 0, not the animator's own 0.3: a kind that names no death time has no
    // death animation, and Structure::Die then finishes it at once.
    a.DeathDuration = UnitTemplate::Read<float>(f, "DeathDuration", 0.0f, where);
    s.BodySpritePath = UnitTemplate::Read<std::string>(f, "BodySpritePath", s.BodySpritePath, where);
}

// Shared by each turret class: makes the range trigger and the muzzle, adds the component of class
// T, then reads the fields into it. Turret::Awake finds the relay by its type and the muzzle by
// its name, so renaming the "Muzzle" child would cut that link.
template <class T> T* MakeTurret(zv::GameObject& root, const Json& s, const Json& f, std::string_view where) {
    zv::GameObject* range = Child(root, "Range", LayerOf(Member(s, "range"), "Player_Weapon", where));
    // The radius of 1 is only a start value; Turret::SetData replaces it with the maxRange of the
    // live stats.
    QueryCircle(*range, 1.0f);
    range->AddComponent<TriggerRelay>();
    zv::GameObject* muzzle = Child(root, "Muzzle", root.Layer());
    const Json& m = Member(s, "muzzle");
    muzzle->GetTransform().SetLocalPosition(
        {UnitTemplate::Read<float>(m, "x", 0.0f, where), UnitTemplate::Read<float>(m, "y", 0.0f, where), 0});
    T* turret = root.AddComponent<T>();
    ReadAnimator(*turret, f, where);
    // The component's own value is the fallback, so a class can bring its own default speed.
    turret->m_ShootingSpeed = UnitTemplate::Read<float>(f, "m_ShootingSpeed", turret->m_ShootingSpeed, where);
    return turret;
}

} // namespace

void StructureTemplate::Build(zv::GameObject& root, const Json& s, std::string_view where) {
    // Set before the children are made, because "Body" and "Muzzle" copy the root's layer.
    root.SetLayer(LayerOf(s, "Structure", where));
    const std::string picture = UnitTemplate::Read<std::string>(s, "sprite", "", where);
    zv::GameObject* body = Child(root, "Body", root.Layer());
    auto* sprite = body->AddComponent<zv::SpriteRenderer>();
    sprite->SetSortingLayerName("Structure");
    // No picture named is accepted in silence; only a named one that cannot be set is logged. The
    // renderer stays in both cases.
    if (!picture.empty() && !sprite->SetSprite(picture))
        zv::Log::WarningF("{}: no sprite \"{}\"", where, picture);

    const Json& f = Member(s, "fields");
    const std::string kind = UnitTemplate::Read<std::string>(s, "class", "Turret", where);
    // The mine gets no range or muzzle. Its trigger keeps the authored radius, 20 by default, as
    // the stats do not size it.
    if (kind == "LandMine") {
        const Json& t = Member(s, "trigger");
        zv::GameObject* trigger = Child(root, "Trigger", LayerOf(t, "Player_Weapon", where));
        QueryCircle(*trigger, UnitTemplate::Read<float>(t, "radius", 20.0f, where));
        trigger->AddComponent<TriggerRelay>();
        auto* mine = root.AddComponent<LandMine>();
        ReadAnimator(*mine, f, where);
        mine->PressedSpritePath = UnitTemplate::Read<std::string>(f, "PressedSpritePath", "", where);
        mine->m_Area = UnitTemplate::Read<float>(f, "m_Area", mine->m_Area, where);
        // Entries that are not strings, or whose clip does not load, are dropped, so the mine
        // picks its press sound among loaded clips only. A missing list leaves the mine silent.
        if (auto it = f.find("PressedSounds"); it != f.end() && it->is_array())
            for (const Json& p : *it)
                if (p.is_string())
                    if (auto clip = zv::AudioClip::Load(p.get<std::string>()))
                        mine->PressedSounds.push_back(clip);
    } else if (kind == "WanderingBot") {
        const Json& t = Member(s, "touch");
        zv::GameObject* touch = Child(root, "SlowHitBox", LayerOf(t, "Player_Weapon", where));
        QueryCircle(*touch, UnitTemplate::Read<float>(t, "radius", 24.0f, where));
        // This child carries a hit box and no relay, so the relay on "Range" stays the only one
        // that a search of the children can find.
        touch->AddComponent<HitBox>();
        auto* bot = MakeTurret<WanderingBot>(root, s, f, where);
        bot->SlowSound = Clip(f, "SlowSound", where);
    } else if (kind == "FlameTurret") {
        MakeTurret<FlameTurret>(root, s, f, where);
    } else if (kind == "Garden") {
        MakeTurret<Garden>(root, s, f, where);
    } else {
        // An unknown class is logged and still built as a plain turret; a settings object without
        // a class becomes one with no log line.
        if (kind != "Turret") zv::Log::WarningF("{}: unknown structure class \"{}\"", where, kind);
        MakeTurret<Turret>(root, s, f, where);
    }
}

// All three registrations pass the same Build; this one takes settings already in memory, the two
// below take only a path and the kind "structure".
zv::PrefabId StructureTemplate::Register(std::string path, Json settings) {
    return TemplateLoader::Register(std::move(path), std::move(settings), Build);
}

zv::PrefabId StructureTemplate::RegisterFromContent(std::string_view path) {
    return TemplateLoader::RegisterFromContent(path, "structure", Build);
}

zv::PrefabId StructureTemplate::Ensure(std::string_view path) {
    return TemplateLoader::Ensure(path, "structure", Build);
}
