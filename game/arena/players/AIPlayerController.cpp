/*
 * Plays a character without a human: it grows the run's effects and weapons by rule, walks by a
 * movement behaviour and fights through its weapons. The effects in RunData are the shared state;
 * growth writes to them, and stats and weapons are then worked out anew. InitAIData gives the
 * starting growth, and Init begins each wave by showing the body, adding the wave's growth,
 * rebuilding weapons and looks from the run and setting the health last. Die takes the weapons and
 * looks away and hides the body until the next Init.
 */
#include "game/arena/players/AIPlayerController.h"

#include <algorithm>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/MovementBehaviorKinds.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/PickupLootBase.h"
#include "game/arena/players/PlayerLifeBar.h"
#include "game/arena/players/PlayerTemplate.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace {

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

// Adds to what the run already holds, so growth piles up over calls and a negative value lowers
// the effect.
void AddEffect(RunData& run, EffectKey key, int value) {
    run.Effects.SetInt(key, run.Effects.GetInt(key) + value);
}

// Every drawn or colliding part of the body, the weapons' own left out: they go with the
// death and are made anew with the wave.
void CollectParts(zv::GameObject& obj, const zv::Transform* weapons, std::vector<zv::Component*>& out) {
    // The children are visited further down, so returning here leaves out everything below the
    // weapon container too.
    if (weapons && &obj.GetTransform() == weapons) return;
    // The list already holds the parts of the objects visited before. Filtering starts from this
    // mark, so they are not tested again.
    const std::size_t from = out.size();
    obj.GetComponents<zv::Component>(out);
    // Only what draws or collides stays.
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                             [](zv::Component* c) {
                                 return !dynamic_cast<zv::SpriteRenderer*>(c) &&
                                        !dynamic_cast<zv::ArmatureComponent*>(c) &&
                                        !dynamic_cast<zv::ParticleSystemComponent*>(c) &&
                                        !dynamic_cast<zv::Collider2D*>(c);
                             }),
              out.end());
    for (zv::Transform* child : obj.GetTransform().Children())
        CollectParts(child->Owner(), weapons, out);
}

} // namespace

void AIPlayerController::RegisterTemplateClass() {
    // "fields": the player-character parts (PlayerTemplate),
    //           "movement": {"kind": ...}, the behaviour that walks the body when it may
    //           attack while moving, and "liveMovement": {"kind": ...}, the one that walks
    //           a Live opponent instead (its targets come from the safe circle).
    InstallHooks();
    RunHooks::Instance().AILifeSteal = [](PlayerController* player, int value) {
        if (player) player->OnLifeStealEffect(value);
    };
    UnitTemplate::RegisterClass(
        "AIPlayerController", [](zv::GameObject& root, const nlohmann::ordered_json& f) -> Unit* {
            const std::string where = "AIPlayerController";
            const PlayerTemplate::Parts parts = PlayerTemplate::BuildParts(root, f, where);
            // The movement behaviour first: the unit finds it when it wakes.
            if (auto m = f.find("movement"); m != f.end() && m->is_object())
                MovementBehaviorKinds::Add(root, *m, where);
            // Stays null when the template has no such entry; InitAIData then leaves the movement
            // as it is.
            MovementBehavior* live = nullptr;
            if (auto m = f.find("liveMovement"); m != f.end() && m->is_object()) {
                // A holder of its own keeps this behaviour apart from the one on the root, which
                // the unit finds when it wakes. This one is reached through the LiveMovement
                // pointer.
                zv::GameObject* holder = zv::GameObject::Create("LiveMovement");
                holder->GetTransform().SetParent(&root.GetTransform(), false);
                live = MovementBehaviorKinds::Add(*holder, *m, where);
            }
            auto* player = root.AddComponent<AIPlayerController>();
            player->LiveMovement = live;
            PlayerTemplate::Bind(*player, parts, f, where);
            return player;
        });
}

AIPlayerController::AIPlayerController() {
    m_Parts.reserve(32);
}

AIPlayerController::~AIPlayerController() = default;

// Stats points at a copy owned here, so the caller's record may go away afterwards. A later call
// frees the earlier copy, and pointers taken from Stats before it are then no longer valid.
void AIPlayerController::SetOwnStats(const UnitStats& stats) {
    m_OwnStats = std::make_unique<UnitStats>(stats);
    Stats = m_OwnStats.get();
}

void AIPlayerController::Awake() {
    PlayerController::Awake();
    // Null when the body's collider is not a circle.
    CircleCollider2D = dynamic_cast<zv::CircleCollider2D*>(m_Collision2D.Get());
    // The listener holds a bare pointer to this object, so OnDestroy takes it off by the kept
    // handle.
    m_HealthSub = OnHealthUpdate.Add([this](float c, float m) { UpdateHealthUI(c, m); });
    // With friendly fire the other players' attacks must reach the body.
    if (ServerGameConfig::Instance()->mOpenFriendHurt) {
        // An unknown layer name gives a negative number, and the object then keeps the layer it
        // has.
        const int body = zv::Physics2D::NameToLayer("AIPlayer");
        const int hurt = zv::Physics2D::NameToLayer("Neutral_Projectiles");
        if (body >= 0) Owner().SetLayer(body);
        if (HurtBox* box = m_HurtBox.Get(); box && hurt >= 0) box->Owner().SetLayer(hurt);
    }
}

void AIPlayerController::OnDestroy() {
    OnHealthUpdate.Remove(m_HealthSub);
    PlayerController::OnDestroy();
}

// ---- growth ----

void AIPlayerController::InitAIData() {
    // The values are added and not set, so a second call on the same run would count them twice.
    RunData* run = Run();
    if (!run) return;
    // Outside Live the opponent gets this fixed start and none of the growth for earlier waves.
    if (!IsLive()) {
        AddEffect(*run, EffectKey::stat_armor, 20);
        AddEffect(*run, EffectKey::stat_dodge, 30);
        return;
    }
    AddEffect(*run, EffectKey::stat_percent_damage, -80);
    AddEffect(*run, EffectKey::stat_armor, 20);
    if (LiveMovement) {
        m_CurrentMoveMentBehavior = LiveMovement;
        LiveMovement->Init(this);
    }
    // An opponent joining a later wave has grown as if it had fought the earlier ones.
    for (int w = 0; w < RunData::GameWave; ++w)
        for (int i = 0; i < 6; ++i)
            AddAIDataEffects(w);
}

// A Wave of -1 means the current wave. Wave 3 adds 20 max health, 4 armor and 4 dodge. InitAIData
// calls this six times for each wave already played, so an opponent joining at GameWave 2 gets 6 *
// (5 + 10) = 90 max health and 6 * (1 + 2) = 18 armor and dodge.
void AIPlayerController::AddAIDataEffects(int Wave) {
    RunData* run = Run();
    if (!run) return;
    const int w = Wave == -1 ? RunData::GameWave : Wave;
    AddEffect(*run, EffectKey::stat_max_hp, 5 * w + 5);
    AddEffect(*run, EffectKey::stat_armor, w + 1);
    AddEffect(*run, EffectKey::stat_dodge, w + 1);
    UpdatePlayerStats();
    run->mLinkedStats.Reset();
    // Weapons come last, as their stats have to be set up again after the effects have changed.
    for (WeaponBase* weapon : CurrentWeapons)
        if (weapon) weapon->InitWeaponStats(this, false);
}

// Growth at the start of a wave, with none for wave 0. A Live opponent grows faster as waves pass:
// at GameWave 3 the factor is 4, giving 12 max health and 20 percent damage, while the others get
// 3 and 5 in each wave. Those others also gain one weapon or one upgrade.
void AIPlayerController::AddAIData() {
    RunData* run = Run();
    if (!run || RunData::GameWave == 0) return;
    const bool live = IsLive();
    const int a = live ? RunData::GameWave + 1 : 1;
    AddEffect(*run, EffectKey::stat_max_hp, 3 * a);
    AddEffect(*run, EffectKey::stat_percent_damage, 5 * a);
    AddEffect(*run, EffectKey::stat_attack_speed, 5 * a);
    AddEffect(*run, EffectKey::stat_hp_regeneration, a);
    AddEffect(*run, EffectKey::stat_lifesteal, a);
    AddEffect(*run, EffectKey::stat_melee_damage, 2 * a);
    AddEffect(*run, EffectKey::stat_ranged_damage, a);
    AddEffect(*run, EffectKey::stat_elemental_damage, a);
    AddEffect(*run, EffectKey::stat_engineering, a);
    // Live opponents take their weapons from their plan.
    if (live) return;

    // A free slot is filled before anything is upgraded. If the character has no first weapons to
    // draw from, the wave brings neither.
    if (static_cast<int>(run->Weapons.size()) < run->Effects.GetInt(EffectKey::weapon_slot)) {
        // The character chosen for the run goes before the one on the roster entry.
        const CharacterCard* character =
            run->CurrentCharacter ? run->CurrentCharacter : (Info ? Info->Card : nullptr);
        if (!character || character->FirstWeapons.empty()) return;
        const auto& first = character->FirstWeapons;
        WeaponCard* card =
            first[static_cast<std::size_t>(zv::Random::Global().Range(0, static_cast<int>(first.size())))];
        if (card) run->AddWeapon(card, false);
        return;
    }
    // Picks the lowest level among weapons that have a higher card. On a tie the earlier one in
    // the list wins, because the comparison is strict.
    WeaponCard* lowest = nullptr;
    for (WeaponCard* w : run->Weapons)
        if (w && w->HigherLevelCard && (!lowest || w->Level() < lowest->Level())) lowest = w;
    if (!lowest) return;
    // The next card is read while the old one is still in the run. Removing before adding keeps
    // the number of weapons within the slots.
    WeaponCard* higher = lowest->HigherLevelCard;
    run->RemoveWeapon(lowest);
    run->AddWeapon(higher, false);
}

// ---- weapons and looks ----

void AIPlayerController::DestroyWeapons() {
    for (WeaponBase* w : CurrentWeapons)
        if (w) zv::GameObject::Destroy(&w->Owner());
    // The objects are on their way out, so their pointers must not stay where the update loops
    // would call them.
    CurrentWeapons.clear();
}

void AIPlayerController::AddWeapon(WeaponCard& card) {
    CurrentWeapons.push_back(MakeWeapon(card));
}

// Rebuilds the player from what the run holds, so cards added or removed since the last call take
// effect here. Without a run it ends up with no weapons.
void AIPlayerController::ApplyItemEffect() {
    DestroyWeapons();
    RunData* run = Run();
    if (!run) return;
    for (WeaponCard* card : run->Weapons)
        if (card) AddWeapon(*card);
    WeaponBase::SetWeaponsPos(CurrentWeapons);
    ClearAppeareance();
    for (::AppearanceData* look : run->AppearanceData)
        if (look) UpdatePlayerSkin(*look);
    UpdatePlayerStats();
    // This also fills the health, so a lower starting health must be set after this call, as Init
    // does.
    CurrentStats = MaxStats;
}

void AIPlayerController::ShowBody(bool shown) {
    if (shown == m_BodyShown) return;
    m_BodyShown = shown;
    // Gathered anew at each change, since looks may have been added or removed since the last one
    // and old pointers could be stale.
    m_Parts.clear();
    CollectParts(Owner(), WeaponContainer, m_Parts);
    for (zv::Component* part : m_Parts)
        part->SetEnabled(shown);
    if (LifeBar) {
        if (shown)
            LifeBar->Show();
        else
            LifeBar->Hide();
    }
}

// ---- per wave ----

void AIPlayerController::Init() {
    // A death left the body hidden and without collisions.
    ShowBody(true);
    PlayerController::Init();
    m_CleaningUp = false;
    CanMove = true;
    m_LifeStealTimerIsStop = true;
    m_ConsumablesInRange.clear();
    SetPickRange();
    // Must come before ApplyItemEffect, which makes the weapons and stats from the run; growth
    // added later would not show in this wave's weapons.
    AddAIData();
    RunData* run = Run();
    if (run) {
        const auto* exploding = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
        if (exploding && !exploding->empty()) InitExplodingStats();
    }
    StartAlienEyes();
    ApplyItemEffect();
    if (run) {
        const float maxHp = static_cast<float>(MaxStats.health);
        const float startWave = static_cast<float>(run->Effects.GetInt(EffectKey::hp_start_wave));
        // The effect is a percentage of the maximum: 50 with 30 max health starts the wave at 15.
        // The floor of 1 keeps a small or negative percentage from starting it at no health.
        CurrentStats.health = static_cast<int>(std::max(1.0f, startWave * 0.01f * maxHp));
        const int nextWave = run->Effects.GetInt(EffectKey::hp_start_next_wave);
        // 100 stands for no special start. Another value replaces the health set above and is then
        // put back to 100, so it holds for a single wave.
        if (nextWave != 100) {
            CurrentStats.health =
                static_cast<int>(std::max(1.0f, static_cast<float>(nextWave) * 0.01f * maxHp));
            run->Effects.SetInt(EffectKey::hp_start_next_wave, 100);
        }
    }
    CheckHpRegen();
    if (LifeBar) LifeBar->Init();
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
}

void AIPlayerController::GameRoundOver() {
    // No movement means no velocity, so the body stops where the round ended.
    UpdateAnimation({});
}

// ---- per frame ----

void AIPlayerController::OnUpdate() {
    if (IsDead) return;
    PlayerController::OnUpdate();
    const float dt = zv::Time::DeltaTime();
    if (LifeBar) LifeBar->FlashTime(dt);
    LifeStealTimer(dt);
    // Stays zero when the unit cannot move. It is still passed on below, where it becomes the
    // body's velocity and brings the unit to rest.
    zv::Vec2 input;
    if (CanMove) {
        CurrentMovement = GetMovement();
        const RunData* run = Run();
        // Without attacking while moving it stands where it was placed: its weapons fire
        // only while it stands still.
        if (!run || run->Effects.GetInt(EffectKey::can_attack_while_moving) <= 0) CurrentMovement = {};
        input = GetMoveInput();
    }
    UpdateAnimation(input);
    // Last to first: a weapon may leave the list during its own update.
    for (std::size_t i = CurrentWeapons.size(); i-- > 0;)
        if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnUpdate();
}

void AIPlayerController::OnFixUpdate() {
    if (IsDead) return;
    // Calls Unit's step directly, leaving out PlayerController's; the weapons are stepped here
    // instead.
    Unit::OnFixUpdate();
    for (std::size_t i = CurrentWeapons.size(); i-- > 0;)
        if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnFixUpdate();
}

void AIPlayerController::UpdateAnimation(zv::Vec2 movement) {
    AnimateMovement(movement, true);
    // The input already carries the speed.
    if (zv::Rigidbody2D* body = Rigidbody.Get()) body->SetVelocity(movement);
}

// ---- damage and death ----

Unit::DamageResult AIPlayerController::TakeDamage(int value, HitBox* hitbox, bool dodgeable,
                                                  bool armor_applied,
                                                  std::shared_ptr<zv::AudioClip> custom_sound,
                                                  float base_effect_scale, bool bypass_invincibility) {
    if (ArenaHooks::Instance().GetMatchState() != MatchState::Playing) return {0, 0, 0};
    // Healing is handled before the invincibility test, so it also reaches a player who cannot be
    // hurt at the moment.
    if (hitbox && hitbox->is_healing) {
        OnHealingEffect(value, false);
        return {0, 0, 0};
    }
    if (m_IsInvincible && !bypass_invincibility) return {0, 0, 0};
    // Goes to Unit's version directly. The last argument can be false because the bypass has
    // already been decided above.
    const DamageResult r = Unit::TakeDamage(value, hitbox, dodgeable, armor_applied, std::move(custom_sound),
                                            base_effect_scale, false);
    // In the result, r[1] is the damage that got through and a positive r[2] marks a dodge.
    if (r[2] > 0) DodgeCounters(hitbox);
    // Losing health sends the noted food and boxes towards the player. The walk runs from last to
    // first, so an entry may leave the list on the way, and loot that is already gone gives null
    // and is skipped.
    if (r[1] > 0)
        for (std::size_t i = m_ConsumablesInRange.size(); i-- > 0;)
            if (PickupLootBase* loot = m_ConsumablesInRange[i].Get())
                loot->SetConsumablesAttractedBy(CachedTransform);
    // A dodged hit opens the window too, at its shortest length, since the damage is then 0.
    // Damage that cannot be dodged opens none.
    if (dodgeable) {
        DisableHurtBox();
        StartInvincibilityTimer(GetIframes(static_cast<float>(r[1])));
    }
    if (r[1] == 0) return r;
    ExplodeOnHit();
    CheckHpRegen();
    return r;
}

// The time grows with the share of max health lost and reaches MAX_IFRAMES at about 15 percent: 30
// of 200 gives 0.15 * 6.7, just over 1, and is clamped. A loss of 10 of 200 gives about a third of
// it, or MIN_IFRAMES if that is longer. The floor of 1 on max health avoids dividing by zero.
float AIPlayerController::GetIframes(float damage_taken) const {
    const float m = static_cast<float>(std::max(1, MaxStats.health));
    return std::clamp(damage_taken / m * MAX_IFRAMES * 6.7f, MIN_IFRAMES, MAX_IFRAMES);
}

void AIPlayerController::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Unit::Die(Killer, knockback_vector, isClearUp);
    RunUnitDeadList(Killer);
    // A fallen AI has no revive: its weapons go (and stop watching the monsters) and the
    // body hides until the next wave.
    DestroyWeapons();
    // The looks go before the body is hidden, so the parts gathered there belong to the bare body.
    // ApplyItemEffect puts the looks back in the next wave.
    ClearAppeareance();
    ShowBody(false);
}

// ---- health display and pickups ----

void AIPlayerController::UpdateHealthUI(float currentValue, float maxValue) {
    PlayerController::UpdateHealthUI(currentValue, maxValue);
    // Init calls this directly and health changes arrive through the OnHealthUpdate listener, so
    // both copies follow the latest values.
    CurHp = currentValue;
    CurMaxHp = maxValue;
}

void AIPlayerController::OnItemAttractAreaEntered(zv::Collider2D* collision) {
    PickupLootBase* loot = collision ? collision->Owner().GetComponent<PickupLootBase>() : nullptr;
    // It never pulls anything in here: food and boxes wait until a hit has cost it health.
    if (!loot || loot->PickupType == PickupType::Gold || CurrentStats.health < MaxStats.health) return;
    // Loot that enters the area again is already noted, and a second entry would have one hit
    // attract it twice.
    for (const auto& r : m_ConsumablesInRange)
        if (r.Get() == loot) return;
    m_ConsumablesInRange.emplace_back(loot);
}
