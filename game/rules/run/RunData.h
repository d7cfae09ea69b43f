#pragma once
#include "engine/core/Math.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/GameSave.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/effects/EffectsTable.h"
#include "game/rules/items/ElitesSpawn.h"
#include "game/rules/items/ShopItem.h"
#include "game/rules/run/LinkedStats.h"
#include "game/rules/run/Saturating.h"
#include "game/rules/run/TempStats.h"
#include "game/rules/weapons/AttackType.h"

class AppearanceData;
class CardBase;
class CharacterCard;
class DifficultyCard;
class Effect;
class LevelUpCard;
class PlayerController;
class UserInfo;
class WeaponCard;
class WeaponStats;

// What the whole run shares, whichever participant is asked.
struct RunStatics {
    int NumberofWaves = 20;
    int GameWave = 0;
    int RebirthNumber = 0;
    int RebirthADCount = 0;
    int ShopBuyAssetCount = 0;
    int ShopBuyAssetADCount = 0;
    bool ShopEffectsChecked = false;
    bool IsEndLessRun = false;
    bool IsMixRun = false;
    DifficultyCard* Difficulty = nullptr;
    int ShareReviveCount = 0;
    bool ResumedFromState = false;
};

// The rules state of one participant of a run: its effects table, gold,
// experience and level, owned cards, and the temporary and linked stat layers.
// Gold, experience, level, card and life-steal events are raised only for the
// participant under local control; stat events for everyone.
class RunData {
public:
    // The run-wide values live in one record; the names below read and write it.
    static inline RunStatics s_Run{};
    static inline int& NumberofWaves = s_Run.NumberofWaves;
    static inline int& GameWave = s_Run.GameWave;
    static inline int& RebirthNumber = s_Run.RebirthNumber;
    static inline int& RebirthADCount = s_Run.RebirthADCount;
    static inline int& ShopBuyAssetCount = s_Run.ShopBuyAssetCount;
    static inline int& ShopBuyAssetADCount = s_Run.ShopBuyAssetADCount;
    static inline bool& ShopEffectsChecked = s_Run.ShopEffectsChecked;
    static inline bool& IsEndLessRun = s_Run.IsEndLessRun;
    static inline bool& IsMixRun = s_Run.IsMixRun;
    static inline DifficultyCard*& Difficulty = s_Run.Difficulty;
    static inline int& ShareReviveCount = s_Run.ShareReviveCount;
    static inline bool& ResumedFromState = s_Run.ResumedFromState;

    // Back to the values a fresh process starts with (a new run from the menus, tests).
    static void ResetRunStatics() { s_Run = RunStatics{}; }

    // A record bound to the participant; its table is created by the first Reset.
    explicit RunData(UserInfo* Info);
    RunData(const RunData&) = delete;
    RunData& operator=(const RunData&) = delete;

    // The local participant's record, or nullptr while the roster has none.
    static RunData* Instance();
    // The participant's body in the arena, or nullptr before the game scene makes it.
    PlayerController* GetPlayer() const;

    // Starts the record over; with restart the same run is played again.
    void Reset(bool restart);
    // A new table holding every listed key with its default.
    void InitEffect();

    // A plain store under a key (created when absent); raises nothing. An integer
    // under a list, pair or burning key is refused with a log line (false).
    bool UpdateEffectValue(EffectKey key, int value);
    bool UpdateEffectValue(std::string_view key, int value);
    bool UpdateEffectValue(EffectKey key, IntPair value);

    // Change an integer entry and raise the stat-changed event. AddState with 0 does
    // nothing; RemoveState raises the event with the amount removed, also for 0.
    void AddState(EffectKey stat_name, int value);
    void AddState(std::string_view stat_name, int value);
    void RemoveState(EffectKey stat_name, int value);
    void RemoveState(std::string_view stat_name, int value);

    // 1 + ("gain_" + stat) / 100 when the table holds that gain key, else exactly 1.
    float GetStatGain(EffectKey stat_name) const {
        int gain = 0;
        if (!Effects.TryGetInt(EffectKeys::GainOf(stat_name), gain)) return 1.0f;
        return 1.0f + static_cast<float>(gain) * 0.01f;
    }
    float GetStatGain(std::string_view stat_name) const;
    // The permanent value times its gain. A missing key logs and reads 0.
    float GetStat(EffectKey stat_name) const {
        return static_cast<float>(Effects.GetInt(stat_name)) * GetStatGain(stat_name);
    }
    float GetStat(std::string_view stat_name) const;
    // The value every rule means by a stat: permanent, temporary and linked layers,
    // each with the stat's gain, the two layers truncated. By id: array reads only.
    float GetAllStat(EffectKey stat_name) const {
        const float gain = GetStatGain(stat_name);
        return static_cast<float>(Effects.GetInt(stat_name)) * gain +
               static_cast<float>(mTempStats.Scaled(stat_name, gain)) +
               static_cast<float>(mLinkedStats.Scaled(stat_name, gain));
    }
    float GetAllStat(std::string_view stat_name) const;

    // Gold, bonus gold and the shop currency.
    void AddGold(int value);
    void RemoveGold(int value);
    void SetBonusGold(int value);
    void AddBonusGold(int value) { SetBonusGold(SaturatingAdd(BonusGold, value)); }
    void RemoveBonusGold(int value) { SetBonusGold(SaturatingSub(BonusGold, value)); }
    // Gold, or under the health shop the maximum health that can be paid while
    // keeping 1 of it.
    int GetCurrency() const;
    // Pays a price checked against GetCurrency: gold, or maximum health, whose
    // read value drops by the price and never below 1.
    void RemoveCurrency(int value);

    // Experience and levels. The curve ends at MAX_LEVEL, the last level whose next need
    // still fits in an int; there experience fills the level and AddXP stops.
    static constexpr int MAX_LEVEL = 46336;
    void AddXP(int value);
    void LevelUp();
    int GetXPNeeded(int level) const;
    int GetNextLevelXPNeeded() const { return GetXPNeeded(CurrentLevel + 1); }

    // Adds the profile's permanent boosts to the table (Single mode only); no event.
    void GetOutGameValueBoost();

    // Owning cards. Each equips or takes off the card and then runs the bonus passes that
    // follow it, each pass first taking off what it added the last time.
    void ApplyItemEffects(CardBase* card);
    void UnapplyItemEffects(CardBase* card);
    void AddItem(CardBase* cardBase);
    void AddCharacter(CharacterCard* characterCard);
    void AddOtherCharacter(CharacterCard* characterCard);
    // Tests no slot: callers ask HasWeaponSlotAvailable first where a limit applies.
    void AddWeapon(WeaponCard* weapon, bool is_starting);
    void AddLevelUpItem(CardBase* cardBase);
    void RemoveItem(CardBase* cardBase);
    // Removes the last owned weapon with the given one's card number.
    void RemoveWeapon(WeaponCard* weapon);
    void RemoveAllWeapons();
    // Owns every card of "starting_item": items as items, weapons as weapons.
    void AddStartingItem();
    // The run's difficulty: equipped, not listed with the items, no pass.
    void SetDifficulty(DifficultyCard* card);
    // The set bonuses of the owned weapon classes.
    void UpdateSets();
    // "unique_weapon_effects" once per distinct weapon name.
    void UpdateUniquebonuses();
    // "additional_weapon_effects" once per weapon carried.
    void UpdateAdditionalWeapnBonuses();
    bool HasWeaponSlotAvailable(AttackType type) const;
    static bool CheckInCards(const CardBase* mCard, const std::vector<CardBase*>& curCards);
    // Whether an offer suits the participant's build.
    bool CheckRecommendWeapons(const CardBase* mCard) const;
    // Per body slot the layer of higher priority wins; an equal one replaces the earlier.
    void AddItemDisplayed(const std::vector<::AppearanceData*>& appearanceDatas);
    // Back from the weapon choice of the run set-up: no cards, a fresh table.
    void ApplyWeaponSelectionBack();

    // Zeroes this participant's counters of the capped entries of "consumable_stats_while_max".
    void ResetCache();

    // Run formulas, in single precision.
    int GetDmg(float value) const;
    // -1 means the current wave number.
    float GetEndLessFactor(int pWave) const;
    float GetArmorCoef(int armor) const;
    float GetHpRegenerationTime(int hp_regen) const;
    void ManageLifeSteal(const WeaponStats& weaponStats);
    // The item explosion of the list under Key at pos: one blast at most, whatever the
    // entries' summed chance, with every entry's damage and the first entry's look and
    // hit values, caused by this participant's body (WeaponService::Explode).
    void HandleExplosion(EffectKey Key, zv::Vec2 pos);
    void HandleExplosion(std::string_view Key, zv::Vec2 pos);

    // Plans the run's elite and horde waves anew from the difficulty's level.
    void InitElitesSpawn(int base_wave, float horde_chance);
    // Whether the current wave is planned as that kind; NONE asks for either kind.
    bool IsEliteWave(EliteType type) const;

    // The run snapshot: this participant's state copied into m_GameSave (its lists emptied and
    // refilled) and returned. The run flow's queue of levels, box items and combat time are
    // passed in, as the rules cannot see them; the offered level-up cards are kept only while
    // levels are queued.
    const GameSave& GetState(const std::vector<ShopItem>& shopItems,
                             const std::vector<LevelUpCard*>& upgradeCards, int ShopRerollPrice,
                             int UpgradeRerollPrice, int LastRerollPrice, int InitialFreeRerolls,
                             int FreeRerolls, const std::vector<int>* UpgradesToProcess = nullptr,
                             const std::vector<CardBase*>& BoxItems = {}, float GameCombatTime = 0.0f);
    // Rebuilds this participant from a stored snapshot. A snapshot is outside input: one that
    // names a card, difficulty, offer or effect entry the content does not have is dropped
    // (one log line, the stored text deleted) and the run is left as it was: false.
    bool ResumeFromState(const GameSave& save);
    // Why the snapshot cannot be resumed over the content, or "" when it can.
    static std::string CheckState(const GameSave& save);
    // Why a number or list of the snapshot lies outside what a run can reach, or "".
    static std::string CheckNumbers(const GameSave& save);
    // The hub's shop offers of a checked snapshot, in slot order, empty slots left out.
    static std::vector<ShopItem> ShopOffers(const GameSave& save);
    // The hub's four level-up cards of a checked snapshot; an empty slot is nullptr.
    static std::vector<LevelUpCard*> UpgradeOffers(const GameSave& save);

    // A snapshot's card index for a slot without a card.
    static constexpr int EMPTY_SLOT = -1;
    // The most a snapshot may hold; past these no run can have come. Endless runs go on, but
    // not for ever; the weapons are bounded by the run's slots, and at most MAX_WEAPONS.
    static constexpr int MAX_WAVES = 10000;
    static constexpr int MAX_WEAPONS = 64;
    static constexpr std::size_t MAX_ITEMS = 4096;
    static constexpr std::size_t MAX_EFFECT_ENTRIES = 4096;

    // Whether this is the participant under local control.
    bool HasControl() const;

    // Instance fields, in the record's order.
    EffectsTable Effects;
    std::vector<::ElitesSpawn> ElitesSpawn;
    CharacterCard* CurrentCharacter = nullptr;
    CharacterCard* CurrentOtherCharacter = nullptr;
    WeaponCard* StartingWeapon = nullptr;
    int BonusGold = 0;
    int Gold = 0;
    int CurrentLevel = 0;
    float CurrentXp = 0.0f;
    std::vector<WeaponCard*> Weapons;
    std::map<int, ShopItem> LockedShopItems;
    std::vector<CardBase*> Items;
    std::vector<CardBase*> LevelUpItems;
    std::vector<::AppearanceData*> AppearanceData;

    // An amount a bonus pass added to an integer entry, so that it can be taken off.
    struct EffectsStruct {
        std::string Key;
        int Value = 0;
    };
    std::vector<EffectsStruct> UniqueEffects;
    std::vector<EffectsStruct> AdditionalWeaponEffects;
    std::vector<Effect*> ActiveSetEffects;
    int nextlevelxp = 0;
    UserInfo* const Info;
    // The databases the run's cards, set bonuses and elite settings point into, as loaded at its
    // resets and whenever it takes a card, a difficulty, a set bonus or an elite (a database may
    // be forgotten and loaded again meanwhile): they live as long as the run needs them, even
    // when the game forgets them. A restart keeps what the run it replays held; a new run lets
    // go of the older ones.
    std::vector<std::shared_ptr<const void>> m_HeldDatabases;
    // Takes a share of every database loaded now that the run does not hold yet.
    void HoldLoadedDatabases();
    // The snapshot this participant fills; a new one at each reset of the local participant.
    GameSave m_GameSave;
    TempStats mTempStats;
    LinkedStats mLinkedStats;
};
