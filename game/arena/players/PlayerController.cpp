/*
 * Holds what the participants' bodies share: stats derived from the run, weapons made from its
 * cards, looks, regeneration and healing, and the answers to moving, dodging and being hit. Nearly
 * every step starts from Run(), which may be null, and reads the run's effect lists afresh, so
 * changes there show at the next call. Init prepares a wave and CleanUp ends it; m_CleaningUp, set
 * in between, keeps timers and routines from reviving anything. UpdatePlayerStats rebuilds
 * MaxStats and copies all but health into CurrentStats. Heals meet in OnHealingEffect, and
 * self-inflicted losses go through the virtual TakeDamage, where a derived class adds its own
 * rules.
 */
#include "game/arena/players/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/HitBox.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/players/PickupLootBase.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/players/PlayerLifeBar.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/arena/weapons/WeaponTemplate.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

// Keys of entries inside stat lists, which the table itself does not hold.
EffectKey PercentMaterials() {
    // Interned on the first call and kept, so the per-frame callers do not look the name up again.
    static const EffectKey key = EffectKeys::Intern("percent_materials");
    return key;
}

// Exact on purpose: the slightest movement counts as moving, matching the test in AnimateMovement,
// so bonuses and animation change in the same frame.
bool IsZero(zv::Vec2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

} // namespace

PlayerController::PlayerController() {
    // Capacity only, not a limit; it spares the lists from growing during play.
    CurrentWeapons.reserve(RunData::MAX_WEAPONS);
    m_ConsumablesInRange.reserve(64);
}

PlayerController::~PlayerController() = default;

// Lets the rules and the arena reach a character without knowing this class. The hooks are plain
// assignments, so installing them again changes nothing. PlayerCharacter may answer null, as
// OnDestroy clears the record's pointer.
void PlayerController::InstallHooks() {
    RunHooks::Instance().HealPlayer = [](PlayerController* player, int value, bool from_torture) {
        if (player) player->OnHealingEffect(value, from_torture);
    };
    ArenaHooks::Instance().PlayerCharacter = [](UserInfo& player) -> Entity* {
        return player.PlayerController;
    };
}

// Null when the body is not bound to a roster entry or the entry has no run; callers test for it.
RunData* PlayerController::Run() const {
    return Info ? Info->RunData.get() : nullptr;
}

void PlayerController::Awake() {
    // The armature rides on the body, the part that turns to face left or right; the
    // colliders stay on the root.
    if (zv::SpriteRenderer* layer = AppeareanceTemplate.Get()) m_Body = layer->GetTransform().Parent();
    if (m_Body && BoneContainer) BoneContainer->GetTransform().SetParent(m_Body, false);
    Unit::Awake();
    // Needs m_Body from above, otherwise only the flag would be set and nothing would turn.
    SwitchForward(true);
    if (m_CurrentMoveMentBehavior) m_CurrentMoveMentBehavior->Init(this);

    // The dust rides 35 units below the character.
    zv::GameObject* smoke = nullptr;
    // The dust is optional content: with no service or no such prefab a bare object takes its
    // place, so the lines below can rely on having one.
    const ItemService* items = ItemService::Instance();
    if (items && zv::Prefabs::Find(items->RunSmoke))
        smoke = zv::Prefabs::Instantiate(items->RunSmoke, &GetTransform());
    if (!smoke) {
        smoke = zv::GameObject::Create("RunSmoke");
        smoke->GetTransform().SetParent(&GetTransform(), false);
    }
    smoke->GetTransform().SetLocalPosition({0, -35, 0});
    smoke->GetTransform().SetLocalRotationZ(0);
    // Inactive children are searched too. If there is no particle component, an empty one is
    // added, which gives RunSmoke a target either way.
    auto* particles = smoke->GetComponentInChildren<zv::ParticleSystemComponent>(true);
    RunSmoke = particles ? particles : smoke->AddComponent<zv::ParticleSystemComponent>();

    // Resolved once: the weapons are made from them at every wave start.
    m_MeleeTemplate = MeleeWeapon.empty() ? zv::PrefabId{} : WeaponTemplate::Ensure(MeleeWeapon);
    // With an empty name the id stays empty, and MakeWeapon falls back to a bare weapon.
    m_RangedTemplate = RangedWeapon.empty() ? zv::PrefabId{} : WeaponTemplate::Ensure(RangedWeapon);
}

void PlayerController::Start() {
    m_HpRegenVal = 1;
    // Every character shares one skeleton and picks its body by card.
    if (SkeletonAniamtion && Info && Info->Card)
        SkeletonAniamtion->SetSlotDisplayIndex("Body", Info->Card->ID);
    // The listeners call virtual methods, so a derived class decides what entering the area means.
    // The returned handles are kept for OnDestroy.
    if (TriggerRelay* attract = ItemAttractArea.Get()) {
        m_AttractEnter =
            attract->AddTriggerEnterListener([this](zv::Collider2D* c) { OnItemAttractAreaEntered(c); });
        m_AttractExit =
            attract->AddTriggerExitListener([this](zv::Collider2D* c) { OnItemAttractAreaExited(c); });
    }
    if (TriggerRelay* pickup = ItemPickupArea.Get())
        m_PickupEnter =
            pickup->AddTriggerEnterListener([this](zv::Collider2D* c) { OnItemPickupAreaEntered(c); });
}

void PlayerController::OnDestroy() {
    // Timers were started with this as their owner and capture it, so they must be gone before the
    // body is.
    zv::Timers::Instance().CancelAll(this);
    // The relays are separate components and may already be destroyed, hence the test before
    // removing a listener.
    if (TriggerRelay* attract = ItemAttractArea.Get()) {
        attract->RemoveTriggerEnterListener(m_AttractEnter);
        attract->RemoveTriggerExitListener(m_AttractExit);
    }
    if (TriggerRelay* pickup = ItemPickupArea.Get()) pickup->RemoveTriggerEnterListener(m_PickupEnter);
    // The record outlives the body: it must not keep pointing at it.
    if (Info && Info->PlayerController == this) Info->PlayerController = nullptr;
    Unit::OnDestroy();
}

// ---- per wave ----

void PlayerController::Init() {
    Unit::Init();
    // Both gold counters start at zero, so a part of a second from the last wave does not count
    // towards this one.
    MovingTimer = 0;
    NotMovingTimer = 0;
    m_MovingBonusesApplied = false;
    m_NotMovingBonusesApplied = false;
    // A protection timer that ran out during a clean-up leaves the flag set; this is where it is
    // lifted.
    m_IsInvincible = false;
    if (LifeBar) LifeBar->Show();
    ApplyRegenSetUp();
    StartLostHpTimer();
}

// Sets the period and the amount of regeneration from the run. It starts no timer, and a running
// one keeps its old period.
void PlayerController::ApplyRegenSetUp() {
    const RunData* run = Run();
    if (!run) return;
    m_HealthRegenDuration =
        run->GetHpRegenerationTime(static_cast<int>(run->GetAllStat(EffectKey::stat_hp_regeneration)));
    // Torture from 2 on overrides the period from the stat with one tick a second.
    if (run->Effects.GetInt(EffectKey::torture) >= 2) m_HealthRegenDuration = 1;
    // Two health per tick instead of one; the below-half doubling in OnHealthRegenTimerTimeout
    // comes on top and makes it four.
    if (run->Effects.GetInt(EffectKey::double_hp_regen) > 0) m_HpRegenVal = 2;
}

void PlayerController::StartLostHpTimer() {
    const RunData* run = Run();
    // Without the effect no timer is made, so an effect gained later needs another call to begin
    // draining.
    if (!run || run->Effects.GetInt(EffectKey::lose_hp_per_second) <= 0) return;
    zv::Timers& timers = zv::Timers::Instance();
    // Cancelling first keeps a repeated Init from leaving two timers that drain twice as fast.
    timers.Cancel(m_LostHpTimer);
    m_LostHpTimer = timers.Every(
        1.0f,
        [this] {
            // The amount is read at each tick, so a changed effect counts from the next second on.
            if (const RunData* r = Run())
                TakeUnavoidableDamage(r->Effects.GetInt(EffectKey::lose_hp_per_second));
        },
        this);
}

// No hit box, no dodge, no armor, and invulnerability is bypassed. The call is virtual, so the
// derived class's handling of lost health still applies.
void PlayerController::TakeUnavoidableDamage(int value) {
    TakeDamage(value, nullptr, false, false, nullptr, 1, true);
}

void PlayerController::OnUpdate() {
    const float dt = zv::Time::DeltaTime();
    Flash(dt);
    // Only a wave being fought costs health outside the circle: a player parked for a
    // passage or standing in the rest phase keeps it.
    if (!m_IsInMoveArea && ArenaHooks::Instance().GetMatchState() == MatchState::Playing) {
        // Time outside adds up to a full second, then costs the wave number plus one: with
        // GameWave at 4 that is 5 health. The count restarts from zero and the surplus of the
        // frame is dropped.
        OutInMoveAreaTime += dt;
        if (OutInMoveAreaTime >= 1.0f) {
            OutInMoveAreaTime = 0;
            TakeUnavoidableDamage(RunData::GameWave + 1);
        }
    }
}

// Each call with false restarts the count, so it should be made when the character crosses the
// edge and not every frame.
void PlayerController::SetIsInMoveArea(bool inside) {
    m_IsInMoveArea = inside;
    if (!inside) OutInMoveAreaTime = 0;
}

// Armor scales the damage but leaves at least 1: a coefficient of 0.25 on 2 damage gives 0.5,
// which is raised to 1, and even 0 damage becomes 1. Without armor or a run the value passes
// unchanged.
int PlayerController::GetDamageValue(int damagevalue, bool armor_applied, bool is_crit) {
    (void)is_crit;
    const RunData* run = Run();
    if (!armor_applied || !run) return damagevalue;
    const float c = run->GetArmorCoef(CurrentStats.armor);
    return ExtensionsStatic::FloatToInt(std::max(1.0f, c * static_cast<float>(damagevalue)));
}

void PlayerController::CleanUp() {
    if (LifeBar) LifeBar->Hide();
    // Set before the timers are cancelled: from here on CheckHpRegen starts nothing, the alien
    // eyes loop ends and an expiring protection timer leaves the character untouchable.
    m_CleaningUp = true;
    zv::Timers& timers = zv::Timers::Instance();
    timers.Cancel(m_HealthRegenTimer);
    timers.Cancel(m_LostHpTimer);
    if (zv::ParticleSystemComponent* smoke = RunSmoke.Get()) smoke->System().Stop();
    CanMove = false;
    // A zero movement lets the derived class halt the body. It must come before the final pose
    // below, because it may play the idle animation.
    UpdateAnimation({});
    CurrentMovement = {};
    // Also ends a weapon generation still under way, so no weapon appears after the wave.
    StopAllRoutines();
    SetFlashValue(0);
    if (IsDead) {
        if (SkeletonAniamtion) SkeletonAniamtion->Play("Failed_Hand", -1);
    } else {
        PlayCutscene(MoveState::CutsceneWin, 0);
    }
}

// UpdatePlayerStats keeps current health, so the full copy afterwards is what gives a resumed
// character its whole maximum.
void PlayerController::ResumedGameSetStats() {
    UpdatePlayerStats();
    CurrentStats = MaxStats;
}

// ---- stats ----

void PlayerController::UpdatePlayerStats() {
    const RunData* run = Run();
    if (!run) return;
    // Remembered to redraw the health display only when the maximum has changed.
    const int old = MaxStats.health;
    const float cap = static_cast<float>(run->Effects.GetInt(EffectKey::hp_cap));
    // The cap applies first, then the floor of 1: a stat of 120 under a cap of 100 gives 100, and
    // a stat of -5 gives 1.
    MaxStats.health =
        static_cast<int>(std::max(1.0f, std::min(run->GetAllStat(EffectKey::stat_max_hp), cap)));
    const float speed = Stats ? static_cast<float>(Stats->Speed) : 0.0f;
    // The stat is a percentage on top of the base speed: 300 with +50 becomes 450. A negative
    // result is possible here, so whoever moves the body has to deal with it.
    MaxStats.speed = static_cast<int>((1.0f + run->GetAllStat(EffectKey::stat_speed) / 100.0f) * speed);
    MaxStats.armor = static_cast<int>(run->GetAllStat(EffectKey::stat_armor));
    // Stored as a fraction, not a percentage: a stat of 80 under a cap of 60 becomes 0.6.
    MaxStats.dodge = std::min(static_cast<float>(run->Effects.GetInt(EffectKey::dodge_cap)) / 100.0f,
                              run->GetAllStat(EffectKey::stat_dodge) / 100.0f);
    const auto* exploding = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
    if (exploding && !exploding->empty()) InitExplodingStats();
    // Current health stays: it may sit above a lowered maximum until it falls.
    CurrentStats.Copy(MaxStats, true);
    if (MaxStats.health != old)
        UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
    // A raised maximum can turn a character at full health into one with health to regain, so the
    // timer may have to start.
    CheckHpRegen();
}

// Prepares the stats that ExplodeOnHit uses later. They are a snapshot of the run at this moment,
// and with several entries the first one supplies the weapon stats.
void PlayerController::InitExplodingStats() {
    const RunData* run = Run();
    if (!run) return;
    const auto* list = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
    if (!list || list->empty() || !list->front()) return;
    // The explosion of a hit carries one plain exploding marker with its defaults.
    static ExplodingEffect plain;
    // Static, so the marker and the list holding its address stay valid for as long as the stats
    // may refer to them.
    static const std::vector<Effect*> effects = {&plain};
    m_ExplodeOnHitStats =
        WeaponService::InitBaseStats(run, list->front()->WeaponStats.get(), -1, -1, nullptr, &effects, false);
}

// Shortens cooldowns and never lengthens them: with an authored value of 50, a remaining 80 drops
// to 50 while a remaining 20 stays.
void PlayerController::ResetWeaponCD() {
    for (WeaponBase* w : CurrentWeapons)
        if (w) w->CurrentCooldown = std::min(w->CurrentCooldown, w->AuthoredCooldown());
}

// ---- facing, cutscenes, appearance ----

void PlayerController::SwitchForward(bool right) {
    FaceRight = right;
    // A half turn about the vertical axis mirrors the body with its armature and looks, while the
    // root with its colliders and dust keeps its orientation.
    if (m_Body) m_Body->SetLocalEulerAngles({0, right ? 0.0f : 180.0f, 0});
}

// Returns how long the caller should allow for the pose. States outside the three cases leave the
// name empty and end in the idle fallback.
float PlayerController::PlayCutscene(MoveState state, int playerTimes) {
    zv::Random& random = zv::Random::Global();
    std::string_view name;
    switch (state) {
    case MoveState::CutsceneWin:
        name = WINHAND;
        break;
    case MoveState::CutsceneEnd:
        name = ENDHAND[static_cast<std::size_t>(random.Range(0, static_cast<int>(ENDHAND.size())))];
        break;
    case MoveState::CutsceneStart:
        name = STARTHAND[static_cast<std::size_t>(random.Range(0, static_cast<int>(STARTHAND.size())))];
        break;
    default:
        break;
    }
    if (SkeletonAniamtion && !name.empty() && SkeletonAniamtion->HasAnimation(name)) {
        SkeletonAniamtion->Play(name, playerTimes);
        // Changed only when the animation exists; the fallback plays idle, leaves the state as it
        // was and returns a fixed duration.
        CurrentMoveState = state;
        return SkeletonAniamtion->Duration(name);
    }
    if (SkeletonAniamtion) SkeletonAniamtion->Play("Idle", -1);
    return MISSING_CUTSCENE_SECONDS;
}

void PlayerController::SetSpriteOrder(zv::SpriteRenderer& renderer, int value) {
    renderer.SetSortingOrder(value);
}

// Keeps one sprite layer per Position, made on first use and reused afterwards, so a later look
// for the same place replaces the earlier one.
void PlayerController::UpdatePlayerSkin(::AppearanceData& data) {
    zv::SpriteRenderer* layer = nullptr;
    if (auto it = m_AppeareanceSprites.find(data.Position); it != m_AppeareanceSprites.end())
        layer = it->second.Get();
    if (!layer) {
        zv::GameObject* obj = zv::GameObject::Create("Appeareance_" + data.Position);
        // Hung on the turning body where there is one, so the look faces the same way as the
        // character.
        obj->GetTransform().SetParent(m_Body ? m_Body : &GetTransform(), false);
        layer = obj->AddComponent<zv::SpriteRenderer>();
        // A new layer takes its place and sorting layer from the template; its depth within that
        // layer comes from the look below.
        if (const zv::SpriteRenderer* t = AppeareanceTemplate.Get()) {
            obj->GetTransform().SetLocalPosition(t->GetTransform().LocalPosition());
            layer->SetSortingLayer(t->SortingLayer());
        }
        m_AppeareanceSprites[data.Position] = layer;
    }
    // A missing path or a sprite that fails to load empties the layer, so the previous look cannot
    // remain there.
    if (data.SpritePath.empty() || !layer->SetSprite(data.SpritePath)) layer->ClearSprite();
    SetSpriteOrder(*layer, data.Depth);
}

// Only the sprites go; the layer objects stay for UpdatePlayerSkin to fill again.
void PlayerController::ClearAppeareance() {
    for (auto& [position, layer] : m_AppeareanceSprites)
        if (zv::SpriteRenderer* r = layer.Get()) r->ClearSprite();
}

// Null for a position that no look has used yet. A cleared layer is still returned.
zv::SpriteRenderer* PlayerController::AppeareanceAt(std::string_view position) const {
    for (const auto& [name, layer] : m_AppeareanceSprites)
        if (name == position) return layer.Get();
    return nullptr;
}

// ---- weapons ----

WeaponBase* PlayerController::MakeWeapon(WeaponCard& card) {
    // Shooting cards use the ranged template and the rest the melee one, both resolved in Awake.
    const zv::PrefabId from = card.AttackType == AttackType::SHOOT ? m_RangedTemplate : m_MeleeTemplate;
    zv::Transform* parent = WeaponContainer ? WeaponContainer : &GetTransform();
    zv::GameObject* obj = from ? zv::Prefabs::Instantiate(from, parent) : nullptr;
    WeaponBase* weapon = obj ? obj->GetComponentInChildren<WeaponBase>(true) : nullptr;
    if (!weapon) {
        // Until the weapon kinds exist, a bare weapon holds the card's slot.
        if (!m_WeaponTemplateLogged) {
            // Logged once per character, since weapons are made again at each wave and the message
            // would repeat.
            m_WeaponTemplateLogged = true;
            zv::Log::WarningF("{}: no weapon template for \"{}\"; a bare weapon stands in", Owner().Name(),
                              card.AttackType == AttackType::SHOOT ? RangedWeapon : MeleeWeapon);
        }
        // A template that produced an object without a weapon component keeps that object and gets
        // the component added; only with no object at all is a new one made.
        if (!obj) {
            obj = zv::GameObject::Create("Weapon");
            obj->GetTransform().SetParent(parent, false);
        }
        weapon = obj->AddComponent<WeaponBase>();
    }
    weapon->WeaponEnable(this, &card);
    return weapon;
}

// Spreads the work over frames by making one weapon per step, so for some frames after Init the
// list is shorter than the run's.
zv::Routine PlayerController::GenerateAllWeapons() {
    // Read again at every step: the run is the authority on what is owned.
    for (std::size_t i = 0;; ++i) {
        const RunData* run = Run();
        if (!run || i >= run->Weapons.size()) break;
        co_await zv::EndOfFrame();
        // The run may have changed while the routine was suspended, so both the pointer and the
        // index are tested again before use.
        run = Run();
        if (!run || i >= run->Weapons.size()) break;
        if (WeaponCard* card = run->Weapons[i]) CurrentWeapons.push_back(MakeWeapon(*card));
    }
    // Positions depend on the whole list, so they are set once after the last weapon has been
    // added.
    WeaponBase::SetWeaponsPos(CurrentWeapons);
}

zv::Routine PlayerController::DestroyAllWeapons() {
    while (!CurrentWeapons.empty()) {
        co_await zv::EndOfFrame();
        // Something else may have emptied the list during the wait, and back() on an empty vector
        // is undefined.
        if (CurrentWeapons.empty()) break;
        WeaponBase* last = CurrentWeapons.back();
        // Taken out of the list before it is destroyed, so no update loop can reach a weapon that
        // is going away.
        CurrentWeapons.pop_back();
        if (last) zv::GameObject::Destroy(&last->Owner());
    }
}

// ---- invulnerability and pickups ----

void PlayerController::StartInvincibilityTimer(float duration) {
    zv::Timers& timers = zv::Timers::Instance();
    // The new time replaces what was left of the old one, even when it is shorter; without this
    // the earlier timer would end the protection too soon.
    timers.Cancel(m_InvincibilityTimer);
    m_IsInvincible = true;
    m_InvincibilityTimer = timers.After(
        duration,
        [this] {
            // A clean-up in between keeps the character untouchable until the next set-up.
            if (m_CleaningUp) return;
            EnableHurtBox();
            m_IsInvincible = false;
        },
        this);
}

void PlayerController::EnableHurtBox() {
    if (HurtBox* hurt = m_HurtBox.Get()) hurt->EnableCollider();
}

void PlayerController::DisableHurtBox() {
    if (HurtBox* hurt = m_HurtBox.Get()) hurt->DisableCollider();
}

void PlayerController::SetPickRange() {
    const RunData* run = Run();
    TriggerRelay* attract = ItemAttractArea.Get();
    if (!run || !attract) return;
    // The radius exists only on a circle; with another collider shape the area keeps its authored
    // size.
    auto* circle = dynamic_cast<zv::CircleCollider2D*>(attract->Collider());
    if (!circle) return;
    const float range = static_cast<float>(run->Effects.GetInt(EffectKey::pickup_range));
    // pickup_range is a percentage on top of BASE_RADIUS: 50 gives one and a half times the
    // radius, while -100 would give 0 and is held at 30.
    circle->SetRadius(std::max(30.0f, (1.0f + range / 100.0f) * static_cast<float>(BASE_RADIUS)));
}

namespace {

PickupLootBase* LootOf(zv::Collider2D* collision) {
    return collision ? collision->Owner().GetComponent<PickupLootBase>() : nullptr;
}

// Drops the given loot and, in passing, the references whose loot has been destroyed, which keeps
// the list from filling up with dead entries.
void Forget(std::vector<zv::Ref<PickupLootBase>>& list, const PickupLootBase* loot) {
    std::erase_if(list, [loot](const zv::Ref<PickupLootBase>& r) { return !r || r.Get() == loot; });
}

} // namespace

// Does nothing by default; a derived class decides whether loot in reach is drawn in.
void PlayerController::OnItemAttractAreaEntered(zv::Collider2D* collision) {
    (void)collision;
}

void PlayerController::OnItemPickupAreaEntered(zv::Collider2D* collision) {
    PickupLootBase* loot = LootOf(collision);
    if (!loot) return;
    // Removed from the waiting list before the pickup, because collecting may destroy the loot and
    // the pointer must not be used for comparison afterwards.
    Forget(m_ConsumablesInRange, loot);
    loot->PickedUpBy(this);
}

// Food left behind is forgotten, so a later wound does not pull it in from outside the circle.
void PlayerController::OnItemAttractAreaExited(zv::Collider2D* collision) {
    PickupLootBase* loot = LootOf(collision);
    if (loot && loot->IsConsumable()) Forget(m_ConsumablesInRange, loot);
}

// ---- regeneration and healing ----

bool PlayerController::HealthRegenRunning() const {
    return zv::Timers::Instance().IsActive(m_HealthRegenTimer);
}

bool PlayerController::LostHpRunning() const {
    return zv::Timers::Instance().IsActive(m_LostHpTimer);
}

// Starts regeneration when there is a source for it and health is missing. It can be called at any
// time: a running timer is left alone. The period is refreshed even when nothing is started,
// because OnHealingEffect reads it too.
void PlayerController::CheckHpRegen() {
    ApplyRegenSetUp();
    const RunData* run = Run();
    if (!run) return;
    if (run->Effects.GetInt(EffectKey::torture) <= 0 && run->GetAllStat(EffectKey::stat_hp_regeneration) <= 0)
        return;
    if (HealthRegenRunning() || CurrentStats.health >= MaxStats.health || m_CleaningUp) return;
    // The period is fixed for the timer's life; it changes once the timer stopped at full health.
    m_HealthRegenTimer = zv::Timers::Instance().Every(
        m_HealthRegenDuration, [this] { OnHealthRegenTimerTimeout(); }, this);
}

void PlayerController::OnHealthRegenTimerTimeout() {
    const RunData* run = Run();
    if (!run) return;
    int r = m_HpRegenVal;
    // Half is an integer division: with a maximum of 15 the limit is 7, so 6 health doubles the
    // amount and 7 does not.
    if (run->Effects.GetInt(EffectKey::double_hp_regen_below_half_health) > 0 &&
        CurrentStats.health < MaxStats.health / 2)
        r *= 2;
    const int t = run->Effects.GetInt(EffectKey::torture);
    // Torture replaces the usual amount rather than adding to it, and neither goes past the
    // maximum: torture 5 with 3 health missing heals 3. The floor of zero covers health above a
    // lowered maximum.
    const int amount = std::max(0, std::min(t > 0 ? t : r, MaxStats.health - CurrentStats.health));
    // The flag lets this heal through the gate in Heal that turns others away under torture.
    OnHealingEffect(amount, t > 0);
    // Nothing is left to heal, so the timer ends itself; CheckHpRegen starts a new one after the
    // next loss.
    if (CurrentStats.health >= MaxStats.health) zv::Timers::Instance().Cancel(m_HealthRegenTimer);
}

// The common path for heals. The amount is cut to what is missing, and sound, display, tip and
// heal-triggered damage follow only if Heal really added health.
void PlayerController::OnHealingEffect(int value, bool from_torture) {
    value = std::min(value, MaxStats.health - CurrentStats.health);
    if (Heal(value, from_torture) <= 0) return;
    // Faster regeneration plays more quietly, since its sound repeats more often: a period of 0.5
    // s lowers the volume by 0.2, one of 2 s by 0.1, one of 3 s not at all.
    const float volume = m_HealthRegenDuration < 1.0f ? -0.2f : m_HealthRegenDuration < 2.5f ? -0.1f : 0.0f;
    PlayRandom2D(HpRegenSounds, volume, 0.1f);
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
    if (const auto& tip = PlayerHooks::Instance().ShowHealthTip) tip(value, Position(), this);
    HandleStatDamages(EffectKey::dmg_when_heal);
}

// Adds the health and returns what was added, or 0 when refused. It does not look at the maximum,
// so the caller has to cut the amount first, as OnHealingEffect does.
int PlayerController::Heal(int value, bool is_from_torture) {
    // A heal never takes health away: with health above a lowered maximum the amount left
    // to heal is negative, and that is nothing to heal.
    if (IsDead || value <= 0) return 0;
    const RunData* run = Run();
    if (run && run->Effects.GetInt(EffectKey::torture) > 0 && !is_from_torture) return 0;
    CurrentStats.health += value;
    return value;
}

void PlayerController::UpdateHealthUI(float currentValue, float maxValue) {
    if (LifeBar) LifeBar->UpdateValue(currentValue, maxValue);
}

void PlayerController::PlayRandom2D(const std::vector<Clip>& clips, float volume_mod, float pitch_rand) {
    if (clips.empty()) return;
    const Clip& clip = ExtensionsStatic::GetRandomElementList(clips);
    if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(clip, volume_mod, pitch_rand, false);
}

// ---- moving and standing bonuses ----

void PlayerController::ApplyMoveBonuses(EffectKey list, bool add) {
    RunData* run = Run();
    if (!run) return;
    const auto* entries = run->Effects.GetList<StatEffect>(list);
    if (!entries) return;
    // Entries for percent_materials are no stat bonus: they are skipped here and paid out each
    // second by HandleGoldStat.
    const EffectKey gold = PercentMaterials();
    for (const StatEffect* e : *entries) {
        if (!e || e->KeyId() == gold) continue;
        // Taking a bonus back reads the list again, so it cancels the addition exactly as long as
        // entries and values are the same as when it was added.
        if (add)
            run->mTempStats.AddStat(e->KeyId(), e->value);
        else
            run->mTempStats.RemoveStat(e->KeyId(), e->value);
    }
}

// Moves the character between walking and idling and drives the movement bonuses. Animations start
// only when the state changes, since playing them each frame would hold them at their beginning.
// With timersAlways the gold timers also run outside a fought wave.
void PlayerController::AnimateMovement(zv::Vec2 movement, bool timersAlways) {
    const bool playing = ArenaHooks::Instance().GetMatchState() == MatchState::Playing;
    if (playing) {
        CheckMovingStats(movement);
        CheckNotMovingStats(movement);
    }
    const bool timers = playing || timersAlways;
    zv::ParticleSystemComponent* smoke = RunSmoke.Get();
    if (movement.x != 0.0f || movement.y != 0.0f) {
        // The win pose of the last wave's end stands like idling.
        if (CurrentMoveState == MoveState::Idle || CurrentMoveState == MoveState::CutsceneWin) {
            if (smoke) smoke->System().Play();
            if (SkeletonAniamtion) SkeletonAniamtion->Play("Walk2", -1);
        }
        CurrentMoveState = MoveState::Move;
        // Purely vertical movement keeps the last facing.
        if (movement.x != 0.0f) SwitchForward(movement.x > 0.0f);
        if (timers) OnMovingTimerTimeout();
    } else {
        // Coming from the win pose nothing is played: the pose stays on screen although the state
        // becomes Idle.
        if (CurrentMoveState == MoveState::Move) {
            if (smoke) smoke->System().Stop();
            if (SkeletonAniamtion) SkeletonAniamtion->Play("Idle", -1);
        }
        CurrentMoveState = MoveState::Idle;
        if (timers) OnNotMovingTimerTimeout();
    }
}

// Switches the moving bonuses on at the first frame with movement and off at the first without.
// The flag makes sure each addition is matched by one removal and not repeated every frame.
void PlayerController::CheckMovingStats(zv::Vec2 movement) {
    const RunData* run = Run();
    if (!run) return;
    if (!m_MovingBonusesApplied) {
        const auto* list = run->Effects.GetList<StatEffect>(EffectKey::temp_stats_while_moving);
        if (!list || list->empty() || IsZero(movement)) return;
        m_MovingBonusesApplied = true;
        ApplyMoveBonuses(EffectKey::temp_stats_while_moving, true);
        // Cooldowns longer than the authored ones are cut whenever the bonuses change, here and in
        // the three matching places below.
        ResetWeaponCD();
    } else if (IsZero(movement)) {
        ApplyMoveBonuses(EffectKey::temp_stats_while_moving, false);
        m_MovingBonusesApplied = false;
        ResetWeaponCD();
    }
}

// The mirror of CheckMovingStats. Both run in the same frame, so on stopping the moving bonuses go
// and the standing ones come without a gap.
void PlayerController::CheckNotMovingStats(zv::Vec2 movement) {
    const RunData* run = Run();
    if (!run) return;
    if (!m_NotMovingBonusesApplied) {
        const auto* list = run->Effects.GetList<StatEffect>(EffectKey::temp_stats_while_not_moving);
        if (!list || list->empty() || !IsZero(movement)) return;
        m_NotMovingBonusesApplied = true;
        ApplyMoveBonuses(EffectKey::temp_stats_while_not_moving, true);
        ResetWeaponCD();
    } else if (!IsZero(movement)) {
        ApplyMoveBonuses(EffectKey::temp_stats_while_not_moving, false);
        m_NotMovingBonusesApplied = false;
        ResetWeaponCD();
    }
}

// Adds up time spent moving, and a pause does not reset it: 0.6 s of walking, a stop and another
// 0.4 s complete the second.
void PlayerController::OnMovingTimerTimeout() {
    MovingTimer += zv::Time::DeltaTime();
    if (MovingTimer < 1.0f) return;
    MovingTimer = 0;
    HandleGoldStat(EffectKey::temp_stats_while_moving);
}

void PlayerController::OnNotMovingTimerTimeout() {
    NotMovingTimer += zv::Time::DeltaTime();
    if (NotMovingTimer < 1.0f) return;
    NotMovingTimer = 0;
    HandleGoldStat(EffectKey::temp_stats_while_not_moving);
}

void PlayerController::HandleGoldStat(EffectKey effectKey) {
    RunData* run = Run();
    if (!run) return;
    const auto* list = run->Effects.GetList<StatEffect>(effectKey);
    if (!list) return;
    const EffectKey gold = PercentMaterials();
    for (const StatEffect* e : *list) {
        if (!e || e->KeyId() != gold) continue;
        // The entry's value is a percentage of the gold held now: 10 with 250 gold gives 25.
        const float a = static_cast<float>(e->value) / 100.0f * static_cast<float>(run->Gold);
        // Size and sign are handled apart: at least one piece changes hands, so 2 % of 30 gold,
        // 0.6, becomes 1. An entry with a maximum is then limited to it.
        float amount = std::max(1.0f, std::abs(a));
        if (const auto* capped = dynamic_cast<const StatWithMaxEffect*>(e))
            amount = std::min(amount, static_cast<float>(capped->MaxValue));
        const int n = static_cast<int>(amount);
        if (a < 0) {
            run->RemoveGold(n);
        } else {
            run->AddGold(n);
            // The tip is shown just for a run that HasControl accepts.
            if (run->HasControl()) EventHelper::DispatchOnStatAddTips(run, "stat_materials", n);
        }
    }
}

void PlayerController::HandleStatDamages(EffectKey key) {
    RunData* run = Run();
    if (!run) return;
    const auto* list = run->Effects.GetList<ChanceStatDamageEffect>(key);
    // The spawner bound to the character comes first; the arena's is the fallback when none is
    // set.
    EntitySpawnerManager* spawner = EntitySpawnerRef;
    if (!spawner && ArenaHooks::Instance().GetSpawner) spawner = ArenaHooks::Instance().GetSpawner();
    if (!list || list->empty() || !spawner) return;
    const std::vector<Unit*>& enemies = spawner->GetllAllEnemies();
    if (enemies.empty()) return;
    zv::Random& random = zv::Random::Global();
    int sum = 0;
    for (const ChanceStatDamageEffect* e : *list) {
        // Each entry rolls for itself, so several can succeed in the same call and their damage
        // adds up.
        if (!e || !(random.Value() < static_cast<float>(e->Chance) / 100.0f)) continue;
        // A percentage of the entry's stat, at least 1, then turned into damage by the run: 50 %
        // of a stat of 30 passes 15 to GetDmg.
        sum +=
            run->GetDmg(std::max(1.0f, static_cast<float>(e->value) / 100.0f * run->GetAllStat(e->KeyId())));
    }
    // The whole sum hits one random enemy in a single blow, so its armor is applied once and not
    // per entry.
    Unit* target = enemies[static_cast<std::size_t>(random.Range(0, static_cast<int>(enemies.size())))];
    if (sum > 0 && target) target->TakeDamage(sum, nullptr, true, true, nullptr, 1, false);
}

// ---- life steal, volleys, hit answers ----

void PlayerController::OnLifeStealEffect(int value) {
    // At most one steal heals per 0.1 s. Those arriving while the gate is shut are dropped, not
    // saved up.
    if (!m_LifeStealTimerIsStop) return;
    m_LifeStealTimerIsStop = false;
    m_LifeStealTimer = 0.1f;
    OnHealingEffect(value, false);
}

// Has to be called every frame by the derived class; without it the gate stays shut after the
// first steal.
void PlayerController::LifeStealTimer(float deltaTime) {
    if (m_LifeStealTimer > 0) {
        m_LifeStealTimer -= deltaTime;
        if (m_LifeStealTimer <= 0) m_LifeStealTimerIsStop = true;
    }
}

void PlayerController::PlayStepSound() {
    PlayRandom2D(StepSounds, -0.6f, 0.1f);
}

void PlayerController::StartAlienEyes() {
    const RunData* run = Run();
    const auto* eyes = run ? run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes) : nullptr;
    if (!eyes || eyes->empty()) return;
    if (!m_AlienEyesTimer) m_AlienEyesTimer = std::make_unique<zv::WaitForSeconds>(3.0f);
    // A routine left from an earlier start would fire a second set of volleys beside the new one.
    StopRoutine(m_AlienEyesRoutine);
    m_AlienEyesRoutine = StartRoutine(AlienEyes());
}

zv::Routine PlayerController::AlienEyes() {
    while (!m_CleaningUp) {
        co_await *m_AlienEyesTimer;
        // The clean-up may have begun during the wait, so the flag is tested again before anything
        // is fired.
        if (m_CleaningUp) break;
        const RunData* run = Run();
        const auto* eyes = run ? run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes) : nullptr;
        // Losing the last eye ends the routine. FireAlienEyes relies on this test and on the run
        // being there, as it does not check them again.
        if (!eyes || eyes->empty()) break;
        FireAlienEyes();
    }
}

void PlayerController::FireAlienEyes() {
    const RunData* run = Run();
    const auto* eyes = run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes);
    const ProjectileEffect* first = eyes->front();
    if (!first) return;
    // The first entry supplies the stats for the entire volley. They are rebuilt each time, so
    // changes to the run since the last one count.
    m_AlienEyesStats =
        WeaponService::InitRangedStats(run, first->WeaponStats.get(), -1, -1, nullptr, nullptr, false);
    if (!m_AlienEyesStats) return;
    PlayRandom2D(AlienSounds, 0, 0.1f);

    // Every entry stands as many times as its value; the shots go evenly around the circle.
    int n = 0;
    for (const ProjectileEffect* e : *eyes)
        if (e) n += std::max(0, e->value);
    if (n <= 0) return;
    EntitySpawnerManager* spawner = EntitySpawnerRef;
    if (!spawner && ArenaHooks::Instance().GetSpawner) spawner = ArenaHooks::Instance().GetSpawner();
    // Values of 3 and 1 make four shots a quarter turn apart, at 0, 90, 180 and 270 degrees. The
    // return above keeps the divisor from being zero.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    int i = 0;
    for (const ProjectileEffect* e : *eyes) {
        if (!e) continue;
        // The shot index runs on across the entries; starting anew for each would stack their
        // shots on the same angles.
        for (int k = 0; k < e->value; ++k, ++i)
            WeaponService::ManageSpecialSpawnProjectile(this, this, *m_AlienEyesStats, e->AutoTargetEnemy,
                                                        spawner, step * static_cast<float>(i));
    }
}

void PlayerController::DodgeCounters(HitBox* hitbox) {
    RunData* run = Run();
    if (!run) return;
    zv::Random& random = zv::Random::Global();
    const auto* counter = run->Effects.GetList<ChanceStatDamageEffect>(EffectKey::dmg_on_dodge);
    // The hit box may be absent or its sender gone by now; the counter is then skipped, but the
    // heal below can still happen.
    Unit* attacker = hitbox ? hitbox->From.Get() : nullptr;
    if (counter && !counter->empty() && attacker && !attacker->IsDead) {
        int sum = 0;
        for (const ChanceStatDamageEffect* e : *counter)
            if (e && random.Value() < static_cast<float>(e->Chance) / 100.0f)
                sum += run->GetDmg(
                    std::max(1.0f, static_cast<float>(e->value) / 100.0f * run->GetAllStat(e->KeyId())));
        // Dealt also when no entry won: the attacker's armor floor makes it a point.
        attacker->TakeDamage(sum, nullptr, true, true, nullptr, 1, false);
    }
    const auto* heal = run->Effects.GetList<ChanceStatDamageEffect>(EffectKey::heal_on_dodge);
    if (heal && !heal->empty()) {
        int sum = 0;
        for (const ChanceStatDamageEffect* e : *heal)
            if (e && random.Value() < static_cast<float>(e->Chance) / 100.0f) sum += e->value;
        // A sum of 0 from failed rolls is refused by Heal, so there is no sound or tip.
        OnHealingEffect(sum, false);
    }
}

void PlayerController::ExplodeOnHit() {
    const RunData* run = Run();
    if (!run) return;
    const auto* exploding = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
    // Needs the stats prepared by InitExplodingStats; until that has run, a hit causes no
    // explosion.
    if (!exploding || exploding->empty() || !exploding->front() || !m_ExplodeOnHitStats) return;
    const WeaponStats& s = *m_ExplodeOnHitStats;
    WeaponService::Explode(this, *exploding->front(), Position(), s.damage, s.accuracy, s.critChance,
                           s.critDamage, &s.BurningData, false, {});
}
