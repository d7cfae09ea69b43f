#include "game/rules/roster/PlayerManager.h"

#include <algorithm>
#include <utility>

#include "game/frame/SaveData.h"
#include "game/rules/run/RunData.h"

PlayerManager* PlayerManager::Instance() {
    static PlayerManager roster;
    return &roster;
}

UserInfo* PlayerManager::AddPlayer(std::shared_ptr<UserInfo> info) {
    if (!info) return nullptr;
    if (UserInfo* existing = GetPlayer(info->AccountID)) return existing;
    players.push_back(std::move(info));
    return players.back().get();
}

bool PlayerManager::ContainsKey(std::int64_t accountId) const {
    return GetPlayer(accountId) != nullptr;
}

UserInfo* PlayerManager::GetPlayer(std::int64_t accountId) const {
    for (const auto& p : players)
        if (p->AccountID == accountId) return p.get();
    return nullptr;
}

void PlayerManager::RemovePlayer(std::int64_t accountId) {
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const auto& p) { return p->AccountID == accountId; });
    if (it != players.end()) players.erase(it);
}

void PlayerManager::InitMyPlayer() {
    ClearPlayer();
    UserInfo* mine = AddPlayer(std::make_shared<UserInfo>(AccountID, SaveData::Instance()->PlayerName()));
    mine->RunData = std::make_unique<RunData>(mine);
    mine->RunData->Reset(false);
}
