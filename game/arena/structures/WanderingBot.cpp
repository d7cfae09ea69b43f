/*
 * Orbits a turret around the local player and slows what its hit box touches. Awake wires the hit
 * box's callback, Init draws the orbit's values at random, and each frame the position is computed
 * afresh from the player's, so errors in the circle don't add up.
 */
#include "game/arena/structures/WanderingBot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"

void WanderingBot::Awake() {
    Turret::Awake();
    m_SlowHitBox = Owner().GetComponentInChildren<HitBox>(true);
    // Contact only slows: damage is switched off here and the hit callback does the work.
    if (HitBox* box = m_SlowHitBox.Get()) {
        box->Deals_damage = false;
        box->OnHitSomeThins = [this](Unit* u) { OnSlowHitBoxHitSomething(u); };
    }
    PlayerTransform();
}

// While no player is held the hook is asked again, so a bot that wakes before its player finds it
// later; null means none yet.
zv::Transform* WanderingBot::PlayerTransform() {
    if (!m_Player) {
        const ArenaHooks& hooks = ArenaHooks::Instance();
        if (Unit* player = hooks.LocalPlayer ? hooks.LocalPlayer() : nullptr) m_Player = player;
    }
    Unit* player = m_Player.Get();
    return player ? &player->GetTransform() : nullptr;
}

void WanderingBot::Init() {
    Turret::Init();
    zv::Random& random = zv::Random::Global();
    m_Angle = random.Range(0.0f, 6.2831855f);
    // At 2 to 2.5 radians per second a full turn takes about 3.1 to 2.5 seconds.
    m_Distance = random.Range(100.0f, 200.0f);
    m_RotationSpeed = random.Range(2.0f, 2.5f);
}

void WanderingBot::OnUpdate() {
    Turret::OnUpdate();
    m_Angle += zv::Time::DeltaTime() * m_RotationSpeed;
    const zv::Transform* player = PlayerTransform();
    if (!player) return;
    const zv::Vec3 p = player->Position();
    CachedTransform->SetPosition({p.x + std::cos(m_Angle) * m_Distance, p.y + std::sin(m_Angle) * m_Distance,
                                  CachedTransform->Position().z});
}

void WanderingBot::OnSlowHitBoxHitSomething(Unit* unit) {
    if (!unit) return;
    // Sound is optional; a missing clip or audio manager does not stop the slowdown.
    if (SlowSound)
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(SlowSound, unit->Position(), -0.05f, 0.2f, false);
    unit->AddDecayingSpeed(-250.0f);
    EventHelper::DispatchOnSpeedRemoved(unit);
}
