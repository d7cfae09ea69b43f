#pragma once
// The pass page in the menu scene's world (a fresh store, the profile keeper, the settings
// and the screen manager over the game's content), with a small pass of its own so each case
// says which rewards it stands on.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteImage.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "game/frame/PlayerSave.h"
#include "game/rules/content/GameStoreData.h"
#include "game/ui/menus/GamePass.h"
#include "game/ui/menus/PassItem.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace pass::test {

using rosters::test::Kind;
namespace fs = std::filesystem;
using STORE::PassItemData;
using STORE::PassItemType;

inline PassItemData Cell(PassItemType kind, int value, std::string icon = "sprites/pickups/diamond",
                         std::string name = "Txt_Pass_Name_Diamond",
                         std::string info = "Txt_Pass_Info_Diamond") {
    PassItemData d;
    d.ItemCardType = kind;
    d.Value = value;
    d.IconPath = std::move(icon);
    d.NameOrKey = std::move(name);
    d.Info = std::move(info);
    return d;
}
inline PassItemData DiamondCell(int n) {
    return Cell(PassItemType::Diamond, n);
}
// An advanced cell with nothing in it.
inline PassItemData Empty() {
    return Cell(PassItemType::None, 0, "", "", "");
}

class PassWorld : public rosters::test::RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        // The reward icons load as the game loads them.
        zv::SpriteImage::RegisterContentLoaders();
    }
    void TearDown() override {
        RostersWorld::TearDown();
        SignletonsDataBase<GameStoreData>::SetInstance(nullptr);
    }

    // A pass of the given tracks (free first) and experience.
    void UseStore(std::vector<PassItemData> free, std::vector<PassItemData> advanced, float maxEx = 1000,
                  int lowToMiddle = 100, int middleToHigh = 10) {
        auto store = std::make_shared<GameStoreData>();
        store->PassMaxEX = maxEx;
        store->LowToMiddleCurrencyRatio = lowToMiddle;
        store->MiddleToHighCurrencyRatio = middleToHigh;
        store->PassData.resize(2);
        store->PassData[0].IsFree = true;
        store->PassData[0].PassItemDatas = std::move(free);
        store->PassData[1].IsFree = false;
        store->PassData[1].PassItemDatas = std::move(advanced);
        SignletonsDataBase<GameStoreData>::SetInstance(store);
    }
    void SetPass(int passLevel, int unlocked, int ex = 0) {
        Keeper->state.PassLevel = passLevel;
        Keeper->state.UnlockedLevel = unlocked;
        Keeper->state.CurrentPassEx = ex;
        Keeper->Save();
    }
    // The page pushed and built to its last cell.
    STORE::GamePass* Open() {
        auto* page = Push<STORE::GamePass>(Kind::MenuPassData);
        if (!page) return nullptr;
        Driver->RunUntil([page] { return page->IsBuilt(); }, 300);
        Frames(2);
        EXPECT_TRUE(page->IsBuilt());
        return page;
    }
    static PassItem* CellOf(const STORE::GamePass& page, int index, std::size_t row = 0) {
        const auto& cells = page.LevelCells(index);
        return row < cells.size() && cells[row] ? cells[row]->ItemObject.Get() : nullptr;
    }
    void TapCell(const STORE::GamePass& page, int index, std::size_t row = 0) {
        PassItem* cell = CellOf(page, index, row);
        ASSERT_NE(cell, nullptr) << "level index " << index;
        Tap(*cell);
    }
    // The profile as it was last written.
    static PlayerSave Stored() {
        auto saved = SaveManager::Deserialize<PlayerSave>(zv::Store::Instance().GetString("save"));
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(PlayerSave{});
    }
};

} // namespace pass::test
