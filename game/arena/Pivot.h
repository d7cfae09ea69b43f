#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class Transform;
}

// A ring of projectiles turning round its owner (a monster or a boss), in a direction drawn
// once. The ring's projectiles are its children and outside the projectile pool: the pivot
// alone moves them, each frame its owner calls OnUpdate.
class Pivot : public zv::Component {
public:
    // Radians per second.
    float RotationSpeed = 0;
    // The riders: each gets its per-frame update with the frame time, last to first.
    std::vector<zv::Ref<zv::Component>> Projectiles;
    // Radians.
    float m_Rotation = 0;
    // +1 or -1.
    float m_Direction = 1;

    // How a rider is moved for a frame; the projectiles install it. Without it the riders
    // only turn with the ring.
    using RiderUpdate = void (*)(zv::Component& projectile, float deltaTime);
    static void SetRiderUpdate(RiderUpdate update);

    void OnUpdate(float deltaTime);

protected:
    void Start() override;

private:
    zv::Transform* CachedTransform();
    zv::Transform* m_cachedTransform = nullptr;
};
