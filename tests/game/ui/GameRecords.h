#pragma once
// The game's records over its own content, as the screens under test read them, made afresh
// for each test and cleared after it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/net/Network.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace gameui::test {

// A fresh settings store in memory, the game's content with its English texts, the network
// reachable, the single-player mode, and the configuration, the records and the item
// service made anew on first use; no run hooks, fresh run statics and no participants.
inline void UseGameRecords() {
    zv::Store::Instance().OpenInMemory();
    zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    zv::Network::SetReachableOverride(true);
    zv::Localization::LoadFromContent();
    zv::Localization::SetLanguage("en");
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    ClientStaticConfig::ResetInstance();
    GameData::SetInstance(nullptr);
    ItemService::SetInstance(nullptr);
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    PlayerManager::Instance()->ClearPlayer();
}

// The local participant, "me", with a fresh run; returns the run.
inline RunData* AddLocalRun() {
    UserInfo* info = PlayerManager::Instance()->AddPlayer(
        std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
    info->RunData = std::make_unique<RunData>(info);
    info->RunData->Reset(false);
    return info->RunData.get();
}

// Once the test's objects are gone: the participants, the run hooks and statics, the
// configuration, the records, the item service and the network's override.
inline void DropGameRecords() {
    PlayerManager::Instance()->ClearPlayer();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    ClientStaticConfig::ResetInstance();
    GameData::SetInstance(nullptr);
    ItemService::SetInstance(nullptr);
    zv::Network::SetReachableOverride(std::nullopt);
}

// The content's weapon "Txt_Weapon_Name_<name>" at a tier; a failure when there is none.
inline WeaponCard* ContentWeapon(const GameData& data, std::string_view name, int tier) {
    WeaponCard* w = data.GetWeaponCard(std::string("Txt_Weapon_Name_") + std::string(name), tier);
    EXPECT_NE(w, nullptr) << name << " " << tier;
    return w;
}

// The content's item "Txt_Item_Name_<name>"; a failure when there is none.
inline PropCard* ContentProp(const GameData& data, std::string_view name) {
    for (auto& p : data.AllProp)
        if (p && p->ItemName == std::string("Txt_Item_Name_") + std::string(name)) return p.get();
    ADD_FAILURE() << "no item " << name;
    return nullptr;
}

} // namespace gameui::test
