#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "game/rules/items/PickupType.h"
#include "game/rules/records/EntityType.h"

namespace zv {
class Scene;
}

class CardBase;
class PropCard;
class PickupLoot;
class PlayerController;
class Unit;

// The loot of a wave, kept for the wave service: what a kill or a garden leaves on the
// ground (coins under a cap, food, boxes, legendary boxes, diamonds), the pickups lying in
// the arena, ticked from the last to the first each frame, their first-in-first-out pools,
// and what picking each up credits. Pickups are reused all wave long and made only when a
// pool is empty. Loot is credited to the participant whose body took it: the local player
// gets gold, experience, healing, item cards and diamonds; an AI player is healed by the
// food and boxes it takes and keeps nothing else; a coin that flies to the HUD by itself
// becomes the local player's bonus gold.
class WaveLoot {
public:
    // Where the authored pictures of the loot are read.
    static constexpr const char* SETTINGS_PATH = "Prefabs/Pickups/Loot";
    // The most coins for which a kill still makes new coins.
    static constexpr std::size_t MAX_GOLDS = 50;
    // Waves from this index on drop no diamonds.
    static constexpr int DIAMOND_WAVES = 20;

    WaveLoot();
    ~WaveLoot();
    WaveLoot(const WaveLoot&) = delete;
    WaveLoot& operator=(const WaveLoot&) = delete;

    // Authored: the pickup template, a coin picture drawn at random per coin, and the
    // pictures of food, diamonds and a garden's fruit (boxes take ItemService's).
    zv::PrefabId PickTemplate;
    std::vector<std::string> GoldSprites;
    std::string ConsumableSprite;
    std::string DiamondSprite;
    std::string FruitSprite;
    std::string BoxSprite;
    std::string LegendaryBoxSprite;

    // What the wave service tells the loot: the local player, the wave's cache scenes
    // (coins, consumables), the horde and clean-up flags.
    zv::Ref<PlayerController> Player;
    zv::Ref<zv::Scene> ItemScene;
    zv::Ref<zv::Scene> ConsumableScene;
    bool IsHordeWave = false;
    bool Cleaningup = false;
    // Divisor term of the box roll; the wave service sets it back to 0 at every clean-up.
    int m_ItemsSpawnedThisWave = 0;
    // One diamond onto the reward bar (the screen above the run flow fills it in).
    std::function<void(int diamonds)> UpdateRewardSlider;
    // Where items won from boxes this wave go (the wave service's list, laid out in the
    // rest phase); none keeps no items.
    std::vector<PropCard*>* BoxItems = nullptr;

    // Reads the pictures at the content path:
    //   {"GoldSprites": [paths], "ConsumableSprite": path, "DiamondSprite": path, "FruitSprite": path}
    // and the pickup template and box pictures ItemService names (the template is registered
    // from its content path when it is not yet). False, with a log line, when one is missing.
    bool LoadSettings(std::string_view path = SETTINGS_PATH);

    // Drops a dead unit's loot; Killer decides in Live mode (an AI player's kill drops nothing).
    void SpawnLoot(Unit* unit, EntityType entityType, Unit* Killer);
    void SpawnConsumables(Unit* unit);
    void SpawnGold(Unit* unit, EntityType entityType);
    void SpawnDiamond(Unit* unit, float drop_chance);
    // A garden's shot: one fruit near pos, always.
    void OnStructureWantedToSpawnFruit(zv::Vec2 pos);
    // The chance that a kill of that type drops coins at the current wave (before the horde
    // halving), from the local participant's run.
    static float GoldDropChance(EntityType entityType);
    // How many coins a unit dropping `coins` leaves for a kill of that type.
    static int GoldCount(int coins, EntityType entityType);

    // The pickup handlers, by kind.
    void OnLootPickedUp(PickupLoot* pickup);
    void OnGoldPickedup(PickupLoot* gold);
    void OnConsumablePickedup(PickupLoot* pickup);
    void OnDiamondPickedUp(PickupLoot* pickup);

    // One frame of every pickup lying in the arena: consumables, then coins, each list from
    // its last entry to its first (a pickup taken on the way leaves its list).
    void UpdatePickups();
    // Between waves: the pools and lists are forgotten (their objects go with their scenes).
    void ClearCache();

    const std::vector<zv::Ref<PickupLoot>>& Golds() const { return m_Golds; }
    const std::vector<zv::Ref<PickupLoot>>& Consumables() const { return m_Consumables; }
    std::size_t GoldPoolSize() const { return m_GoldPickPool.Size(); }
    std::size_t ConsumablePoolSize() const { return m_ConsumablePickPool.Size(); }
    // Pickup objects made since the last ClearCache.
    std::size_t MadeCount() const { return m_Made; }

private:
    // A first-in-first-out queue of idle pickups that keeps its storage.
    class Pool {
    public:
        void Push(PickupLoot* loot);
        // The oldest idle pickup still alive, or none.
        PickupLoot* Pop();
        std::size_t Size() const { return m_Count; }
        void Clear();

    private:
        std::vector<zv::Ref<PickupLoot>> m_Ring;
        std::size_t m_Head = 0;
        std::size_t m_Count = 0;
    };

    PickupLoot* TakeGold();
    PickupLoot* TakeConsumable();
    PickupLoot* Make(zv::Scene* scene);
    // Adds to a list, remembering where, and takes out again in constant time; false when
    // the pickup is not in the list.
    static void Append(std::vector<zv::Ref<PickupLoot>>& list, PickupLoot* loot);
    static bool Remove(std::vector<zv::Ref<PickupLoot>>& list, PickupLoot* loot);
    static void Tick(std::vector<zv::Ref<PickupLoot>>& list);
    // Whether the pickup was taken by an AI player's body.
    static bool TakenByAI(const PickupLoot* pickup);
    static void SetSprite(PickupLoot& loot, const std::string& path);
    static zv::Vec3 PushBackPoint(zv::Vec3 from, int minDist, int maxDist);

    std::vector<zv::Ref<PickupLoot>> m_Consumables;
    std::vector<zv::Ref<PickupLoot>> m_Golds;
    Pool m_GoldPickPool;
    Pool m_ConsumablePickPool;
    std::size_t m_Made = 0;
};
