/*
 * Returns the offset to a stored target and draws a new one around the player only when that
 * target is unset or reached. A target already chosen therefore doesn't follow a player who moves
 * on.
 */
#include "game/arena/TargetRandPosAroundPlayerMovementBehavior.h"

#include "engine/core/Random.h"
#include "game/arena/PlayerPoint.h"
#include "game/arena/Unit.h"
#include "game/frame/ExtensionsStatic.h"

void TargetRandPosAroundPlayerMovementBehavior::Init(Unit* parent) {
    MovementBehavior::Init(parent);
    m_Actual = RangeAroundPlayer + zv::Random::Global().Range(-RangeRandomization, RangeRandomization);
}

zv::Vec2 TargetRandPosAroundPlayerMovementBehavior::GetMovement() {
    if (!m_Parent) return {};
    const zv::Vec2 self = m_Parent->Position();
    const zv::Vec2 target = m_CurrentTarget.XY();
    if (!PlayerPoint::IsNone(target) &&
        !ExtensionsStatic::VectorsApproxEqual(target, self, static_cast<float>(EQUALITY_PRECISION)))
        return target - self;
    zv::Vec2 player;
    // Without a player the unit stands still, and the next call tries again because the old target
    // is left as it was.
    if (!PlayerPoint::Of(m_LocalPlayerRef, player)) return {};
    // The spawn area's circle query takes a diameter.
    const zv::Vec2 next = ExtensionsStatic::GetRandPosInArea(player, static_cast<float>(m_Actual) * 2.0f, 50);
    m_CurrentTarget = {next, 0};
    return next - self;
}
