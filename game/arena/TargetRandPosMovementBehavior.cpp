/*
 * Walks toward a stored target and replaces it when it is unset, reached or, in Live mode, outside
 * the circle. The circle is known only through two optional hooks.
 */
#include "game/arena/TargetRandPosMovementBehavior.h"

#include "game/arena/ArenaHooks.h"
#include "game/arena/PlayerPoint.h"
#include "game/arena/Unit.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"

zv::Vec2 TargetRandPosMovementBehavior::GetMovement() {
    if (!m_Parent) return {};
    const zv::Vec2 self = m_Parent->Position();
    const ArenaHooks& hooks = ArenaHooks::Instance();
    const bool live = ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
    zv::Vec2 target = m_CurrentTarget.XY();
    bool renew = PlayerPoint::IsNone(target) ||
                 ExtensionsStatic::VectorsApproxEqual(target, self, static_cast<float>(EQUALITY_PRECISION));
    // A target about to be replaced anyway skips this test, as does a game without the hook.
    if (!renew && live && hooks.IsInLiveModeCircleArea) renew = !hooks.IsInLiveModeCircleArea(target);
    if (renew) {
        // Without the Live hook the point comes from the whole arena.
        target = live && hooks.GetRandPosInLiveModeCircleArea ? hooks.GetRandPosInLiveModeCircleArea()
                                                              : ExtensionsStatic::GetRandPos(50);
        m_CurrentTarget = {target, 0};
    }
    return target - self;
}
