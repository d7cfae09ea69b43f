/*
 * Flies a pooled shot from launch to return. InitData resets the state the last flight left and
 * arms the hit box. The setters then load damage, knockback and shooter onto that box, and
 * OnUpdate moves the shot until SetTobeDisabled switches it off and hands it to the pool. A shot
 * without a hit box still flies, since the setters then skip the box.
 */
#include "game/arena/projectiles/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"

void Projectile::Awake() {
    CachedTransform = &GetTransform();
    HitBox* box = GetHitBox();
    m_Layer = box ? box->Owner().Layer() : Owner().Layer();
    m_NeutralLayer = zv::Physics2D::NameToLayer("Neutral_Projectiles");
}

HitBox* Projectile::GetHitBox() {
    // The flag is set before the search, so an object without a hit box is searched once and
    // answers null from then on.
    if (!m_HitBoxLooked) {
        m_HitBoxLooked = true;
        m_HitBox = Owner().GetComponentInChildren<HitBox>(true);
    }
    return m_HitBox.Get();
}

int Projectile::GetDamage() {
    HitBox* box = GetHitBox();
    return box ? box->Damage : 0;
}

void Projectile::InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner) {
    m_ToBeDetroy = false;
    m_IsHiding = false;
    m_HideTime = HIDE_TIME;
    Owner().SetActive(true);
    CachedTransform->SetPosition({pos, 0});
    m_Velocity = {velocity, 0};
    m_Owner = owner;
    if (HitBox* box = GetHitBox()) {
        box->Active = true;
        box->EnableCollider();
        // Each launch starts without a kill action: the shooter that wants one sets it after.
        box->OnKilledThins = nullptr;
    }
    if (!templ)
        if (ProjectilesPool* pool = ProjectilesPool::Instance()) templ = pool->DefaulPlayerProjectile;
    Template = templ;
}

void Projectile::OnUpdate(float deltaTime) {
    const zv::Vec3 at = CachedTransform->Position() + m_Velocity * deltaTime;
    CachedTransform->SetPosition(at);
    // The check follows the move, so the frame that leaves the view only starts the countdown and
    // the shot flies on for HIDE_TIME. At 0.5 seconds per update, the fifth update after that one
    // brings 2.5 down to 0 and switches it off.
    if (m_IsHiding) {
        m_HideTime -= deltaTime;
        if (m_HideTime <= 0) SetTobeDisabled();
    } else if (!m_ToBeDetroy && DestroyOnLeavingScreen && ExtensionsStatic::OutCamera(at)) {
        // Once started the countdown runs out, even when the shot comes back into view.
        m_IsHiding = true;
    }
}

void Projectile::SetDamage(int value, float accuracy, float crit_chance, float crit_damage,
                           const ::BurningData* burningData, bool is_healing) {
    HitBox* box = GetHitBox();
    if (!box) return;
    box->SetDamage(value, accuracy, crit_chance, crit_damage,
                   burningData ? std::optional<::BurningData>(*burningData) : std::nullopt, is_healing);
}

void Projectile::SetKnockbackVector(zv::Vec2 direction, float amount) {
    if (HitBox* box = GetHitBox()) box->SetKnockBack(direction, amount);
}

void Projectile::SetEffectScale(float effect_scale) {
    if (HitBox* box = GetHitBox()) box->Effect_scale = effect_scale;
}

void Projectile::SetIgnoredObjects(std::span<Unit* const> objs) {
    if (HitBox* box = GetHitBox()) box->SetIgnoredObjects(objs);
}

void Projectile::SetFrom(Unit* from, bool isFromStructure) {
    From = from;
    HitBox* box = GetHitBox();
    if (!box) return;
    box->From = from;
    box->IsFromStructure = isFromStructure;
    const ServerGameConfig* config = ServerGameConfig::Instance();
    const bool friendlyFire = config && config->mOpenFriendHurt && ArenaHooks::IsAIPlayer(from);
    // The layer is set either way, so a pooled shot that last flew as neutral gets its authored
    // layer back. Without a known neutral layer (-1) the authored one is used.
    box->Owner().SetLayer(friendlyFire && m_NeutralLayer >= 0 ? m_NeutralLayer : m_Layer);
}

void Projectile::EnableHitbox() {
    if (HitBox* box = GetHitBox()) box->EnableCollider();
}

void Projectile::DisableHitBox() {
    if (HitBox* box = GetHitBox()) box->DisableCollider();
}

void Projectile::SetTobeDisabled() {
    if (m_ToBeDetroy) return;
    m_ToBeDetroy = true;
    if (HitBox* box = GetHitBox()) {
        box->Active = false;
        box->DisableCollider();
        box->IgnoredObjects.clear();
    }
    Owner().SetActive(false);
    // The shot must leave its owner's dead actions before it is parked: otherwise that owner's
    // later death would switch off whichever launch is then using the object.
    if (m_OwnerDeadAction) {
        if (Unit* owner = m_Owner.Get()) owner->RemoveDeadAction(m_OwnerDeadAction);
        m_OwnerDeadAction = {};
    }
    if (ProjectilesPool* pool = ProjectilesPool::Instance()) pool->EnqueueProjectile(this);
}

void Projectile::OnEntityDied(Unit* entity) {
    (void)entity;
    SetTobeDisabled();
}

void Projectile::VanishWithOwner() {
    Unit* owner = m_Owner.Get();
    if (!owner) return;
    // A second call replaces the first registration, so one token is enough to undo it. The owner
    // comes from InitData; with none, nothing is registered.
    if (m_OwnerDeadAction) owner->RemoveDeadAction(m_OwnerDeadAction);
    m_OwnerDeadAction = owner->AddDeadAction([this](Unit* dead) { OnEntityDied(dead); }, this);
}
