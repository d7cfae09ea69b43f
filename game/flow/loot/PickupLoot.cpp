/*
 * Carries one pickup from drop to collection. InitData resets it, then OnUpdate runs one phase per
 * call: push-out, settling, then flight toward an object or a fixed point. Collection comes from
 * PickedUpBy or from reaching the point, and both end in Pickup, which raises OnPickup, applies
 * healing and sound by type, and calls Disable. The object is kept for reuse, so state that
 * InitData leaves alone, such as PickupType, the sprite, the transform and PushBackDestination,
 * must be set by whoever drops it.
 */
#include "game/flow/loot/PickupLoot.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"
#include "game/arena/players/PlayerController.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/run/RunData.h"

namespace {

using Json = nlohmann::ordered_json;

std::string ReadString(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float ReadFloat(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

PickupLoot::Clip LoadClip(const std::string& path, std::string_view where) {
    if (path.empty()) return nullptr;
    auto clip = zv::AudioClip::Load(path);
    if (!clip) zv::Log::WarningF("{}: sound {} did not load", where, path);
    return clip;
}

std::vector<PickupLoot::Clip> LoadClips(const Json& j, const char* key, std::string_view where) {
    std::vector<PickupLoot::Clip> clips;
    auto it = j.find(key);
    if (it == j.end()) return clips;
    if (!it->is_array()) {
        zv::Log::WarningF("{}: \"{}\" is not a list of sounds", where, key);
        return clips;
    }
    // Entries that are not strings or fail to load are left out, so the list holds no null clips
    // and PlayRandom needs to check just for an empty list.
    for (const Json& path : *it)
        if (path.is_string())
            if (auto clip = LoadClip(path.get<std::string>(), where)) clips.push_back(std::move(clip));
    return clips;
}

int LayerOf(const std::string& name, std::string_view where) {
    const int id = zv::Physics2D::NameToLayer(name);
    if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, name);
    return id < 0 ? 0 : id;
}

// Moves `from` toward `to` by at most `step`.
zv::Vec3 MoveTowards(zv::Vec3 from, zv::Vec3 to, float step) {
    const zv::Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Landing exactly on the target when it is within one step prevents overshoot and avoids
    // dividing by zero. Otherwise, with 100 units to go and a step of 8, the factor is 0.08 and
    // the move covers 8 units.
    if (len <= step || len == 0) return to;
    return from + d * (step / len);
}

float SqrDistance(zv::Vec3 a, zv::Vec3 b) {
    const zv::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

zv::PrefabId PickupLoot::RegisterTemplate(std::string path, const Json& settings) {
    return zv::Prefabs::Register(
        std::move(path),
        [](zv::GameObject& root, const Json& s) {
            const std::string where = "PickupLoot";
            const std::string layer = ReadString(s, "layer");
            root.SetLayer(LayerOf(layer.empty() ? "Pickup" : layer, where));
            auto* circle = root.AddComponent<zv::CircleCollider2D>(ReadFloat(s, "radius", 12.0f));
            circle->SetIsTrigger(true);
            zv::GameObject* picture = zv::GameObject::Create("Sprite");
            picture->SetLayer(root.Layer());
            picture->GetTransform().SetParent(&root.GetTransform(), false);
            auto* sprite = picture->AddComponent<zv::SpriteRenderer>();
            const std::string sorting = ReadString(s, "sortingLayer");
            if (!sorting.empty()) sprite->SetSortingLayerName(sorting);
            auto* loot = root.AddComponent<PickupLoot>();
            // Disable below reaches the collider and the picture through these references, so they
            // have to be set first.
            loot->Collider2D = circle;
            loot->spriteRenderer = sprite;
            loot->BoxPickClip = LoadClip(ReadString(s, "BoxPickClip"), where);
            loot->FruitPickClips = LoadClips(s, "FruitPickClips", where);
            loot->GoldPickClip = LoadClips(s, "GoldPickClip", where);
            // A new pickup lies idle until it is dropped.
            loot->Disable();
        },
        settings);
}

zv::PrefabId PickupLoot::LoadTemplate(std::string_view path) {
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("PickupLoot: no pickup template at {}", path);
        return {};
    }
    return RegisterTemplate(std::string(path), *doc);
}

void PickupLoot::Awake() {
    PickupLootBase::Awake();
    m_CachedTransform = &Owner().GetTransform();
}

void PickupLoot::OnDestroy() {
    StopBobbing();
    PickupLootBase::OnDestroy();
}

void PickupLoot::InitData() {
    m_AttractedBy.Reset();
    m_TakenBy.Reset();
    m_Taken = false;
    m_CurrentSpeed = START_SPEED;
    // Value goes back to 1 here, so a caller that wants a richer coin must raise it after this
    // call.
    Value = 1;
    PushBack = true;
    AttractedPos = NO_POINT;
    m_IdleTimeAfterPushedBack = IDLE_FRAMES_AFTER_PUSH_BACK;
    SetColliderEnabled(false);
}

void PickupLoot::OnUpdate() {
    const float dt = zv::Time::DeltaTime();
    zv::Transform& t = *m_CachedTransform;
    const zv::Vec3 pos = t.Position();

    // Each frame covers a share of the remaining distance, so the motion slows down and needs a
    // cut-off. At 60 frames per second and speed 5 the share is 1/12, and 100 units shrink to
    // under 20 in 19 frames.
    if (PushBack && SqrDistance(pos, PushBackDestination) > PUSH_BACK_END_SQR) {
        const float k = dt * m_PushBackSpeed;
        t.SetPosition(pos + (PushBackDestination - pos) * k);
        return;
    }

    if (m_IdleTimeAfterPushedBack > 0) {
        // A pickup sent to a point (the wave's end) stays out of reach of the areas.
        if (!m_ColliderOn && AttractedPos == NO_POINT) {
            SetColliderEnabled(true);
            if (PickupType == ::PickupType::Food && !m_AttractedBy) StartBobbing();
        }
        // Without this, flight away from the destination would fulfil the push-out test again and
        // pull the pickup back.
        PushBack = false;
        // Counts in sixtieths of a second: 10 lasts about 1/6 second whatever the frame rate, so
        // at 30 frames per second it drops by 2 a frame and takes five frames.
        m_IdleTimeAfterPushedBack -= dt * 60.0f;
        return;
    }

    const float step = dt * m_CurrentSpeed;
    // The attracting object is read anew each frame, so a moving one is followed, and it wins over
    // AttractedPos. Arriving at it does not collect the pickup here; that takes a call to
    // PickedUpBy. If the object is gone and no point is set, the pickup stays where it is and its
    // speed does not grow.
    if (zv::Transform* by = AttractedBy()) {
        t.SetPosition(MoveTowards(pos, by->Position(), step));
    } else {
        if (AttractedPos == NO_POINT) return;
        const zv::Vec3 next = MoveTowards(pos, AttractedPos, step);
        t.SetPosition(next);
        if (SqrDistance(next, AttractedPos) < POINT_PICKUP_SQR) {
            Pickup();
            return;
        }
    }
    m_CurrentSpeed += SPEED_GROWTH;
}

void PickupLoot::PickedUpBy(Unit* by) {
    if (m_Taken) return;
    m_TakenBy = by;
    Pickup();
}

void PickupLoot::Pickup() {
    // Two areas (or an area and the point) may reach it in one step: it is taken once.
    if (m_Taken) return;
    // Set before the event so that a listener causing a second Pickup call meets the check above.
    m_Taken = true;
    // Listeners run before the heal and before Disable, so they see the health from before this
    // pickup's heal, with its type, place and taker still set.
    OnPickup.Invoke(this);
    switch (PickupType) {
    case ::PickupType::Gold:
        PlayRandom(GoldPickClip, 0.2f);
        break;
    case ::PickupType::Food:
        PickupEffect(3);
        PlayRandom(FruitPickClips, 0);
        break;
    case ::PickupType::Box:
        PickupEffect(3);
        if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(BoxPickClip, 0, 0, false);
        break;
    case ::PickupType::LegendaryBox:
        PickupEffect(100);
        if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(BoxPickClip, 0, 0, false);
        break;
    case ::PickupType::Diamond:
        if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(BoxPickClip, 0, 0, false);
        break;
    default:
        break;
    }
    Disable();
}

void PickupLoot::SetConsumablesAttractedBy(zv::Transform* by) {
    if (PickupType == ::PickupType::Food) StopBobbing();
    // Stores the owning object, not the transform, so AttractedBy can give null once it is gone.
    // During push-out or settling the flight waits, because OnUpdate returns before reaching it.
    m_AttractedBy = by ? &by->Owner() : nullptr;
}

void PickupLoot::SendToPoint(zv::Vec3 point) {
    if (PickupType == ::PickupType::Food) StopBobbing();
    m_AttractedBy.Reset();
    SetColliderEnabled(false);
    AttractedPos = point;
}

void PickupLoot::Disable() {
    if (PickupType == ::PickupType::Food) StopBobbing();
    SetColliderEnabled(false);
    if (zv::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->ClearSprite();
}

RunData* PickupLoot::TakerRun() const {
    if (RunData* run = ArenaHooks::Instance().PlayerRunOf(m_TakenBy.Get())) return run;
    return RunData::Instance();
}

void PickupLoot::PickupEffect(int value) {
    const RunData* run = TakerRun();
    const int bonus = run ? run->Effects.GetInt(EffectKey::consumable_heal) : 0;
    // A negative bonus cannot take the heal below 1: 3 with a bonus of -5 gives 1, which Live mode
    // turns into 10.
    int heal = std::max(1, value + bonus);
    if (ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live) heal *= 10;
    // An AI player's pickup heals that player; anything else heals the local player.
    Unit* taker = m_TakenBy.Get();
    if (ArenaHooks::IsAIPlayer(taker)) {
        if (auto* player = dynamic_cast<PlayerController*>(taker)) player->OnHealingEffect(heal, false);
        return;
    }
    EventHelper::DispatchOnHealingEffect(heal);
}

zv::Transform* PickupLoot::AttractedBy() const {
    zv::GameObject* obj = m_AttractedBy.Get();
    return obj ? &obj->GetTransform() : nullptr;
}

Unit* PickupLoot::TakenBy() const {
    return m_TakenBy.Get();
}

void PickupLoot::StartBobbing() {
    zv::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // The tween's callbacks hold this raw pointer, so the tween must end before the picture does;
    // OnDestroy calls StopBobbing for that.
    zv::Transform* pic = &sprite->Owner().GetTransform();
    // Puts the picture back at height 0, so the tween swings between 0 and FOOD_BOB_HEIGHT and an
    // earlier one is not left running.
    StopBobbing();
    const float duration = zv::Random::Global().Range(0.3f, 0.5f);
    m_Bob = zv::Tweens::Instance()
                .To<float>([pic] { return pic->LocalPosition().y; },
                           [pic](float y) {
                               zv::Vec3 p = pic->LocalPosition();
                               p.y = y;
                               pic->SetLocalPosition(p);
                           },
                           FOOD_BOB_HEIGHT, duration)
                .SetLoops(-1, zv::LoopType::Yoyo)
                .SetOwner(this);
}

void PickupLoot::StopBobbing() {
    if (m_Bob) {
        zv::Tweens::Instance().Kill(m_Bob);
        m_Bob = {};
    }
    if (zv::SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->Owner().GetTransform().SetLocalPosition({0, 0, 0});
}

void PickupLoot::SetColliderEnabled(bool on) {
    m_ColliderOn = on;
    if (zv::Collider2D* c = Collider2D.Get()) c->SetEnabled(on);
}

void PickupLoot::PlayRandom(const std::vector<Clip>& clips, float pitch_rand) {
    if (clips.empty()) return;
    const Clip& clip = ExtensionsStatic::GetRandomElementList(clips);
    if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(clip, 0, pitch_rand, false);
}
