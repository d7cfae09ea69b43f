#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

// How the player script moves in a wave, as plain geometry: it knows nothing of the game's
// objects, only what the screen shows of them. Each frame it weighs a few ways to go (and
// standing still, when the weapons fire) by how near the monsters could come over the next
// second if each ran at the character at its own speed, how near the border
// that way leads, and what lies to be collected there. A chase so turns into a run through
// the open middle of the arena instead of into a corner, and the character stands whenever
// nothing can reach it before its weapons have struck.
class FightPlanner {
public:
    // Something to keep away from: a monster that chases at Speed, or a shot that flies on
    // along Velocity (Speed is then unused). Reach is the centre distance at which it hurts.
    struct Threat {
        zv::Vec2 At;
        float Speed = 0;
        zv::Vec2 Velocity;
        float Reach = 0;
        float Weight = 1;
    };

    // What the player sees this frame.
    struct View {
        zv::Vec2 At;
        // The character's speed, world units per second.
        float Speed = 0;
        std::vector<Threat> Threats;
        // The arena's middle and the distance of a point from its border (negative outside);
        // without a border the arena has no walls.
        zv::Vec2 Centre;
        std::function<float(zv::Vec2)> DepthOf;
        // A pickup worth the walk (none when none lies clear of the monsters).
        std::optional<zv::Vec2> Pickup;
        // The character is hurt: food and coins count for more.
        bool Hurt = false;
        // A weapon is ready and has a target in its range: a moment's stand makes it strike.
        bool WeaponReady = false;
    };

    struct Plan {
        // A unit direction, or zero to stand.
        zv::Vec2 Direction;
        bool Stand() const { return Direction.x == 0 && Direction.y == 0; }
    };

    // The ways tried, evenly round the circle.
    static constexpr int DIRECTIONS = 16;
    // Nearer than this to the border, a way costs more the deeper it goes.
    static constexpr float WALL_MARGIN = 200.0f;
    // Farther than this from the middle, a way costs a little more: the open is safer.
    static constexpr float OPEN_RADIUS = 350.0f;
    // A threat this near (beyond its reach) still weighs on a way.
    static constexpr float DANGER_RANGE = 130.0f;

    // The frame's choice. The last choice is remembered, so a run keeps its way unless
    // another is clearly better.
    Plan Choose(const View& view);
    // The danger of standing where the character stands, over the look-ahead.
    static float StandCost(const View& view);
    // The danger of one way (a unit direction, or zero for standing), over the look-ahead.
    static float WayCost(const View& view, zv::Vec2 direction);
    // How far the threats stay out of their reach of a character standing still, after so
    // many seconds (negative: one reaches it).
    static float Clearance(const View& view, float seconds);
    // How far a threat is from a character at p after so many seconds of its run.
    static float GapAt(const View& view, const Threat& threat, zv::Vec2 p, float seconds);
    // Forgets the last way (a new wave).
    void Reset() { m_Last = {}; }

private:
    zv::Vec2 m_Last;
};
