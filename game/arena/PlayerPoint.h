#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// The small geometry the movement behaviours share.
namespace PlayerPoint {

// Targets and offsets at the origin count as none.
inline bool IsNone(zv::Vec2 v) {
    return v.SqrLength() < 1e-10f;
}

// The reference point, or false when there is no local player to refer to.
inline bool Of(const zv::Transform* player, zv::Vec2& out) {
    if (!player) return false;
    out = player->Position().XY();
    return true;
}

} // namespace PlayerPoint
