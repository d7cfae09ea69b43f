#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zv {
class XmlElementWriter;
class XmlElementReader;
} // namespace zv

// The snapshot of a Single run, kept whole as XML text under "GameSave" from the first save of
// a rest phase until the run ends. Cards are named by their index in the content arrays, the
// starting weapon by its card number; the run rules fill and read the fields.
class GameSave {
public:
    // (effect key, value)
    using KeyValue = std::tuple<std::string, int>;
    // (1 when not a weapon card, card index, wave value)
    using LockedShopItem = std::tuple<int, int, int>;
    // (1 when not a weapon card, card index, wave value, bought)
    using ShopItem = std::tuple<int, int, int, bool>;

    static constexpr const char* RECORD_NAME = "GameSave";
    // The rest-phase hub shows this many shop offers and level-up cards.
    static constexpr std::size_t HUB_SLOTS = 4;

    int NumberofWaves = 0;
    int GameWave = 0;
    int RebirthNumber = 0;
    int RebirthADCount = 0;
    int ShopBuyAssetCount = 0;
    int ShopBuyAssetADCount = 0;
    bool IsEndLessRun = false;
    bool IsMixRun = false;
    int ShareReviveCount = 0;
    int DifficultyID = 0;
    int BonusGold = 0;
    int Gold = 0;
    int CurrentLevel = 0;
    float CurrentXp = 0;
    // "wave#type#monster number" per planned elite or horde wave.
    std::vector<std::string> ElitesSpawn;
    std::vector<int> Weapons;
    std::vector<int> Items;
    std::vector<KeyValue> Effects;
    std::vector<KeyValue> StatsNextWave;
    std::vector<int> LevelUpItems;
    int CurrentCharacterID = 0;
    int CurrentOtherCharacterID = 0;
    int StartingWeapon = 0;
    std::vector<LockedShopItem> LockedShopItems;
    // Fixed-size arrays in play; a stored text decides their length when read.
    std::vector<ShopItem> ShopItems = std::vector<ShopItem>(HUB_SLOTS, ShopItem{0, 0, 0, false});
    std::vector<int> BoxItems;
    std::vector<int> UpgradeCards = std::vector<int>(HUB_SLOTS, 0);
    int ShopRerollPrice = 0;
    int UpgradeRerollPrice = 0;
    int LastRerollPrice = 0;
    int InitialFreeRerolls = 0;
    int FreeRerolls = 0;
    // None until the run flow hands its queue of levels over; left out of the text while none.
    std::optional<std::vector<int>> UpgradesToProcess;
    float GameCombatTime = 0;

    // Lists and arrays first, then the rest: the order the stored text has always had.
    void Write(zv::XmlElementWriter& out) const;
    void Read(const zv::XmlElementReader& in);

    bool operator==(const GameSave&) const = default;
};
