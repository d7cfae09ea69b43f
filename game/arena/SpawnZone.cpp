/*
 * Draws random arena points from a polygon. SetOutline filters the points, derives the centre and
 * the usable edges, and publishes the zone; the draws then take a point on an edge and go from it
 * toward the centre, turning a perpendicular distance into a fraction of that way. The map scale
 * is applied when points are read, so a new scale acts on the next draw without a new outline.
 */
#include "game/arena/SpawnZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonGeometry.h"
#include "game/frame/ExtensionsStatic.h"

namespace {

// The zone published last, not owned; OnDestroy clears it.
SpawnZone* g_Instance = nullptr;
float g_MapScale = 1.0f;

// Below this a length or a perpendicular distance counts as none.
constexpr float EPSILON = 1e-3f;

// The border's points are numbered with ints, as the edge list stores them.
const zv::Vec2& At(const std::vector<zv::Vec2>& points, int index) {
    return points[static_cast<std::size_t>(index)];
}
// A slanted border moves a circle by at most this many times its shortfall.
constexpr float MIN_COS = 0.2f;

// The absolute value divided by the length of a is the distance of b's tip from the line along a:
// a = (10, 0) and b = (3, 4) give 40 / 10 = 4.
float Cross(zv::Vec2 a, zv::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Finite(zv::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

SpawnZone* SpawnZone::Instance() {
    return g_Instance;
}

float SpawnZone::MapScale() {
    return g_MapScale;
}

void SpawnZone::SetMapScale(float scale) {
    // A zero, negative, infinite or NaN scale falls back to 1, so the outline can't collapse or
    // turn over.
    g_MapScale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

// Points set before Awake win; the collider is read only when there are none.
void SpawnZone::Awake() {
    // An outline authored as a polygon collider on the zone's object.
    if (m_Points.empty())
        if (auto* polygon = Owner().GetComponent<zv::PolygonCollider2D>()) SetOutline(polygon->Points());
}

void SpawnZone::Start() {
    Publish();
}

void SpawnZone::OnDestroy() {
    // A zone destroyed after another has been published must not withdraw the newer one.
    if (g_Instance != this) return;
    g_Instance = nullptr;
    ExtensionsStatic::SetSpawnArea(nullptr);
}

void SpawnZone::Publish() {
    g_Instance = this;
    ExtensionsStatic::SetSpawnArea(this);
}

void SpawnZone::SetOutline(std::vector<zv::Vec2> points) {
    m_Points.clear();
    for (zv::Vec2 p : points)
        if (Finite(p)) m_Points.push_back(p);
    // The centre is the middle of the bounding box, not the mean of the points, so many points
    // crowded on one side don't pull it there.
    const zv::Rect bounds = zv::PolygonGeometry::Bounds(m_Points);
    m_Center =
        m_Points.empty() ? zv::Vec2{} : zv::Vec2{bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f};
    m_Edges.clear();
    const int n = static_cast<int>(m_Points.size());
    // Edge a runs from point a to the one after it, and the last closes the polygon: with 4
    // points, edge 3 goes from point 3 to point 0. Edges without length are left out because the
    // draws divide by the length.
    for (int a = 0; a < n; ++a) {
        const int b = GetNextPointIndex(a + 1);
        if ((At(m_Points, b) - At(m_Points, a)).Length() > EPSILON) m_Edges.push_back(a);
    }
    // SetMapScale never lets a negative scale through, so -1 matches none and forces DepthOf to
    // rebuild m_Scaled even when the scale has stayed the same.
    m_ScaledFor = -1;
    Publish();
}

bool SpawnZone::LoadOutline(const nlohmann::ordered_json& entry, std::string_view where) {
    const auto it = entry.is_object() ? entry.find("points") : entry.end();
    if (it == entry.end() || !it->is_array() || it->size() < 3) {
        zv::Log::ErrorF("{}: the spawn zone needs \"points\", an array of at least 3 [x, y] pairs", where);
        return false;
    }
    // Collected apart from m_Points, so a malformed pair further on leaves the present outline
    // untouched.
    std::vector<zv::Vec2> points;
    points.reserve(it->size());
    for (const auto& p : *it) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            zv::Log::ErrorF("{}: a spawn zone point is not an [x, y] pair of numbers", where);
            return false;
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    SetOutline(std::move(points));
    return true;
}

// Expects an index that is already incremented, and wraps to 0 rather than by remainder.
int SpawnZone::GetNextPointIndex(int pointIndex) const {
    return pointIndex < static_cast<int>(m_Points.size()) ? pointIndex : 0;
}

SpawnZone::EdgePick SpawnZone::PickEdgePoint() const {
    zv::Random& random = zv::Random::Global();
    const float scale = g_MapScale;
    // Needs a non-empty m_Edges, which both callers check first. Each edge is equally likely
    // whatever its length, so points fall more densely along short edges.
    const int a = m_Edges[static_cast<std::size_t>(random.Range(0, static_cast<int>(m_Edges.size())))];
    const int b = GetNextPointIndex(a + 1);
    const zv::Vec2 e = (At(m_Points, b) - At(m_Points, a)) * scale;
    const zv::Vec2 q = At(m_Points, a) * scale + e * random.Value();
    return {q, e};
}

zv::Vec2 SpawnZone::GetRandomPoint() {
    return GetRandomPointDistanceEdge(50);
}

zv::Vec2 SpawnZone::GetRandomPointDistanceEdge(float distance) {
    if (m_Edges.empty()) return m_Center;
    const EdgePick pick = PickEdgePoint();
    const zv::Vec2 t = m_Center - pick.Start;
    // How far the centre lies from the edge's line: the way to it covers that much depth.
    const float depth = std::fabs(Cross(pick.Edge, t)) / pick.Edge.Length();
    // The centre lies on the edge's own line, so going toward it gains no depth and the division
    // below would blow up.
    if (depth < EPSILON) return m_Center;
    // For distance 50 and depth 200, low is 0.25 and k falls between 0.25 and 1, from 50 deep up
    // to the centre. For depth 40, low is 1.25 and k runs from 1 to 1.25, past the centre.
    const float low = distance / depth;
    const float k = zv::Random::Global().Range(std::min(low, 1.0f), std::max(low, 1.0f));
    return pick.Start + t * k;
}

zv::Vec2 SpawnZone::GetRandPosAtEdge(float distance) {
    if (m_Edges.empty()) return m_Center;
    const EdgePick pick = PickEdgePoint();
    const zv::Vec2 t = m_Center - pick.Start;
    const float depth = std::fabs(Cross(pick.Edge, t)) / pick.Edge.Length();
    if (depth < EPSILON) return m_Center;
    // Along the way to the centre, the point whose depth below this edge is distance.
    return pick.Start + t * (distance / depth);
}

zv::Vec2 SpawnZone::PointInsideVertex(int index, float distance) const {
    const int n = static_cast<int>(m_Points.size());
    if (n == 0) return m_Center;
    // Accepts negative indices and those past the end: with 5 points, -1 becomes 4 and 5 becomes
    // 0.
    const int a = ((index % n) + n) % n;
    const int b = GetNextPointIndex(a + 1);
    const zv::Vec2 q = At(m_Points, a) * g_MapScale;
    const zv::Vec2 e = (At(m_Points, b) - At(m_Points, a)) * g_MapScale;
    const zv::Vec2 t = m_Center - q;
    const float length = e.Length();
    if (length < EPSILON) return m_Center;
    const float depth = std::fabs(Cross(e, t)) / length;
    if (depth < EPSILON) return m_Center;
    // For distance 300 and depth 400 the result lies three quarters of the way to the centre.
    // Unlike in GetRandPosAtEdge, the fraction stops at 1.
    return q + t * std::min(1.0f, distance / depth);
}

float SpawnZone::DepthOf(zv::Vec2 point) const {
    if (m_ScaledFor != g_MapScale) {
        m_Scaled.resize(m_Points.size());
        for (std::size_t i = 0; i < m_Points.size(); ++i)
            m_Scaled[i] = m_Points[i] * g_MapScale;
        m_ScaledFor = g_MapScale;
    }
    const zv::BorderDistance border = zv::PolygonGeometry::DistanceToBorder(m_Scaled, point);
    return border.Inside ? border.Distance : -border.Distance;
}

zv::Vec2 SpawnZone::GetRandomPointInsideCircle(zv::Vec2 center, float radius, float edge) {
    if (!Finite(center)) center = m_Center;
    const float wanted = radius + edge;
    // Has to come before the border query below, which reads m_Scaled directly and relies on this
    // call to have brought it up to the current scale.
    const float depth = DepthOf(center);
    // With radius 100, edge 50 and a depth of 90, 60 is lacking. If the way to the centre meets
    // the border's normal at a cosine of 0.5, the circle moves 120, or less if the centre is
    // nearer.
    if (depth < wanted) {
        const zv::Vec2 toCenter = m_Center - center;
        const float room = toCenter.Length();
        if (room > EPSILON) {
            const zv::Vec2 t = toCenter / room;
            const zv::BorderDistance border = zv::PolygonGeometry::DistanceToBorder(m_Scaled, center);
            // Moving along t gains depth at the rate of t's share along the border's normal.
            const float cos = std::max(MIN_COS, std::fabs(zv::Vec2::Dot(border.Normal, t)));
            // An arena too small for the circle keeps it at its centre, not beyond.
            center += t * std::min(room, (wanted - depth) / cos);
        }
    }
    return center + zv::Random::Global().InsideUnitCircle() * radius;
}
