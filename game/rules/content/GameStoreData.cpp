#include "game/rules/content/GameStoreData.h"

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "game/frame/ExtensionsStatic.h"

namespace STORE {

std::shared_ptr<zv::ImageAsset> PassItemData::Icon() {
    if (!m_Icon) m_Icon = ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(IconPath, ".png", NameOrKey);
    return m_Icon;
}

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
