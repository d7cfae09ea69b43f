/*
 * Draws one offset in Init, then steers toward the player's position plus that offset, so the
 * target moves with the player while its place around them stays fixed.
 */
#include "game/arena/FollowRandPosAroundPlayerMovementBehavior.h"

#include "engine/core/Random.h"
#include "game/arena/PlayerPoint.h"
#include "game/arena/Unit.h"

void FollowRandPosAroundPlayerMovementBehavior::Init(Unit* parent) {
    MovementBehavior::Init(parent);
    zv::Random& random = zv::Random::Global();
    m_Actual = RangeAroundPlayer + random.Range(-RangeRandomization, RangeRandomization);
    const float x = static_cast<float>(random.Range(-m_Actual, m_Actual));
    const float y = static_cast<float>(random.Range(-m_Actual, m_Actual));
    zv::Vec2 offset{x, y};
    // Rescaling moves the drawn point onto the circle: with m_Actual 200, a draw of (30, 40)
    // becomes (120, 160).
    if (!AllowWithin) offset = offset.Normalized() * static_cast<float>(m_Actual);
    m_DistanceFormPlayer = {offset, 0};
}

zv::Vec2 FollowRandPosAroundPlayerMovementBehavior::GetMovement() {
    zv::Vec2 player;
    if (!m_Parent || !PlayerPoint::Of(m_LocalPlayerRef, player)) return {};
    const zv::Vec2 target = player + m_DistanceFormPlayer.XY();
    const zv::Vec2 v = target - m_Parent->Position();
    return v.SqrLength() <= float(EQUALITY_PRECISION * EQUALITY_PRECISION) ? zv::Vec2{} : v;
}
