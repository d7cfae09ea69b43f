#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/frame/CardType.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/effects/SuitCardEffect.h"
#include "game/rules/items/PickupType.h"
#include "game/rules/items/ShopItem.h"
#include "game/rules/records/MonsterSettings.h"

class CardBase;
class PropCard;
class RunData;

// The pools of a tier, and the kind a roll asks for.
enum class TierData : int {
    ALL_ITEMS = 0,
    ITEMS = 1,
    WEAPONS = 2,
    CONSUMABLES = 3,
    UPGRADES = 4,
    MIN_WAVE = 5,
    BASE_CHANCE = 6,
    WAVE_BONUS_CHANCE = 7,
    MAX_CHANCE = 8,
};

// What the game offers: the shop's cards, the level-up choices and the item in a box, each
// rolled for a tier from the wave and the local participant's luck and then drawn from the
// unlocked cards of that tier. Also holds the elite monsters, the weapon-class set bonuses
// and the pickup, character and background assets of the rest phase.
// Loaded once from "Singletons/ItemService"; the pools are rebuilt at every run reset.
class ItemService : public SignletonsDataBase<ItemService> {
public:
    static constexpr float CHANCE_WEAPON = 0.35f;
    static constexpr float CHANCE_SAME_WEAPON = 0.2f;
    static constexpr float CHANCE_SAME_WEAPON_CLASS = 0.35f;
    static constexpr int MAX_WAVE_TWO_WEAPONS_GUARANTEED = 3;
    static constexpr int MAX_WAVE_ONE_WEAPON_GUARANTEED = 6;
    static constexpr float CHANCE_WANTED_ITEM_TAG = 0.05f;
    // Shared-class preference bonus per wave before wave 8.
    static constexpr float SAME_CLASS_BONUS_PER_WAVE = 0.025f;
    static constexpr int TIER_COUNT = 4;

    // How many copies of one limited item the participant owns.
    struct LimiteItem {
        PropCard* Card = nullptr;
        int Number = 0;
    };

    // One tier: its card pools and how its chance grows with the waves.
    class TiersData {
    public:
        struct TierDataComparer {
            bool operator()(TierData a, TierData b) const {
                return static_cast<int>(a) == static_cast<int>(b);
            }
            std::size_t operator()(TierData t) const { return static_cast<std::size_t>(static_cast<int>(t)); }
        };

        TiersData() : TiersData(0.0f, 0.0f, 0.0f, 0.0f) {}
        TiersData(float minWave, float baseChance, float waveBonusChance, float maxChance);

        // ALL_ITEMS, ITEMS, WEAPONS and UPGRADES exist from the start; consumables have no pool.
        std::unordered_map<TierData, std::vector<CardBase*>, TierDataComparer, TierDataComparer> AllCard;
        float MinWave = 0.0f;
        float BaseChance = 0.0f;
        float WaveBonusChance = 0.0f;
        float MaxChance = 0.0f;
    };

    // The monsters elite waves are drawn from, by their number (Nubmer) in the game database's
    // monster catalogue: a monster's record exists once, there, whichever plan points at it.
    std::vector<int> Elites;
    // Object templates and sprites, as content paths.
    std::string PickTemplate;
    std::string PickupItem;
    std::vector<SuitCardEffect> Sets;
    std::string StatMaxHpSprite;
    std::string BoxSprite;
    std::string LegendaryBoxSprite;
    std::string ShopNPC;
    std::string LevelNPC;
    std::string GhostBurningParticles;
    std::string TorchBurningParticles;
    std::string BurningParticles;
    std::string RunSmoke;
    // Per tier, entry 0 for tier 1.
    std::vector<std::string> LevelHeadBackground;
    std::vector<std::string> LevelMaskBackground;
    std::string UnlockSprite;
    std::string LockSprite;
    std::string ForkSprite;
    // The effects the set bonuses point at.
    std::vector<std::unique_ptr<Effect>> SetBonusEffects;
    // Built at run time, never read from content.
    std::array<TiersData, TIER_COUNT> m_TiersData = MakeTiers();

    // Four tiers with the constant chances and empty pools.
    static std::array<TiersData, TIER_COUNT> MakeTiers();
    void ResetTiersData();
    // Fills the pools with the unlocked cards the current mode allows.
    void InitUnlockedPool();
    // A copy of a tier's pool of a kind, in pool order; empty outside the four tiers.
    std::vector<CardBase*> GetPool(int tier, TierData kind) const;

    // Tier index 0..3 for a wave, weighted by the local participant's luck.
    int GetTierFormWave(int wave) const;
    // One card for an offer that repeats none of the offered ones, or nullptr (with a log
    // line) when the tier holds no card of the kind.
    CardBase* GetRandItemFromWave(int wave, TierData kind, const std::vector<ShopItem>& shop_items,
                                  const std::vector<ShopItem>* prev_shop_items, PickupType pickupType) const;
    // The item inside a picked-up box; a legendary box gives a top-tier item.
    CardBase* ProcessItemBox(int wave, PickupType pickupType) const;
    // Up to number new offers; a slot whose roll finds no card is left out.
    std::vector<ShopItem> GetShopItems(int wave, int number, const std::vector<ShopItem>& shop_items,
                                       const std::vector<ShopItem>* locked_items) const;
    // Four level-up choices avoiding repeats within the four and of the previous four where
    // the pool allows; an empty pool leaves a slot nullptr.
    std::array<CardBase*, 4> GetUpgrades(int level, const std::array<CardBase*, 4>& old_upgrades) const;
    CardBase* GetUpgradeData(int level) const;

    // The elite pool: the catalogue's record of each listed monster, in list order; a number the
    // loaded game database does not have is left out.
    std::vector<MonsterSettings*> GetElites() const;

    // The tier background at level (clamped into the array), "" when there is none.
    const std::string& GetLevelSprite(bool isIcon, int level) const;
    // The set bonus of a weapon class, or nullptr.
    const SuitCardEffect* GetSet(CardType weaponClass) const;

    // Price of a card on offer.
    static int GetValue(int wave, int base_value, bool affected_by_items_price_stat, bool isWeapon);
    // Price of the next reroll after one that cost last_reroll_value.
    static int GetRerollPrice(int wave, int last_reroll_value);
    // Gold a card sells for; note the order of the last two arguments.
    static int GetRecyclingValue(int wave, int from_value, bool isWeapon, bool affected_by_items_price_stat);

    // Lets the run rules reach the set bonuses of whichever database is loaded.
    static void RegisterHooks();

    static std::shared_ptr<ItemService> FromText(std::string_view text, std::string_view document);

    void Describe(zv::GraphReader& r);
};
