/*
 * Carries a player's shot from launch to its end, which comes when it flies out of range or hits
 * with no bounce or pierce left. InitData records the launch point that OnUpdate measures from,
 * and the hit box reports back through the two handlers set in Awake. A critical hit can add
 * bounces and pierces, and a hit spends them from WeaponStats, which thus holds what this shot has
 * left. SetEffect fills m_EffectValues in step with the box's Effects: the same index must mean
 * the same entry in both.
 */
#include "game/arena/projectiles/PlayerProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/effects/ProjectilesOnHitEffect.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponService.h"

namespace {

// Room set aside at creation; clearing the vector keeps it, so refilling with up to 8 effects
// allocates nothing.
constexpr std::size_t RESERVED_EFFECTS = 8;

EffectKey BounceOnCrit() {
    static const EffectKey key = EffectKeys::Intern("effect_bounce_on_crit");
    return key;
}
EffectKey PierceOnCrit() {
    static const EffectKey key = EffectKeys::Intern("effect_pierce_on_crit");
    return key;
}

// Damage after a bounce or a pierce: at least 1, and a harmless box stays harmless.
void Reduce(HitBox& box, float reduction) {
    if (box.Damage <= 0) return;
    const float d = static_cast<float>(box.Damage);
    // 10 damage with a reduction of 0.25 gives 7.5, cut to 7; 1 damage stays 1.
    box.Damage = static_cast<int>(std::max(1.0f, d - reduction * d));
}

} // namespace

void PlayerProjectile::Awake() {
    Projectile::Awake();
    m_EffectValues.reserve(RESERVED_EFFECTS);
    // Subscribed at creation rather than on the first frame: a shot launched and hitting
    // within its first physics step still answers its hits. Pooled reuse keeps them.
    if (HitBox* box = GetHitBox()) {
        box->OnHitSomeThins = [this](Unit* hit) { OnHitBoxHitSomething(hit); };
        box->OnCriticallyHitThins = [this](Unit* hit) { OnHitboxCriticallyHitSomething(hit); };
    }
}

void PlayerProjectile::InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner) {
    Projectile::InitData(velocity, pos, templ, owner);
    m_RotationRad = 0;
    // With EnablePhysicsProcess false, OnUpdate returns at once, so neither the base update nor
    // the range check runs.
    m_EnableUpdate = EnablePhysicsProcess;
    SpawnPosition = {pos, 0};
}

void PlayerProjectile::OnUpdate(float deltaTime) {
    if (!m_EnableUpdate) return;
    Projectile::OnUpdate(deltaTime);
    // The base update may already have ended the shot; it must not be ended or turned again.
    if (m_ToBeDetroy) return;
    const ServerGameConfig* config = ServerGameConfig::Instance();
    const int margin =
        config && config->OpenManualAim ? MANUAL_AIM_ADDITIONAL_DISTANCE : PROJECTILE_ADDITIONAL_DISTANCE;
    // The straight line from the launch point, not the length of the path. A bounce does not move
    // that point, so a shot that doubles back can fly farther than its range.
    const zv::Vec2 travelled = CachedTransform->Position().XY() - SpawnPosition.XY();
    if (travelled.Length() > static_cast<float>(WeaponStats.maxRange) + static_cast<float>(margin)) {
        SetTobeDisabled();
        return;
    }
    if (RotationSpeed != 0) {
        // RotationSpeed only switches the spin on. The angle is in degrees despite its name, as in
        // Bounce, which passes degrees to the same call.
        m_RotationRad += 25;
        CachedTransform->SetLocalRotationZ(m_RotationRad);
    }
}

void PlayerProjectile::OnHitBoxHitSomething(Unit* thing_hit) {
    HitBox* box = GetHitBox();
    if (!box) return;
    // Added before the shot is sent on, so that a piercing or bouncing shot does not strike the
    // same unit again.
    box->AddIgnoredObject(thing_hit);
    // Bounces are used up before pierces. With one of each and no critical hits, the first hit
    // bounces, the second pierces and the third ends the shot.
    if (WeaponStats.Bounce > 0) {
        Bounce(thing_hit);
    } else if (WeaponStats.Piercing > 0) {
        WeaponStats.Piercing -= 1;
        Reduce(*box, WeaponStats.PiercingDmgReduction);
    } else {
        SetTobeDisabled();
    }
    // A shot whose shooter is gone (or is no player) steals nothing.
    if (RunData* run = ArenaHooks::Instance().PlayerRunOf(From.Get())) run->ManageLifeSteal(WeaponStats);
}

void PlayerProjectile::Bounce(Unit* thinghit) {
    WeaponStats.Bounce -= 1;
    // The spawner comes from the unit hit, or else from the arena's hook. With neither, or with no
    // enemy to draw, the shot leaves in a random direction.
    EntitySpawnerManager* spawner = thinghit ? thinghit->EntitySpawnerRef : nullptr;
    if (!spawner)
        if (const auto& get = ArenaHooks::Instance().GetSpawner) spawner = get();
    const zv::Vec2 at = CachedTransform->Position().XY();
    // The unit just hit may be drawn: the shot then flies at it without hitting it again.
    const zv::Transform* enemy = spawner ? spawner->GetRandEnemy(nullptr) : nullptr;
    float angle = 0;
    if (enemy) {
        const zv::Vec2 d = enemy->Position().XY() - at;
        // An enemy straight up the y axis gives 90 degrees.
        angle = std::atan2(d.y, d.x) * zv::RAD2DEG;
    } else {
        angle = zv::Random::Global().Range(-180.0f, 180.0f);
    }
    // Only the direction changes; the speed is taken from the old velocity before it is
    // overwritten.
    const float speed = m_Velocity.XY().Length();
    const float rad = angle * zv::DEG2RAD;
    m_Velocity = {std::cos(rad) * speed, std::sin(rad) * speed, 0};
    CachedTransform->SetLocalRotationZ(angle);
    // Replaces the weapon's range for the rest of this shot's flight.
    WeaponStats.maxRange = static_cast<int>(BOUNCE_RANGE);
    SetKnockbackVector({}, 0);
    if (HitBox* box = GetHitBox()) Reduce(*box, WeaponStats.BounceDmgReduction);
}

void PlayerProjectile::SetEffect(const RunData* runData, std::span<Effect* const> effects) {
    HitBox* box = GetHitBox();
    if (!box) return;
    box->SetEffects(effects);
    m_EffectValues.clear();
    // A reused shot may still carry the on-hit projectiles of its last launch.
    box->ProjectilesOnHit.reset();
    for (Effect* e : effects) {
        // A null effect still gets a 0, which keeps the two lists in step.
        m_EffectValues.push_back(e ? e->value : 0);
        const auto* onHit = dynamic_cast<const ProjectilesOnHitEffect*>(e);
        if (!onHit) continue;
        // The stats live in a member because the hit box is given their address below; a local
        // would be gone by the time of the hit. If several effects of this kind are present, the
        // last one counts.
        WeaponService::InitRangedStatsInto(m_OnHitStats, runData, onHit->weaponStats.get(), -1, nullptr,
                                           nullptr, false);
        box->ProjectilesOnHit = ::ProjectilesOnHit(onHit->value, &m_OnHitStats, onHit->AutoTargetEnemy);
    }
}

void PlayerProjectile::OnHitboxCriticallyHitSomething(Unit* hit) {
    (void)hit;
    HitBox* box = GetHitBox();
    if (!box) return;
    const EffectKey bounce = BounceOnCrit(), pierce = PierceOnCrit();
    bool spent = false;
    for (std::size_t i = 0; i < box->Effects.size() && i < m_EffectValues.size(); ++i) {
        const Effect* e = box->Effects[i];
        if (!e) continue;
        const EffectKey key = e->KeyId();
        if (key == bounce)
            WeaponStats.Bounce += 1;
        else if (key == pierce)
            WeaponStats.Piercing += 1;
        else
            continue;
        // Charges are counted in the shot's own copy, so the effect's value stays untouched for
        // other users. An entry of value 2 adds one bounce or pierce on each of two critical hits.
        m_EffectValues[i] -= 1;
        spent = true;
    }
    if (!spent) return;
    // The spent on-crit entries leave this shot's list once the pass is done.
    std::size_t keep = 0;
    // Packs the lists in place and in order: keep never runs ahead of i, so no unread entry is
    // overwritten. On-crit entries with charges left stay, as do other effects whatever their
    // value.
    for (std::size_t i = 0; i < box->Effects.size() && i < m_EffectValues.size(); ++i) {
        const Effect* e = box->Effects[i];
        const bool onCrit = e && (e->KeyId() == bounce || e->KeyId() == pierce);
        if (onCrit && m_EffectValues[i] <= 0) continue;
        box->Effects[keep] = box->Effects[i];
        m_EffectValues[keep] = m_EffectValues[i];
        ++keep;
    }
    box->Effects.resize(keep);
    m_EffectValues.resize(keep);
}
