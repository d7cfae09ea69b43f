/*
 * Ties a participant's identity to its run and character card. Control is decided by comparing ids
 * with the roster's current AccountID.
 */
#include "game/rules/roster/UserInfo.h"

#include <utility>

#include "game/rules/cards/CharacterCard.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"

UserInfo::UserInfo() = default;

UserInfo::UserInfo(std::int64_t accountId, std::string userName)
    : AccountID(accountId), UserName(std::move(userName)) {}

UserInfo::~UserInfo() {
    // The run may still point at the record's own card: it goes first.
    RunData.reset();
}

bool UserInfo::HasControl() const {
    return AccountID == PlayerManager::Instance()->AccountID;
}

CharacterCard* UserInfo::SetOwnCard(const CharacterCard& content) {
    // The new copy is made before the old one is freed; pointers to the earlier copy are dead
    // afterwards.
    m_OwnCard = std::make_unique<CharacterCard>(content);
    Card = m_OwnCard.get();
    return Card;
}
