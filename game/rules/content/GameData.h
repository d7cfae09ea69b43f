#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/GraphRecord.h"
#include "engine/core/Math.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/UpgradeData.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/cards/WeaponUpgradeData.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/records/WaveData.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/records/WaveUnitData.h"

// The game's content database: cards, their effects and upgrade levels, monsters, waves and
// spawn groups, player templates and stats, tier colours and the Live-mode ban lists. Loaded
// once from "Singletons/GameData" and read-only in play. Every card's and monster's ID is its
// position in its array.
class GameData : public SignletonsDataBase<GameData> {
public:
    static constexpr std::string_view RoleSkeletonName = "Character_001";
    static constexpr std::string_view ExclamationPoint = "GanTanHao";

    // A character's weapon plan: per wave, weapon card numbers separated by ",".
    class AIWeaponConfig {
    public:
        int CardNumber = 0;
        std::vector<std::string> WeaponIds;

        void Describe(zv::GraphReader& r);
    };

    zv::Vec3 SkeletonOffset{3.0f, -7.0f, 0.0f};
    // One colour per tier, entry 0 for tier 1.
    std::vector<zv::Color> LevelTextColors;
    // Material names: the outline a boosted monster switches to, and every unit's hit flash.
    std::string OutLineMaterial;
    std::string FlashMaterial;
    UnitStats PlayerStats;
    // Object template paths of the local player and of every AI player.
    std::string LocalPlayerTemplate;
    std::string AIPlayerTemplate;
    UnitStats AIPlayerStats;
    // The effect catalogues, by owner kind; the cards point into them.
    std::vector<std::unique_ptr<Effect>> CharacterEffects;
    std::vector<std::unique_ptr<Effect>> WeaponEffects;
    std::vector<std::unique_ptr<Effect>> PropEffects;
    std::vector<std::unique_ptr<Effect>> UpgradeEffects;
    // Empty slots stay where they are, so positions never shift.
    std::vector<std::unique_ptr<CharacterCard>> AllCharacter;
    std::vector<std::unique_ptr<WeaponCard>> AllWeapon;
    std::vector<std::unique_ptr<PropCard>> AllProp;
    std::vector<std::unique_ptr<DifficultyCard>> AllDifficulty;
    std::vector<std::unique_ptr<LevelUpCard>> AllLevelUpCards;
    std::vector<MonsterSettings> AllMonsters;
    std::vector<WaveData> AllWaveData;
    // Groups added to every wave.
    std::vector<WaveGroupData> GroupsDataInAllWaves;
    // A horde wave adds each group whose wave range holds the wave number.
    std::vector<WaveGroupData> HordeGroups;
    // Added to one wave after something asked for extra enemies.
    std::vector<WaveGroupData> ExtraGroups;
    // Patterns, unit entries and monsters the endless waves draw their extra groups from.
    std::vector<WaveGroupData> EndlessGroups;
    std::vector<WaveUnitData*> EndlessUnitGroups;
    std::vector<MonsterSettings*> EndlessEnemy;
    // An elite wave plays a copy with the planned elite appended as a boss entry.
    WaveGroupData EliteGroup;
    // The unit entries the groups point into.
    std::vector<WaveUnitData> AllWaveUnitData;
    std::vector<::AppearanceData> AppearanceData;
    std::vector<AIWeaponConfig> AIWeapon;
    // Live-mode ban lists: card numbers separated by ",".
    std::string LimitWeaponIds;
    std::string LimitPropIds;
    std::string LimitUpgradeIds;
    std::vector<UpgradeData> AllUpgrade;
    std::vector<WeaponUpgradeData> AllWeaponUpgrade;

    // The colour of a tier index with the given alpha; entry 0 for an index outside the array.
    zv::Color GetLevelTextColor(int index, float alpha) const;
    // Every weapon (Type 0), item (1) or level-up card (2) named Name, in array order.
    std::vector<CardBase*> GetCardsFromItemName(int Type, std::string_view Name) const;
    // The tier Level of the weapon Name, or nullptr.
    WeaponCard* GetWeaponCard(std::string_view Name, int Level) const;
    // Forgets the cached sprites of every item and weapon and the templates of every monster.
    void ClearCache();
    // Whether a card may be used in the current mode: in Live mode not when its number is on
    // the ban list of its Type (0 weapons, 1 items, 2 level-up cards).
    bool CheckPropCanUse(int Type, int CardNumber) const;
    // The authored wave an index plays: itself while below count, then the waves 10 to
    // count - 1 in turn. -1 when there are no waves.
    static int GetWaveIndex(int wave, int count);

    // Makes every ID equal its position (and a difficulty's level with it); the number of
    // cards and monsters renumbered.
    int OnValidate();
    // Renumbers a card array from its start up to its first empty slot.
    template <class T> static int SetCardID(std::vector<std::unique_ptr<T>>& cards) {
        int changed = 0;
        for (std::size_t i = 0; i < cards.size() && cards[i]; ++i)
            if (cards[i]->ID != static_cast<int>(i)) {
                cards[i]->ID = static_cast<int>(i);
                ++changed;
            }
        return changed;
    }

    // The database from its JSON document: the effect kinds registered, references
    // resolved, keys checked and IDs kept equal to positions (each fault logged).
    static std::shared_ptr<GameData> FromText(std::string_view text, std::string_view document);
    // The database as its document holds it: kinds registered and references resolved, but
    // nothing checked or renumbered yet. Every load fault is logged and in the report;
    // nullptr when the text is not a document.
    static std::shared_ptr<GameData> Read(std::string_view text, std::string_view document,
                                          zv::GraphReport& report);
    // The key check and renumbering that follow a read, each fault logged.
    void Prepare(std::string_view document);

    void Describe(zv::GraphReader& r);
};
