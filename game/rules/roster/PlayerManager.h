#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/roster/UserInfo.h"

// The roster of a run's participants, in order of addition: the order of every
// per-participant loop. One instance for the process; it survives scene loads.
class PlayerManager {
public:
    static constexpr std::int64_t LOCAL_ACCOUNT_ID = 10000;

    static PlayerManager* Instance();

    // Appends the record unless one with its identity is there; returns the entry kept.
    UserInfo* AddPlayer(std::shared_ptr<UserInfo> info);
    bool ContainsKey(std::int64_t accountId) const;
    // The first entry with the identity, or nullptr.
    UserInfo* GetPlayer(std::int64_t accountId) const;
    // The local participant's entry, or nullptr.
    UserInfo* GetMyPlayer() const { return GetPlayer(AccountID); }
    // Removes the first entry with the identity; nothing when there is none.
    void RemovePlayer(std::int64_t accountId);
    void ClearPlayer() { players.clear(); }
    // The roster becomes the local participant alone, under the stored nickname, with a
    // run record reset for a new run.
    void InitMyPlayer();

    // Shared so that a body or screen still holding a removed participant keeps it whole.
    std::vector<std::shared_ptr<UserInfo>> players;
    std::int64_t AccountID = LOCAL_ACCOUNT_ID;
};
