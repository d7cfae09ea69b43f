#include "tools/player/FightPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The look-ahead: where the character and the threats could be at these moments, the nearer
// ones weighing more (the later ones can still be dodged).
constexpr std::array<float, 4> AHEAD_SECONDS{0.15f, 0.375f, 0.6f, 0.9f};
constexpr std::array<float, 4> AHEAD_WEIGHT{1.0f, 0.8f, 0.6f, 0.4f};
// A threat within its reach costs this much at least, far above any number of threats near.
constexpr float HIT_COST = 30.0f;
constexpr float WALL_COST = 4.0f;
// The border holds nobody back, but the fight is inside it: a way out costs more than any
// crowd, and more the farther out it leads, so a character outside finds its way back in.
constexpr float OUTSIDE_COST = 60.0f;
constexpr float OPEN_COST = 2.0f;
// Turning about costs this much, so a run does not dither between two near-equal ways.
constexpr float TURN_COST = 1.0f;
constexpr float PICKUP_GAIN = 1.5f;
constexpr float HURT_PICKUP_GAIN = 2.0f;
// The character stands (its weapons fire) while nothing can reach it this soon (a hurt one
// keeps a wider berth), and for a ready weapon's blow while nothing can reach it in this moment.
constexpr float CALM_SECONDS = 0.2f;
constexpr float HURT_CALM_SECONDS = 0.35f;
constexpr float STRIKE_SECONDS = 0.12f;

float Length(zv::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Square(float x) {
    return x * x;
}

float Danger(float gap, float reach) {
    if (gap < reach) return HIT_COST + HIT_COST * (reach - gap) / std::max(reach, 1.0f);
    if (gap < reach + FightPlanner::DANGER_RANGE)
        return Square(1.0f - (gap - reach) / FightPlanner::DANGER_RANGE);
    return 0;
}

// The danger at one moment of the look-ahead for a character at p.
float DangerAt(const FightPlanner::View& view, zv::Vec2 p, float seconds) {
    float cost = 0;
    for (const FightPlanner::Threat& t : view.Threats)
        cost += t.Weight * Danger(FightPlanner::GapAt(view, t, p, seconds), t.Reach);
    if (view.DepthOf) {
        const float depth = view.DepthOf(p);
        if (depth < 0) cost += OUTSIDE_COST * (1.0f - depth / FightPlanner::WALL_MARGIN);
        if (depth < FightPlanner::WALL_MARGIN)
            cost += WALL_COST * Square(1.0f - std::max(depth, 0.0f) / FightPlanner::WALL_MARGIN);
    }
    return cost;
}

} // namespace

float FightPlanner::GapAt(const View& view, const Threat& t, zv::Vec2 p, float seconds) {
    if (t.Velocity.x != 0 || t.Velocity.y != 0) return Length(p - (t.At + t.Velocity * seconds));
    // A chaser runs at where the character is now; a way that leaves that line leaves it
    // behind.
    const zv::Vec2 to = view.At - t.At;
    const float length = Length(to);
    const float run = std::min(t.Speed * seconds, length);
    const zv::Vec2 there = length > 1e-3f ? t.At + to * (run / length) : t.At;
    return Length(p - there);
}

float FightPlanner::WayCost(const View& view, zv::Vec2 direction) {
    float cost = 0;
    for (std::size_t k = 0; k < AHEAD_SECONDS.size(); ++k) {
        const zv::Vec2 p = view.At + direction * (view.Speed * AHEAD_SECONDS[k]);
        cost += AHEAD_WEIGHT[k] * DangerAt(view, p, AHEAD_SECONDS[k]);
    }
    return cost;
}

float FightPlanner::StandCost(const View& view) {
    return WayCost(view, {});
}

float FightPlanner::Clearance(const View& view, float seconds) {
    float clearance = 1e9f;
    for (const Threat& t : view.Threats)
        clearance = std::min(clearance, GapAt(view, t, view.At, seconds) - t.Reach);
    return clearance;
}

FightPlanner::Plan FightPlanner::Choose(const View& view) {
    // Nothing can reach the character for a while: stand and let the weapons work, unless
    // something lies to be collected or the character stands beyond the border.
    const bool inside = !view.DepthOf || view.DepthOf(view.At) >= 0;
    if (!view.Pickup && inside && Clearance(view, view.Hurt ? HURT_CALM_SECONDS : CALM_SECONDS) > 0) {
        m_Last = {};
        return {};
    }
    // A weapon ready and nothing able to reach the character in a moment: a stand for its blow.
    if (view.WeaponReady && inside && Clearance(view, STRIKE_SECONDS) > 0) return {};
    const float stand = StandCost(view);
    const float horizon = view.Speed * AHEAD_SECONDS.back();
    zv::Vec2 best;
    float bestCost = 1e30f;
    for (int i = 0; i < DIRECTIONS; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(DIRECTIONS);
        const zv::Vec2 d{std::cos(a), std::sin(a)};
        float cost = WayCost(view, d);
        const zv::Vec2 end = view.At + d * horizon;
        cost += OPEN_COST * std::max(0.0f, Length(end - view.Centre) - OPEN_RADIUS) / OPEN_RADIUS;
        if (m_Last.x != 0 || m_Last.y != 0)
            cost += TURN_COST * 0.5f * (1.0f - (d.x * m_Last.x + d.y * m_Last.y));
        if (view.Pickup) {
            const float nearer = Length(*view.Pickup - view.At) - Length(*view.Pickup - end);
            cost -= (view.Hurt ? HURT_PICKUP_GAIN : PICKUP_GAIN) * std::clamp(nearer / horizon, -1.0f, 1.0f);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
        }
    }
    // Standing is better than every way only while nothing is about to strike.
    if (stand <= bestCost && inside && Clearance(view, STRIKE_SECONDS) > 0) best = {};
    m_Last = best;
    return {best};
}
