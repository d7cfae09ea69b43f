#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "game/arena/OwnedListeners.h"

namespace zv {
class Transform;
}

class BurningData;
class HitBox;
class Unit;

// A pooled shot: flies in a straight line and carries a hit box; whatever the box touches
// is hurt through the unit's intake, and the shot then decides whether it goes on. Never
// ticked by the engine: the projectile pool moves every shot in flight once per frame, and
// a shot that is done goes back to that pool instead of being destroyed.
class Projectile : public zv::Component {
public:
    static constexpr float HIDE_TIME = 2.5f;

    // Leaving the camera's view starts the hide countdown.
    bool DestroyOnLeavingScreen = true;
    // World units per second (z is 0).
    zv::Vec3 m_Velocity;
    // Switched off in its current launch: the guard that hands a shot back to its pool
    // once per launch, cleared by the next launch.
    bool m_ToBeDetroy = false;
    // A shooter whose death may take the shot along (monster shots); none for player shots.
    zv::Ref<Unit> m_Owner;
    bool m_IsHiding = false;
    float m_HideTime = HIDE_TIME;
    // The authored layer of the hit box's object, taken at creation.
    int m_Layer = 0;
    // The shooter credited with the hits.
    zv::Ref<Unit> From;
    // The template this object was made from: the key of its pool queue.
    zv::PrefabId Template;
    zv::Transform* CachedTransform = nullptr;
    // Where the pool lists it while in flight (-1: not listed), for an O(1) removal.
    int m_PoolIndex = -1;

    // The first hit box of the object's hierarchy, found on first use and kept.
    HitBox* GetHitBox();
    // The hit box's damage (0 without one).
    int GetDamage();

    // A launch: active at pos with the velocity, hit box armed. A template of none stands
    // for the pool's default player shot, so the shot returns to the queue it came from.
    virtual void InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner);
    virtual void OnUpdate(float deltaTime);
    virtual void OnHitBoxHitSomething(Unit* thing_hit) { (void)thing_hit; }
    virtual void SetDamage(int value, float accuracy, float crit_chance, float crit_damage,
                           const ::BurningData* burningData, bool is_healing);

    void SetKnockbackVector(zv::Vec2 direction, float amount);
    // Kept on the hit box for the effects; the intake does not read it.
    void SetEffectScale(float effect_scale);
    // The hit box keeps a copy of the list.
    void SetIgnoredObjects(std::span<Unit* const> objs);
    // Shooter and the hit box's layer: friendly fire of AI players moves their shots to the
    // neutral projectiles, which hurt everybody.
    void SetFrom(Unit* from, bool isFromStructure);
    void EnableHitbox();
    void DisableHitBox();
    // Off and back to the pool: at most once per launch.
    void SetTobeDisabled();
    // Registered as a dead action of a shooter whose shots vanish with it.
    void OnEntityDied(Unit* entity);
    // Ties the shot to its owner's death: the owner's dead actions switch it off.
    void VanishWithOwner();

protected:
    // The creation step.
    void Awake() override;

private:
    zv::Ref<HitBox> m_HitBox;
    bool m_HitBoxLooked = false;
    int m_NeutralLayer = -1;
    ListenerToken m_OwnerDeadAction;
};
