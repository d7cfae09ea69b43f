#pragma once
#include <cstdint>
#include <memory>
#include <string>

class CharacterCard;
class PlayerController;
class RunData;

// One participant of a run: identity, display name, character, run state and,
// once the game scene has made it, the body in the arena.
class UserInfo {
public:
    UserInfo();
    UserInfo(std::int64_t accountId, std::string userName);
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    // True exactly for the participant under local control.
    bool HasControl() const;

    std::int64_t AccountID = 0;
    std::string UserName;
    // Not owned.
    CharacterCard* Card = nullptr;
    // Not owned; nullptr until the game scene makes the body.
    ::PlayerController* PlayerController = nullptr;
    // Created together with the record.
    std::unique_ptr<::RunData> RunData;
};
