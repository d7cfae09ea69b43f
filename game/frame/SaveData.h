#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One single setting of the store: its key and the value it reads as before the first write.
struct StoredIntKey {
    std::string_view Key;
    int Default;
};
struct StoredTextKey {
    std::string_view Key;
    std::string_view Default;
};

// A moment of the player's local calendar and clock (month and day from 1).
struct LocalTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;

    bool operator==(const LocalTime&) const = default;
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
    // Older builds kept the whole identity number here; it is turned into BIRTH_DATE and deleted.
    static constexpr StoredTextKey IDENTITY_CARD{"IdentityCard", ""};
    // The verified player's birth date, "yyyy-MM-dd": all the minors' time rule needs.
    static constexpr StoredTextKey BIRTH_DATE{"RealNameBirthDate", ""};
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
    // What an older build stored under "IdentityCard" ("" when nothing or already turned into
    // a birth date); nothing writes the key any more.
    std::string IdentityCard() const;
    // The stored birth date, "yyyy-MM-dd" ("" when none). A legacy "IdentityCard" is turned
    // into its birth date here, once, and deleted.
    std::string BirthDate() const;
    // Stores the birth date read from an identity number (GetBirthTime); the number itself is
    // never kept. False, storing nothing, when the number holds no valid date.
    bool SetBirthDateFromIdentityCard(std::string_view card);

    // The local time now, from the device clock (which tests and scripted runs set).
    static LocalTime Now();
    // The minors' play-time rule: an adult (over 17) may always play; anybody else only on a
    // date of ChildrenProtectionDay ("MM-dd") during the hour from 20:00 to 20:59.
    bool InPlayGameTime() const;
    bool InPlayGameTime(const LocalTime& now, const std::vector<std::string>& protectionDays) const;
    // Whole years at now since the stored birth date; 0 without a readable date.
    int GetAge(const LocalTime& now) const;
    // The birth date of an identity number (characters 6-9 year, 10-11 month, 12-13 day, from
    // 0), or nothing when they are no valid date.
    static std::optional<LocalTime> GetBirthTime(std::string_view card);
    static std::optional<LocalTime> ParseDate(std::string_view yyyyMMdd);
    static std::string FormatDate(const LocalTime& date);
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
