/*
 * Runs a pooled arena unit through its lives: Awake builds the fire, the armature and the damage
 * listeners once, and Init clears the state of the last life. Each update advances the flash and
 * burn clocks, then turns movement, bonus speeds and the fading knockback into the body's
 * velocity. Hits enter through OnHurtBoxAreaEntered, which ends in TakeDamage, an explosion or a
 * burn; burn ticks come back through TakeDamage as well. Health reaching zero leads to Die, and a
 * frame event of the death animation later runs the dead actions. The local run's effects and the
 * wave shape the stats, and most of the helpers fall back to neutral values when there is no run.
 */
#include "game/arena/Unit.h"

#include <algorithm>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/MaterialParams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Store.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/effects/BurningParticles.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/run/RunData.h"

namespace {

int Round(float v) {
    return ExtensionsStatic::FloatToInt(v);
}

// An integer rule of the local participant's run; the fallback when there is no run.
int LocalInt(EffectKey key, int fallback = 0) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : fallback;
}

float LocalAllStat(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->GetAllStat(key) : 0.0f;
}

float EndLessFactor() {
    const RunData* run = RunData::Instance();
    return run ? run->GetEndLessFactor(-1) : 0.0f;
}

// The property id is looked up on first use and kept for all units.
int FlashParamId() {
    static const int id = zv::MaterialParams::PropertyId("_hint_range");
    return id;
}

void PlayHitSound(UnitHitSoundType kind, zv::Vec2 pos, bool alwaysPlay, std::shared_ptr<zv::AudioClip> clip,
                  bool isPlayer) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayUnitHitSound(kind, pos, 0, 0.2f, alwaysPlay, std::move(clip), isPlayer);
}

} // namespace

Unit::Unit() = default;
Unit::~Unit() = default;

void Unit::Awake() {
    Entity::Awake();
    zv::GameObject& self = Owner();
    Rigidbody = self.GetComponentInChildren<zv::Rigidbody2D>(true);
    m_Collision2D = self.GetComponentInChildren<zv::Collider2D>(true);
    m_CurrentMoveMentBehavior = self.GetComponentInChildren<MovementBehavior>(true);
    m_HurtBox = self.GetComponentInChildren<HurtBox>(true);

    ArenaHooks& hooks = ArenaHooks::Instance();
    EntitySpawnerRef = hooks.GetSpawner ? hooks.GetSpawner() : nullptr;

    // The fire rides 40 units above the unit.
    zv::GameObject* fire = nullptr;
    // Without an item service or a usable prefab, a plain object takes its place, and the
    // component is added below if it is absent. The offset is then set the same way for both.
    const ItemService* items = ItemService::Instance();
    if (zv::PrefabId id =
            items ? BurningParticles::RegisterFromContent(items->BurningParticles) : zv::PrefabId{})
        fire = zv::Prefabs::Instantiate(id, &GetTransform());
    if (!fire) {
        fire = zv::GameObject::Create("BurningParticles");
        fire->GetTransform().SetParent(&GetTransform(), false);
    }
    fire->GetTransform().SetLocalPosition({0, 40, 0});
    fire->GetTransform().SetLocalRotationZ(0);
    BurningParticles* particles = fire->GetComponentInChildren<BurningParticles>(true);
    m_BurningParticles = particles ? particles : fire->AddComponent<BurningParticles>();

    // The step is virtual and runs from Awake rather than the constructor, so a concrete class's
    // override is the one called.
    CreateArmatureComponent();

    // Added once per instance here, not in Init, which would add them again at each spawn from the
    // pool.
    if (hooks.HitParticles) OnTookDamage.Add(hooks.HitParticles);
    if (hooks.FloatingTexts) OnTookDamage.Add(hooks.FloatingTexts);
}

// The armature's listener captures this unit, so it must not outlive it. The weak reference covers
// an armature that was destroyed first.
void Unit::OnDestroy() {
    if (auto* armature = m_ArmatureComponent.Get()) armature->GetArmature().Events().Remove(m_ArmatureEvents);
}

void Unit::CreateArmatureComponent() {
    if (DataName.empty()) return;
    // The container takes the armature's scale, so it is never the unit's own object, whose
    // colliders would grow with it.
    if (!BoneContainer) {
        BoneContainer = zv::GameObject::Create("BoneContainer");
        BoneContainer->GetTransform().SetParent(&GetTransform(), false);
    }
    zv::ArmatureComponent* armature = ExtensionsStatic::CreateSkeletonAnimation(
        DataName, BoneContainer, m_ScaleFactor, false, IsPlayerCharacter(), "Player", 0);
    // SkeletonAniamtion then stays null, and the methods that use it check for that.
    if (!armature) return;
    m_ArmatureComponent = armature;
    SkeletonAniamtion = &armature->GetArmature();
    m_ArmatureEvents =
        SkeletonAniamtion->Events().Add([this](const zv::ArmatureEvent& e) { AnimationListener(e.Type, e); });
}

// Undoes what Die left behind: the disabled colliders, the stopped movement, the playback speed of
// 1 and the finished-death flag. Stats must be set before, because the speed spread is read from
// it; health is not filled here.
void Unit::Init() {
    Entity::Init();
    m_FlashTime = -1;
    m_DeathFinished = false;
    if (SkeletonAniamtion) {
        SkeletonAniamtion->SetTimeScale(IdlePlaybackSpeed);
        SkeletonAniamtion->Play("Idle", -1);
    }
    if (const GameData* data = GameData::Instance()) SwitchMaterial(data->FlashMaterial);

    m_DecayingBonusSpeed = 0;
    if (HurtBox* hurt = m_HurtBox.Get()) hurt->EnableCollider();
    CanDropLoot = true;
    if (BurningParticles* fire = m_BurningParticles.Get()) fire->InitData();
    CanMove = true;
    if (zv::Collider2D* body = m_Collision2D.Get()) body->SetEnabled(true);

    const float b = static_cast<float>(LocalInt(EffectKey::burning_cooldown_reduction));
    // Seconds between burn ticks: a reduction of 0 gives 0.5, 50 gives 0.25, and from 80 on the
    // floor of 0.1 holds, which also keeps the period above zero.
    m_BurningTimerRate = std::max(0.1f, 0.5f * (1.0f - b / 100.0f));
    m_BurningTimer = 0;
    // The clock stops here, so a burn left from the unit's last life goes with it: a new one
    // must start fresh (and tick) rather than merge into a burn that never ticks again.
    BurningData.reset();

    // Drawn once per life, so units of one type move at slightly different speeds while each keeps
    // its own.
    const int spread = Stats ? Stats->SpeedRandomization : 0;
    m_SpeedRandValue = zv::Random::Global().Range(-spread, spread);
}

// The burn runs before the movement, so a tick that kills clears CanMove in time for this frame's
// velocity to hold only the death slide.
void Unit::OnUpdate() {
    const float dt = zv::Time::DeltaTime();
    Flash(dt);
    BurningTimer(dt);
    if (BurningParticles* fire = m_BurningParticles.Get()) fire->OnUpdate();

    CurrentMovement = CanMove ? GetMovement() : zv::Vec2{};
    const zv::Vec2 move = GetMoveInput();
    // Read before the decay below, so the first frame after a hit gets the full push.
    const zv::Vec2 knockback = GetKnockBackValue();
    // Keeps 90 % a frame, whatever the frame time.
    m_KnockbackVector = m_KnockbackVector * 0.9f;
    // The knockback is subtracted: the body is pushed against the hit box's Knockback_direction,
    // and Die's vector follows the same convention.
    if (zv::Rigidbody2D* body = Rigidbody.Get()) body->SetVelocity(move - knockback);

    UpdateAnimation(CurrentMovement);

    // The bonus moves toward zero by 60 per second, which is 1 a frame at 60 frames per second.
    const float step = 60.0f * dt;
    if (m_DecayingBonusSpeed > 0)
        m_DecayingBonusSpeed -= step;
    else if (m_DecayingBonusSpeed < 0)
        m_DecayingBonusSpeed += step;
}

// A timer at or below zero means the clock is stopped, not that a tick is due.
void Unit::BurningTimer(float deltaTime) {
    if (m_BurningTimer <= 0) return;
    m_BurningTimer -= deltaTime;
    // Reaching 0 exactly is due too: fixed steps that divide the period land on it.
    if (m_BurningTimer <= 0) {
        // Rearmed before the tick, because the tick stops the clock by writing 0 when the burn
        // ends; the other order would start it again.
        m_BurningTimer = m_BurningTimerRate;
        BurningTick();
    }
}

void Unit::BurningTick() {
    if (!BurningData) return;
    std::shared_ptr<zv::AudioClip> clip;
    if (AudioManager* audio = AudioManager::Instance(); audio && !audio->burn_sounds.empty())
        clip = ExtensionsStatic::GetRandomElementList(audio->burn_sounds);
    // A burn tick cannot be dodged and ignores armor. Having no hit box, it cannot crit, and its
    // zero knockback replaces any push still running.
    TakeDamage(Round(BurningData->Damage), nullptr, false, false, std::move(clip), 0.1f, false);
    if (!BurningData) return; // a listener of the intake put the fire out
    // Duration counts ticks, not seconds: 4 at a period of 0.5 burns for 2 seconds.
    BurningData->Duration -= 1;
    BurningParticles* fire = m_BurningParticles.Get();
    if (BurningData->Duration <= 0) {
        m_BurningTimer = 0;
        BurningData.reset();
        if (fire) {
            fire->StopEmitting();
            fire->DeactivateSpread();
        }
    } else if (BurningData->Spread <= 0 && fire) {
        fire->DeactivateSpread();
    }
}

// A second burn merges into the running one by taking the larger of each value: damage 3 for 6
// ticks, hit by damage 5 for 2 ticks, becomes damage 5 for 6 ticks. The timer is left alone, so
// repeated hits cannot put off the next tick. Sound and emission start only with a fresh burn.
void Unit::ApplyBurning(const ::BurningData& data) {
    BurningParticles* fire = m_BurningParticles.Get();
    if (fire) fire->BurningData = data.Clone();
    if (BurningData) {
        // Compared before Damage is raised below, since afterwards the test would always fail. On
        // equal damage the running burn keeps its type.
        if (BurningData->Damage < data.Damage) {
            BurningData->BurningType = data.BurningType;
            if (fire) fire->UpdateColor();
        }
        BurningData->Chance = std::max(BurningData->Chance, data.Chance);
        BurningData->Damage = std::max(BurningData->Damage, data.Damage);
        BurningData->Duration = std::max(BurningData->Duration, data.Duration);
        BurningData->Spread = std::max(BurningData->Spread, data.Spread);
    } else {
        PlayHitSound(UnitHitSoundType::BURN, Position(), always_play_hurt_sound, nullptr, false);
        if (fire) fire->StartEmitting();
        // The unit needs a copy of its own, because each tick counts its Duration down.
        BurningData = data.Clone();
        // The first tick comes one period later.
        m_BurningTimer = m_BurningTimerRate;
    }
    if (BurningData->Spread > 0 && fire) fire->ActivateSpread();
}

// A negative time means no flash is running. The exact comparison works because TakeDamage assigns
// the same constant: it holds until time is first subtracted, so the material is written once at
// the start and once at the end.
void Unit::Flash(float deltaTime) {
    if (m_FlashTime < 0) return;
    if (m_FlashTime == FLASHTIME) SetFlashValue(0.5f);
    m_FlashTime -= deltaTime;
    if (m_FlashTime < 0) SetFlashValue(0);
}

void Unit::SwitchMaterial(std::string_view material) {
    if (!SkeletonAniamtion) return;
    // Counting down with the test before the decrement also handles zero slots with an unsigned
    // index.
    for (std::size_t i = SkeletonAniamtion->SlotCount(); i-- > 0;) {
        zv::MaterialParams& m = SkeletonAniamtion->SlotMaterial(static_cast<int>(i));
        if (m.Material != material) m.Material.assign(material);
    }
}

void Unit::SetFlashValue(float value) {
    if (!SkeletonAniamtion) return;
    const int id = FlashParamId();
    for (std::size_t i = SkeletonAniamtion->SlotCount(); i-- > 0;)
        SkeletonAniamtion->SlotMaterial(static_cast<int>(i)).SetFloat(id, value);
}

// Armor is subtracted, but an armored hit deals at least 1: 10 against armor 3 gives 7, and 3
// against armor 5 gives 1. Negative armor adds damage. Without armor the value passes unchanged,
// so only then can it be 0.
int Unit::GetDamageValue(int damagevalue, bool armor_applied, bool is_crit) {
    (void)is_crit;
    return armor_applied ? std::max(1, damagevalue - CurrentStats.armor) : damagevalue;
}

// Settles one hit in a fixed order: dodge, then hit protection, then crit; after that health,
// death and its rewards, and last the damage event. A dead unit returns zeros and notifies nobody.
Unit::DamageResult Unit::TakeDamage(int value, HitBox* hitbox, bool dodgeable, bool armor_applied,
                                    std::shared_ptr<zv::AudioClip> custom_sound, float base_effect_scale,
                                    bool bypass_invincibility) {
    (void)bypass_invincibility;
    if (IsDead) return {0, 0, 0};

    const zv::Vec2 direction = hitbox ? hitbox->Knockback_direction : zv::Vec2{};
    const float amount = hitbox ? hitbox->Knockback_amount : 0.0f;
    const float critChance = hitbox ? hitbox->Crit_chance : 0.0f;
    const float critDamage = hitbox ? hitbox->Crit_damage : 0.0f;
    zv::Random& random = zv::Random::Global();

    int dmg = GetDamageValue(value, armor_applied, false);
    bool dodged = false;
    if (dodgeable) {
        // The cap is a percentage and the dodge stat a fraction: with the default of 60, a dodge
        // of 0.8 counts as 0.6. The cap comes from the local run whichever unit is hit.
        const float cap = static_cast<float>(LocalInt(EffectKey::dodge_cap, 60)) / 100.0f;
        dodged = random.Value() < std::min(CurrentStats.dodge, cap);
    }

    bool isCrit = false;
    bool isProtected = false;
    UnitHitSoundType sound = UnitHitSoundType::HURT;
    if (dodged) {
        dmg = 0;
        sound = UnitHitSoundType::DODGE;
    } else if (HitProtection > 0) {
        // A charge is spent only by a hit that was not dodged, whatever its damage.
        --HitProtection;
        dmg = 0;
        isProtected = true;
        sound = UnitHitSoundType::DODGE;
    } else {
        m_FlashTime = FLASHTIME;
        if (dmg == 0) {
            sound = UnitHitSoundType::DODGE;
        } else if (random.Value() < critChance) {
            isCrit = true;
            // With value 10, Crit_damage 2 and armor 3 the hit deals 20 - 3 = 17, not twice the
            // armored 7.
            if (hitbox) hitbox->CriticallyHitSomething(this);
            // From the raw value, with armor, even for a hit that came without it.
            dmg = GetDamageValue(Round(critDamage * static_cast<float>(value)), true, true);
            sound = UnitHitSoundType::CRIT;
        }
    }
    // A custom clip wins over the sound chosen above, even for a dodge or a protected hit.
    if (custom_sound) sound = UnitHitSoundType::CUSTOM;
    PlayHitSound(sound, Position(), always_play_hurt_sound, std::move(custom_sound), IsLocalPlayer());

    // Taken before health changes: a hit of 8 on 5 health removes 5, while the damage reported
    // stays 8.
    const int removed = std::clamp(dmg, 0, std::max(0, CurrentStats.health));
    CurrentStats.health = std::max(0, CurrentStats.health - dmg);
    // Set rather than added, and also for a dodged or protected hit, so the latest hit decides the
    // push.
    m_KnockbackVector = direction * amount;
    OnHealthUpdate.Invoke(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));

    HitType hitType = HitType::NORMAL;
    if (CurrentStats.health <= 0) {
        if (hitbox) hitbox->KilledSomething(this);
        // A weak killing hit still throws the body: an amount of 4 is raised to 15. Without a hit
        // box the direction is zero, so the body stays where it is.
        Die(hitbox ? hitbox->From.Get() : nullptr, direction * std::max(amount, MIN_DEATH_KNOCKBACK_AMOUNT),
            false);
        if (isCrit) {
            if (RunData* run = RunData::Instance()) {
                // Each matching effect, from the run and then from the hit box, rolls by itself
                // for one gold, so several can pay out on one kill. The value is a percentage: 25
                // pays about one time in four.
                int gold = 0;
                if (const auto* list = run->Effects.GetList<StatEffect>(EffectKey::gold_on_crit_kill))
                    for (const StatEffect* e : *list)
                        if (random.Value() <= static_cast<float>(e->value) / 100.0f) ++gold;
                if (hitbox)
                    for (const Effect* e : hitbox->Effects)
                        if (e && e->KeyId() == EffectKey::gold_on_crit_kill &&
                            random.Value() <= static_cast<float>(e->value) / 100.0f)
                            ++gold;
                if (gold > 0) {
                    run->AddGold(gold);
                    hitType = HitType::GOLD_ON_CRIT_KILL;
                }
                // Healing takes a single roll on the run's total and gives 1 at most, unlike the
                // gold above.
                const int heal = run->Effects.GetInt(EffectKey::heal_on_crit_kill);
                if (heal > 0 && random.Value() <= static_cast<float>(heal) / 100.0f)
                    EventHelper::DispatchOnHealingEffect(1);
            }
        }
    }

    // Sent after Die, so listeners may find the unit already dead, and the hit type can tell them
    // about gold. The dodge result fills two of the event's flags.
    OnTookDamage.Invoke(this, dmg, zv::Vec3{direction, 0}, amount, isCrit, dodged, dodged, isProtected,
                        base_effect_scale, hitType);
    return {dmg, removed, dodged ? 1 : 0};
}

void Unit::OnHurtBoxAreaEntered(HitBox& hit) {
    if (!hit.Active || hit.Ignores(this)) return;
    // A unit's own hit boxes pass through it, except those that come from a structure.
    if (hit.From.Get() == this && !hit.IsFromStructure) return;

    if (hit.Deals_damage) {
        bool exploded = false;
        zv::Random& random = zv::Random::Global();
        ArenaHooks& hooks = ArenaHooks::Instance();
        // Each exploding effect rolls separately. A single success replaces the direct hit and its
        // burn roll; the hit's damage, crit and burn values go to the explosion hook instead.
        for (Effect* e : hit.Effects) {
            const auto* exploding = dynamic_cast<const ExplodingEffect*>(e);
            if (!exploding || !(random.Value() < exploding->Chance)) continue;
            exploded = true;
            if (hooks.Explode)
                hooks.Explode(hit.From.Get(), *exploding, Position(), hit.Damage, hit.accuracy,
                              hit.Crit_chance, hit.Crit_damage,
                              hit.Burning_data ? &*hit.Burning_data : nullptr, hit.is_healing);
        }
        if (!exploded) {
            TakeDamage(hit.Damage, &hit, true, true, nullptr, 1, false);
            if (hit.Burning_data) {
                const float roll = random.Value();
                if (roll < hit.Burning_data->Chance && !hit.is_healing) ApplyBurning(*hit.Burning_data);
            }
        }
        if (hit.ProjectilesOnHit && hooks.SpawnSpecialProjectile) {
            // A source that is not a player character is passed on as none, so the shots carry no
            // owner.
            Unit* from = hit.From.Get();
            if (from && !from->IsPlayerCharacter()) from = nullptr;
            // The shots are made at this unit, so each is told to ignore it.
            Unit* const self[] = {this};
            for (int i = 0; i < hit.ProjectilesOnHit->Number; ++i)
                if (HitBox* shot = hooks.SpawnSpecialProjectile(from, this, *hit.ProjectilesOnHit,
                                                                EntitySpawnerRef, 0.0f))
                    shot->SetIgnoredObjects(self);
        }
        // Runs for any damaging hit that got this far, even one that was dodged or turned into an
        // explosion.
        OnHurt();
    }
    hit.HitSomething(this);
}

// Ends the unit's part in the fight but leaves its object in place: colliders go off, its own
// movement stops and the fire dies down, while OnUpdate keeps applying the fading knockback. The
// end of the death animation finishes the job.
void Unit::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    // The enemy cap, the clean-up and a late hit may all ask; a unit dies once.
    if (IsDead) return;
    Entity::Die(Killer, knockback_vector, isClearUp);
    if (SkeletonAniamtion) {
        // Idle may play at another speed; the death animation runs at normal speed.
        SkeletonAniamtion->SetTimeScale(1);
        SkeletonAniamtion->Play("Die", -1);
    }
    BurningParticles* fire = m_BurningParticles.Get();
    if (fire) fire->StopEmitting();
    // The body slides while it dies.
    m_KnockbackVector = knockback_vector;
    if (zv::Collider2D* body = m_Collision2D.Get()) body->SetEnabled(false);
    CanMove = false;
    if (HurtBox* hurt = m_HurtBox.Get()) hurt->DisableCollider();
    if (fire) fire->DeactivateSpread();
}

void Unit::DeathAniamtionFinished() {
    // Once per life, however often the event arrives.
    if (m_DeathFinished) return;
    // Set before the dead actions run, so one that brings the event about again cannot run them
    // twice.
    m_DeathFinished = true;
    m_OnDead.Invoke(this);
    Entity::DeathAniamtionFinished();
}

void Unit::DeactivateBurningSpread() {
    if (BurningParticles* fire = m_BurningParticles.Get()) {
        fire->StopEmitting();
        fire->DeactivateSpread();
    }
}

// Frame events authored in the animation drive the end of the death by name. Other event types and
// unknown names are ignored.
void Unit::AnimationListener(zv::ArmatureEventType type, const zv::ArmatureEvent& event) {
    if (type != zv::ArmatureEventType::Frame) return;
    if (event.Name == "DeathAniamtionFinished")
        DeathAniamtionFinished();
    else if (event.Name == "DeactivateBurningSpread")
        DeactivateBurningSpread();
}

void Unit::UpdateStats(float hp_coef, float damage_coef, float speed_coef) {
    // The coefficient is rounded before the product: 1.5 doubles the health, as 1.0 does.
    CurrentStats.health = MaxStats.health * Round(1.0f + hp_coef);
    // Damage, speed and armor are rebuilt from the authored stats, so the coefficients of a later
    // call replace earlier ones instead of compounding.
    ResetStats(damage_coef, speed_coef, 0);
}

// The percentage of enemy_health is added to the progress scaling, not multiplied by it. Health 10
// plus 2 a wave at wave 5 is 20; with enemy_health 20 and scaling 1 that becomes 24, and an
// endless factor of 0.5 doubles it to 48.
void Unit::InitCurrentStats() {
    if (!Stats) return;
    const float W = static_cast<float>(RunData::GameWave);
    const float E = EndLessFactor();
    const ProgressData* progress = ProgressData::Instance();
    const float scaling = progress ? progress->EnemyScaling.Health : 1.0f;

    MaxStats.Copy_State(*Stats);
    const int h = Round((Stats->HealthIncreaseEachWave * W + static_cast<float>(Stats->Health)) *
                        (LocalAllStat(EffectKey::enemy_health) / 100.0f + scaling));
    MaxStats.health = Round((1.0f + 2.0f * E) * static_cast<float>(h));
    // Fills the unit to full health; ResetStats then recomputes the other values and leaves
    // current health alone.
    CurrentStats = MaxStats;
    ResetStats(0, 0, 0);
}

// Works from the authored stats and the current wave, not from the current values. For damage the
// endless factor joins the percentage: a base of 10 with enemy_damage 50 and a factor of 0.5 gives
// 10 * 2 = 20. Armor grows with the wave only.
void Unit::ResetStats(float dmg_coef, float speed_coef, float armor_coef) {
    if (!Stats) return;
    const float W = static_cast<float>(RunData::GameWave);
    const float E = EndLessFactor();
    const float speed = static_cast<float>(Stats->Speed);
    const float s = static_cast<float>(LocalInt(EffectKey::enemy_speed));

    CurrentStats.damage =
        Round((1.0f + dmg_coef) * (Stats->DamageIncreaseEachWave * W + static_cast<float>(Stats->Damage)) *
              (1.0f + LocalAllStat(EffectKey::enemy_damage) / 100.0f + E));
    // A speed of 200 with enemy_speed 10 gives 220. The endless part adds a tenth of its factor
    // and stops at 1.75, reached at 17.5, so it can at most multiply speed by 2.75.
    CurrentStats.speed =
        Round((1.0f + speed_coef) * (speed + speed * s / 100.0f) * (1.0f + std::min(1.75f, E / 10.0f)));
    CurrentStats.armor =
        Round((1.0f + armor_coef) * (Stats->ArmorIncreaseEachWave * W + static_cast<float>(Stats->Armor)));
    MaxStats.Copy(CurrentStats, true);
}

zv::Vec2 Unit::GetMovement() {
    // A locked unit keeps the movement it had, so a charge, for example, holds its course without
    // asking the behavior.
    if (MoveLocked) return CurrentMovement;
    return m_CurrentMoveMentBehavior ? m_CurrentMoveMentBehavior->GetMovement() : zv::Vec2{};
}

zv::Vec2 Unit::GetMoveInput() const {
    // Held at zero, so a strong slow stops the unit instead of driving it backwards.
    const float speed =
        std::max(0.0f, m_DecayingBonusSpeed + static_cast<float>(CurrentStats.speed) +
                           static_cast<float>(BonusSpeed) + static_cast<float>(m_SpeedRandValue));
    return CurrentMovement.Normalized() * speed;
}

zv::Vec2 Unit::GetKnockBackValue() const {
    const float resistance = Stats ? Stats->knockback_resistance : 0.0f;
    // Turns the stored push into a speed: a vector of length 15 gives 1500 without resistance, 375
    // at 0.75 and nothing at 1.
    return m_KnockbackVector * (100.0f - 100.0f * resistance);
}

// Repeated slows weaken. At speed 200, a first value of -100 is taken whole; a second one while
// the slow lasts sets only -5. If the running slow is below -160, the next call clears it to 0
// instead.
void Unit::AddDecayingSpeed(float value) {
    if (m_DecayingBonusSpeed < -0.8f * static_cast<float>(CurrentStats.speed))
        m_DecayingBonusSpeed = 0;
    else if (m_DecayingBonusSpeed < 0)
        m_DecayingBonusSpeed = value * 0.05f;
    else
        m_DecayingBonusSpeed = value;
}

ListenerToken Unit::AddUnitDead(std::function<void(Unit*, Unit*)> action, const zv::Component* owner) {
    return m_UnitDeadList.Add(std::move(action), owner);
}

ListenerToken Unit::AddDeadAction(std::function<void(Unit*)> call, const zv::Component* owner) {
    return m_OnDead.Add(std::move(call), owner);
}

// The template path is the key in the store, where 0 means not yet seen. The type is marked as
// seen even when no focus hook is set.
void Unit::FocusJudge() {
    if (!Stats || Stats->TemplatePath.empty()) return;
    zv::Store& store = zv::Store::Instance();
    if (store.GetInt(Stats->TemplatePath, 0) != 0) return;
    if (ArenaHooks::Instance().FocusNewUnit) ArenaHooks::Instance().FocusNewUnit(Position(), Stats);
    store.SetInt(Stats->TemplatePath, 1);
}

zv::Vec2 Unit::Position() const {
    return CachedTransform ? CachedTransform->Position().XY() : zv::Vec2{};
}

bool Unit::IsLocalPlayer() const {
    const ArenaHooks& hooks = ArenaHooks::Instance();
    return hooks.LocalPlayer && hooks.LocalPlayer() == this;
}
