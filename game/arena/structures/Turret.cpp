/*
 * Runs the turrets: they watch units in range, aim at the nearest and fire volleys between random
 * cooldowns. Trigger events keep the target list, and each fixed step counts the cooldown down,
 * picks the target and starts the shooting animation. Shoot then aims again and sends the
 * projectiles, and the end of the animation draws the next cooldown. SetData must run before a
 * turret can fire, since without live stats both the fixed step and Shoot return at once. The
 * flame turret and the garden reuse this cycle and change only the damage or add a fruit.
 */
#include "game/arena/structures/Turret.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/Unit.h"
#include "game/arena/structures/StructureHooks.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

namespace {

float AngleTo(zv::Vec2 from, zv::Vec2 to) {
    const zv::Vec2 d = to - from;
    return std::atan2(d.y, d.x) * zv::RAD2DEG;
}

// Null when the slot is empty or there is no local player; the volley is still sent, then with no
// unit to credit.
Unit* LocalPlayer() {
    const ArenaHooks& hooks = ArenaHooks::Instance();
    return hooks.LocalPlayer ? hooks.LocalPlayer() : nullptr;
}

} // namespace

void Turret::Awake() {
    Structure::Awake();
    m_TriggerRelay = Owner().GetComponentInChildren<TriggerRelay>(true);
    if (TriggerRelay* relay = m_TriggerRelay.Get()) {
        m_CircleCollider = relay->Owner().GetComponent<zv::CircleCollider2D>();
        relay->AddTriggerEnterListener([this](zv::Collider2D* c) { OnRangeBodyEntered(c); });
        relay->AddTriggerExitListener([this](zv::Collider2D* c) { OnRangeBodyExited(c); });
    }
    // The search does not stop at the first match, so the last child of that name is kept. Without
    // one, shots start at the turret's own position.
    for (zv::Transform* child : GetTransform().Children())
        if (child->Owner().Name() == "Muzzle") Muzzle = child;
}

void Turret::OnDestroy() {
    // The death listeners on the watched units capture this turret, so they have to go before it
    // does.
    ForgetAll();
    Structure::OnDestroy();
}

void Turret::Init() {
    Structure::Init();
    ForgetAll();
    // With no cooldown left, the first volley can start on the first fixed step that finds a
    // target in reach.
    m_Cooldown = 0;
    m_IsShooting = false;
}

void Turret::SetData(StructureEffect& data) {
    Structure::SetData(data);
    m_IsShooting = false;
    m_Animator.Speed = 1;
    m_CurrentTarget.Reset();
    // The trigger gets the same maxRange that the fixed step tests against; changing one without
    // the other would list units that are never shot at, or miss some that could be.
    if (zv::CircleCollider2D* range = m_CircleCollider.Get())
        range->SetRadius(static_cast<float>(WeaponsStats->maxRange));
    m_MaxCooldown = static_cast<float>(WeaponsStats->coolDown);
    const RunData* run = RunData::Instance();
    const auto* reductions =
        run ? run->Effects.GetList<Effect>(EffectKey::structures_cooldown_reduction) : nullptr;
    const auto& reduce = ArenaHooks::Instance().ApplyCooldownReduction;
    // The stat's cooldown stands unless there is a run, it holds at least one reduction and the
    // arena has filled the slot.
    if (reductions && !reductions->empty() && reduce) m_MaxCooldown = reduce(m_MaxCooldown, *reductions);
}

Unit* Turret::Nearest() {
    // In order of entry: a later unit must be strictly nearer.
    return m_TargetsInRange.Nearest(CachedTransform->Position().XY(), TargetList::Tie::FirstEntered,
                                    m_DistanceCache);
}

void Turret::OnFixUpdate() {
    if (IsDead || !WeaponsStats) return;
    // Cooldowns are counted in sixtieths of a second: a value of 30 lasts half a second. The floor
    // at zero is what lets the test below compare with exactly 0.
    m_Cooldown = std::max(m_Cooldown - zv::Time::FixedDeltaTime() * 60.0f, 0.0f);
    m_CurrentTarget = Nearest();
    const Unit* target = m_CurrentTarget.Get();
    if (m_Cooldown != 0.0f || m_IsShooting || !target || target->IsDead) return;
    // The distance was left by the Nearest call above and belongs to the nearest unit only. If
    // that unit is closer than minRange, the turret holds its fire even when another stands at a
    // good distance.
    if (m_DistanceCache < static_cast<float>(WeaponsStats->minRange) ||
        m_DistanceCache > static_cast<float>(WeaponsStats->maxRange))
        return;
    m_IsShooting = true;
    // The speed scales the whole animation: at 2, a firing time of 0.15 is reached after 0.075
    // seconds.
    m_Animator.Speed = m_ShootingSpeed;
    m_Animator.SetTrigger("Shoot");
    // Kept so that Shoot still has a direction if the target is lost before the volley goes.
    m_NextProRotation = AngleTo(CachedTransform->Position().XY(), target->Position());
}

float Turret::NextCooldown() const {
    // Drawn within 30 percent either way, so turrets placed together drift apart: a maximum of 60
    // gives 42 to 78. The low end is held at 1 or more.
    return zv::Random::Global().Range(std::max(1.0f, 0.7f * m_MaxCooldown), 1.3f * m_MaxCooldown);
}

void Turret::Shoot() {
    if (!WeaponsStats) return;
    const Unit* target = m_CurrentTarget.Get();
    if (!target || target->IsDead) {
        // The volley still goes, along the last aim; the cooldown restarts at once.
        m_IsShooting = false;
        m_Cooldown = NextCooldown();
    } else {
        m_NextProRotation = AngleTo(CachedTransform->Position().XY(), target->Position());
    }
    const zv::Vec2 at = CachedTransform->Position().XY();
    PlayShootSound(at);
    const zv::Vec2 from = Muzzle ? Muzzle->Position().XY() : at;
    // The stat is in radians and the angles here are in degrees: a spread of 0.1 lets each shot
    // stray about 5.7 degrees to either side.
    const float s = WeaponsStats->ProjectileSpread * 57.29578f;
    zv::Random& random = zv::Random::Global();
    Unit* player = LocalPlayer();
    for (int i = 0; i < WeaponsStats->NbProjectiles; ++i) {
        const float a = random.Range(m_NextProRotation - s, m_NextProRotation + s);
        const float r = a * 0.017453292f;
        // The vector points against the flight: at angle 0 the shot heads along +x and the vector
        // is (-1, 0).
        Projectile* shot = WeaponService::SpawnProjectile(
            a, *WeaponsStats, from, {-std::cos(r), -std::sin(r)}, Effects, player, true);
        (void)shot;
    }
}

void Turret::OnAnimationFinished(std::string_view name) {
    if (IsDead || name != "Shoot") return;
    m_IsShooting = false;
    // After a volley at a lost target this is the second draw, and it replaces the cooldown set in
    // Shoot.
    m_Cooldown = NextCooldown();
    m_Animator.Speed = 1;
    m_Animator.Play("idle");
}

void Turret::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    // A dead turret aims no more: the units it watched drop its listeners now.
    ForgetAll();
    Structure::Die(Killer, knockback_vector, isClearUp);
}

void Turret::OnRangeBodyEntered(zv::Collider2D* collider) {
    if (Unit* unit = TargetList::UnitOf(collider))
        m_TargetsInRange.Watch(
            unit, [this](Unit* dead, Unit* killer) { OnTargetDied(dead, killer); }, this);
}

void Turret::OnRangeBodyExited(zv::Collider2D* collider) {
    Unit* unit = TargetList::UnitOf(collider);
    // The aim is dropped only if Unwatch confirms the removal; the next fixed step then chooses
    // again among the units left.
    if (unit && m_TargetsInRange.Unwatch(unit) && m_CurrentTarget.Get() == unit) m_CurrentTarget.Reset();
}

void Turret::OnTargetDied(Unit* unit, Unit* Killer) {
    (void)Killer;
    m_TargetsInRange.Forget(unit);
    if (m_CurrentTarget.Get() == unit) m_CurrentTarget.Reset();
}

void Turret::ForgetAll() {
    m_TargetsInRange.ForgetAll();
    m_CurrentTarget.Reset();
}

void FlameTurret::SetData(StructureEffect& data) {
    // The base call builds fresh stats, so the damage can be set only after it.
    Turret::SetData(data);
    // Its flames do the work: the shots themselves deal 1.
    if (WeaponsStats) WeaponsStats->damage = 1;
}

void Garden::Shoot() {
    // The normal volley goes first. The fruit is asked for once per call, however many projectiles
    // the stats name, and also when the target was already lost.
    Turret::Shoot();
    const zv::Vec2 at = CachedTransform->Position().XY();
    if (const auto& fruit = StructureHooks::Instance().OnStructureWantedToSpawnFruit) fruit(at.x, at.y);
}
