/*
 * Returns the unnormalised offset from the monster to the local player, or zero without a parent
 * or player point.
 */
#include "game/arena/FollowPlayerMovementBehavior.h"

#include "game/arena/PlayerPoint.h"
#include "game/arena/Unit.h"

zv::Vec2 FollowPlayerMovementBehavior::GetMovement() {
    zv::Vec2 player;
    if (!m_Parent || !PlayerPoint::Of(m_LocalPlayerRef, player)) return {};
    const zv::Vec2 v = player - m_Parent->Position();
    return v.SqrLength() < 25 ? zv::Vec2{} : v;
}
