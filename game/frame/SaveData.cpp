#include "game/frame/SaveData.h"

#include "engine/store/Store.h"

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
void SaveData::SetIdentityCard(std::string_view value) {
    SetText(IDENTITY_CARD, value);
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

int SaveData::GetDifficultyMaxLevel(int difficultyLevel) const {
    return zv::Store::Instance().GetInt(NumberedKey(DIFFICULTY_MAX_LEVEL_PREFIX, difficultyLevel),
                                        DIFFICULTY_MAX_LEVEL_PREFIX.Default);
}
void SaveData::SetDifficultyMaxLevel(int difficultyLevel, int Value) {
    zv::Store::Instance().SetInt(NumberedKey(DIFFICULTY_MAX_LEVEL_PREFIX, difficultyLevel), Value);
}
