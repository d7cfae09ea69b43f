#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/arena/players/PickupLootBase.h"

namespace zv {
class AudioClip;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace zv

class RunData;
class Unit;

// One pickup lying in the arena: a coin, food, a box, a legendary box or a diamond. It is
// pushed out from where it dropped, settles for ten frames (only then can a player's areas
// touch it), waits, and flies to whatever attracted it, or to a point (the HUD at the end
// of a wave), speeding up every frame of flight. The wave's loot keeper ticks it and
// reuses it; picking it up tells the keeper, which credits the participant who took it.
class PickupLoot : public PickupLootBase {
public:
    using Clip = std::shared_ptr<zv::AudioClip>;

    // The point that stands for "no point to fly to".
    static constexpr zv::Vec3 NO_POINT{0, 10000, 0};
    // The push-out ends within 20 units of its destination.
    static constexpr float PUSH_BACK_END_SQR = 400;
    // A pickup flying to a point is taken within 30 units of it.
    static constexpr float POINT_PICKUP_SQR = 900;
    static constexpr float START_SPEED = 500;
    // Units per second added to the flight speed every frame of flight.
    static constexpr float SPEED_GROWTH = 20;
    static constexpr float IDLE_FRAMES_AFTER_PUSH_BACK = 10;
    static constexpr float START_PUSH_BACK_SPEED = 5;
    static constexpr float FOOD_BOB_HEIGHT = 20;
    // Where the template is registered (ItemService names it).
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Pickups/PickupLoot";

    Clip BoxPickClip;
    std::vector<Clip> FruitPickClips;
    std::vector<Clip> GoldPickClip;
    // The picture, on a child object so that food can bob without moving its collider.
    zv::Ref<zv::SpriteRenderer> spriteRenderer;
    zv::Ref<zv::Collider2D> Collider2D;
    // A box that yields an item card when picked up.
    bool ToBeProcessedAtEndOfWave = false;
    bool PushBack = true;
    int Value = 1;
    zv::Vec3 AttractedPos = NO_POINT;
    zv::Vec3 PushBackDestination;
    float m_PushBackSpeed = START_PUSH_BACK_SPEED;
    // Raised once when the pickup is taken, before it is switched off.
    zv::Event<PickupLoot*> OnPickup;
    // Its place in the loot keeper's list while it lies in the arena.
    std::size_t ListIndex = NOT_LISTED;
    static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);

    // Registers the pickup template under path from its authored settings:
    //   {"layer": "Pickup", "radius": 12, "sortingLayer": "Pickup",
    //    "BoxPickClip": path, "FruitPickClips": [paths], "GoldPickClip": [paths]}
    static zv::PrefabId RegisterTemplate(std::string path, const nlohmann::ordered_json& settings);
    // Loads the authored template at the content path and registers it; none when missing.
    static zv::PrefabId LoadTemplate(std::string_view path = TEMPLATE_PATH);

    // A new drop: no attraction, speed 500, value 1, pushed out, ten settling frames, the
    // collider off and the pickup free to be taken again.
    virtual void InitData();
    // One frame of movement in scaled time.
    void OnUpdate();
    void Pickup() override;
    void PickedUpBy(Unit* by) override;
    void SetConsumablesAttractedBy(zv::Transform* by) override;
    // Flies to a fixed point, out of reach of the players' areas, and is taken there.
    void SendToPoint(zv::Vec3 point);
    // Stops the bobbing, switches the collider off and clears the picture.
    void Disable();
    // Heals whoever took it by max(1, value + "consumable_heal"), ten times that in Live mode.
    void PickupEffect(int value);

    // The object it flies to, or none (also when that object has gone).
    zv::Transform* AttractedBy() const;
    // The player character whose pickup area took it; none when it reached its point by itself.
    Unit* TakenBy() const;
    bool IsTaken() const { return m_Taken; }
    bool IsBobbing() const { return m_Bob.IsActive(); }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    float IdleTimeAfterPushedBack() const { return m_IdleTimeAfterPushedBack; }
    zv::Transform& CachedTransform() const { return *m_CachedTransform; }
    // The run the pickup's rules read: its taker's, else the local participant's.
    RunData* TakerRun() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartBobbing();
    void StopBobbing();
    void SetColliderEnabled(bool on);
    static void PlayRandom(const std::vector<Clip>& clips, float pitch_rand);

    zv::Transform* m_CachedTransform = nullptr;
    zv::Ref<zv::GameObject> m_AttractedBy;
    zv::Ref<Unit> m_TakenBy;
    float m_CurrentSpeed = START_SPEED;
    float m_IdleTimeAfterPushedBack = IDLE_FRAMES_AFTER_PUSH_BACK;
    bool m_Taken = false;
    bool m_ColliderOn = false;
    zv::Tween m_Bob;
};
