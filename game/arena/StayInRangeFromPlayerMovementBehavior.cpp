#include "game/arena/StayInRangeFromPlayerMovementBehavior.h"

#include "engine/core/Random.h"
#include "game/arena/PlayerPoint.h"
#include "game/arena/Unit.h"

void StayInRangeFromPlayerMovementBehavior::Init(Unit* parent) {
    MovementBehavior::Init(parent);
    m_ActualTargetRange = static_cast<float>(
        TargetRange + zv::Random::Global().Range(-TargetRangeRandomization, TargetRangeRandomization));
}

zv::Vec2 StayInRangeFromPlayerMovementBehavior::GetMovement() {
    zv::Vec2 player;
    if (!m_Parent || !PlayerPoint::Of(m_LocalPlayerRef, player)) return {};
    const zv::Vec2 self = m_Parent->Position();
    // A unit standing on the player has no way away from it: its target is where it stands.
    const zv::Vec2 target = player + (self - player).Normalized() * m_ActualTargetRange;
    const zv::Vec2 v = target - self;
    return v.SqrLength() <= float(EQUALITY_PRECISION * EQUALITY_PRECISION) ? zv::Vec2{} : v;
}
