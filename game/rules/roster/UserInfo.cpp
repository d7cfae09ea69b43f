#include "game/rules/roster/UserInfo.h"

#include <utility>

#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"

UserInfo::UserInfo() = default;

UserInfo::UserInfo(std::int64_t accountId, std::string userName)
    : AccountID(accountId), UserName(std::move(userName)) {}

UserInfo::~UserInfo() = default;

bool UserInfo::HasControl() const {
    return AccountID == PlayerManager::Instance()->AccountID;
}
