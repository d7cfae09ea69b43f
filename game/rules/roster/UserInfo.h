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

    // The record keeps its own copy of the content card, so that what the run changes on
    // it never reaches the content; Card then points at the copy.
    CharacterCard* SetOwnCard(const CharacterCard& content);

    std::int64_t AccountID = 0;
    std::string UserName;
    // The local participant's points at the content card; a simulated one's at its own copy.
    CharacterCard* Card = nullptr;
    // Not owned; nullptr until the game scene makes the body, and again once it is gone.
    ::PlayerController* PlayerController = nullptr;
    // Created together with the record.
    std::unique_ptr<::RunData> RunData;

private:
    std::unique_ptr<CharacterCard> m_OwnCard;
};
