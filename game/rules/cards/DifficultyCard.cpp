/*
 * Decides whether a difficulty is open, from its stored lock value or from the best wave reached
 * on the one before it, and reads its authored fields and map.
 */
#include "game/rules/cards/DifficultyCard.h"

#include "engine/content/GraphReader.h"
#include "game/frame/SaveData.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/content/GameData.h"

void DifficultyCard::MapInfor::Describe(zv::GraphReader& r) {
    r.Field("IconName", IconName);
    r.Field("MapAssetName", MapAssetName);
    r.Field("BGMPaths", BGMPaths);
    r.Field("MapColor", MapColor);
}

// Level 0 is open from the start, and a nonzero stored value opens a later one without the wave
// check.
bool DifficultyCard::IsLock() const {
    if (Level() <= 0 || SaveData::GetCardInt(ItemName, SaveData::CARD_LOCK) != 0) return false;
    return !CheckPreLevelPass();
}

// Returns false for level 0 and when the content or previous card is missing, so a later
// difficulty then stays locked unless the store opens it.
bool DifficultyCard::CheckPreLevelPass() const {
    if (Level() <= 0) return false;
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return false;
    // Level 3 looks at entry 2: if that card's MaxWave is 20, a best wave of 19 fails and 20
    // passes.
    const auto index = static_cast<std::size_t>(Level() - 1);
    if (index >= data->AllDifficulty.size() || !data->AllDifficulty[index]) return false;
    const DifficultyCard& previous = *data->AllDifficulty[index];
    return SaveData::Instance()->GetDifficultyMaxLevel(previous.Level()) >= previous.MaxWave;
}

void DifficultyCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("DifficultyLevel", DifficultyLevel);
    r.Field("LevelTime", LevelTime);
    r.Field("MaxEnemies", MaxEnemies);
    r.Field("MaxWave", MaxWave);
    r.Field("DifficultyMapInfor", DifficultyMapInfor);
    r.Field("CurMaxEnemies", CurMaxEnemies);
    r.Field("testNumber", testNumber);
}
