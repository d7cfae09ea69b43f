/*
 * Reads and writes single settings in the store, building composite keys for per-card and
 * per-number values, and applies the minors' play-time rule. The rule runs from InPlayGameTime
 * through GetAge and BirthDate to ParseDate, so asking whether play is allowed may also convert a
 * legacy identity number in the store. Dates travel as "yyyy-MM-dd" text: FormatDate writes what
 * ParseDate accepts, and both the stored date and the one cut from an identity number pass the
 * same checks.
 */
#include "game/frame/SaveData.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/store/Store.h"
#include "game/frame/ClientStaticConfig.h"

namespace {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month must be 1 to 12, because it indexes the table directly; ParseDate checks that before
// calling.
int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

// The decimal value of a run of ASCII digits; -1 when it holds anything else.
int Digits(std::string_view text) {
    // Without this an empty run would come out as 0 and pass for a number.
    if (text.empty()) return -1;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

SaveData* SaveData::Instance() {
    static SaveData instance;
    return &instance;
}

int SaveData::GetInt(StoredIntKey key) {
    return zv::Store::Instance().GetInt(key.Key, key.Default);
}

void SaveData::SetInt(StoredIntKey key, int value) {
    zv::Store::Instance().SetInt(key.Key, value);
}

std::string SaveData::GetText(StoredTextKey key) {
    return zv::Store::Instance().GetString(key.Key, key.Default);
}

void SaveData::SetText(StoredTextKey key, std::string_view value) {
    zv::Store::Instance().SetString(key.Key, value);
}

// The parts are joined with no separator, so any underscore has to be in the suffix itself:
// "Sword" with CARD_LEVEL gives "Sword_Level".
std::string SaveData::CardKey(std::string_view name, StoredIntKey suffix) {
    std::string key(name);
    key += suffix.Key;
    return key;
}

int SaveData::GetCardInt(std::string_view name, StoredIntKey suffix) {
    return zv::Store::Instance().GetInt(CardKey(name, suffix), suffix.Default);
}

void SaveData::SetCardInt(std::string_view name, StoredIntKey suffix, int value) {
    zv::Store::Instance().SetInt(CardKey(name, suffix), value);
}

// Number 1001 with EQUIP_WEAPON_ID_PREFIX gives "EquipWeaponId_1001". Getter and setter both build
// their key here, so they cannot drift apart.
std::string SaveData::NumberedKey(StoredIntKey prefix, int number) {
    std::string key(prefix.Key);
    key += std::to_string(number);
    return key;
}

std::string SaveData::PlayerName() const {
    return GetText(PLAYER_NAME);
}
void SaveData::SetPlayerName(std::string_view value) {
    SetText(PLAYER_NAME, value);
}

bool SaveData::IsRealNameOK() const {
    return GetInt(REAL_NAME) > 0;
}
void SaveData::SetIsRealNameOK(bool value) {
    SetInt(REAL_NAME, value ? 1 : 0);
}

std::string SaveData::IdentityCard() const {
    return GetText(IDENTITY_CARD);
}

std::string SaveData::BirthDate() const {
    zv::Store& store = zv::Store::Instance();
    if (store.HasKey(IDENTITY_CARD.Key)) {
        std::optional<LocalTime> birth = GetBirthTime(GetText(IDENTITY_CARD));
        // A birth date that is already stored wins over the one in the legacy number.
        if (birth && !store.HasKey(BIRTH_DATE.Key)) SetText(BIRTH_DATE, FormatDate(*birth));
        // Deleted even when no date could be read from it, so the conversion is tried only once
        // and the player then has no birth date unless one was already stored.
        store.DeleteKey(IDENTITY_CARD.Key);
        zv::Log::Info("SaveData: the stored identity number was replaced by its birth date");
    }
    return GetText(BIRTH_DATE);
}

bool SaveData::SetBirthDateFromIdentityCard(std::string_view card) {
    std::optional<LocalTime> birth = GetBirthTime(card);
    // A rejected number leaves an earlier stored birth date as it was.
    if (!birth) return false;
    SetText(BIRTH_DATE, FormatDate(*birth));
    return true;
}

LocalTime SaveData::Now() {
    const std::int64_t ms = zv::Device::UtcNowMs();
    // Rounds down for times before 1970 too: -1 ms gives -1000 / 1000 = -1, where plain division
    // would truncate to 0.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    // std::tm counts years from 1900 and months from 0, while LocalTime holds the calendar values.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

bool SaveData::InPlayGameTime() const {
    return InPlayGameTime(Now(), ClientStaticConfig::Instance()->ChildrenProtectionDay);
}

bool SaveData::InPlayGameTime(const LocalTime& now, const std::vector<std::string>& protectionDays) const {
    // A player without a readable birth date has age 0 here and so falls under the minors' rule.
    if (GetAge(now) > 17) return true;
    // Both parts are padded to match the "MM-dd" entries: 5 March is looked up as "03-05".
    const std::string today = TwoDigits(now.Month) + "-" + TwoDigits(now.Day);
    const bool listed =
        std::find(protectionDays.begin(), protectionDays.end(), today) != protectionDays.end();
    return listed && now.Hour == 20;
}

int SaveData::GetAge(const LocalTime& now) const {
    std::optional<LocalTime> birth = ParseDate(BirthDate());
    if (!birth) return 0;
    int age = now.Year - birth->Year;
    // Takes a year off until the birthday is reached: born 2008-05-10, the age is 17 on 2026-05-09
    // and 18 the day after.
    if (now.Month < birth->Month || (now.Month == birth->Month && now.Day < birth->Day)) --age;
    // A birth date later than now would give a negative age.
    return std::max(age, 0);
}

std::optional<LocalTime> SaveData::GetBirthTime(std::string_view card) {
    // Identity numbers are ASCII; anything else before the date would shift its characters.
    if (card.size() < 14) return std::nullopt;
    for (std::size_t i = 0; i < 14; ++i)
        if (static_cast<unsigned char>(card[i]) >= 0x80) return std::nullopt;
    // Only the date's characters are cut out; ParseDate then rejects non-digits and impossible
    // days. Characters 6 to 13 reading "20080510" become "2008-05-10".
    std::string date(card.substr(6, 4));
    date += '-';
    date += card.substr(10, 2);
    date += '-';
    date += card.substr(12, 2);
    return ParseDate(date);
}

std::optional<LocalTime> SaveData::ParseDate(std::string_view text) {
    // The fixed length also bounds the digit runs below to four and two characters, so Digits
    // cannot overflow on them.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = Digits(text.substr(0, 4));
    const int month = Digits(text.substr(5, 2));
    const int day = Digits(text.substr(8, 2));
    // The month range is tested before DaysInMonth uses it as an index. A non-digit part arrives
    // as -1 and fails the lower bounds.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return LocalTime{year, month, day, 0, 0};
}

std::string SaveData::FormatDate(const LocalTime& date) {
    std::string year = std::to_string(date.Year);
    // Padded because ParseDate takes exactly ten characters: year 987 is written as "0987".
    while (year.size() < 4)
        year.insert(year.begin(), '0');
    return year + "-" + TwoDigits(date.Month) + "-" + TwoDigits(date.Day);
}

int SaveData::MixModeTicket() const {
    return GetInt(MIX_MODE_TICKET);
}
void SaveData::SetMixModeTicket(int value) {
    SetInt(MIX_MODE_TICKET, value);
}

int SaveData::MixModeAdNum() const {
    return GetInt(MIX_MODE_AD_NUM);
}
void SaveData::SetMixModeAdNum(int value) {
    SetInt(MIX_MODE_AD_NUM, value);
}

int SaveData::NewDifficulty() const {
    return GetInt(NEW_DIFFICULTY);
}
void SaveData::SetNewDifficulty(int value) {
    SetInt(NEW_DIFFICULTY, value);
}

// Reads as 1001, the key's default, until a character has been stored.
int SaveData::CurCharacterId() const {
    return GetInt(CUR_CHARACTER_ID);
}
void SaveData::SetCurCharacterId(int value) {
    SetInt(CUR_CHARACTER_ID, value);
}

int SaveData::GetEquipWeaponId(int CharacterId) const {
    return zv::Store::Instance().GetInt(NumberedKey(EQUIP_WEAPON_ID_PREFIX, CharacterId),
                                        EQUIP_WEAPON_ID_PREFIX.Default);
}
void SaveData::SetEquipWeaponId(int CharacterId, int Value) {
    zv::Store::Instance().SetInt(NumberedKey(EQUIP_WEAPON_ID_PREFIX, CharacterId), Value);
}

// Each difficulty level has its own key, so a level never written reads as 0 whatever the others
// hold.
int SaveData::GetDifficultyMaxLevel(int difficultyLevel) const {
    return zv::Store::Instance().GetInt(NumberedKey(DIFFICULTY_MAX_LEVEL_PREFIX, difficultyLevel),
                                        DIFFICULTY_MAX_LEVEL_PREFIX.Default);
}
// Stores the value as given, even when it is lower than the stored one.
void SaveData::SetDifficultyMaxLevel(int difficultyLevel, int Value) {
    zv::Store::Instance().SetInt(NumberedKey(DIFFICULTY_MAX_LEVEL_PREFIX, difficultyLevel), Value);
}
