/*
 * Builds an attack behaviour from a JSON entry by matching its "kind" against a fixed chain of
 * names. The matching branch adds the component first and then copies the authored members over
 * its defaults through UnitTemplate::Read. Keys are case-sensitive and follow the field spelling
 * of each kind: the cooldown is "CoolDown" for charging and shooting but "coolDown" for spawning.
 * A misspelled key counts as absent and leaves the default without a log line.
 */
#include "game/arena/attacks/AttackBehaviorKinds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/attacks/ChargingAttackBehavior.h"
#include "game/arena/attacks/ShootingAttackBehavior.h"
#include "game/arena/attacks/SpawningAttackBehavior.h"
#include "game/arena/projectiles/ProjectileTemplate.h"

AttackBehavior* AttackBehaviorKinds::Add(zv::GameObject& obj, const nlohmann::ordered_json& e,
                                         std::string_view where) {
    const std::string kind = UnitTemplate::Read<std::string>(e, "kind", "", where);
    // The field serves as both fallback and destination, so an absent or mistyped member writes
    // the same value back. The readers below work the same way.
    auto readInt = [&](const char* key, int& field) {
        field = UnitTemplate::Read<int>(e, key, field, where);
    };
    auto readFloat = [&](const char* key, float& field) {
        field = UnitTemplate::Read<float>(e, key, field, where);
    };
    auto readBool = [&](const char* key, bool& field) {
        field = UnitTemplate::Read<bool>(e, key, field, where);
    };
    if (kind == "AttackBehavior") return obj.AddComponent<AttackBehavior>();
    if (kind == "ChargingAttackBehavior") {
        auto* b = obj.AddComponent<ChargingAttackBehavior>();
        readFloat("CoolDown", b->CoolDown);
        readInt("MaxCdRandomization", b->MaxCdRandomization);
        readInt("MinRange", b->MinRange);
        readInt("MaxRange", b->MaxRange);
        readFloat("AttackAnimSpeed", b->AttackAnimSpeed);
        readFloat("ChargeDuration", b->ChargeDuration);
        readFloat("ChargeSpeed", b->ChargeSpeed);
        // Read has no version for enums, so the value passes through an int. Only 1 selects the
        // random point; 0, 7 or any other number gives PLAYER.
        int target = static_cast<int>(b->TargetType);
        readInt("TargetType", target);
        b->TargetType = target == 1 ? TargetType::RAND_POINT_AROUND_PLAYER : TargetType::PLAYER;
        return b;
    }
    if (kind == "ShootingAttackBehavior") {
        auto* b = obj.AddComponent<ShootingAttackBehavior>();
        const std::string scene = UnitTemplate::Read<std::string>(e, "ProjectileScene", "", where);
        // The behaviour keeps a prefab id rather than the path. Without a path the id stays as
        // constructed, and Ensure is not called.
        if (!scene.empty()) b->ProjectileScene = ProjectileTemplate::Ensure(scene);
        readInt("ProjectileSpeed", b->ProjectileSpeed);
        readFloat("CoolDown", b->CoolDown);
        readInt("Damage", b->Damage);
        readFloat("DamageInCreaseEachWave", b->DamageInCreaseEachWave);
        readInt("MaxCDRandomization", b->MaxCDRandomization);
        readInt("MinRange", b->MinRange);
        readInt("MaxRange", b->MaxRange);
        readFloat("AttackAnimSpeed", b->AttackAnimSpeed);
        readBool("RandomDirection", b->RandomDirection);
        readInt("NumberProjectiles", b->NumberProjectiles);
        readFloat("ProjectileSpread", b->ProjectileSpread);
        readBool("SpawnProjectilesOnTarget", b->SpawnProjectilesOnTarget);
        readInt("ProjectileSpawnSpread", b->ProjectileSpawnSpread);
        readBool("ProjectileSpawnOnlyOnBorders", b->ProjectileSpawnOnlyOnBorders);
        readBool("ConstantSpread", b->ConstantSpread);
        readBool("AtleastOneProjectileOnTarget", b->AtleastOneProjectileOnTarget);
        readInt("InitialCoolDown", b->InitialCoolDown);
        readBool("ShootInUnitDirection", b->ShootInUnitDirection);
        readBool("RotateProjectile", b->RotateProjectile);
        readBool("DeleteProjectileOnDeath", b->DeleteProjectileOnDeath);
        return b;
    }
    if (kind == "SpawningAttackBehavior") {
        auto* b = obj.AddComponent<SpawningAttackBehavior>();
        // The name is only stored here. It is matched against the monster entries when the
        // behaviour first shoots, so a name that fits none is not reported at this point.
        b->EnemyToSpawnName = UnitTemplate::Read<std::string>(e, "EnemyToSpawnName", "", where);
        readFloat("coolDown", b->coolDown);
        readInt("maxCDRandomization", b->maxCDRandomization);
        readFloat("attackAnimSpeed", b->attackAnimSpeed);
        readInt("nbToSpawn", b->nbToSpawn);
        readBool("spawnAtRandomPos", b->spawnAtRandomPos);
        readInt("spawnInRadiusAroundUnit", b->spawnInRadiusAroundUnit);
        return b;
    }
    // An absent "kind" was read as an empty string and ends here too. No component has been added
    // by then, so obj is unchanged.
    zv::Log::ErrorF("{}: no attack behaviour \"{}\"", where, kind);
    return nullptr;
}
