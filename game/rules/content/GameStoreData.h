#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/frame/SignletonsDataBase.h"

namespace zv {
class GraphReader;
class ImageAsset;
} // namespace zv
class PassItem;

namespace STORE {

enum class PassItemType : int { None = 0, ValueKey = 1, Weapon = 2, Character = 3, Prop = 4, Diamond = 5 };

// One reward cell of the level pass.
class PassItemData {
public:
    std::string IconPath;
    // Translation key of the name; for a ValueKey reward also the stat key.
    std::string NameOrKey;
    // Translation key of the description; for ValueKey and Diamond rewards a format of Value.
    std::string Info;
    bool IsLimit = false;
    PassItemType ItemCardType = PassItemType::None;
    // Amount, card number or character index, by kind.
    int Value = 0;

    // Run-time state of the pass page.
    bool IsLock = false;
    bool IsWaitingGet = false;
    zv::Ref<PassItem> ItemObject;
    zv::Tween IconTweener;

    // Loaded from IconPath on first read and kept; a failed load is tried again next time.
    std::shared_ptr<zv::ImageAsset> Icon();
    void SetIcon(std::shared_ptr<zv::ImageAsset> icon) { m_Icon = std::move(icon); }

    // Pays the cell's reward into the profile: a stat boost, an unlock (20 diamonds when the
    // card is unlocked already) or diamonds. A card number or character index that names no
    // card pays nothing, with a log line.
    void GetReward();

    void Describe(zv::GraphReader& r);

private:
    std::shared_ptr<zv::ImageAsset> m_Icon;
};

// One pass track: entry i of PassItemDatas is the reward of pass level i + 1.
class PassData {
public:
    bool IsFree = false;
    std::vector<PassItemData> PassItemDatas;

    void Describe(zv::GraphReader& r);
};

} // namespace STORE

// The level pass and currency conversion database, loaded from "Singletons/GameStoreData".
class GameStoreData : public SignletonsDataBase<GameStoreData> {
public:
    int LowToMiddleCurrencyRatio = 0;
    int MiddleToHighCurrencyRatio = 0;
    // Experience of the whole pass track.
    float PassMaxEX = 0.0f;
    // The first track's cell count is the number of pass levels.
    std::vector<STORE::PassData> PassData;

    static std::shared_ptr<GameStoreData> FromText(std::string_view text, std::string_view document);

    void Describe(zv::GraphReader& r);
};
