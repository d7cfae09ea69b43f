/*
 * Builds monsters from template fields and runs them from spawn to death. Awake finds the parts
 * that RegisterKind put on the object, Start hooks the touch callback, and Init readies stats, hit
 * box and attack for a new life. While the monster lives, the fixed step weighs knockback against
 * walking to switch its touch on or off, and animation events drive the attack behaviour. The hit
 * box keeps its own copy of the damage, so both Init and UpdateStats must write it.
 */
#include "game/arena/MonsterController.h"

#include <algorithm>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/HitBox.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/MovementBehaviorKinds.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/attacks/AttackBehaviorKinds.h"
#include "game/frame/EventHelper.h"
#include "game/rules/content/GameData.h"
#include "game/rules/run/RunData.h"

namespace {

using Json = nlohmann::ordered_json;

// Without a run the effect reads as 0, which callers treat as not owned.
int LocalInt(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : 0;
}

void AddHitBox(zv::GameObject& root, const Json& spec, std::string_view where) {
    zv::GameObject* box = zv::GameObject::Create("HitBox");
    box->GetTransform().SetParent(&root.GetTransform(), false);
    const std::string layer = UnitTemplate::Read<std::string>(spec, "layer", "Enemy_Weapon", where);
    const int id = zv::Physics2D::NameToLayer(layer);
    if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, layer);
    // An unknown layer has a negative id; after the warning the box falls back to layer 0 and the
    // monster is still built.
    box->SetLayer(std::max(0, id));
    auto* circle =
        box->AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(spec, "radius", 20.0f, where));
    circle->SetIsTrigger(true);
    // The touch only ever meets the players' bodies and hurt boxes: as a query trigger it
    // stays out of the crowd's pair finding, where every neighbour would pair with it. It
    // reports after the shots, as a body's trigger does, so that a monster a shot kills in
    // the step it reaches a player does not touch.
    circle->SetUseQuery(true, true);
    box->AddComponent<HitBox>();
}

} // namespace

void MonsterController::RegisterTemplateClass() {
    RegisterKind("MonsterController",
                 [](zv::GameObject& root, const Json&) { return root.AddComponent<MonsterController>(); });
}

void MonsterController::RegisterKind(std::string name, KindFactory add) {
    UnitTemplate::RegisterClass(
        name, [name, add = std::move(add)](zv::GameObject& root, const Json& f) -> Unit* {
            const std::string& where = name;
            // Stands in for an entry that is absent or not an object, so its readers use their
            // defaults. It is static because the lambda returns a reference to it.
            static const Json NONE = Json::object();
            auto entry = [&](const char* key) -> const Json& {
                auto it = f.find(key);
                return it != f.end() && it->is_object() ? *it : NONE;
            };
            AddHitBox(root, entry("hitbox"), where);
            // The hit box is always made, but movement and attack are added only when their key is
            // present. All three come before the monster component, whose Awake looks them up.
            if (f.contains("movement")) MovementBehaviorKinds::Add(root, entry("movement"), where);
            if (f.contains("attack")) AttackBehaviorKinds::Add(root, entry("attack"), where);
            MonsterController* monster = add(root, f);
            if (!monster) return nullptr;
            // The fallback is the member's present value, so a default chosen by the kind's own
            // factory survives when the field is absent.
            monster->CanBeBoosted = UnitTemplate::Read<bool>(f, "CanBeBoosted", monster->CanBeBoosted, where);
            monster->CanSwitchToOutLineShader = UnitTemplate::Read<bool>(
                f, "CanSwitchToOutLineShader", monster->CanSwitchToOutLineShader, where);
            return monster;
        });
}

void MonsterController::Awake() {
    Unit::Awake();
    if (BoneContainer) m_CachedBoneContainerTransform = &BoneContainer->GetTransform();
    // The movement behaviour's only initialisation: a pooled monster keeps what it drew.
    if (m_CurrentMoveMentBehavior) m_CurrentMoveMentBehavior->Init(this);
    // Drawn once per instance, so idle monsters do not all animate in step.
    IdlePlaybackSpeed = zv::Random::Global().Range(1.0f, 2.0f);
    m_HitBox = Owner().GetComponentInChildren<HitBox>(true);
    m_CurrentAttackBehavior = Owner().GetComponentInChildren<AttackBehavior>(true);
    if (m_HitBox) m_HitBox->From = this;
    // What reaches a monster's hurt box (shots, blades, blasts, ranges, the burning spread)
    // is all query triggers: kept out of the physics pair finding, the hurt box no longer
    // pairs with every neighbour of the crowd.
    if (HurtBox* hurt = m_HurtBox.Get())
        if (zv::Collider2D* collider = hurt->Collider()) collider->SetQueriesOnly(true);
}

void MonsterController::Start() {
    if (m_HitBox) {
        // Keeps a callback that was set earlier and runs it before the monster's own. Each run of
        // this block wraps once more, so a second run would slow the monster twice per touch.
        auto before = std::move(m_HitBox->OnHitSomeThins);
        m_HitBox->OnHitSomeThins = [this, before = std::move(before)](Unit* hit) {
            if (before) before(hit);
            OnHitSomething(hit);
        };
    }
    FocusJudge();
}

void MonsterController::Init() {
    Unit::Init();
    if (m_HitBox) m_HitBox->From = this;
    m_MoveState = MoveState::Idle;
    IsBoosted = false;
    // Stats must be filled before the damage is copied to the hit box and before the attack
    // behaviour is initialised with this monster.
    InitCurrentStats();
    if (m_HitBox) {
        m_HitBox->Damage = CurrentStats.damage;
        // Undoes the switch-off in Die, so a monster used again can hurt by touch.
        m_HitBox->EnableCollider();
    }
    if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->Init(this);
}

void MonsterController::OnUpdate() {
    Unit::OnUpdate();
}

void MonsterController::OnFixUpdate() {
    // Without this return, a dead monster with no knockback would get its hit box switched on
    // again below.
    if (IsDead) return;
    // Pushed back harder than it walks, a monster cannot hurt by touch; switching the box on
    // again makes a touch that lasts count as a new hit.
    const float k = GetKnockBackValue().Length();
    // With knockback 300 against a walk of 200 the box goes off, and it returns once knockback has
    // fallen to 200 or less. Testing the present state first means the collider is switched only
    // on a change.
    const float m = GetMoveInput().Length();
    if (m_HitBox) {
        const bool off = m_HitBox->ColliderIsDisabled();
        if (k > m && !off)
            m_HitBox->DisableCollider();
        else if (k <= m && off)
            m_HitBox->EnableCollider();
    }
    if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->OnFixUpdate();
}

void MonsterController::UpdateAnimation(zv::Vec2 movement) {
    // Turning off mirro_sprite_with_movement stops the Walk and Idle changes too, not just the
    // mirroring.
    if (IsDead || !mirro_sprite_with_movement || !SkeletonAniamtion) return;
    // A running "Shoot" is left to finish; its Complete event returns the monster to "Idle".
    if (SkeletonAniamtion->LastAnimationName() == "Shoot") return;
    if (movement.x != 0 || movement.y != 0) {
        // The state check starts "Walk" once per change, as playing it on every call would keep
        // restarting it.
        if (m_MoveState == MoveState::Idle) {
            SkeletonAniamtion->Play("Walk", -1);
            SkeletonAniamtion->SetTimeScale(2);
            m_MoveState = MoveState::Move;
        }
        // Purely vertical movement keeps the last facing. With a scale factor of 2, moving left
        // gives a scale of (-2, 2) and moving right (2, 2).
        if (m_CachedBoneContainerTransform && movement.x != 0) {
            const float m = static_cast<float>(m_ScaleFactor);
            const zv::Vec3 s = m_CachedBoneContainerTransform->LocalScale();
            m_CachedBoneContainerTransform->SetLocalScale({movement.x > 0 ? m : -m, m, s.z});
        }
    } else if (m_MoveState == MoveState::Move) {
        SkeletonAniamtion->Play("Idle", -1);
        m_MoveState = MoveState::Idle;
        SkeletonAniamtion->SetTimeScale(IdlePlaybackSpeed);
    }
}

void MonsterController::AnimationListener(zv::ArmatureEventType type, const zv::ArmatureEvent& event) {
    if (type == zv::ArmatureEventType::Complete) {
        // Only Complete events are dropped after death; the frame events below still pass, since
        // "DeathAniamtionFinished" has to arrive from a dead monster.
        if (IsDead) return;
        if (event.Animation == "Shoot" && SkeletonAniamtion) {
            // The state may still be Move from before the shot; resetting it lets the next
            // movement start "Walk" again.
            m_MoveState = MoveState::Idle;
            SkeletonAniamtion->Play("Idle", -1);
            SkeletonAniamtion->SetTimeScale(IdlePlaybackSpeed);
        }
        if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->AnimationFinished(event.Animation);
        return;
    }
    if (event.Name == "StartShoot") {
        if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->StartShoot();
    } else if (event.Name == "Shoot") {
        if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->Shoot();
    } else if (event.Name == "DeathAniamtionFinished") {
        DeathAniamtionFinished();
    } else if (event.Name == "DeactivateBurningSpread") {
        DeactivateBurningSpread();
    }
}

void MonsterController::StartShoot() {
    if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->StartShoot();
}

void MonsterController::Shoot() {
    if (m_CurrentAttackBehavior) m_CurrentAttackBehavior->Shoot();
}

// Each hit cuts speed by the pair's first number, as a percentage of maximum speed, until the
// second number's percentage is reached. With 10 and 25 at a maximum of 200, the floor is 150 and
// speed goes 200, 180, 160, 140, then stays.
void MonsterController::OnHurt() {
    RunData* run = RunData::Instance();
    const IntPair* pair = run ? run->Effects.GetPair(EffectKey::remove_speed) : nullptr;
    if (!pair || pair->first <= 0) return;
    const float p = static_cast<float>(pair->first), cap = static_cast<float>(pair->second);
    const float max = static_cast<float>(MaxStats.speed);
    // The test comes before the cut, so the last cut may go below the floor.
    if (static_cast<float>(CurrentStats.speed) > (1.0f - cap / 100.0f) * max)
        CurrentStats.speed -= static_cast<int>(p / 100.0f * max);
}

void MonsterController::OnHitSomething(Unit* hit) {
    (void)hit;
    AddDecayingSpeed(-200);
}

float MonsterController::GetGiantFactor() {
    return static_cast<float>(LocalInt(EffectKey::giant_crit_damage)) / 100.0f;
}

int MonsterController::GetDamageValue(int damagevalue, bool armor_applied, bool is_crit) {
    if (is_crit && LocalInt(EffectKey::giant_crit_damage) >= 1) {
        const float g = GetGiantFactor();
        const RunData* run = RunData::Instance();
        // The divisor stays 1 until the endless factor passes 5, then grows with it: a factor of
        // 10 halves the bonus.
        const float q = std::max(1.0f, 0.2f * (run ? run->GetEndLessFactor(-1) : 0.0f));
        const int bonus = static_cast<int>(g * static_cast<float>(CurrentStats.health) / q);
        // The bonus never lifts the damage above current health. At 500 health, an effect of 10
        // and a divisor of 1, a hit of 20 gains 50, while a hit of 600 gains nothing. The inner
        // max keeps the upper bound from falling below 0, which clamp requires.
        damagevalue += std::clamp(bonus, 0, std::max(0, CurrentStats.health - damagevalue));
    }
    return Unit::GetDamageValue(damagevalue, armor_applied, is_crit);
}

void MonsterController::UpdateStats(float hp_coef, float damage_coef, float speed_coef) {
    Unit::UpdateStats(hp_coef, damage_coef, speed_coef);
    if (m_HitBox) m_HitBox->Damage = CurrentStats.damage;
}

void MonsterController::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    // A second call must not run the death listeners again.
    if (IsDead) return;
    Unit::Die(Killer, knockback_vector, isClearUp);
    RunUnitDeadList(Killer);
    if (m_HitBox) m_HitBox->DisableCollider();
}

void MonsterController::OnAttackBehaviorWantedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position) {
    EventHelper::DispatchWantedSpawnAnEnemy(unit, at_position);
}

void MonsterController::SetBoosted() {
    // Set even when the outline is not allowed, so TheEnemyCanBeBoosted refuses a second boost
    // until Init clears the flag.
    IsBoosted = true;
    if (!CanSwitchToOutLineShader) return;
    if (const GameData* data = GameData::Instance()) SwitchMaterial(data->OutLineMaterial);
}
