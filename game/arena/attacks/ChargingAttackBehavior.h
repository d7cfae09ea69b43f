#pragma once
#include "engine/core/Timers.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/attacks/TargetType.h"

// A charge at the player: the monster stands while it winds up, then runs at the aimed point
// faster, its movement locked, for a while. The next cooldown runs during the charge.
class ChargingAttackBehavior : public AttackBehavior {
public:
    float CoolDown = 60;
    int MaxCdRandomization = 10;
    int MinRange = 0;
    int MaxRange = 300;
    float AttackAnimSpeed = 1;
    // Seconds.
    float ChargeDuration = 1;
    float ChargeSpeed = 500;
    ::TargetType TargetType = ::TargetType::PLAYER;
    float m_CurrentCD = 0;
    zv::Vec2 m_ChargeDirection;

    void Init(Unit* parent) override;
    void OnFixUpdate() override;
    void StartShoot() override;
    void Shoot() override;
    void AnimationFinished(std::string_view anim_name) override;

    float GetCD() const { return AttackBehavior::GetCD(CoolDown, MaxCdRandomization); }
    bool Charging() const { return zv::Timers::Instance().IsActive(m_ChargeTimer); }

protected:
    void OnDestroy() override;

private:
    void EndCharge();
    zv::TimerHandle m_ChargeTimer;
};
