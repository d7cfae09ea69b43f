/*
 * Builds a ring as a small tree of objects, pivot over arms over riders, and puts its riders back
 * at the start of a life. BuildPivotRing lists the riders in the pivot's Projectiles, and
 * ResetPivotRiders works from that list alone.
 */
#include "game/arena/monsters/PivotRing.h"

#include <optional>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/arena/Pivot.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/projectiles/EnemyProjectileRotating.h"
#include "game/arena/projectiles/ProjectileTemplate.h"

using Json = nlohmann::ordered_json;

Pivot* BuildPivotRing(zv::GameObject& root, const Json& pivotSpec, std::string_view where) {
    zv::GameObject* ring = zv::GameObject::Create("Pivot");
    ring->GetTransform().SetParent(&root.GetTransform(), false);
    auto* pivot = ring->AddComponent<Pivot>();
    pivot->RotationSpeed = UnitTemplate::Read<float>(pivotSpec, "RotationSpeed", 1.0f, where);

    auto riders = pivotSpec.find("riders");
    // Without usable riders the bare pivot is returned, so the caller gets a ring in each case.
    if (riders == pivotSpec.end() || !riders->is_object()) return pivot;
    const std::string path = UnitTemplate::Read<std::string>(*riders, "projectile", "", where);
    const int count = UnitTemplate::Read<int>(*riders, "count", 0, where);
    if (path.empty() || count <= 0) return pivot;
    // Loaded once and shared by the whole ring.
    const std::optional<Json> settings = zv::Content::LoadJson(path);
    if (!settings || !settings->is_object()) {
        zv::Log::ErrorF("{}: ring projectile {} missing or not an object", where, path);
        return pivot;
    }
    for (int i = 0; i < count; ++i) {
        zv::GameObject* arm = zv::GameObject::Create("Arm");
        arm->GetTransform().SetParent(&ring->GetTransform(), false);
        // Four riders stand at 0, 90, 180 and 270 degrees.
        arm->GetTransform().SetLocalRotationZ(360.0f * static_cast<float>(i) / static_cast<float>(count));
        zv::GameObject* rider = zv::GameObject::Create("Rider");
        rider->GetTransform().SetParent(&arm->GetTransform(), false);
        ProjectileTemplate::Build(*rider, *settings, path);
        // A rider of another kind stays under its arm but is not listed, so resets pass it by.
        if (auto* shot = rider->GetComponent<EnemyProjectileRotating>())
            pivot->Projectiles.emplace_back(shot);
        else
            zv::Log::ErrorF("{}: {} is not a ring projectile", where, path);
    }
    return pivot;
}

void ResetPivotRiders(Pivot& pivot, Unit* owner) {
    for (auto& ref : pivot.Projectiles) {
        auto* shot = dynamic_cast<EnemyProjectileRotating*>(ref.Get());
        // Skips a rider that no longer exists.
        if (!shot) continue;
        shot->GetTransform().SetLocalPosition({0, 0, 0});
        // The owner is set before the rider is switched on again.
        shot->SetFrom(owner, false);
        shot->ReviveInRing();
    }
}
