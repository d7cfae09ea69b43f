#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/frame/ArenaPointSource.h"

// The arena's outline: a polygon from which every random arena point is drawn (group
// centres, spawn points, wander targets, relocated birth markers). Plain geometry over the
// outline's edges, scaled by the map scale; it asks the physics nothing.
//
// The outline comes from the map's "SpawnZone" entry ({"points": [[x, y], ...]}) or from
// SetOutline. It is expected to enclose its bounds' centre; the draws stay finite for any
// outline, degenerate ones included (repeated points, collinear runs, fewer than 3 points).
class SpawnZone : public zv::Component, public ArenaPointSource {
public:
    // The zone of the current game scene, set when it starts; none when it goes.
    static SpawnZone* Instance();

    // The map scale that multiplies the outline's points (the map sets it at wave entry).
    static float MapScale();
    static void SetMapScale(float scale);

    // Replaces the outline (points in the zone's own frame) and takes its centre; the zone
    // becomes the arena's point source. Never on a hot path: it allocates.
    void SetOutline(std::vector<zv::Vec2> points);
    // Reads {"points": [[x, y], ...]}; false, with a log line, when the entry is malformed.
    bool LoadOutline(const nlohmann::ordered_json& entry, std::string_view where);
    const std::vector<zv::Vec2>& Points() const { return m_Points; }
    zv::Vec2 Center() const { return m_Center; }

    // GetRandomPointDistanceEdge(50).
    zv::Vec2 GetRandomPoint();
    // A point on the way from a random point of a random edge to the centre, at least
    // distance (perpendicular) inside that edge; beyond the centre when the edge is nearer.
    zv::Vec2 GetRandomPointDistanceEdge(float distance) override;
    // The point exactly distance (perpendicular) inside a random point of a random edge.
    zv::Vec2 GetRandPosAtEdge(float distance);
    // A point in the circle of radius around center, the centre first moved toward the
    // arena's centre until the circle keeps edge from the border.
    zv::Vec2 GetRandomPointInsideCircle(zv::Vec2 center, float radius, float edge) override;
    // pointIndex when below the point count, else 0.
    int GetNextPointIndex(int pointIndex) const;

    // The point on the way from outline point index toward the centre that lies distance
    // inside the edge starting there (at most the centre); the centre for a degenerate edge.
    zv::Vec2 PointInsideVertex(int index, float distance) const;
    int PointCount() const { return static_cast<int>(m_Points.size()); }

    // Distance of a world point from the nearest border (negative outside).
    float DepthOf(zv::Vec2 point) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct EdgePick {
        zv::Vec2 Start;
        zv::Vec2 Edge;
    };
    // A uniform point of a uniformly drawn edge, scaled; edges of zero length are skipped.
    EdgePick PickEdgePoint() const;
    void Publish();

    zv::Vec2 m_Center;
    std::vector<zv::Vec2> m_Points;
    // Indices of the edges with a length, so a draw never lands on a repeated point.
    std::vector<int> m_Edges;
    // The scaled outline, rebuilt when the scale changes (depth queries).
    mutable std::vector<zv::Vec2> m_Scaled;
    mutable float m_ScaledFor = -1;
};
