/*
 * Steers a unit by returning the offset from its position to a goal, which is the player while
 * near and otherwise a stored patrol target. GetMovement chooses between the two and calls
 * GetNewTarget only when the target is unset or reached. The corner index outlives single targets,
 * since a long edge takes several hops toward the same corner.
 */
#include "game/arena/PatrolEdgesOfMapMovementBehavior.h"

#include <limits>

#include "engine/core/Random.h"
#include "game/arena/PlayerPoint.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/Unit.h"
#include "game/frame/ExtensionsStatic.h"

void PatrolEdgesOfMapMovementBehavior::Init(Unit* parent) {
    MovementBehavior::Init(parent);
    zv::Random& random = zv::Random::Global();
    m_Actual = EdgeDistance + random.Range(-EdgeRandomization, EdgeRandomization);
    m_Direction = random.Value() < 0.5f ? 1 : -1;
    m_Corner = -1;
}

zv::Vec2 PatrolEdgesOfMapMovementBehavior::GetNewTarget(zv::Vec2 self) {
    const SpawnZone* zone = SpawnZone::Instance();
    if (!zone || zone->PointCount() < 3) return ExtensionsStatic::GetRandPos(m_Actual);
    const int n = zone->PointCount();
    const float actual = static_cast<float>(m_Actual);
    if (m_Corner < 0) {
        // Join the round at the nearest corner.
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < n; ++i) {
            const float d = (zone->PointInsideVertex(i, actual) - self).SqrLength();
            if (d < best) best = d, m_Corner = i;
        }
    }
    zv::Vec2 corner = zone->PointInsideVertex(m_Corner, actual);
    if (ExtensionsStatic::VectorsApproxEqual(corner, self, static_cast<float>(EQUALITY_PRECISION))) {
        // Adding n before the second remainder keeps the index valid when walking backward: with n
        // = 4 and direction -1, corner 0 gives (-1 + 4) % 4 = 3.
        m_Corner = ((m_Corner + m_Direction) % n + n) % n;
        corner = zone->PointInsideVertex(m_Corner, actual);
    }
    const zv::Vec2 way = corner - self;
    const float hop = static_cast<float>(MaxTargetDistance);
    // A hop no longer than the arrival distance would count as reached at once, so such a setting
    // turns hops off. With 300, a corner 700 away is approached in steps of about 300, 300 and
    // 100.
    if (hop > EQUALITY_PRECISION && way.Length() > hop) return self + way.Normalized() * hop;
    return corner;
}

zv::Vec2 PatrolEdgesOfMapMovementBehavior::GetMovement() {
    if (!m_Parent) return {};
    const zv::Vec2 self = m_Parent->Position();
    zv::Vec2 player;
    if (PlayerPoint::Of(m_LocalPlayerRef, player)) {
        const float range = static_cast<float>(DetectionRange);
        const bool near = (player - self).SqrLength() <= range * range;
        if (near) {
            m_DetectedPlayer = true;
            return player - self;
        }
        // The chase may have led the unit far from its route, so corner and target are both
        // dropped. A zero target counts as none, which makes the code below pick the nearest
        // corner in this same call.
        if (m_DetectedPlayer) {
            m_DetectedPlayer = false;
            m_Corner = -1;
            m_CurretnTarget = {};
        }
    }
    zv::Vec2 target = m_CurretnTarget.XY();
    if (PlayerPoint::IsNone(target) ||
        ExtensionsStatic::VectorsApproxEqual(target, self, static_cast<float>(EQUALITY_PRECISION))) {
        target = GetNewTarget(self);
        m_CurretnTarget = {target, 0};
    }
    return target - self;
}
