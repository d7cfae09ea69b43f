/*
 * Loads the game's content database from its JSON document and answers lookups on it. Loading has
 * two stages: Read registers the effect and card kinds and parses the document, then Prepare
 * checks the effect keys and renumbers the cards and monsters. FromText runs both, while a caller
 * of Read alone sees the IDs as they were written. The lookups scan the arrays in order and hand
 * out raw pointers that the database keeps owning, so those pointers must not outlive it.
 */
#include "game/rules/content/GameData.h"

#include <algorithm>
#include <charconv>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "game/frame/GameText.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/NumberList.h"
#include "game/rules/effects/EffectKinds.h"

namespace {

// Appends to out without clearing it. Empty slots are skipped, since the arrays keep them to hold
// positions.
template <class T>
void CollectByName(const std::vector<std::unique_ptr<T>>& cards, std::string_view name,
                   std::vector<CardBase*>& out) {
    for (const auto& card : cards)
        if (card && card->ItemName == name) out.push_back(card.get());
}

void RegisterCardKinds() {
    using R = zv::KindRegistry<CardBase>;
    R::Register<CharacterCard>("CharacterCard");
    R::Register<WeaponCard>("WeaponCard");
    R::Register<PropCard>("PropCard");
    R::Register<DifficultyCard>("DifficultyCard");
    R::Register<LevelUpCard>("LevelUpCard");
}

} // namespace

void GameData::AIWeaponConfig::Describe(zv::GraphReader& r) {
    r.Field("CardNumber", CardNumber);
    r.Field("WeaponIds", WeaponIds);
}

void GameData::Describe(zv::GraphReader& r) {
    r.Field("SkeletonOffset", SkeletonOffset);
    r.Field("LevelTextColors", LevelTextColors);
    r.Field("OutLineMaterial", OutLineMaterial);
    r.Field("FlashMaterial", FlashMaterial);
    r.Field("PlayerStats", PlayerStats);
    r.Field("LocalPlayerTemplate", LocalPlayerTemplate);
    r.Field("AIPlayerTemplate", AIPlayerTemplate);
    r.Field("AIPlayerStats", AIPlayerStats);
    r.Owned("CharacterEffects", CharacterEffects);
    r.Owned("WeaponEffects", WeaponEffects);
    r.Owned("PropEffects", PropEffects);
    r.Owned("UpgradeEffects", UpgradeEffects);
    r.Owned("AllCharacter", AllCharacter);
    r.Owned("AllWeapon", AllWeapon);
    r.Owned("AllProp", AllProp);
    r.Owned("AllDifficulty", AllDifficulty);
    r.Owned("AllLevelUpCards", AllLevelUpCards);
    r.OwnedArray("AllMonsters", AllMonsters);
    r.OwnedArray("AllWaveData", AllWaveData);
    r.Field("GroupsDataInAllWaves", GroupsDataInAllWaves);
    r.Field("HordeGroups", HordeGroups);
    r.Field("ExtraGroups", ExtraGroups);
    r.Field("EndlessGroups", EndlessGroups);
    // Both lists hold raw pointers and own nothing, so the records they point to must stay in
    // place in memory for as long as the lists are used.
    r.RefList("EndlessUnitGroups", EndlessUnitGroups);
    r.RefList("EndlessEnemy", EndlessEnemy);
    r.Field("EliteGroup", EliteGroup);
    r.OwnedArray("AllWaveUnitData", AllWaveUnitData);
    r.OwnedArray("AppearanceData", AppearanceData);
    r.Field("AIWeapon", AIWeapon);
    r.Field("LimitWeaponIds", LimitWeaponIds);
    r.Field("LimitPropIds", LimitPropIds);
    r.Field("LimitUpgradeIds", LimitUpgradeIds);
    r.OwnedArray("AllUpgrade", AllUpgrade);
    r.OwnedArray("AllWeaponUpgrade", AllWeaponUpgrade);
}

std::shared_ptr<GameData> GameData::Read(std::string_view text, std::string_view document,
                                         zv::GraphReport& report) {
    // Both registrations come before LoadGraph, so the kinds are known by name when the document's
    // objects are built.
    EffectKinds::Register();
    RegisterCardKinds();
    auto data = std::make_shared<GameData>();
    report = zv::LoadGraph(text, document, *data);
    // Only a syntax problem discards the database. With other problems the data is still returned,
    // so a caller that cares must look at the report.
    if (report.Count(zv::GraphProblemKind::Syntax) > 0) return nullptr;
    return data;
}

// Each catalogue is checked under its own path: for the document "Singletons/GameData", the first
// is "Singletons/GameData/CharacterEffects". The warning appears only when at least one ID
// changed.
void GameData::Prepare(std::string_view document) {
    EffectKinds::CheckKeys(CharacterEffects, std::string(document) + "/CharacterEffects");
    EffectKinds::CheckKeys(WeaponEffects, std::string(document) + "/WeaponEffects");
    EffectKinds::CheckKeys(PropEffects, std::string(document) + "/PropEffects");
    EffectKinds::CheckKeys(UpgradeEffects, std::string(document) + "/UpgradeEffects");
    if (const int renumbered = OnValidate(); renumbered > 0)
        zv::Log::WarningF("{}: {} cards had an ID other than their position and were renumbered", document,
                          renumbered);
}

std::shared_ptr<GameData> GameData::FromText(std::string_view text, std::string_view document) {
    zv::GraphReport report;
    std::shared_ptr<GameData> data = Read(text, document, report);
    if (data) data->Prepare(document);
    return data;
}

// Returns how many entries changed, so a second run on untouched data returns 0. SetCardID stops
// at the first empty slot, which leaves the IDs of cards behind a gap as they are.
int GameData::OnValidate() {
    int changed =
        SetCardID(AllCharacter) + SetCardID(AllWeapon) + SetCardID(AllProp) + SetCardID(AllLevelUpCards);
    // Monsters are stored by value, so there are no empty slots to test. IDs 0, 2, 2 become 0, 1,
    // 2 and count as one change.
    for (std::size_t i = 0; i < AllMonsters.size(); ++i)
        if (AllMonsters[i].ID != static_cast<int>(i)) {
            AllMonsters[i].ID = static_cast<int>(i);
            ++changed;
        }
    const auto difficultyType = GameText::CardTypeName.find(CardType::Difficulty);
    for (std::size_t i = 0; i < AllDifficulty.size(); ++i) {
        DifficultyCard* card = AllDifficulty[i].get();
        // An empty slot is passed over and the loop goes on: with slot 2 empty, the card in slot 3
        // still gets ID 3.
        if (!card || card->ID == static_cast<int>(i)) continue;
        card->ID = static_cast<int>(i);
        card->DifficultyLevel = static_cast<int>(i);
        if (difficultyType != GameText::CardTypeName.end())
            card->ItemType = std::string(difficultyType->second);
        ++changed;
    }
    return changed;
}

// An empty table gives white. With four colours, index 3 gives the last one, while 4 and -1 both
// give entry 0. The alpha is set on a copy, so the table keeps its own.
zv::Color GameData::GetLevelTextColor(int index, float alpha) const {
    if (LevelTextColors.empty()) return zv::Color{1.0f, 1.0f, 1.0f, alpha};
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < LevelTextColors.size();
    zv::Color c = LevelTextColors[inside ? static_cast<std::size_t>(index) : 0];
    c.a = alpha;
    return c;
}

// A Type other than 0, 1 or 2 gives an empty list, as does a name that no card has.
std::vector<CardBase*> GameData::GetCardsFromItemName(int Type, std::string_view Name) const {
    std::vector<CardBase*> cards;
    if (Type == 0)
        CollectByName(AllWeapon, Name, cards);
    else if (Type == 1)
        CollectByName(AllProp, Name, cards);
    else if (Type == 2)
        CollectByName(AllLevelUpCards, Name, cards);
    return cards;
}

// The first card matching both name and level wins, so a later duplicate is never returned.
WeaponCard* GameData::GetWeaponCard(std::string_view Name, int Level) const {
    for (const auto& card : AllWeapon)
        if (card && card->ItemName == Name && card->Level() == Level) return card.get();
    return nullptr;
}

void GameData::ClearCache() {
    for (auto it = AllProp.rbegin(); it != AllProp.rend(); ++it)
        if (*it) (*it)->ClearCache();
    for (auto it = AllWeapon.rbegin(); it != AllWeapon.rend(); ++it)
        if (*it) (*it)->ClearCache();
    for (auto it = AllMonsters.rbegin(); it != AllMonsters.rend(); ++it)
        it->Settings.UnloadTemplate();
}

// Outside Live mode the lists are not consulted at all. In Live mode an unknown Type has no list
// and passes. ListsNumber compares whole numbers, so "3032, 3039" bans 3039 but not 303.
bool GameData::CheckPropCanUse(int Type, int CardNumber) const {
    if (ServerGameConfig::Instance()->mGameMode != ServerGameConfig::GameMode::Live) return true;
    const std::string* list = Type == 0   ? &LimitWeaponIds
                              : Type == 1 ? &LimitPropIds
                              : Type == 2 ? &LimitUpgradeIds
                                          : nullptr;
    return !list || !ListsNumber(*list, CardNumber);
}

int GameData::GetWaveIndex(int wave, int count) {
    // This test also keeps the modulo below from dividing by zero. Callers must check for -1
    // before using the result as an index.
    if (count <= 0) return -1;
    if (wave < count) return wave;
    // With 20 waves, wave 20 leaves remainder 0 and plays 10, wave 29 plays 19, and wave 30 leaves
    // remainder 10 and plays 10 again. Remainders below 10 are shifted up so that the first ten
    // waves do not return.
    const int r = wave % count;
    // Content with fewer than 20 waves (the check refuses it) still never indexes past them.
    return r < 10 ? std::min(r + 10, count - 1) : r;
}
