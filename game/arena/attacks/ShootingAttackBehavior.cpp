/*
 * Fires volleys on a cooldown that stands still while the attack animation plays. OnFixUpdate
 * waits out the initial delay, then the cooldown, and starts the animation; Shoot works out an
 * angle and a place for each projectile and passes them to SpawnProjectile; AnimationFinished
 * draws the next cooldown and allows another volley.
 */
#include "game/arena/attacks/ShootingAttackBehavior.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/arena/Unit.h"
#include "game/arena/projectiles/Projectile.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/rules/run/RunData.h"

void ShootingAttackBehavior::Init(Unit* parent) {
    Behavior::Init(parent);
    m_CurretnCD = GetCD();
    m_IsShooting = false;
    m_CurrentInitialCoolDown = InitialCoolDown;
}

void ShootingAttackBehavior::OnFixUpdate() {
    const float step = zv::Time::DeltaTime();
    // The regular cooldown does not run during this wait. Starting at 30 with steps of 0.02 s,
    // 28.8 becomes 28, then 26.8 becomes 26, so the wait takes 15 steps instead of 25.
    if (m_CurrentInitialCoolDown > 0) {
        // The fraction is dropped every step, so the wait ends sooner than its frames say.
        m_CurrentInitialCoolDown =
            static_cast<int>(CountDown(static_cast<float>(m_CurrentInitialCoolDown), step));
        return;
    }
    if (m_IsShooting) return;
    m_CurretnCD = CountDown(m_CurretnCD, step);
    if (m_CurretnCD > 0 || !PlayerInRange(MinRange, MaxRange)) return;
    StartAttackAnimation(AttackAnimSpeed);
    m_IsShooting = true;
}

void ShootingAttackBehavior::Shoot() {
    if (!m_Parent || m_Parent->IsDead) return;
    constexpr float PI = std::numbers::pi_v<float>;
    zv::Random& random = zv::Random::Global();
    const zv::Vec2 u = UnitPosition();
    zv::Vec2 a;
    // With neither a player nor a movement to follow, the aim is the monster's own position. The
    // offset is then zero, atan2 gives 0 and the volley points along positive x.
    if (ShootInUnitDirection || !PlayerPosition(a))
        a = u + (ShootInUnitDirection ? m_Parent->GetMovement() : zv::Vec2{});
    const zv::Vec2 toAim = a - u;
    const float theta = std::atan2(toAim.y, toAim.x);
    const float s = static_cast<float>(ProjectileSpawnSpread);
    for (int i = 0; i < NumberProjectiles; ++i) {
        const float fi = static_cast<float>(i);
        float r = random.Range(theta - ProjectileSpread, theta + ProjectileSpread);
        // Replaces the aimed angle. Multiplying two draws makes angles near 0 more frequent than
        // those near plus or minus PI.
        if (RandomDirection) {
            const float draw = random.Range(0.0f, 1.0f);
            r = draw * random.Range(-PI, PI);
        }
        // Comes last, so it overrides RandomDirection as well. Three projectiles with a spread of
        // 0.3 fly at theta - 0.3, theta and theta + 0.3.
        if (ConstantSpread) {
            // A volley of one flies straight at the aim.
            r = NumberProjectiles > 1
                    ? theta - ProjectileSpread +
                          (2.0f * ProjectileSpread / static_cast<float>(NumberProjectiles - 1)) * fi
                    : theta;
        }
        zv::Vec2 place = u;
        if (SpawnProjectilesOnTarget) {
            if (ProjectileSpawnOnlyOnBorders) {
                // With ConstantSpread, four projectiles stand at 0, 90, 180 and 270 degrees on a
                // circle around the aim. ProjectileSpawnSpread is that circle's diameter.
                const float phi = ConstantSpread ? 2.0f * PI / static_cast<float>(NumberProjectiles) * fi
                                                 : random.Range(0.0f, 2.0f * PI);
                place = a + zv::Vec2{std::cos(phi), std::sin(phi)} * (s / 2.0f);
            } else if (i == 0 && AtleastOneProjectileOnTarget) {
                place = a;
            } else {
                // Picks a point in a square centred on the aim: a spread of 100 reaches 50 to each
                // side.
                const float x = random.Range(a.x - s / 2.0f, a.x + s / 2.0f);
                const float y = random.Range(a.y - s / 2.0f, a.y + s / 2.0f);
                place = {x, y};
            }
        }
        SpawnProjectile(r, place);
    }
}

Projectile* ShootingAttackBehavior::SpawnProjectile(float rotation, zv::Vec2 pos) {
    ProjectilesPool* pool = ProjectilesPool::Instance();
    Projectile* shot = pool ? pool->DequeueProjectile(ProjectileScene) : nullptr;
    // Without a pool, or when it yields nothing, this projectile is skipped and the rest of the
    // volley goes on.
    if (!shot) return nullptr;
    const zv::Vec2 d{std::cos(rotation), std::sin(rotation)};
    shot->SetFrom(m_Parent, false);
    shot->InitData(d * static_cast<float>(ProjectileSpeed), pos, ProjectileScene, m_Parent);
    // Turns only the transform; the velocity passed to InitData already follows the angle. The
    // transform takes degrees.
    if (RotateProjectile) shot->CachedTransform->SetLocalRotationZ(rotation * zv::RAD2DEG);
    if (DeleteProjectileOnDeath) shot->VanishWithOwner();
    const float wave = static_cast<float>(RunData::GameWave);
    // The sum is cut to a whole number: a Damage of 1 with 0.6 per wave gives 2.8 at wave 3, so 2.
    shot->SetDamage(static_cast<int>(DamageInCreaseEachWave * wave + static_cast<float>(Damage)), 1, 0, 0,
                    nullptr, false);
    return shot;
}

void ShootingAttackBehavior::AnimationFinished(std::string_view anim_name) {
    if (anim_name != "Shoot") return;
    m_CurretnCD = GetCD();
    m_IsShooting = false;
}
