#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerReceiver2D.h"

namespace zv {
class AudioClip;
class SpriteRenderer;
class Transform;
} // namespace zv

class SpawnData;

// A birth marker: a coloured sprite that flickers for 60 frames where an entity is about to
// appear, then plays a sound, hides and calls the spawner back. A monster's marker that
// ends with a player on it does not hatch: it jumps to another arena point and runs again.
class EntityBirth : public zv::Component, public zv::TriggerReceiver2D {
public:
    // Registers a marker template authored as JSON:
    //   {"sprite": "sprites/markers/birth_marker", "radius": 30, "layer": "Enemy_Weapon",
    //    "BirthBeiginSound": "Sounds/Units/BirthBegin", "BirthEndSound": "Sounds/Units/BirthEnd"}
    // The marker's trigger circle, on that layer, meets the player bodies that stop a hatch.
    static zv::PrefabId RegisterTemplate(std::string path, nlohmann::ordered_json settings);

    static constexpr float FLICKER_TRANSPARENCY = 0.25f;

    zv::Ref<zv::SpriteRenderer> spriteRenderer;
    std::shared_ptr<zv::AudioClip> BirthBeiginSound;
    std::shared_ptr<zv::AudioClip> BirthEndSound;
    // Frames (at 60 a second of scaled time) left before the entity is made.
    float TimeBeforeSpawn = 60;
    zv::Color Color;
    float m_FlickerCD = 0;
    SpawnData* m_SpawnData = nullptr;
    float m_TimeInvisible = 0;
    // Player colliders now on the marker: one body leaving does not clear it while another
    // part of the player (or another player) still stands there.
    int m_CollidingWithPlayer = 0;
    std::function<void(EntityBirth*, SpawnData*)> m_OnBirthTimeout;

    void Show();
    void SetEntity(SpawnData* data);
    void SetBirthTimeoutCall(std::function<void(EntityBirth*, SpawnData*)> call);
    void FlickerUpdate();
    void QueueFree();
    float GetFlickerCD() const { return TimeBeforeSpawn / 3.25f; }
    bool CollidingWithPlayer() const { return m_CollidingWithPlayer > 0; }
    zv::Transform& CachedTransform();

    void OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) override;
    void OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) override;

private:
    zv::Transform* m_cachedTransform = nullptr;
};
