/*
 * Reads the level pass and currency ratios from their document and pays out the reward of a pass
 * cell. Stat boosts and diamonds are paid directly, while weapon, item and character rewards are
 * first looked up in GameData, which must therefore be loaded before such a reward is claimed.
 * Payments reach the profile through SaveManager and CurrentSettings.
 */
#include "game/rules/content/GameStoreData.h"

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"

namespace STORE {

// An icon given through SetIcon is returned as it is, without a load.
std::shared_ptr<zv::ImageAsset> PassItemData::Icon() {
    if (!m_Icon) m_Icon = ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(IconPath, ".png", NameOrKey);
    return m_Icon;
}

namespace {

// What an unlock of a card already unlocked pays instead.
constexpr int UNLOCKED_CARD_DIAMONDS = 20;

// Matches the authored CardNumber, not the position in the array; the first match wins.
template <class Card> CardBase* ByNumber(const std::vector<std::unique_ptr<Card>>& cards, int number) {
    for (const auto& card : cards)
        if (card && card->CardNumber == number) return card.get();
    return nullptr;
}

void AddDiamonds(int value) {
    if (CurrentSettings* settings = CurrentSettings::Instance()) settings->UpdateCurrency(value);
}

} // namespace

void PassItemData::GetReward() {
    // The waiting state is cleared before the kind is examined, so every exit below leaves the
    // cell no longer waiting, even when nothing is paid.
    IsWaitingGet = false;
    IconTweener = {};
    CardBase* card = nullptr;
    GameData* data = GameData::Instance();
    switch (ItemCardType) {
    case PassItemType::ValueKey:
        if (SaveManager* keeper = SaveManager::Instance())
            keeper->state.AddPassDatavalueItem(NameOrKey, Value);
        return;
    case PassItemType::Diamond:
        AddDiamonds(Value);
        return;
    case PassItemType::Weapon:
        card = data ? ByNumber(data->AllWeapon, Value) : nullptr;
        break;
    case PassItemType::Prop:
        card = data ? ByNumber(data->AllProp, Value) : nullptr;
        break;
    case PassItemType::Character:
        // For characters Value is a position, not a card number: 3 means AllCharacter[3]. An index
        // out of range or an empty slot leaves card null and ends in the warning below.
        if (data && Value >= 0 && static_cast<std::size_t>(Value) < data->AllCharacter.size())
            card = data->AllCharacter[static_cast<std::size_t>(Value)].get();
        break;
    case PassItemType::None:
        return;
    }
    if (!card) {
        zv::Log::WarningF("The pass reward {} names no card with {}: nothing is paid", NameOrKey, Value);
        return;
    }
    // Value served only to find the card, so an already unlocked weapon with Value 3032 pays 20
    // diamonds, not 3032.
    if (card->IsLock())
        SaveManager::UpdateLockState(card->ItemName, 1);
    else
        AddDiamonds(UNLOCKED_CARD_DIAMONDS);
}

// Only authored fields are read; the lock, waiting, cell object and tween members keep their
// defaults after loading.
void PassItemData::Describe(zv::GraphReader& r) {
    r.Field("IconPath", IconPath);
    r.Field("NameOrKey", NameOrKey);
    r.Field("Info", Info);
    r.Field("IsLimit", IsLimit);
    r.Field("ItemCardType", ItemCardType);
    r.Field("Value", Value);
}

void PassData::Describe(zv::GraphReader& r) {
    r.Field("IsFree", IsFree);
    r.Field("PassItemDatas", PassItemDatas);
}

} // namespace STORE

void GameStoreData::Describe(zv::GraphReader& r) {
    r.Field("LowToMiddleCurrencyRatio", LowToMiddleCurrencyRatio);
    r.Field("MiddleToHighCurrencyRatio", MiddleToHighCurrencyRatio);
    r.Field("PassMaxEX", PassMaxEX);
    r.Field("PassData", PassData);
}

std::shared_ptr<GameStoreData> GameStoreData::FromText(std::string_view text, std::string_view document) {
    auto data = std::make_shared<GameStoreData>();
    const zv::GraphReport report = zv::LoadGraph(text, document, *data);
    if (report.Count(zv::GraphProblemKind::Syntax) > 0) return nullptr;
    return data;
}
