/*
 * Binds a placed structure to its kind, builds its live stats from the local run, and takes it
 * through animation and death. SetData stores the kind's template and effects and then calls
 * ReloadData, which needs both. Each frame the animator moves on and calls back: the firing moment
 * goes to FireFrame, the end of a shot to OnAnimationFinished, and the end of the death state to
 * DeathAniamtionFinished.
 */
#include "game/arena/structures/Structure.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

Structure::Structure() {
    m_ShootClips.reserve(4);
}

Structure::~Structure() = default;

void Structure::InstallOn(EntitySpawnerManager& spawner) {
    spawner.SetStructureData = [](Entity& e, StructureEffect& data) {
        // The slot is called with a plain Entity; one that is not a structure is left alone.
        if (auto* s = dynamic_cast<Structure*>(&e)) s->SetData(data);
    };
}

void Structure::Init() {
    Entity::Init();
    m_Animator.Speed = 1;
    m_Animator.Play("idle");
}

void Structure::OnUpdate() {
    m_Animator.Advance(
        zv::Time::DeltaTime(), [this] { FireFrame(); },
        [this](std::string_view state) {
            if (state == "Death")
                DeathAniamtionFinished();
            else
                OnAnimationFinished(state);
        });
}

void Structure::SetData(StructureEffect& data) {
    BaseStats = data.Stats.get();
    // The pointer and the span below both look into the kind's own list without copying it, so the
    // kind must outlive the structure.
    m_EffectList = &data.Effects;
    Effects = data.Effects;
    OwnerTemplate = data.Template();
    ReloadData();
}

void Structure::ReloadData() {
    const RunData* run = RunData::Instance();
    WeaponsStats = WeaponService::InitRangedStats(run, BaseStats, -1, -1, nullptr, m_EffectList, true);
    // With several burning effects the last one wins, since each pass overwrites the record in the
    // live stats.
    for (Effect* e : Effects) {
        const auto* burning = dynamic_cast<const BurningEffect*>(e);
        if (!burning) continue;
        const ::BurningData& b = burning->BurningData;
        ::BurningData record(b.Chance, 0, b.Duration, b.Spread, b.BurningType);
        // The scaling value is added to the effect's damage and the sum is held at 1 or more: 3
        // with a scaling of 2 gives 5, while 0 with 0 gives 1.
        record.Damage =
            std::max(1.0f, b.Damage + WeaponService::GetScalingStatsValue(run, WeaponsStats->ScalingStats));
        WeaponsStats->BurningData = WeaponService::InitBurningData(run, record, false, true);
    }
    // Emptied first, so a second reload does not double the clips; a path that fails to load adds
    // nothing, which keeps null clips out of the random pick.
    m_ShootClips.clear();
    for (const std::string& path : WeaponsStats->ShootingSoundPaths)
        if (auto clip = zv::AudioClip::Load(path)) m_ShootClips.push_back(std::move(clip));
}

void Structure::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Entity::Die(Killer, knockback_vector, isClearUp);
    // A turret can die in mid-shot with its shooting speed still set; the death state runs at
    // normal speed.
    m_Animator.Speed = 1;
    m_Animator.Play("Death");
    // The spawner ticks standing structures only: a kind authored without a death
    // animation is switched off at once.
    if (m_Animator.DeathDuration <= 0) DeathAniamtionFinished();
}

void Structure::PlayShootSound(zv::Vec2 p) const {
    if (m_ShootClips.empty()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(ExtensionsStatic::GetRandomElementList(m_ShootClips), p, -0.05f, 0.2f, false);
}
