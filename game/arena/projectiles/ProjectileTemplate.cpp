/*
 * Builds the object tree of a shot or blast from its JSON settings. Build sets the root's layer,
 * adds sprite and hit box, then picks the component by the "class" text and has it filled from the
 * "fields" block. The order matters: the slowing child copies the root's layer, and the shot or
 * blast component comes after the root's box. Register, RegisterFromContent and Ensure pass Build
 * to the template loader along with the path.
 */
#include "game/arena/projectiles/ProjectileTemplate.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/projectiles/DelayedTaserProjectile.h"
#include "game/arena/projectiles/EnemyProjectileRotating.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/TaserProjectile.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr auto* Member = &TemplateLoader::Member;

// An unknown layer name logs a warning and falls back to layer 0, since the negative answer of
// NameToLayer is no usable index.
int Layer(const Json& s, std::string_view where) {
    const std::string name = UnitTemplate::Read<std::string>(s, "layer", "Player_Projectiles", where);
    const int id = zv::Physics2D::NameToLayer(name);
    if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, name);
    return id < 0 ? 0 : id;
}

// A hit box on obj: a trigger circle tested by query, as every shot and blast is.
HitBox* AddHitBox(zv::GameObject& obj, float radius) {
    auto* circle = obj.AddComponent<zv::CircleCollider2D>(radius);
    circle->SetIsTrigger(true);
    circle->SetUseQuery(true);
    return obj.AddComponent<HitBox>();
}

void AddSprite(zv::GameObject& root, const Json& s, std::string_view where) {
    const std::string picture = UnitTemplate::Read<std::string>(s, "sprite", "", where);
    // No picture named means no renderer at all; one that fails to load is logged, and the
    // renderer stays on the object.
    if (picture.empty()) return;
    auto* sprite = root.AddComponent<zv::SpriteRenderer>();
    if (!sprite->SetSprite(picture))
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", picture));
}

// The field's present value goes in as the default, so a key missing from the JSON leaves what the
// class itself set: a plain Projectile with no DestroyOnLeavingScreen entry keeps true.
void ReadBase(Projectile& p, const Json& f, std::string_view where) {
    p.DestroyOnLeavingScreen =
        UnitTemplate::Read<bool>(f, "DestroyOnLeavingScreen", p.DestroyOnLeavingScreen, where);
}

// Serves the taser and delayed shots too, as they derive from PlayerProjectile; these three fields
// are what the JSON can set on them.
void ReadPlayer(PlayerProjectile& p, const Json& f, std::string_view where) {
    ReadBase(p, f, where);
    p.EnablePhysicsProcess =
        UnitTemplate::Read<bool>(f, "EnablePhysicsProcess", p.EnablePhysicsProcess, where);
    p.RotationSpeed = UnitTemplate::Read<int>(f, "RotationSpeed", p.RotationSpeed, where);
}

void ReadRing(EnemyProjectileRotating& p, const Json& f, std::string_view where) {
    ReadBase(p, f, where);
    p.MinTargetDistance = UnitTemplate::Read<int>(f, "MinTargetDistance", p.MinTargetDistance, where);
    p.MaxTargetDistance = UnitTemplate::Read<int>(f, "MaxTargetDistance", p.MaxTargetDistance, where);
    p.Speed = UnitTemplate::Read<int>(f, "Speed", p.Speed, where);
    p.DetroyOnHit = UnitTemplate::Read<bool>(f, "DetroyOnHit", p.DetroyOnHit, where);
    p.Damage = UnitTemplate::Read<float>(f, "Damage", p.Damage, where);
    p.DamageIncreaseEachWave =
        UnitTemplate::Read<float>(f, "DamageIncreaseEachWave", p.DamageIncreaseEachWave, where);
}

template <class T> T* AddShot(zv::GameObject& root, const Json& s, std::string_view where) {
    // The slowing child comes after the root's own box, which stays the shot's first.
    if (s.contains("slow")) {
        zv::GameObject* slow = zv::GameObject::Create("SlowHitBox");
        // Copies the layer Build has already given the root, so both boxes start out on the same
        // one.
        slow->SetLayer(root.Layer());
        slow->GetTransform().SetParent(&root.GetTransform(), false);
        AddHitBox(*slow, UnitTemplate::Read<float>(Member(s, "slow"), "radius", 40.0f, where));
    }
    // The component goes on last: Projectile::GetHitBox searches once and keeps even a miss, so
    // the root's hit box has to be in place before the first call.
    return root.AddComponent<T>();
}

void BuildExplosion(zv::GameObject& root, const Json& s, std::string_view where) {
    const Json& f = Member(s, "fields");
    if (s.contains("smoke")) {
        zv::ParticleSettings settings;
        // Settings that fail to parse are reset as a whole, so half-read values do not mix with
        // defaults; the smoke child is built all the same.
        if (!zv::ParticleSettings::FromJson(s["smoke"], where, settings)) settings = {};
        zv::GameObject* smoke = zv::GameObject::Create("Smoke");
        smoke->GetTransform().SetParent(&root.GetTransform(), false);
        smoke->AddComponent<zv::ParticleSystemComponent>(settings);
    }
    auto* blast = root.AddComponent<PlayerExplosion>();
    blast->SoundDBMod = UnitTemplate::Read<float>(f, "SoundDBMod", blast->SoundDBMod, where);
    blast->ShowParticleDelay =
        UnitTemplate::Read<float>(f, "ShowParticleDelay", blast->ShowParticleDelay, where);
    if (auto it = s.find("sounds"); it != s.end() && it->is_array()) {
        for (const Json& path : *it) {
            // Entries that are not text are skipped without a log line. A path that fails to load
            // is logged and the loop goes on, so one bad sound does not cost the others.
            if (!path.is_string()) continue;
            const std::string p = path.get<std::string>();
            if (auto clip = zv::AudioClip::Load(p))
                blast->ExplosionSounds.push_back(std::move(clip));
            else
                zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", p));
        }
    }
}

} // namespace

void ProjectileTemplate::Build(zv::GameObject& root, const Json& s, std::string_view where) {
    EnemyProjectileRotating::InstallPivotRiders();
    root.SetLayer(Layer(s, where));
    AddSprite(root, s, where);
    AddHitBox(root, UnitTemplate::Read<float>(s, "radius", 10.0f, where));
    // A missing class means the player shot without a warning; an unknown one ends in the same
    // last branch but is logged first.
    const std::string kind = UnitTemplate::Read<std::string>(s, "class", "PlayerProjectile", where);
    const Json& f = Member(s, "fields");
    if (kind == "PlayerExplosion") {
        BuildExplosion(root, s, where);
    } else if (kind == "Projectile") {
        ReadBase(*root.AddComponent<Projectile>(), f, where);
    } else if (kind == "TaserProjectile") {
        ReadPlayer(*AddShot<TaserProjectile>(root, s, where), f, where);
    } else if (kind == "DelayedPlayerProjectile") {
        ReadPlayer(*AddShot<DelayedPlayerProjectile>(root, s, where), f, where);
    } else if (kind == "DelayedTaserProjectile") {
        ReadPlayer(*AddShot<DelayedTaserProjectile>(root, s, where), f, where);
    } else if (kind == "EnemyProjectile") {
        ReadBase(*root.AddComponent<EnemyProjectile>(), f, where);
    } else if (kind == "EnemyProjectileRotating") {
        ReadRing(*root.AddComponent<EnemyProjectileRotating>(), f, where);
    } else {
        if (kind != "PlayerProjectile") zv::Log::WarningF("{}: unknown projectile class \"{}\"", where, kind);
        ReadPlayer(*AddShot<PlayerProjectile>(root, s, where), f, where);
    }
}

zv::PrefabId ProjectileTemplate::Register(std::string path, Json settings) {
    return TemplateLoader::Register(std::move(path), std::move(settings), Build);
}

zv::PrefabId ProjectileTemplate::RegisterFromContent(std::string_view path) {
    return TemplateLoader::RegisterFromContent(path, "projectile", Build);
}

// Blasts come through here too: the pool asks for its explosion template by path just as for its
// default shot, and the "class" inside the document tells them apart.
zv::PrefabId ProjectileTemplate::Ensure(std::string_view path) {
    return TemplateLoader::Ensure(path, "projectile", Build);
}
