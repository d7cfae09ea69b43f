#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/Math.h"

namespace zv {
class Transform;
}

class WeaponBase;

// The attack movement of a weapon: moves and turns the weapon's sprite, one step after
// the other. The steps advance with the weapon's frame tick in scaled game time, so a
// paused game freezes an attack halfway; they are kept in the behaviour itself, so an
// attack allocates nothing.
class WeaponShootingBehavior : public zv::Component {
public:
    // The weapon sprite's transform, which the movement moves and turns.
    zv::Transform* m_SpriteTrans = nullptr;
    // The target of the current movement step.
    zv::Vec2 m_EndPos;
    zv::Vec3 m_EndAngle;

    virtual void Init(WeaponBase* weapon);
    virtual void Shoot(float distance) { (void)distance; }

    // Moves the sprite's local position to end in duration seconds with the easing; when
    // it arrives, OnMoveDone(call) runs. A new move replaces one still running.
    void DoMoveAnimation(zv::Vec2 end, float duration, int call, zv::Ease ease);
    // Turns the sprite's local rotation to end.z the short way round; no callback.
    void DoRotationAnimation(zv::Vec3 end, float duration, zv::Ease ease);
    // Advances the running steps by dt seconds (the weapon's frame tick).
    void Advance(float dt);
    // Drops the running steps where they stand.
    void StopAnimations();
    bool Moving() const { return m_Move.Active; }

protected:
    // The end of a move started with that call number.
    virtual void OnMoveDone(int call) { (void)call; }

private:
    struct Track {
        bool Active = false;
        float From[2] = {};
        float To[2] = {};
        float Time = 0;
        float Duration = 0;
        zv::Ease EaseType = zv::Ease::Linear;
        int Call = 0;
    };
    // The eased fraction of the track after dt more seconds; 1 at its end.
    static float Step(Track& t, float dt);

    Track m_Move;
    Track m_Turn;
};
