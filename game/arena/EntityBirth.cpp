/*
 * Builds birth markers from JSON settings and runs their countdown. A run starts with Show, called
 * through SetEntity or by a spawner that fills the fields itself, and then needs FlickerUpdate
 * once a frame. That method drives the alpha and, at the end, either moves the marker or hides it
 * and hands its record to the timeout callback. The trigger callbacks keep the contact count that
 * this last step consults, while QueueFree drops a run without calling back.
 */
#include "game/arena/EntityBirth.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/UnitTemplate.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/records/SpawnData.h"

namespace {

using Json = nlohmann::ordered_json;

void Play(const std::shared_ptr<zv::AudioClip>& clip, zv::Vec2 at, float volume) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(clip, at, volume, 0.2f, false);
}

} // namespace

// The builder takes its own copy of the path for its messages, because the argument itself is
// moved into Register.
zv::PrefabId EntityBirth::RegisterTemplate(std::string path, nlohmann::ordered_json settings) {
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path),
        [where](zv::GameObject& root, const Json& s) {
            const std::string layer = UnitTemplate::Read<std::string>(s, "layer", "Enemy_Weapon", where);
            const int id = zv::Physics2D::NameToLayer(layer);
            if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, layer);
            // An unknown layer name falls back to layer 0, so the marker is still built.
            root.SetLayer(id < 0 ? 0 : id);
            root.AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(s, "radius", 30.0f, where))
                ->SetIsTrigger(true);
            auto* sprite = root.AddComponent<zv::SpriteRenderer>();
            const std::string picture = UnitTemplate::Read<std::string>(s, "sprite", "", where);
            if (!picture.empty() && !sprite->SetSprite(picture))
                zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", picture));
            auto* birth = root.AddComponent<EntityBirth>();
            birth->spriteRenderer = sprite;
            birth->BirthBeiginSound = UnitTemplate::ReadClip(s, "BirthBeiginSound", where);
            birth->BirthEndSound = UnitTemplate::ReadClip(s, "BirthEndSound", where);
        },
        std::move(settings));
}

zv::Transform& EntityBirth::CachedTransform() {
    if (!m_cachedTransform) m_cachedTransform = &GetTransform();
    return *m_cachedTransform;
}

// Color and the position must be set before this call, which paints the sprite and plays the sound
// there. With TimeBeforeSpawn at 60 the first dimming comes after 60 / 3.25, about 18.5 frames.
void EntityBirth::Show() {
    m_FlickerCD = GetFlickerCD();
    if (zv::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetColor(Color);
    Owner().SetActive(true);
    CachedTransform().SetLocalRotationZ(zv::Random::Global().Range(0.0f, 360.0f));
    Play(BirthBeiginSound, CachedTransform().Position().XY(), 0);
}

void EntityBirth::SetEntity(SpawnData* data) {
    m_CollidingWithPlayer = 0;
    m_SpawnData = data;
    Show();
}

void EntityBirth::SetBirthTimeoutCall(std::function<void(EntityBirth*, SpawnData*)> call) {
    m_OnBirthTimeout = std::move(call);
}

void EntityBirth::FlickerUpdate() {
    const float f = zv::Time::DeltaTime() * 60.0f;
    zv::SpriteRenderer* sprite = spriteRenderer.Get();
    if (TimeBeforeSpawn > 0) {
        TimeBeforeSpawn -= f;
        zv::Color c = sprite ? sprite->GetColor() : Color;
        // The alpha itself tells which phase runs. A dim phase lasts 6 frames; m_FlickerCD is not
        // refilled afterwards, so from the first dimming on the sprite turns opaque for a single
        // update and dims again.
        if (c.a <= FLICKER_TRANSPARENCY) {
            m_TimeInvisible -= f;
            if (m_TimeInvisible <= 0) c.a = 1;
        } else {
            m_FlickerCD -= f;
            if (m_FlickerCD <= 0) {
                m_TimeInvisible = 6;
                c.a = FLICKER_TRANSPARENCY;
            }
        }
        if (sprite) sprite->SetColor(c);
    }
    if (TimeBeforeSpawn > 0) return;
    // Refilled here for both outcomes: the rerun below and the marker's next use.
    TimeBeforeSpawn = 60;
    if (CollidingWithPlayer() && m_SpawnData && m_SpawnData->UnitType == EntityType::ENEMY) {
        // Never hatch onto a player: run again elsewhere, without a new show.
        const zv::Vec2 to = ExtensionsStatic::GetRandPos(64);
        CachedTransform().SetPosition({to, 0});
        // The entity is placed from the record, not from the marker, so the record has to follow
        // the jump.
        m_SpawnData->SpawnPos = to;
        return;
    }
    Play(BirthEndSound, CachedTransform().Position().XY(), -0.15f);
    Owner().SetActive(false);
    if (m_OnBirthTimeout) {
        // Cleared before the call: the spawner may set the next one while it runs.
        auto call = std::move(m_OnBirthTimeout);
        m_OnBirthTimeout = nullptr;
        call(this, m_SpawnData);
    }
}

void EntityBirth::QueueFree() {
    m_SpawnData = nullptr;
    // A marker hidden half-way must not hatch early when it is shown again.
    TimeBeforeSpawn = 60;
    Owner().SetActive(false);
}

void EntityBirth::OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) {
    (void)self;
    (void)other;
    ++m_CollidingWithPlayer;
}

void EntityBirth::OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) {
    (void)self;
    (void)other;
    // The floor at 0 matters because a new run resets the count, and an exit may still arrive
    // after that.
    if (m_CollidingWithPlayer > 0) --m_CollidingWithPlayer;
}
