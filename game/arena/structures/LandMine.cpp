#include "game/arena/structures/LandMine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/weapons/TargetList.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"

void LandMine::Awake() {
    Structure::Awake();
    m_TriggerRelay = Owner().GetComponentInChildren<TriggerRelay>(true);
    m_Body = Owner().GetComponentInChildren<zv::SpriteRenderer>(true);
    if (TriggerRelay* relay = m_TriggerRelay.Get()) {
        relay->AddTriggerEnterListener([this](zv::Collider2D* c) { OnBodyEnterd(c); });
        relay->AddTriggerExitListener([this](zv::Collider2D* c) { OnBodyExited(c); });
    }
}

void LandMine::Init() {
    Structure::Init();
    m_Pressed = false;
    if (zv::SpriteRenderer* body = m_Body.Get(); body && !m_OriginSprite.empty())
        body->SetSprite(m_OriginSprite);
}

const std::string& LandMine::PressedSprite() {
    // The template's fields arrive after the creation step: the path is made on first use.
    if (m_PressedSprite.empty() && !PressedSpritePath.empty()) m_PressedSprite = PressedSpritePath + ".png";
    return m_PressedSprite;
}

// Only a unit's body or hurt box presses the mine or leaves it: a monster's zone or its
// fire's spread is an aura around it. A collider gone before its exit arrives cannot be
// told apart and counts, as a body leaving would.
bool LandMine::Steps(zv::Collider2D* collider, bool leaving) {
    return collider ? TargetList::UnitOf(collider) != nullptr : leaving;
}

void LandMine::OnBodyEnterd(zv::Collider2D* collider) {
    if (IsDead || m_Pressed || !Steps(collider, false)) return;
    m_Pressed = true;
    // The authored pitch spread is wide; the sound queue keeps the drawn pitch above zero.
    if (!PressedSounds.empty())
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(ExtensionsStatic::GetRandomElementList(PressedSounds),
                        CachedTransform->Position().XY(), -0.05f, 2.0f, false);
    zv::SpriteRenderer* body = m_Body.Get();
    if (!body || PressedSprite().empty()) return;
    m_OriginSprite = body->SpritePath();
    body->SetSprite(PressedSprite());
}

void LandMine::OnBodyExited(zv::Collider2D* collider) {
    if (IsDead || !Steps(collider, true)) return;
    ProjectilesPool* pool = ProjectilesPool::Instance();
    if (PlayerExplosion* blast = pool ? pool->DequeueExplosion() : nullptr) {
        blast->CachedTransform->SetPosition(CachedTransform->Position());
        const ArenaHooks& hooks = ArenaHooks::Instance();
        Unit* player = hooks.LocalPlayer ? hooks.LocalPlayer() : nullptr;
        blast->SetDamage(player, WeaponsStats ? WeaponsStats->damage : 0, 1, 0, 0, nullptr, false, {});
        blast->SetArea(RunData::Instance(), m_Area);
        blast->GoOff();
    }
    Die(nullptr, {}, false);
}
