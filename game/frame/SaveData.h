#pragma once
#include <string>
#include <string_view>

// One single setting of the store: its key and the value it reads as before the first write.
struct StoredIntKey {
    std::string_view Key;
    int Default;
};
struct StoredTextKey {
    std::string_view Key;
    std::string_view Default;
};

// Single settings, read and written in the store at every call: there is no cache, so what a
// screen wrote is what the next reader sees. Every key the game keeps outside the two XML
// records is listed here with its kind and default, so no caller spells one of its own.
class SaveData {
public:
    // Whole keys.
    static constexpr StoredIntKey PRIVARY{"Privary", 0};
    static constexpr StoredTextKey PLAYER_NAME{"PlayerName", ""};
    static constexpr StoredIntKey WATCH_REWARD_PROGRESS{"WatchRewardProgress", 0};
    static constexpr StoredIntKey NEW_DIFFICULTY{"NewDifficulty", 0};
    static constexpr StoredTextKey LAST_FIRST_LOGIN_TIME{"LastFirstLoginTime", ""};
    static constexpr StoredIntKey REAL_NAME{"RealName", 0};
    static constexpr StoredTextKey IDENTITY_CARD{"IdentityCard", ""};
    static constexpr StoredIntKey MIX_MODE_TICKET{"MixModeTicket", 1};
    static constexpr StoredIntKey MIX_MODE_AD_NUM{"MixModeAdNum", 0};
    static constexpr StoredIntKey CUR_CHARACTER_ID{"CurCharacterId", 1001};
    static constexpr StoredIntKey FIRST_PLAY_GAME_INPUT_CANVAS{"FirstPlayGame_InputCanvas", 1};
    static constexpr StoredIntKey FORVER_NOAD{"ForverNOAD", 0};
    static constexpr StoredIntKey WX_SCORE{"wx_score", 0};
    // The two XML records (SaveManager) and the tutorial's integer array (StoredSettingsX).
    static constexpr std::string_view SAVE_KEY = "save";
    static constexpr std::string_view GAME_SAVE_KEY = "GameSave";
    static constexpr std::string_view SAVE_GLOBAL_TEACH_DATA = "SaveGlobalTeachData";

    // Keys made of a prefix and a number in decimal.
    static constexpr StoredIntKey EQUIP_WEAPON_ID_PREFIX{"EquipWeaponId_", 0};
    static constexpr StoredIntKey DIFFICULTY_MAX_LEVEL_PREFIX{"DifficultyMaxLevel_", 0};

    // Per-card progress: the card's ItemName followed by the suffix.
    static constexpr StoredIntKey CARD_LOCK{"_LOCK", 0};
    static constexpr StoredIntKey CARD_LEVEL{"_Level", -1};
    static constexpr StoredIntKey CARD_LEVEL_UP{"_LevelUp", 0};
    static constexpr StoredIntKey CARD_END_LESS_LEVEL{"_EndLessLevel", -1};
    static constexpr StoredIntKey CARD_END_LESS_DIFF{"_EndLessDiff", -1};
    static constexpr StoredIntKey CARD_TODAY_AD_PRO{"TodayADPro", 0};

    static SaveData* Instance();

    static int GetInt(StoredIntKey key);
    static void SetInt(StoredIntKey key, int value);
    static std::string GetText(StoredTextKey key);
    static void SetText(StoredTextKey key, std::string_view value);
    // A per-card key: name + suffix, read with the suffix's default.
    static std::string CardKey(std::string_view name, StoredIntKey suffix);
    static int GetCardInt(std::string_view name, StoredIntKey suffix);
    static void SetCardInt(std::string_view name, StoredIntKey suffix, int value);

    std::string PlayerName() const;
    void SetPlayerName(std::string_view value);
    // The identity check passed (stored above 0).
    bool IsRealNameOK() const;
    void SetIsRealNameOK(bool value);
    std::string IdentityCard() const;
    void SetIdentityCard(std::string_view value);
    int MixModeTicket() const;
    void SetMixModeTicket(int value);
    int MixModeAdNum() const;
    void SetMixModeAdNum(int value);
    int NewDifficulty() const;
    void SetNewDifficulty(int value);
    int CurCharacterId() const;
    void SetCurCharacterId(int value);
    int GetEquipWeaponId(int CharacterId) const;
    void SetEquipWeaponId(int CharacterId, int Value);
    int GetDifficultyMaxLevel(int difficultyLevel) const;
    void SetDifficultyMaxLevel(int difficultyLevel, int Value);

private:
    SaveData() = default;
    static std::string NumberedKey(StoredIntKey prefix, int number);
};
