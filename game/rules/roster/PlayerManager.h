#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/roster/UserInfo.h"

class CharacterCard;

// The roster of a run's participants, in order of addition: the order of every
// per-participant loop. One instance for the process; it survives scene loads.
class PlayerManager {
public:
    static constexpr std::int64_t LOCAL_ACCOUNT_ID = 10000;
    // The character a simulated participant plays when its draw names none that exists.
    static constexpr int DEFAULT_CHARACTER = 1001;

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
    // Adds one simulated participant numbered after the roster's size, with a random
    // nickname, its own copy of a drawn character and a fresh run: in Live mode the
    // character comes from a drawn weapon plan, its maximum health is ten times the
    // character's and it takes the plan's weapons for the wave; otherwise it starts with
    // one of the character's first weapons. Returns the entry.
    UserInfo* InitPlayer();
    // A Live participant takes the weapons its character's plan lists for the current wave.
    // No plan, no entry for the wave, unparsable pieces and unknown numbers give nothing.
    void AIPlayerAddWeapon(UserInfo& info);

    // Shared so that a body or screen still holding a removed participant keeps it whole.
    std::vector<std::shared_ptr<UserInfo>> players;
    std::int64_t AccountID = LOCAL_ACCOUNT_ID;

private:
    // The drawn character of a new simulated participant, or the default when the draw
    // names none; nullptr only when the content has no character at all.
    const CharacterCard* DrawCharacter(bool live);
    // The fallback is logged once per roster reset, not once per participant.
    bool m_DefaultCharacterLogged = false;
};
