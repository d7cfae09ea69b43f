/*
 * Runs a carried weapon from set-up to kill. Enabling it binds an owner and a run, then builds
 * live stats from the card and hands them to the hit box and range circle. The range trigger feeds
 * a list of units; each physics step aims at the nearest, counts the cooldown down and, when every
 * condition holds, shoots. The shooting behavior plays the attack and holds the shooting flag,
 * which freezes both cooldown and target choice. Hits and kills come back through callbacks and
 * feed life steal and stat gains.
 */
#include "game/arena/weapons/WeaponBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/Unit.h"
#include "game/arena/players/PlayerController.h"
#include "game/arena/weapons/WeaponShootingBehavior.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/GainStatEveryKilledEnemiesEffect.h"
#include "game/rules/effects/ProjectilesOnHitEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

// Initial room for the kill effects and the clips, not a limit.
constexpr std::size_t RESERVED_EFFECTS = 8;

// Depth first: a child's whole subtree is searched before its next sibling. The root itself is not
// tested, and null means no match.
zv::Transform* FindChild(zv::Transform& root, std::string_view name) {
    for (zv::Transform* child : root.Children()) {
        if (child->Owner().Name() == name) return child;
        if (zv::Transform* deeper = FindChild(*child, name)) return deeper;
    }
    return nullptr;
}

// Degrees from -180 to 180, with 0 along +x: a target straight up in +y gives 90.
float AngleTo(zv::Vec2 from, zv::Vec2 to) {
    const zv::Vec2 d = to - from;
    return std::atan2(d.y, d.x) * zv::RAD2DEG;
}

} // namespace

WeaponBase::WeaponBase() {
    m_KillEffects.reserve(RESERVED_EFFECTS);
    m_ShootClips.reserve(RESERVED_EFFECTS);
}

WeaponBase::~WeaponBase() = default;

void WeaponBase::Awake() {
    zv::GameObject& self = Owner();
    CachedTransform = &GetTransform();
    weaponSprite = self.GetComponentInChildren<zv::SpriteRenderer>(true);
    Hitbox = self.GetComponentInChildren<HitBox>(true);
    if (HitBox* box = Hitbox.Get()) {
        BoxCollider = box->Owner().GetComponent<zv::BoxCollider2D>();
        // The box lives and dies with the weapon, so it may call the weapon directly.
        box->OnKilledThins = [this](Unit* u) { OnKilledSomething(u); };
        box->OnHitSomeThins = [this](Unit* u) { OnHitboxHitSomething(u); };
    }
    OnRangeTrigger = self.GetComponentInChildren<TriggerRelay>(true);
    if (TriggerRelay* relay = OnRangeTrigger.Get()) {
        RangeCollider = relay->Owner().GetComponent<zv::CircleCollider2D>();
        m_RangeEnter = relay->AddTriggerEnterListener([this](zv::Collider2D* c) { OnRangeBodyEntered(c); });
        m_RangeExit = relay->AddTriggerExitListener([this](zv::Collider2D* c) { OnRangeBodyExited(c); });
    }
    Muzzle = FindChild(GetTransform(), "Muzzle");
    Attach = FindChild(GetTransform(), "Attach");
    ShootingBehavior = self.GetComponent<WeaponShootingBehavior>();
    // Must come after weaponSprite is found, because the behaviors take the sprite's transform
    // from it in Init.
    if (WeaponShootingBehavior* b = ShootingBehavior.Get()) b->Init(this);
    // The closest PlayerController among the ancestors becomes the owner. A weapon without one
    // stays unbound until WeaponEnable or InitWeaponStats binds it.
    for (zv::Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* p = t->Owner().GetComponent<PlayerController>()) {
            BindOwner(p);
            break;
        }
}

void WeaponBase::OnDestroy() {
    // Units outlive their watchers (AI deaths, item changes): none may call back here.
    ForgetAll();
}

PlayerController* WeaponBase::Player() const {
    return m_Player.Get();
}

// Sets the owner and picks the run whose effects apply: the player's own, else the one the arena
// hook gives for the unit, else the global one. For a unit that is not a PlayerController,
// m_Player is null, and the checks on movement and weapon count fall back to their defaults. The
// run is a borrowed pointer.
void WeaponBase::BindOwner(Unit* unit) {
    OwnerUnit = unit;
    auto* player = dynamic_cast<PlayerController*>(unit);
    m_Player = player;
    runData = nullptr;
    if (player && player->Info) runData = player->Info->RunData.get();
    if (!runData && unit) runData = ArenaHooks::Instance().PlayerRunOf(unit);
    if (!runData) runData = RunData::Instance();
}

// ---- enabling and stats ----

void WeaponBase::WeaponEnable(Unit* unit, WeaponCard* card) {
    BindOwner(unit);
    Owner().SetActive(true);
    const ServerGameConfig* config = ServerGameConfig::Instance();
    if (unit && config && config->mOpenFriendHurt && ArenaHooks::IsAIPlayer(unit)) {
        if (HitBox* box = Hitbox.Get())
            box->Owner().SetLayer(zv::Physics2D::NameToLayer("Neutral_Projectiles"));
        if (TriggerRelay* relay = OnRangeTrigger.Get())
            relay->Owner().SetLayer(zv::Physics2D::NameToLayer("Neutral_Weapon"));
    }
    // Set before the steps below, which read it for the particles, the stats and the muzzle. A
    // null card leaves the weapon active but skips all of them.
    Card = card;
    if (!card) return;
    zv::SpriteRenderer* sprite = weaponSprite.Get();
    if (sprite && !card->InGameSpritePath.empty()) sprite->SetSprite(card->InGameSpritePath);
    m_ShowsCooldownSprite = false;
    if (sprite) {
        const GameData* data = GameData::Instance();
        // Black below level 2 or without game data; a level 3 card takes the colour for index 2.
        const zv::Color line = card->Level() < 2 || !data ? zv::Color{0, 0, 0, 1}
                                                          : data->GetLevelTextColor(card->Level() - 1, 1.0f);
        sprite->GetMaterial().SetColor(zv::Material::LineColorId(), line);
    }
    GenerateParticle();
    // A re-enabled weapon starts with its box off and no ignored units left from an earlier
    // attack.
    DisableHitbox();
    InitWeaponStats(unit, true);
    SetMuzzlePos(card->IsRangedWeapon());
}

void WeaponBase::DisableWeapon() {
    Owner().SetActive(false);
    DisableParticle();
}

// Shows the burning effect for items listed in WeaponParticle. Its value picks one of two slots, 0
// for the first and anything else for the second, and an effect already made for that slot is
// restarted instead of instantiated again.
void WeaponBase::GenerateParticle() {
    if (!Card) return;
    const auto it = WeaponService::WeaponParticle.find(Card->ItemName);
    if (it == WeaponService::WeaponParticle.end()) return;
    const int k = it->second == 0 ? 0 : 1;
    if (zv::ParticleSystemComponent* fire = m_ParticleSystemDatas[k].Get()) {
        fire->Owner().SetActive(true);
        fire->System().Play();
        return;
    }
    const ItemService* items = ItemService::Instance();
    if (!items) return;
    const std::string& path = k == 0 ? items->GhostBurningParticles : items->TorchBurningParticles;
    if (path.empty() || !zv::Prefabs::Find(path)) return;
    // As a child of the muzzle it follows when WeaponEnable moves the muzzle afterwards.
    zv::GameObject* obj = zv::Prefabs::Instantiate(path, Muzzle ? Muzzle : &GetTransform());
    if (!obj) return;
    obj->GetTransform().SetLocalPosition({0, 0, 0});
    if (auto* fire = obj->GetComponentInChildren<zv::ParticleSystemComponent>(true)) {
        fire->System().Play();
        m_ParticleSystemDatas[k] = fire;
    }
}

// Only deactivates the effects, so that GenerateParticle can reuse them.
void WeaponBase::DisableParticle() {
    for (auto& slot : m_ParticleSystemDatas)
        if (zv::ParticleSystemComponent* fire = slot.Get()) fire->Owner().SetActive(false);
}

// Returns false and leaves both outputs untouched when there is no image. A sprite 40 high with
// its pivot 10 below the top yields a pivot y of 30.
bool WeaponBase::SpriteMetrics(zv::Vec2& size, zv::Vec2& pivotUp) const {
    const zv::SpriteRenderer* sprite = weaponSprite.Get();
    if (!sprite || !sprite->Image()) return false;
    size = sprite->SpriteSize();
    // The renderer's pivot counts down from the top-left corner; the rules count up.
    pivotUp = {sprite->Pivot().x, size.y - sprite->Pivot().y};
    return true;
}

// Places the muzzle from the sprite's size at quarter scale. A ranged sprite of 200 by 80 with a
// centred pivot has half extents 25 and 10, which puts the muzzle at (20, 5).
void WeaponBase::SetMuzzlePos(bool ranged) {
    // The position computed below is for the unmirrored sprite; if the weapon faces left, OnUpdate
    // sees a change and mirrors it.
    m_FacingRight = true;
    if (!Muzzle || !Card) return;
    zv::Vec2 size, pivot;
    if (!SpriteMetrics(size, pivot)) return;
    const float hx = size.x * 0.25f * 0.5f, hy = size.y * 0.25f * 0.5f;
    const float py = pivot.y * 0.25f;
    const float dx = (size.x * 0.5f - pivot.x) * 0.25f;
    float y = 0, b = 0;
    if (ranged) {
        y = hy - (py - 0.5f * hy);
        b = -0.2f * hx;
    } else {
        // A melee weapon needs its muzzle only to carry the particles.
        if (WeaponService::WeaponParticle.find(Card->ItemName) == WeaponService::WeaponParticle.end()) return;
        // Half the width at quarter scale, so sprites narrower than 360 keep the muzzle at the
        // origin.
        if (hx < 45.0f) {
            Muzzle->SetLocalPosition({0, 0, 0});
            return;
        }
        y = hy - py;
        b = -0.3f * hx;
    }
    Muzzle->SetLocalPosition({hx + dx + b, y, 0});
}

// The authored stats' dynamic type chooses the builder, and the subclasses then cast the result to
// their own kind. Card and its Stats must not be null; InitWeaponStats checks both.
void WeaponBase::BuildStats() {
    const WeaponStats* from = Card->Stats.get();
    if (const auto* ranged = dynamic_cast<const RangedWeaponStats*>(from))
        CurrentStats = WeaponService::InitRangedStats(runData, ranged, Card->CardNumber, -1, &Card->CardTypes,
                                                      &Card->Effects, false);
    else if (const auto* melee = dynamic_cast<const MeleeWeaponStats*>(from))
        CurrentStats = WeaponService::InitMeleeStats(runData, melee, Card->CardNumber, -1, &Card->CardTypes,
                                                     &Card->Effects, false);
    else
        CurrentStats = WeaponService::InitBaseStats(runData, from, Card->CardNumber, -1, &Card->CardTypes,
                                                    &Card->Effects, false);
}

// Rebuilds everything derived from the card and the run. A rebuild during a wave passes false for
// at_wave_begin and so keeps the kill count and the running cooldown. Without a card or its stats
// only the owner is rebound.
void WeaponBase::InitWeaponStats(Unit* unit, bool at_wave_begin) {
    BindOwner(unit);
    if (!Card || !Card->Stats) return;
    BuildStats();
    WeaponStats& live = *CurrentStats;
    // Set before SetDamage passes the burning data on, so the hit box gets it with its source
    // weapon.
    live.BurningData.From = this;

    // Resolved once per build, so the hits and kills walk short typed lists.
    m_KillEffects.clear();
    const ProjectilesOnHitEffect* onHit = nullptr;
    for (Effect* e : Card->Effects) {
        // With several such effects on the card, the last one wins.
        if (const auto* p = dynamic_cast<const ProjectilesOnHitEffect*>(e)) onHit = p;
        if (const auto* k = dynamic_cast<const GainStatEveryKilledEnemiesEffect*>(e))
            m_KillEffects.push_back(k);
    }
    // Cleared before the stats below are released, because the box was given a raw pointer to
    // them.
    if (HitBox* box = Hitbox.Get()) box->ProjectilesOnHit.reset();
    m_OnHitStats.reset();
    if (onHit) {
        // Built from the run without this card's number, types or effects.
        m_OnHitStats = WeaponService::InitRangedStats(runData, onHit->weaponStats.get(), -1, -1, nullptr,
                                                      nullptr, false);
        SetProjectileOnHit(onHit->value, m_OnHitStats.get(), onHit->AutoTargetEnemy);
    }

    if (HitBox* box = Hitbox.Get()) {
        box->Effect_scale = live.effectScale;
        box->SetDamage(live.damage, live.accuracy, live.critChance, live.critDamage, live.BurningData,
                       live.IsHealing);
        box->SetEffects(Card->Effects);
        box->From = unit;
    }
    if (at_wave_begin) {
        // Restarts the count behind the every-so-many-kills effects, and the weapon begins the
        // wave with a full cooldown to wait out.
        NumberEnmiesKilledThisWave = 0;
        CurrentCooldown = static_cast<float>(live.coolDown);
    }
    // Being inside this circle only lists a unit; ShouldShoot tests the firing range separately.
    if (zv::CircleCollider2D* range = RangeCollider.Get())
        range->SetRadius(static_cast<float>(live.maxRange + DETECTION_RANGE));

    m_ShootClips.clear();
    // A clip that fails to load is left out, so the list may end up empty and the shot silent.
    for (const std::string& path : live.ShootingSoundPaths)
        if (auto clip = zv::AudioClip::Load(path)) m_ShootClips.push_back(std::move(clip));
}

void WeaponBase::SetProjectileOnHit(int nb, const RangedWeaponStats* weapon_stats, bool auto_target_enemy) {
    if (HitBox* box = Hitbox.Get())
        box->ProjectilesOnHit = ProjectilesOnHit(nb, weapon_stats, auto_target_enemy);
}

// The card's own value, before the run's changes; without card stats it falls back to the current
// countdown.
float WeaponBase::AuthoredCooldown() const {
    if (!Card || !Card->Stats) return CurrentCooldown;
    return static_cast<float>(Card->Stats->coolDown);
}

// ---- placement ----

void WeaponBase::AttachWeapon(zv::Vec3 attach_to, float attach_idle_angle) {
    // Hangs the weapon by its Attach child instead of its origin; without that child the origin is
    // used.
    const zv::Vec3 offset = Attach ? Attach->LocalPosition() : zv::Vec3{};
    GetTransform().SetLocalPosition(attach_to - offset);
    m_IdleAngle = attach_idle_angle;
}

// Spreads the weapons evenly over a ring, while a single one hangs 30 below the centre. For two,
// the radius is 52 and the angles are minus and plus a quarter turn, giving (-52, -14) and (52,
// -14). A null entry still takes up its slot.
void WeaponBase::SetWeaponsPos(std::span<WeaponBase* const> weapons) {
    const std::size_t count = weapons.size();
    if (count == 0) return;
    if (count == 1) {
        if (weapons[0]) weapons[0]->AttachWeapon({0, -30, 0}, 0);
        return;
    }
    const float n = static_cast<float>(count);
    // Six weapons get a radius of 56 and seven get 65; from there each further weapon adds 5.
    const float r = count < 7 ? n + 50.0f : 5.0f * n + 30.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (!weapons[i]) continue;
        const float theta = (2.0f / n * (static_cast<float>(i) + 0.5f) - 1.0f) * std::numbers::pi_v<float>;
        weapons[i]->AttachWeapon({std::sin(theta) * r, std::cos(theta) * r - 20.0f + 3.0f * n, 0}, 0);
    }
}

// ---- ticks ----

float WeaponBase::LocalAngle() const {
    // Normalised to above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
    float a = std::fmod(CachedTransform->LocalRotationZ(), 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

zv::Vec2 WeaponBase::MuzzlePosition() const {
    return (Muzzle ? Muzzle->Position() : CachedTransform->Position()).XY();
}

void WeaponBase::OnUpdate() {
    // The attack's moves advance per frame, while aiming and firing happen in the physics step.
    if (WeaponShootingBehavior* b = ShootingBehavior.Get()) b->Advance(zv::Time::DeltaTime());
    const bool right = ExtensionsStatic::IsFacingRight(LocalAngle());
    if (zv::SpriteRenderer* sprite = weaponSprite.Get()) sprite->SetFlipY(!right);
    // Only a change of side negates the muzzle's height; doing it on every frame would make it
    // jump up and down.
    if (right != m_FacingRight) {
        m_FacingRight = right;
        if (Muzzle && Card && Card->IsRangedWeapon()) {
            zv::Vec3 p = Muzzle->LocalPosition();
            p.y = -p.y;
            Muzzle->SetLocalPosition(p);
        }
    }
    const PlayerController* player = m_Player.Get();
    // Mirrored for a player facing left: an idle angle of 30 becomes 150.
    m_CurrentIdleAngle = !player || player->FaceRight ? m_IdleAngle : 180.0f - m_IdleAngle;
}

void WeaponBase::OnFixUpdate() {
    // During an attack the weapon keeps following its current target and does not look for a
    // nearer one.
    const float angle = m_IsShooting ? GetDirection() : GetDirectionAndCalculateTarget();
    CachedTransform->SetLocalRotationZ(angle);
    // Cooldowns are in sixtieths of a second, so 30 lasts half a second. The clamp makes the value
    // reach exactly 0, which ShouldShoot compares against.
    if (!m_IsShooting) CurrentCooldown = std::max(0.0f, CurrentCooldown - zv::Time::FixedDeltaTime() * 60.0f);
    // The normal sprite returns for the last 10 units, a sixth of a second before the weapon is
    // ready.
    if (CurrentCooldown <= 10.0f && m_ShowsCooldownSprite) {
        m_ShowsCooldownSprite = false;
        if (zv::SpriteRenderer* sprite = weaponSprite.Get(); sprite && Card)
            sprite->SetSprite(Card->InGameSpritePath);
    }
    if (ShouldShoot()) Shoot();
}

// Choosing the target also refreshes m_DistanceCache, which ShouldShoot and the attack read later
// in the same step. With no unit listed, or outside the Playing state, an idle weapon turns to its
// idle angle.
float WeaponBase::GetDirectionAndCalculateTarget() {
    if (!m_TargetInRange.empty() && ArenaHooks::Instance().GetMatchState() == MatchState::Playing) {
        m_CurrentTarget = GetNearsetMonster();
        if (const Unit* target = m_CurrentTarget.Get())
            return AngleTo(CachedTransform->Position().XY(), target->Position());
    }
    return m_IsShooting ? LocalAngle() : m_CurrentIdleAngle;
}

float WeaponBase::GetDirection() {
    const Unit* target = m_CurrentTarget.Get();
    // When the target dies or leaves in the middle of an attack, the angle is held so that the
    // attack finishes in its direction.
    if (!target || target->IsDead) return m_IsShooting ? LocalAngle() : GetDirectionAndCalculateTarget();
    return AngleTo(CachedTransform->Position().XY(), target->Position());
}

Unit* WeaponBase::GetNearsetMonster() {
    // From the last entry to the first: on a tie the later entry stays.
    return m_TargetInRange.Nearest(CachedTransform->Position().XY(), TargetList::Tie::LastEntered,
                                   m_DistanceCache);
}

// Ready only with the cooldown at 0, the player standing still unless an effect lifts that, and a
// living target whose distance lies between minRange and GetMaxRange, both ends included.
bool WeaponBase::ShouldShoot() {
    if (!CurrentStats || CurrentCooldown != 0.0f) return false;
    const PlayerController* player = m_Player.Get();
    const bool whileMoving = runData && runData->Effects.GetInt(EffectKey::can_attack_while_moving) > 0;
    if (!whileMoving && player && player->CurrentMoveState != MoveState::Idle) return false;
    const Unit* target = m_CurrentTarget.Get();
    if (!target || target->IsDead) return false;
    return static_cast<float>(CurrentStats->minRange) <= m_DistanceCache &&
           m_DistanceCache <= static_cast<float>(GetMaxRange());
}

// Attacks may start up to 50 beyond the live range; MeleeWeapon narrows this for sweeps.
int WeaponBase::GetMaxRange() const {
    return CurrentStats ? CurrentStats->maxRange + 50 : 0;
}

void WeaponBase::Shoot() {
    if (!CurrentStats) return;
    const WeaponStats& live = *CurrentStats;
    zv::Random& random = zv::Random::Global();
    // Counted before the test below, so a setting of 3 makes shots 3, 6 and 9 the ones with the
    // long cooldown.
    ++m_NbShotsTaken;

    // Accuracy 0.9 allows up to 0.1 radians, about 5.7 degrees, to either side.
    const float r = 1.0f - live.accuracy;
    const float spread = random.Range(-r, r);
    CachedTransform->SetLocalRotationZ(CachedTransform->LocalRotationZ() + spread * 57.29578f);
    const float a = CachedTransform->LocalRotationZ() * 0.017453292f;
    // Uses the angle with the spread included, and is set before the attack starts so that its
    // hits carry this direction.
    if (HitBox* box = Hitbox.Get())
        box->SetKnockBack({-std::cos(a), -std::sin(a)}, static_cast<float>(live.knockback));

    // The new cooldown is set right after this call but does not run down until the behavior
    // clears the shooting flag.
    if (WeaponShootingBehavior* b = ShootingBehavior.Get()) b->Shoot(m_DistanceCache);

    const float cd = static_cast<float>(live.coolDown);
    // A count of 0 or below (other than the authored "off") would divide by zero: off too.
    const int x = live.AdditionalCooldownEveryXShots > 0 ? live.AdditionalCooldownEveryXShots : -1;
    if (x == -1 || m_NbShotsTaken % x != 0) {
        const PlayerController* player = m_Player.Get();
        // More weapons widen the random variation, which helps keep them from firing in step. A
        // cooldown of 40 with 3 weapons varies by min(24, 15) = 15, giving 25 to 55; the lower end
        // is at least 1.
        const float n = static_cast<float>(player ? player->CurrentWeapons.size() : 1);
        const float m = std::min(cd * n * 0.2f, n * 5.0f);
        CurrentCooldown = random.Range(std::max(1.0f, cd - m), cd + m);
        // With the extra cooldown in use, the cooldown sprite below is kept for the long pauses;
        // with it off, each shot reaches that code.
        if (x != -1) return;
    } else {
        CurrentCooldown = live.AdditionalCooldownMultiplier * cd;
    }
    if (Card && Card->Stats && Card->Stats->CustomOnCooldownSprite()) {
        if (zv::SpriteRenderer* sprite = weaponSprite.Get()) {
            sprite->SetSprite(Card->Stats->CustomOnCooldownSpritePath);
            m_ShowsCooldownSprite = true;
        }
    }
}

void WeaponBase::PlayShootSound() const {
    if (m_ShootClips.empty()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play2D(ExtensionsStatic::GetRandomElementList(m_ShootClips), -0.05f, 0.2f, false);
}

// ---- the range list ----

void WeaponBase::OnRangeBodyEntered(zv::Collider2D* collider) {
    // The exit handler resolves colliders in the same way, so entries and exits of one unit
    // balance out in the list's collider count.
    Unit* unit = TargetList::UnitOf(collider);
    // The carrier's own body is never a target, also where friendly fire reaches it.
    if (!unit || unit == OwnerUnit) return;
    // Further colliders of a listed unit only raise its count, so the unit carries one death
    // listener from this weapon.
    m_TargetInRange.Watch(
        unit, [this](Unit* dead, Unit* killer) { OnTargetDied(dead, killer); }, this);
}

void WeaponBase::OnRangeBodyExited(zv::Collider2D* collider) {
    Unit* unit = TargetList::UnitOf(collider);
    // The target is dropped only once its last collider has left the circle.
    if (unit && m_TargetInRange.Unwatch(unit) && m_CurrentTarget.Get() == unit) m_CurrentTarget.Reset();
}

void WeaponBase::OnTargetDied(Unit* monster, Unit* Killer) {
    (void)Killer;
    // A dead unit may still overlap the circle; a later exit finds it unlisted and does nothing.
    m_TargetInRange.Forget(monster);
    if (m_CurrentTarget.Get() == monster) m_CurrentTarget.Reset();
}

void WeaponBase::ForgetAll() {
    m_TargetInRange.ForgetAll();
    m_CurrentTarget.Reset();
}

// ---- hits and kills ----

void WeaponBase::OnHitboxHitSomething(Unit* hit) {
    if (runData && CurrentStats) runData->ManageLifeSteal(*CurrentStats);
    HitBox* box = Hitbox.Get();
    if (!box || !hit) return;
    // Remains on the ignored list until DisableHitbox clears it at the end of the damaging part of
    // the attack.
    box->AddIgnoredObject(hit);
    // The card's exploding effects ride on the hit box, and the unit's damage intake rolls
    // them once, in place of the hit: rolling here as well would blast twice.
}

// Reached from the weapon's own hit box and, for ranged weapons with effects, from the shots'
// boxes. An effect with value 10 pays out at kills 10, 20 and so on within the wave; the test for
// 0 avoids a division by zero.
void WeaponBase::OnKilledSomething(Unit* killed) {
    (void)killed;
    ++NumberEnmiesKilledThisWave;
    if (!runData) return;
    for (const GainStatEveryKilledEnemiesEffect* e : m_KillEffects)
        if (e->value != 0 && NumberEnmiesKilledThisWave % e->value == 0)
            runData->AddState(e->Stat, e->StatNumber);
}

void WeaponBase::EnableHitbox() {
    if (HitBox* box = Hitbox.Get()) box->EnableCollider();
}

void WeaponBase::DisableHitbox() {
    if (HitBox* box = Hitbox.Get()) {
        // Forgets the units already hit, so the next attack can reach them again.
        box->IgnoredObjects.clear();
        box->DisableCollider();
    }
}
